#pragma once
// The special box, offered now and then in the hub and in battle: two
// different rewards drawn at random (experience, money, magatama, a skill
// point, a best-rank item), both paid for by watching a rewarded
// advertisement. It sits on the special-box panel of either scene and keeps
// the box's timer going between offers.
#include <array>
#include <vector>

#include "core/SceneLinks.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace kagura {

class GameController;
class GameObject;
class MapController;
class SaveJson;

class SpecialBox : public Component, public SpecialBoxOffer {
 public:
  void SpecialBoxStart();
  // Draws the two offers and writes them onto the panel.
  void SpecialBoxDecide() override;
  void GetSpecialBoxTresure();
  void SpecialBoxClose();
  void RewardSpecialBoxGetFunk();
  // The odds of the offered item's kind (its loot-table button).
  void GetItemTableButton();

  // Entries of the box's table: experience for each hero, money, magatama, a skill point for each, items.
  static constexpr int kSaExp = 0, kMiExp = 1, kMoney = 2, kMagatama = 3, kSaPoint = 4, kMiPoint = 5, kFirstItem = 6,
                       kEntries = 10;
  // Seconds until the box comes back: after the scene starts, after an unpaid box in the hub or in battle, after a paid
  // one.
  static constexpr float kFirstSeconds = 10.f, kHubSeconds = 60.f, kBattleSeconds = 120.f, kPaidSeconds = 300.f;
  // Heroes at this level are offered no experience.
  static constexpr int kTopLevel = 100;

  std::vector<SpriteRef> SpeCialBoxIconSprite;
  Ref<SaveJson> SaveJsonScript;
  Ref<GameController> GameControllerScript;
  Ref<RunningBattle> BattleControllerScript;
  Ref<MapController> MapControllerScript;
  std::array<Ref<GameObject>, 2> SelectBox{};
  std::vector<int> SpecialBoxSelectList;
  std::array<int, 2> SelectNo{};
  int MoneyVal = 1, MagatamaVal = 1;
  bool StartFunkComplete = false;
  // The loot-table kind of the offered item: 0 samurai gear, 1 shrine-maiden gear, 2 orb.
  int ItemWearer = 0;

 private:
  bool InBattle() const;
  void DecideOffer(int i);
  // Adds experience worth 1.2 of the hero's highest level; true when the level changed.
  bool RewardExp(int Character);
  void RestartTimer(float seconds);
  void BattleAfterReward(const std::array<bool, 2>& levelled);
};

}  // namespace kagura
