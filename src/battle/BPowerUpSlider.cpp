// The bar itself: its start, colours, fill, stop button and catches, and the keys.
// Spending the battle's stores is in BPowerUpSliderStores.cpp.
#include "battle/BPowerUpSlider.h"

#include <algorithm>

#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

// A path that leads nowhere, or an object without the component, gives an empty reference, so
// users lock it and test before use.
template <class T>
Ref<T> At(GameObject& root, const char* path) {
  GameObject* o = root.Find(path);
  return RefTo(o ? o->GetComponent<T>() : nullptr);
}

template <class T>
T* Tagged(World& w, const char* tag) {
  GameObject* o = w.FindWithTag(tag);
  return o ? o->GetComponent<T>() : nullptr;
}

// An index outside the list reads as 0, so a saved list shorter than its table counts as level 0
// for the rest.
int EntryOf(const std::vector<int>& list, int n) { return n >= 0 && size_t(n) < list.size() ? list[size_t(n)] : 0; }

// A product of save levels and table steps, kept inside an int whatever the record holds.
int Scaled(int level, int step) {
  // The product is formed in 64 bits before it is clamped: level 100000 with step 50000 gives
  // 5000000000, which becomes 2147483647 instead of overflowing.
  return int(std::clamp<long long>((long long)level * step, -2147483647LL, 2147483647LL));
}

}  // namespace

void BPowerUpSlider::Start() {
  GameControllerScript = RefTo(Tagged<GameController>(world(), "GameController"));
  FillImage = At<Image>(gameObject(), "Fill");
  HandleImage = At<Image>(gameObject(), "Handle/HandleImage");
  EffSliderStop = At<ParticleSystem>(gameObject(), "GoodArea/EffSliderStop");
  EffSliderStopButton = At<ParticleSystem>(gameObject(), "SliderStopButton/EffSliderStopButton");
  GameObject* stop = gameObject().Find("SliderStopButton");
  StopButton = stop ? stop->handle() : Ref<GameObject>{};
  MapControllerScript = RefAs(Tagged<HubPurse>(world(), "MapController"));
  // Must be looked up before the first colour is drawn below, because InBattle tests this
  // reference to tell a battle from the hub.
  BattleControllerScript = RefTo(Tagged<BattleController>(world(), "BattleController"));
  if (auto bc = BattleControllerScript.lock()) bc->BPowerUpSliderScript = RefTo(this);
  SetValue(0.f);
  if (auto h = HandleImage.lock()) h->color = Color{};
  SliderChangeColorFunk();
  SliderEffColorChange();
  SelectStore(SelectedStore);
}

bool BPowerUpSlider::InBattle() const { return !BattleControllerScript.expired(); }

SaveData* BPowerUpSlider::record() const {
  SaveJson* s = SaveJson::Of(world());
  return s ? &s->SaveDataClass : nullptr;
}

// Sets the value and moves the picture with it. The handle's parent gets the same left and right
// anchor, so it slides without stretching, and it is held at 1 when the value runs past the end.
void BPowerUpSlider::SetValue(float v) {
  value_ = v;
  if (auto fill = FillImage.lock()) fill->fillAmount = v;
  auto handle = HandleImage.lock();
  GameObject* rider = handle ? handle->gameObject().parent() : nullptr;
  if (auto* rt = rider ? rider->GetComponent<RectTransform>() : nullptr)
    rt->anchorMin.x = rt->anchorMax.x = std::min(v, 1.f);
}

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
  // The hub's bar is always yellow; in battle each colour has its share of 0..50 x N.
  SliderColorType = SliderColorHandle::Yellow;
  if (InBattle()) {
    // With four sprites the draw is 0 to 200: red, blue and green have 50 numbers each and yellow
    // the 51 from 150 up. With three it is 0 to 150, and yellow is left with the single number
    // 150.
    const int r = world().random.Range(0, 50 * int(StopButtonSpriteList.size()) + 1);
    SliderColorType = r <= 49    ? SliderColorHandle::Red
                      : r <= 99  ? SliderColorHandle::Blue
                      : r <= 149 ? SliderColorHandle::Green
                                 : SliderColorHandle::Yellow;
  }
  // Indexed by the colour's enum value, so the order here must follow SliderColorHandle.
  const float speeds[] = {RedSpeed, BlueSpeed, GreenSpeed, YellowSpeed};
  SliderSpeedValue = speeds[int(SliderColorType)];
  if (auto h = HandleImage.lock()) h->color = CurrentColor();
  if (auto fill = FillImage.lock()) fill->color = CurrentColor();
}

