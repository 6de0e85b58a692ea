// The rebirth's two lists: the benefits with their values and prices, and the
// days the heroes may wake on.
#include <string>

#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "hub/SelectRibirthDayButton.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

using Benefit = SkillItemData::RibirthBenefit;

constexpr int kStartLevelBenefit = 11;

int Level(const SaveData& rec, int n) { return n >= 0 && size_t(n) < rec.RiUp.size() ? rec.RiUp[size_t(n)] : 0; }

// How a benefit's value reads: a share, a level, a count, or a day and level that start at 1.
std::string BenefitValue(int n, long long v) {
  if (n <= 3 || n == 9) return std::to_string(v) + "%";
  if (n == 4 || n == 10) return "Lv" + std::to_string(v);
  if (n == 11 || n == 12) return std::to_string(v + 1);
  return std::to_string(v);
}

// A sibling of a row's label shown or hidden: the arrow before the next value, the magatama by the price.
void ShowChild(const Ref<Text>& label, const char* name, bool show) {
  auto t = label.lock();
  GameObject* parent = t ? t->gameObject().parent() : nullptr;
  if (GameObject* o = parent ? Lookup(parent, "rebirth row").At(name) : nullptr) o->SetActive(show);
}

Text* Label(GameObject* o, const char* path) { return Lookup(o, "rebirth row").Get<Text>(path).lock().get(); }

}  // namespace

void Scroll::RibirthContentsScrollStart() {
  MapController* map = Map();
  if (!map) return;
  // 1. Out with the old rows; the starting level and the wake-up days head the list.
  Clear();
  std::vector<int> order = {11, 12};
  for (int n = 0; n <= 10; ++n) order.push_back(n);
  for (int n : order) {
    const Benefit* row = SkillItemData::Benefit(n);
    GameObject* o = row ? Entry("Other/RibirthContent") : nullptr;
    if (!o) continue;
    // 2. The row's icon, text, labels and its button.
    const Lookup entry(o, "rebirth row");
    if (auto img = entry.Get<Image>("Image").lock(); img && size_t(n) < map->RibirthIconSprite.size())
      img->sprite = map->RibirthIconSprite[size_t(n)];
    if (Text* t = Label(o, "Setumei")) t->text = row->Explanation;
    map->RiNowValTxArrow[size_t(n)] = RefTo(Label(o, "NowVal"));
    map->RiUpValTxArrow[size_t(n)] = RefTo(Label(o, "UpVal"));
    map->RiMagaValTxArrow[size_t(n)] = RefTo(Label(o, "UpButton/MagatamaVal"));
    if (auto b = entry.Get<Button>("UpButton").lock()) {
      Ref<MapController> ref = RefTo(map);
      b->onClick.AddListener([ref, n] {
        if (auto m = ref.lock()) m->RibirthMagatamaUpButton(n);
      });
    }
    RiThreeTxChange(n);
  }
}

void Scroll::RiThreeTxChange(int ButtonNo) {
  MapController* map = Map();
  SaveJson* save = Save();
  const Benefit* row = SkillItemData::Benefit(ButtonNo);
  if (!map || !save || !row) return;
  const size_t n = size_t(ButtonNo);
  const long long level = Level(save->SaveDataClass, ButtonNo);
  // The starting level reads as the rebirth gives it, from its own experience rule.
  auto value = [&](long long lv) {
    if (ButtonNo == kStartLevelBenefit) return std::to_string(map->RibirthStartLv(int(lv)));
    return BenefitValue(ButtonNo, lv * row->IncStatusVal);
  };
  SetText(map->RiNowValTxArrow[n], value(level));
  // At its top level nothing follows the arrow; a level that waits for a requirement says for
  // what; only a price has the magatama beside it.
  const bool top = level >= row->MaxLv, waits = !top && map->RibirthBenefitClosed(ButtonNo);
  ShowChild(map->RiUpValTxArrow[n], "Arrow", !top);
  ShowChild(map->RiMagaValTxArrow[n], "MagaIcon", !top && !waits);
  if (top) {
    SetText(map->RiUpValTxArrow[n], "");
    SetText(map->RiMagaValTxArrow[n], "最大");
    return;
  }
  SetText(map->RiUpValTxArrow[n], value(level + 1));
  if (waits) {
    SetText(map->RiMagaValTxArrow[n], "<size=28>" + map->RibirthRequirement(ButtonNo) + "</size>");
    return;
  }
  SetText(map->RiMagaValTxArrow[n], std::to_string(map->RibirthCost(ButtonNo)));
}

void Scroll::SelectRibirthDayScrollStart() {
  MapController* map = Map();
  SaveJson* save = Save();
  if (!map || !save) return;
  Clear();
  // One entry per ten days the benefit opens: days 1, 11, 21 …
  const int count = std::max(0, Level(save->SaveDataClass, 12)) + 1;
  for (int i = 0; i < count; ++i) {
    GameObject* o = Entry("Other/SelectDayButton");
    auto* entry = o ? o->GetComponent<SelectRibirthDayButton>() : nullptr;
    if (!entry) continue;
    entry->MapControllerScript = RefTo(map);
    entry->Ribirthday = 10 * i + 1;
    entry->SelectRibirthDayButtonStart();
  }
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->sizeDelta.y = kDayEntryHeight * float(count);
}

}  // namespace kagura
