// Spending the battle's four stores: a swipe on a store's icon (or an arrow key on
// the selected one) puts the store onto the hero it points at.
#include <algorithm>
#include <string>

#include "battle/BMikoController.h"
#include "battle/BPowerUpSlider.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// The status-up particle of a stat on a hero, or an empty handle.
Ref<GameObject> StatusUpEffect(BattleController& bc, int Character, int stat) {
  if (Character == 0)
    if (auto sa = bc.BSamuraiControllerScript.lock()) return sa->EffStatuUp[size_t(stat)];
  if (Character == 1)
    if (auto mi = bc.BMikoControllerScript.lock()) return mi->EffStatuUp[size_t(stat)];
  return {};
}

bool Carries(const BaseCharacter& hero, const char* buffname) {
  for (const BuffData& b : hero.BuffDataList)
    if (b.BuffName == buffname) return true;
  return false;
}

}  // namespace

GameObject* BPowerUpSlider::StoreIcon(int powerupbuttontype) const {
  auto bc = BattleControllerScript.lock();
  auto box = bc ? bc->PowerUpBox.lock() : nullptr;
  return box ? box->Find("PowerUpIcon" + std::to_string(powerupbuttontype)) : nullptr;
}

void BPowerUpSlider::SelectStore(int powerupbuttontype) {
  if (powerupbuttontype < 0 || powerupbuttontype >= kStores) return;
  SelectedStore = powerupbuttontype;
  auto bc = BattleControllerScript.lock();
  auto box = bc ? bc->PowerUpBox.lock() : nullptr;
  GameObject* frame = box ? box->Find("PowerUpSelect") : nullptr;
  GameObject* icon = StoreIcon(powerupbuttontype);
  auto* to = frame ? frame->GetComponent<RectTransform>() : nullptr;
  auto* from = icon ? icon->GetComponent<RectTransform>() : nullptr;
  if (to && from) to->anchoredPosition = from->anchoredPosition;
}

void BPowerUpSlider::SwipeButtonTouch(glm::vec2 pointer) { FirstTouchPosition = pointer; }

void BPowerUpSlider::SwipeButtonReleace(int powerupbuttontype, glm::vec2 pointer) {
  // Screen rows grow downward: a finger moving up makes the distance positive.
  const float d = FirstTouchPosition.y - pointer.y;
  SelectStore(powerupbuttontype);
  if (d > kSwipeDistance) PowerUpStoreUse(powerupbuttontype, 0);
  if (d < -kSwipeDistance) PowerUpStoreUse(powerupbuttontype, 1);
}

bool BPowerUpSlider::PowerUpStoreUse(int powerupbuttontype, int Character) {
  auto bc = BattleControllerScript.lock();
  if (!bc || powerupbuttontype < 0 || powerupbuttontype >= kStores || Character < 0 || Character > 1) return false;
  const int store = bc->PowerUpVal[size_t(powerupbuttontype)];
  if (store <= 0) return false;
  BaseCharacter* hero = Character == 0 ? static_cast<BaseCharacter*>(bc->BSamuraiControllerScript.lock().get())
                                       : bc->BMikoControllerScript.lock().get();
  switch (powerupbuttontype) {
    case 0:
      if (!hero || !BuffStoreUse(*hero, Character, store, 1, "SliderATK")) return false;
      break;
    case 1:
      if (!hero || !BuffStoreUse(*hero, Character, store, 2, "SliderDEF")) return false;
      break;
    case 2:
      if (!hero || !hero->Alive()) return false;
      HealStoreUse(*hero, store);
      break;
    default:
      // Skill points are shared: either direction pays them.
      bc->WazaVal += store;
      bc->WazaTxChange();
      PlayBattleSound(10);
      break;
  }
  PowerUpButtonTxandValChangeFunk(powerupbuttontype);
  return true;
}

bool BPowerUpSlider::BuffStoreUse(BaseCharacter& hero, int Character, int store, int whichstatus,
                                  const char* buffname) {
  if (!hero.Alive()) return false;
  // The same buff again would only be refreshed and the rest of the store lost: refused, the store kept.
  if (Carries(hero, buffname)) {
    PlayRefusal();
    return false;
  }
  hero.BuffAddFunk(whichstatus, 0, store, 1, buffname, hero.BuffDataList);
  if (auto bc = BattleControllerScript.lock()) bc->PlayEffect(StatusUpEffect(*bc, Character, whichstatus));
  PlayBattleSound(10);
  return true;
}

void BPowerUpSlider::HealStoreUse(BaseCharacter& hero, int store) {
  hero.DamageTxAppearAndColorChange(hero.DamageTxPositionCal(&hero.gameObject()), -store, 1.f);
  hero.NowHp = int(std::min<long long>((long long)hero.NowHp + store, hero.Status[0]));
  hero.HpSliderTxChange();
  PlayBattleSound(11);
}

void BPowerUpSlider::PowerUpButtonTxandValChangeFunk(int powerupbuttontype) {
  auto bc = BattleControllerScript.lock();
  if (!bc || powerupbuttontype < 0 || powerupbuttontype >= kStores) return;
  bc->PowerUpVal[size_t(powerupbuttontype)] = 0;
  SetText(bc->PowerUpTx[size_t(powerupbuttontype)], "0");
}

}  // namespace kagura
