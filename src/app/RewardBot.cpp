#include "app/RewardBot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/SaveJson.h"
#include "hub/MapController.h"
#include "hub/SelectRibirthDayButton.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

bool Visible(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

bool Shown(const Ref<GameObject>& o) { return Visible(o.lock().get()); }

GameObject* IfVisible(GameObject* o) { return Visible(o) ? o : nullptr; }

}  // namespace

// True means the wheel was turned, so the caller must not tap in this frame. False covers both an
// element already in view and one that is in no list.
bool RewardBot::ScrollTo(World& w, GameObject* element) {
  auto* rt = element ? element->GetComponent<RectTransform>() : nullptr;
  ScrollRect* list = element ? element->GetComponentInParent<ScrollRect>() : nullptr;
  auto content = list ? list->content.lock() : nullptr;
  GameObject* port = content ? content->gameObject().parent() : nullptr;
  auto* view = port ? port->GetComponent<RectTransform>() : nullptr;
  if (!rt || !view) return false;
  const Rect r = rt->CanvasRect(), v = view->CanvasRect();
  if (r.min.y >= v.min.y - 0.5f && r.max.y <= v.max.y + 0.5f) return false;
  const glm::vec2 at = w.input.CanvasToScreen(v.center());
  w.input.Scroll(at.x, at.y, (r.center().y - v.center().y) / list->scrollSensitivity);
  return true;
}

GameObject* RewardBot::NextTap(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (!rec || !map.TouchEnable) return nullptr;
  if (Shown(map.RibirthPanel)) return RebirthTap(w, map);
  resultSeen_ = false;
  if (Shown(map.RedTresureBoxPanel)) {
    // The offer that adds the most points.
    int best = 0;
    for (int i = 1; i < 3; ++i)
      if (map.RedTresureRackyNo[size_t(i)] > map.RedTresureRackyNo[size_t(best)]) best = i;
    return IfVisible(Under(map.RedTresureBoxPanel, "SelectButton" + std::to_string(best)));
  }
  if (GameObject* take = IfVisible(Under(map.SpecialBoxPanel, "SpecialBoxBox/TakeButton"))) return take;
  // Only from the main screen: a box is not opened over another panel.
  if (!Shown(map.DownUiBox)) return nullptr;
  if (rec->RTBox > 0) return IfVisible(map.RedTresureBoxButton.lock().get());
  return IfVisible(map.SpecialBoxButton.lock().get());
}

GameObject* RewardBot::RebirthTap(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (Shown(map.RibirthResultBox)) {
    // A new wipe: is it the same day as the last one?
    if (!resultSeen_) {
      wipesOnDay_ = rec->NowDay == lostDay_ ? wipesOnDay_ + 1 : 1;
      lostDay_ = rec->NowDay;
      resultSeen_ = true;
    }
    return map.RibirthResultBox.lock().get();
  }
  if (Shown(map.RibirthDaySelectBox)) return DayTap(w, map);
  if (!Shown(map.RibirthBenefitUpBox)) return nullptr;
  for (int n : kPriority) {
    if (map.RibirthBenefitClosed(n) || map.RibirthCost(n) > rec->Maga) continue;
    auto label = map.RiMagaValTxArrow[size_t(n)].lock();
    GameObject* button = label ? label->gameObject().parent() : nullptr;
    if (!Visible(button)) continue;
    if (ScrollTo(w, button)) return nullptr;
    return button;
  }
  // A willing visit with nothing to buy leaves again; a wiped-out party goes on to its day.
  if (!rec->PDead) return IfVisible(map.RibirthBackButton.lock().get());
  return IfVisible(Under(map.RibirthBenefitUpBox, "DaySelectButton"));
}

GameObject* RewardBot::DayTap(World& w, MapController& map) {
  if (Shown(map.RibirthDayDecideBox)) return IfVisible(Under(map.RibirthDayDecideBox, "YesButton"));
  std::vector<SelectRibirthDayButton*> days;
  if (auto box = map.RibirthDayScrollBox.lock()) box->GetComponentsInChildren(days);
  std::erase_if(days, [](SelectRibirthDayButton* d) { return d->gameObject().destroying(); });
  if (days.empty()) return nullptr;
  std::sort(days.begin(), days.end(), [](auto* a, auto* b) { return a->Ribirthday < b->Ribirthday; });
  // The furthest day not past the one lost on; one step back when that day is where it got stuck.
  size_t pick = 0;
  for (size_t i = 0; i < days.size(); ++i)
    if (days[i]->Ribirthday <= std::max(lostDay_, 1)) pick = i;
  if (wipesOnDay_ >= 2 && pick > 0) --pick;
  GameObject* entry = &days[pick]->gameObject();
  if (ScrollTo(w, entry)) return nullptr;
  return entry;
}

}  // namespace kagura