void BPowerUpSlider::SliderEffColorChange() {
  const Color effect[] = {SliderEffColorRed, SliderEffColorBlue, SliderEffColorGreen, SliderEffColorYellow};
  SliderEffColorInput(effect[int(SliderColorType)]);
}

void BPowerUpSlider::SliderEffColorInput(const Color& EffColor) {
  if (auto p = EffSliderStop.lock()) p->color = EffColor;
}

void BPowerUpSlider::FixedUpdate() {
  auto gc = GameControllerScript.lock();
  // While the controller's flag is off the bar keeps its value and goes on from there later.
  if (!gc || !gc->PowerUpSliderMove) return;
  // 1. A full bar starts again with a new colour; with benefit 10 a battle bar first counts as caught.
  if (value_ > kFull) {
    // The catch comes before the restart because it pays into the store of the current colour,
    // which the restart draws anew.
    if (InBattle() && BenefitValue(kAutoCatchBenefit) > 0) SliderSucceceBattleFunk();
    SliderChangeColorFunk();
  }
  // 2. The fill.
  SetValue(value_ + SliderSpeedValue * world().time.fixedDeltaTime);
}

// Handles a tap on the stop button or its key. Both limits are strict: a value equal to
// kIgnoreBelow already counts as a press, and one equal to kCatchAbove is still a miss, which
// restarts the bar without a reward.
void BPowerUpSlider::SliderStopButtonFunk() {
  // 1. Too early: the bar keeps running.
  if (value_ < kIgnoreBelow) return;
  // 2. In the top third: a catch.
  if (value_ > kCatchAbove) {
    // The burst takes the colour of the bar just caught, so this has to run before
    // SliderChangeColorFunk picks the next one.
    SliderEffColorChange();
    if (InBattle())
      SliderSucceceBattleFunk();
    else
      SliderSucceceMapFunk();
    if (auto p = EffSliderStop.lock()) p->Play();
  }
  // 3. Caught or missed, the bar starts again.
  SliderChangeColorFunk();
}

void BPowerUpSlider::SliderSucceceMapFunk() {
  auto map = MapControllerScript.lock();
  SaveData* rec = map ? map->record() : nullptr;
  if (!rec) return;
  rec->Money = SaveBounds::Add(rec->Money, StoreGain(kHubRow), SaveBounds::Amount);
  map->MoneyTxChange();
  map->PlaySE(3);
}

// The gain is the saved level of the row times the table's step: level 3 with a step of 20 gives
// 60. Rows 0 to 3 belong to the battle colours, and the hub asks for kHubRow. No save record or no
// such row gives 0.
int BPowerUpSlider::StoreGain(int row) const {
  const auto& rows = SkillItemData::RBarSuccessEff::RBSE;
  SaveData* rec = record();
  if (!rec || row < 0 || size_t(row) >= rows.size()) return 0;
  return Scaled(EntryOf(rec->RBarEffI, row), rows[size_t(row)].IncVal);
}

// Works like StoreGain with the cap's own level list and step. A cap of 0 means the store takes
// nothing, since the catch returns as soon as the store has reached its cap.
int BPowerUpSlider::StoreCap(int row) const {
  const auto& rows = SkillItemData::RBarSuccessEff::RBSE;
  SaveData* rec = record();
  if (!rec || row < 0 || size_t(row) >= rows.size()) return 0;
  return Scaled(EntryOf(rec->RBarEffM, row), rows[size_t(row)].IncMaxVal);
}

// A result of 0 stands for a benefit without effect; callers test for more than 0 where that makes
// a difference.
int BPowerUpSlider::BenefitValue(int n) const {
  const auto& rows = SkillItemData::RibirthBenefit::RibirthBenefits;
  SaveData* rec = record();
  if (!rec || n < 0 || size_t(n) >= rows.size()) return 0;
  return Scaled(EntryOf(rec->RiUp, n), rows[size_t(n)].IncStatusVal);
}

