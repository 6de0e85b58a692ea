// The skill panel of MapController: both heroes' trees, learning and raising
// skills with skill points, and the skill reset paid for by an advertisement.
#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "hub/SkillTreeButton.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"

namespace kagura {

namespace {

const Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr int kSkillPointCost = 3;
constexpr int kMaxSkillLv = 10;

bool HasSkill(int Character, int SkillNo) {
  return Character == 0 ? SkillItemData::SaSkill(SkillNo) != nullptr
                        : Character == 1 && SkillItemData::MiSkill(SkillNo) != nullptr;
}

}  // namespace

bool MapController::SkillPrerequisiteMet(int Character, int SkillNo) const {
  // The first tier needs nothing; every other skill needs the one ten below it.
  if (SkillNo < 10) return SkillNo >= 0;
  return SkillNo <= 42 && SkillLevel(Character, SkillNo - 10) > 0;
}

bool MapController::SkillShownInTree(int Character, int SkillNo) const {
  if (!HasSkill(Character, SkillNo)) return false;
  if (SkillNo <= 35) return true;
  // The shrine maiden's ultimate skills come from the story; the samurai's show
  // once he has it or the skill below it.
  if (Character == 1) return SkillLevel(1, SkillNo) > 0;
  return SkillLevel(0, SkillNo) > 0 || SkillLevel(0, SkillNo - 10) > 0;
}

void MapController::WriteSkillPoint() {
  SaveData* rec = record();
  if (!rec) return;
  const size_t c = SelectCharacter == 1 ? 1 : 0;
  SetText(SkillPointTx, std::to_string(c < rec->SP.size() ? rec->SP[c] : 0));
}

void MapController::SkillTreeShow(int Character) {
  SetShown(SaSkillTree, Character == 0);
  SetShown(MiSkillTree, Character == 1);
}

SkillTreeButton* MapController::TreeNode(int Character, int SkillNo) const {
  for (const auto& ref : Character == 0 ? SaSkillTreeButtonList : MiSkillTreeButtonList)
    if (auto node = ref.lock(); node && node->SkillNo == SkillNo) return node.get();
  return nullptr;
}

// --- the panel

void MapController::SkillPanelAppear() {
  CloseAllPanels();
  GameController* gc = controller();
  auto ad = gc ? gc->AdmobScript.lock() : nullptr;
  SetShown(SkillResetButtonObj, ad && ad->RewardedAdLoaded);
  ShowTutorialOnce(3);
  PlaySE(0);
  SetShown(SkillPanel, true);
  SetShown(ItemBoxPanel, true);
  SkillTreeShow(0);
  SetShown(SkillResetPanel, false);
  InItemBoxPanelAllFalse();
  SetShown(EquipNowDataBox, false);
  SetShown(SkillDataBox, false);
  SelectCharacter = 0;
  WriteSkillPoint();
  BackButtonSituation = BackSituation::SkillPanel;
  MainUIObjAppearOrVanish(false);
}

bool MapController::SkillResetAsked() const {
  auto panel = SkillResetPanel.lock();
  return panel && panel->activeInHierarchy();
}

void MapController::SkillSaButtonPush() {
  // The reset question names its hero: the tabs wait until it is answered.
  if (SkillResetAsked()) return;
  SkillTreeShow(0);
  SetShown(SkillDataBox, false);
  SelectCharacter = 0;
  WriteSkillPoint();
  PlaySE(0);
}

void MapController::SkillMiButtonPush() {
  if (SkillResetAsked()) return;
  SkillTreeShow(1);
  SetShown(SkillDataBox, false);
  SelectCharacter = 1;
  WriteSkillPoint();
  PlaySE(0);
}

void MapController::GetSkillTreeButtonList(GameObject* ButtonBox,
                                           std::vector<Ref<SkillTreeButton>>& SkillTreeButtonList) {
  SkillTreeButtonList.clear();
  if (!ButtonBox) return;
  for (auto& child : ButtonBox->children()) {
    auto* node = child->GetComponent<SkillTreeButton>();
    if (!node) continue;
    node->MapControllerScript = RefTo(this);
    node->SaveJsonScript = SaveJsonScript;
    node->SkillTreeButtonStart();
    SkillTreeButtonList.push_back(RefTo(node));
  }
}

// --- explaining, learning and raising

void MapController::SkillExplainBoxAppear(int Character, int SkillNo) {
  if (SkillResetAsked()) return;
  PlaySE(0);
  WriteTreeSkillBox(Character, SkillNo);
}

void MapController::WriteTreeSkillBox(int Character, int SkillNo) {
  // An ultimate skill still hidden shows nothing.
  if (!SkillShownInTree(Character, SkillNo)) {
    SetShown(SkillDataBox, false);
    return;
  }
  LvUpSkillNo = SkillNo;
  SetShown(SkillDataBox, true);
  WriteSkillBox(TreeSkillUi, Character, SkillNo);
  SetShown(TreeSkillUi.Fields, true);
  const int level = SkillLevel(Character, SkillNo);
  SetText(SkillLvUpTx, level == 0 ? "取　得" : level >= kMaxSkillLv ? "最　大" : "強　化");
  SKillUpGetMaxEquipWhich(level >= kMaxSkillLv ? 1 : 0);
  if (!SkillPrerequisiteMet(Character, SkillNo)) SKillUpGetMaxEquipWhich(2);
}

void MapController::SKillUpGetMaxEquipWhich(int which) {
  // 0 learn or strengthen, 1 at its maximum (still shown, refused when pressed), 2 hidden.
  SetShown(SkillLvUpButtonObj, which != 2);
}

void MapController::SkillLvUpButton() {
  SaveData* rec = record();
  const int c = SelectCharacter;
  const int n = LvUpSkillNo;
  if (!rec || (c != 0 && c != 1)) return;
  std::vector<int>& levels = c == 0 ? rec->SaSkillList : rec->MiSkillList;
  const size_t sc = size_t(c);
  // Refused without 3 points, at level 10, or for a skill the tree does not offer yet.
  if (!SkillShownInTree(c, n) || !SkillPrerequisiteMet(c, n) || size_t(n) >= levels.size() || sc >= rec->SP.size()) {
    Refuse("先に下の技を覚えてください");
    return;
  }
  if (levels[size_t(n)] >= kMaxSkillLv) {
    Refuse("これ以上は強くできません");
    return;
  }
  if (rec->SP[sc] < kSkillPointCost) {
    Refuse("技能ポイントが足りません");
    return;
  }
  const bool first = levels[size_t(n)] == 0;
  levels[size_t(n)] += 1;
  rec->SP[sc] -= kSkillPointCost;
  if (first) {
    if (SkillTreeButton* node = TreeNode(c, n))
      node->ButtonImageChangeColor(c == 0 ? SaNomalButtonColor : MiNomalButtonColor);
    SkillListChange = true;
    // The skill above it may now be learned; above the fourth tier there is none, and
    // above it an ultimate skill may show its name at last.
    if (SkillTreeButton* next = TreeNode(c, n + 10)) {
      next->SkillNameChangeColor(kWhite);
      if (n >= 30 && n <= 32) next->SkillTreeButtonStart();
    }
  }
  WriteSkillPoint();
  PlaySE(0);
  WriteTreeSkillBox(c, n);
}

// --- the skill reset

void MapController::SkillResetPanelAppearOrVanish(bool show) {
  SetShown(SkillResetPanel, show);
  GameController* gc = controller();
  // The hero named in the question is the one a yes resets.
  if (show) SkillResetChara = SelectCharacter == 1 ? 1 : 0;
  if (show && gc)
    SetText(SkillResetTx, (SkillResetChara == 0 ? gc->SaName : gc->MiName) + "の技を\nすべて忘れますか？");
  SetShown(SkillDataBox, false);
  PlaySE(0);
}

void MapController::SkillResetButton(int Character) {
  GameController* gc = controller();
  auto ad = gc ? gc->AdmobScript.lock() : nullptr;
  if (!ad || (Character != 0 && Character != 1)) return;
  Ref<MapController> self = RefTo(this);
  ad->RewardAction = [self] {
    if (auto map = self.lock()) map->RewardSkillResetFunk();
  };
  SkillResetChara = Character;
  SetShown(SkillResetPanel, false);
  if (ad->RewardedAdLoaded) {
    ad->RewardShow();
    return;
  }
  ad->RewardType = 0;
  gc->AdReBoxAppear();
}

void MapController::RewardSkillResetFunk() {
  SaveData* rec = record();
  const int c = SkillResetChara;
  if (!rec || (c != 0 && c != 1) || size_t(c) >= rec->SP.size()) return;
  std::vector<int>& levels = c == 0 ? rec->SaSkillList : rec->MiSkillList;
  // Every point comes back; the shrine maiden keeps her story-given ultimate skills at level 1.
  long long refund = 0;
  for (size_t n = 0; n < levels.size(); ++n) {
    if (levels[n] <= 0) continue;
    const int kept = c == 1 && n >= 40 && n <= 42 ? 1 : 0;
    refund += levels[n] - kept;
    levels[n] = kept;
  }
  rec->SP[size_t(c)] = SaveBounds::Add(rec->SP[size_t(c)], kSkillPointCost * refund, SaveBounds::Count);
  if (std::vector<int>* slots = EquipSkills(c)) std::fill(slots->begin(), slots->end(), -1);
  auto tree = (c == 0 ? SaSkillTree : MiSkillTree).lock();
  GetSkillTreeButtonList(tree ? tree->Find("ButtonBox") : nullptr,
                         c == 0 ? SaSkillTreeButtonList : MiSkillTreeButtonList);
  SetShown(SkillDataBox, false);
  WriteSkillPoint();
  if (auto s = HaveSkillScroll.lock()) s->HaveSkillScrollStart();
  EquipSkillColumnChange();
  if (auto save = SaveJsonScript.lock()) save->Save(save->SaveDataClass);
}

}  // namespace kagura
