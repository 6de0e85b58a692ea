#pragma once
// The hub's half of the player bot: between battles it plays the hub as a
// sensible player would, through the same taps a player makes. It buys an
// offer that beats what a hero wears when it has money to spare, equips the
// best item of each slot by total stats, learns and raises skills with the
// heroes' points and fills their skill slots, sells unequipped surplus by
// selection, buys rebirth benefits and makes offerings with what the shop will
// not need, and enters the next battle: once the story is cleared, the extreme battles in turn,
// each boss's re-fight and then the endless hall. Before all that, a wiped-out party is reborn and
// treasure boxes are opened.
#include <set>
#include <string>

#include "app/RewardBot.h"
#include "platform/Component.h"

namespace kagura {

class GameObject;
class MapController;
struct SaveData;
class World;

class HubBot {
 public:
  // One frame of play in the hub: at most one tap (or one turn of a list's wheel).
  // True on the frame it starts the next battle; nothing happens outside the hub.
  bool Step(World& world);
  // Money, items held and both heroes' equipment totals (HP/attack/defence/speed),
  // for the bot's line per day.
  static std::string Summary(World& world);

  // The total stats an item adds to its wearer: its four base stats and its stat options.
  static int ItemScore(World& world, int ItemName, int Lv, int Rank, const std::vector<int>& OpList);

  // The offering row to raise next with money (0-4) or magatama (0-3), or -1: the lowest level
  // first, in the order attack, healing, defence, skill points, the hub's money. Money is spent only
  // beyond what the shop may ask, magatama once no rebirth benefit is affordable (they come first).
  static int MoneyOffering(const MapController& map, const SaveData& rec);
  static int MagatamaOffering(const SaveData& rec);
  // A rebirth benefit open to buy and affordable now, in the rebirth's priority, or -1.
  static int AffordableBenefit(const MapController& map, const SaveData& rec);
  static constexpr int kOfferingOrder[5] = {0, 2, 1, 3, 4};
  // The extreme battles' choices: the three bosses' re-fights (0-2), then the endless hall (3).
  static constexpr int kKiwamiChoices = 4;

 private:
  enum class Phase { Buy, Equip, Skills, SkillSlots, Sell, Benefits, Offer, Battle, Done };
  void Begin(MapController& map);
  bool Overlay(World& w);
  bool BuyStep(World& w, MapController& map);
  bool EquipStep(World& w, MapController& map);
  bool SkillStep(World& w, MapController& map);
  bool SkillSlotStep(World& w, MapController& map);
  bool SellStep(World& w, MapController& map);
  bool BenefitStep(World& w, MapController& map);
  bool OfferStep(World& w, MapController& map);
  bool BattleStep(World& w, MapController& map);
  // Taps an element, turning its list first when it lies outside the list's view.
  bool Press(World& w, GameObject* element);
  // Back to the hub's main screen.
  bool CloseAll(World& w, const MapController& map);

  Ref<MapController> visit_;
  Phase phase_ = Phase::Buy;
  int actions_ = 0;          // in this phase, a guard against a loop
  std::set<int> bought_;     // offers bought this visit
  bool sellHarder_ = false;  // over the item limit: sell more
  RewardBot rewards_;        // rebirth and treasure boxes come first
  int kiwami_ = 0;           // the extreme battle the next visit enters
};

}  // namespace kagura
