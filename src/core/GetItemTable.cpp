#include "core/GetItemTable.h"

#include <vector>

#include "core/SkillItemData.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr const char* kPanelPath = "ResolutionChangePanelObj/GetItemTablePanel";
constexpr const char* kContentPath = "ResolutionChangePanelObj/GetItemTablePanel/ScrollView/Viewport/Content";
// The skills an item bonus can name, in the order the panel lists them.
constexpr int kBonusSkills[] = {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32};

std::string SkillBonusLines(const std::vector<SkillItemData::SkillRecord>& skills) {
  std::string tx = "\n\n付与される技強化は以下のものとなります。";
  for (int no : kBonusSkills) {
    if (size_t(no) >= skills.size()) continue;
    const auto& sk = skills[size_t(no)];
    tx += "\n[" + sk.SkillName + "]" + sk.AddSkillEffect1;
    tx += "\n[" + sk.SkillName + "]" + sk.AddSkillEffect2;
  }
  return tx;
}

}  // namespace

// The overlay canvas is a root in a bare scene and a child of the persistent object in the
// game, so a path is tried from the roots first and then below the tagged canvas.
GameObject* GetItemTable::Overlay(const std::string& path) const {
  if (GameObject* o = world().Find("FadeCanvas/" + path)) return o;
  GameObject* canvas = world().FindWithTag("FadeCanvas");
  return canvas ? canvas->Find(path) : nullptr;
}

void GetItemTable::Start() {
  GameObject* content = Overlay(kContentPath);
  // The text sits on the content itself, or else on the first labelled child below it.
  GetItemTableTx = RefTo(content ? content->GetComponentInChildren<Text>(true) : nullptr);
  GameObject* panel = Overlay(kPanelPath);
  GetItemTablePanel = panel ? panel->handle() : Ref<GameObject>();
  if (panel) panel->SetActive(false);
}

std::string GetItemTable::OddsText() const {
  const auto& ops = SkillItemData::OpData::Ops;
  const int share = ops.empty() ? 0 : 100 / int(ops.size());
  std::string tx = "装備に付与される能力強化、技強化はランダムになります。\n能力強化のそれぞれの要素の確率は一律で" +
                   std::to_string(share) +
                   ".00%となります\n技強化のそれぞれの要素の確率は一律で4.16%"
                   "となります。\n付与される能力強化は以下のものとなります。";
  for (const auto& op : ops) tx += "\n" + op.Explanation;
  if (ItemTableGetEquipType == 0) tx += SkillBonusLines(SkillItemData::SaSkillData::Skills);
  if (ItemTableGetEquipType == 1) tx += SkillBonusLines(SkillItemData::MiSkillData::Skills);
  return tx;
}

void GetItemTable::UpEffectTableButton() {
  SetText(GetItemTableTx, OddsText());
  if (auto p = GetItemTablePanel.lock()) p->SetActive(true);
}

}  // namespace kagura