void BPowerUpSlider::SliderSucceceBattleFunk() {
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  // 1.
  PlayBattleSound(9);
  if (auto p = EffSliderStopButton.lock()) p->Play();
  // 2. The rebirth bonuses, for each hero still standing.
  if (auto sa = bc->BSamuraiControllerScript.lock()) CatchBonuses(*sa, 0);
  // The hero bonuses come before the store's early return, so a catch with a full store still
  // heals and fills the gauges.
  if (auto mi = bc->BMikoControllerScript.lock()) CatchBonuses(*mi, 1);
  // 3. The colour's store, up to its cap; a full store stays as it is.
  const int c = int(SliderColorType);
  // A reference into the battle's own array, so the assignment below changes the store itself. The
  // colour's number picks the store, its text and its table row alike.
  int& store = bc->PowerUpVal[size_t(c)];
  const int cap = StoreCap(c);
  if (store >= cap) return;
  // Added in 64 bits and cut at the cap: a store of 90 with a gain of 20 and a cap of 100 ends at
  // 100.
  store = int(std::min<long long>((long long)store + StoreGain(c), cap));
  if (auto tx = bc->PowerUpTx[size_t(c)].lock()) {
    tx->text = std::to_string(store);
    PowerUpTxSizeChange(*tx, PowerUpTxFontSize);
  }
}

void BPowerUpSlider::CatchBonuses(BaseCharacter& hero, int Character) {
  // A fallen hero gets neither health nor gauge, so a catch cannot bring one back.
  if (!hero.Alive()) return;
  // A heal of 0 (the benefit not bought) shows no number.
  if (const int heal = BenefitValue(kHealBenefit[Character]); heal > 0) {
    // The heal is passed as a negative amount to the function that shows damage numbers. It is the
    // full heal, even when the line below cuts the health at the maximum in Status[0].
    hero.DamageTxAppearAndColorChange(hero.DamageTxPositionCal(&hero.gameObject()), -heal, 1.f);
    hero.NowHp = int(std::min<long long>((long long)hero.NowHp + heal, hero.Status[0]));
    hero.HpSliderTxChange();
  }
  // The gauge has its own benefit and is filled even when the heal is 0.
  hero.NowSpecialVal += float(BenefitValue(kGaugeBenefit[Character]));
  hero.SpecialSliderChange();
}

void BPowerUpSlider::PowerUpTxSizeChange(Text& txugui, float FontSize) { txugui.fontSize = int(FontSize); }

void BPowerUpSlider::PlayBattleSound(int index) {
  if (auto gc = GameControllerScript.lock())
    if (auto sm = gc->SoundManagerScript.lock()) sm->SEAudioOneShot(SoundManager::At(sm->SEBattleAudioClip, index));
}

void BPowerUpSlider::PlayRefusal() {
  if (auto gc = GameControllerScript.lock())
    if (auto sm = gc->SoundManagerScript.lock()) sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, 1));
}

// --- keys (the window)

bool BPowerUpSlider::Reachable(GameObject* element) const {
  auto* rt = element ? element->GetComponent<RectTransform>() : nullptr;
  if (!rt || !element->activeInHierarchy()) return false;
  // Tests the centre of the element and climbs from whatever is hit there to its parents. A label
  // inside the button therefore still counts as the button, while a panel lying over it does not
  // lead back to it.
  for (GameObject* hit = world().input.HitTest(rt->CanvasRect().center()); hit; hit = hit->parent())
    if (hit == element) return true;
  return false;
}

void BPowerUpSlider::Update() {
  const UiInput& in = world().input;
  auto gc = GameControllerScript.lock();
  // An open settings panel swallows all the keys handled here.
  if (auto config = gc ? gc->ConfigPanel.lock() : nullptr; config && config->activeInHierarchy()) return;
  // A key stands for a tap: it does nothing where a panel covers what it would tap.
  if (in.WasKeyPressed("Q") && Reachable(StopButton.lock().get())) SliderStopButtonFunk();
  if (!InBattle()) return;
  // Adding kStores - 1 steps back without going below zero: with four stores, 0 becomes 3.
  if (in.WasKeyPressed("Left")) SelectStore((SelectedStore + kStores - 1) % kStores);
  if (in.WasKeyPressed("Right")) SelectStore((SelectedStore + 1) % kStores);
  // When both are pressed in one frame, Up wins and 0 is passed on; Down alone passes 1.
  const bool up = in.WasKeyPressed("Up"), down = in.WasKeyPressed("Down");
  if ((up || down) && Reachable(StoreIcon(SelectedStore))) PowerUpStoreUse(SelectedStore, up ? 0 : 1);
}

}  // namespace kagura
