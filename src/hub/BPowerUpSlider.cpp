/*
 * Runs the hub's timing bar, which fills in fixed steps while the game controller allows it and
 * starts over once full. Start looks up the scene objects and resets the bar; FixedUpdate then
 * advances it, and a press of the stop button either does nothing, counts as a miss or pays money
 * into the save record. SetValue is the one place that changes the value, so fill and handle stay
 * in step with it.
 */
#include "hub/BPowerUpSlider.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// A missing child or component ends as a null reference, so users lock it and test before use.
template <class T>
Ref<T> At(GameObject& root, const char* path) {
  GameObject* o = root.Find(path);
  return RefTo(o ? o->GetComponent<T>() : nullptr);
}

}  // namespace

void BPowerUpSlider::Start() {
  GameObject* owner = world().FindWithTag("GameController");
  GameControllerScript = RefTo(owner ? owner->GetComponent<GameController>() : nullptr);
  FillImage = At<Image>(gameObject(), "Fill");
  HandleImage = At<Image>(gameObject(), "Handle/HandleImage");
  EffSliderStop = At<ParticleSystem>(gameObject(), "GoodArea/EffSliderStop");
  EffSliderStopButton = At<ParticleSystem>(gameObject(), "SliderStopButton/EffSliderStopButton");
  GameObject* map = world().FindWithTag("MapController");
  MapControllerScript = RefTo(map ? map->GetComponent<MapController>() : nullptr);
  // Needs the image references found above, or fill and handle would not be reset.
  SetValue(0.f);
  if (auto h = HandleImage.lock()) h->color = Color{};
  SliderChangeColorFunk();
  SliderEffColorChange();
}

void BPowerUpSlider::SetValue(float v) {
  value_ = v;
  if (auto fill = FillImage.lock()) fill->fillAmount = v;
  auto handle = HandleImage.lock();
  GameObject* rider = handle ? handle->gameObject().parent() : nullptr;
  // Equal anchors pin the handle's parent to one point along the bar. The value can overshoot, so
  // the anchor stops at 1.
  if (auto* rt = rider ? rider->GetComponent<RectTransform>() : nullptr)
    rt->anchorMin.x = rt->anchorMax.x = std::min(v, 1.f);
}

// Yellow leaves the switch, so a value outside the four colours also ends up yellow.
Color BPowerUpSlider::CurrentColor() const {
  switch (SliderColorType) {
    case SliderColorHandle::Red:
      return SliderColorRed;
    case SliderColorHandle::Blue:
      return SliderColorBlue;
    case SliderColorHandle::Green:
      return SliderColorGreen;
    case SliderColorHandle::Yellow:
      break;
  }
  return SliderColorYellow;
}

void BPowerUpSlider::SliderChangeColorFunk() {
  SetValue(0.f);
  // The hub's bar is always yellow, the colour that fills the skill-point store.
  SliderColorType = SliderColorHandle::Yellow;
  SliderSpeedValue = YellowSpeed;
  if (auto h = HandleImage.lock()) h->color = CurrentColor();
  if (auto fill = FillImage.lock()) fill->color = CurrentColor();
}

void BPowerUpSlider::SliderEffColorChange() {
  // Indexed by the colour's enum number, so the order here must match the enum's.
  const Color effect[] = {SliderEffColorRed, SliderEffColorBlue, SliderEffColorGreen, SliderEffColorYellow};
  SliderEffColorInput(effect[int(SliderColorType)]);
}

void BPowerUpSlider::SliderEffColorInput(const Color& EffColor) {
  if (auto p = EffSliderStop.lock()) p->color = EffColor;
}

void BPowerUpSlider::FixedUpdate() {
  auto gc = GameControllerScript.lock();
  // While the flag is off the value is kept, and the bar later resumes from there.
  if (!gc || !gc->PowerUpSliderMove) return;
  // 1. A full bar starts again with a new colour.
  if (value_ > kFull) SliderChangeColorFunk();
  // 2. The fill.
  SetValue(value_ + SliderSpeedValue * world().time.fixedDeltaTime);
}

void BPowerUpSlider::SliderStopButtonFunk() {
  // 1. Too early: the bar keeps running.
  if (value_ < kIgnoreBelow) return;
  // 2. In the top third: a catch.
  if (value_ > kCatchAbove) {
    // The colour is set before Play so that the burst starts with it.
    SliderEffColorChange();
    SliderSucceceMapFunk();
    if (auto p = EffSliderStop.lock()) p->Play();
  }
  // 3. Caught or missed, the bar starts again.
  SliderChangeColorFunk();
}

// Pays level × IncVal: with a row value of 2, level 5 earns 10. Without a map or record nothing is
// paid, yet the caller still restarts the bar.
void BPowerUpSlider::SliderSucceceMapFunk() {
  auto map = MapControllerScript.lock();
  SaveData* rec = map ? map->record() : nullptr;
  const auto& rows = SkillItemData::RBarSuccessEff::RBSE;
  if (!rec || size_t(kHubRow) >= rows.size()) return;
  const int level = size_t(kHubRow) < rec->RBarEffI.size() ? rec->RBarEffI[size_t(kHubRow)] : 0;
  // Summed in long long, then capped at the largest int, so a rich save cannot wrap to a negative
  // amount.
  const long long money = (long long)rec->Money + (long long)level * rows[size_t(kHubRow)].IncVal;
  rec->Money = int(std::min<long long>(money, 2147483647LL));
  map->MoneyTxChange();
  map->PlaySE(3);
}

}  // namespace kagura
