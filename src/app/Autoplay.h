#pragma once
// A player bot: it looks at the screen after every frame and taps what a player
// would (closes tutorial pages and notices, advances dialogue, switches auto
// battle on and the battle speed to its fastest, lets auto day run but rests in
// the hub after each boss day, takes special boxes by watching their
// advertisement, catches the power-up bar and swipes its full stores, leaves
// the hub for the next battle), so a run
// plays on from any save. It only plays: RunLog reports the run.
#include <iosfwd>
#include <string>

#include "app/HubBot.h"
#include "app/RewardBot.h"
#include "app/TaggedRef.h"

namespace kagura {

class BattleController;
class BPowerUpSlider;
class GameController;
class GameObject;
class MapController;
class World;

class Autoplay {
 public:
  explicit Autoplay(World& world);
  // One look after a frame: at most one tap.
  void AfterFrame();

  // Frames between two taps, about a quarter of a second.
  static constexpr int kTapInterval = 8;
  // How far a swipe of a store's icon moves, in screen pixels.
  static constexpr float kSwipePixels = 80.f;
  // The battle speed the bot plays at (TimeSpeed 2: game time at twice the pace).
  static constexpr int kFastestSpeed = 2;
  // Story days after which the party rests in the hub: every boss day.
  static constexpr int kRestEvery = 5;

 private:
  // The element to tap now, or nullptr.
  GameObject* NextTap();
  GameObject* OverlayTap();
  GameObject* BattleTap();
  GameObject* HubTap();
  // The power-up bar's stop button while the bar is in its catch zone, or nullptr.
  GameObject* BarCatchTap();
  // Swipes a full store onto a hero it helps; false when there is none to swipe.
  bool SwipeFullStore();
  // The battle's power-up bar, or nullptr outside a battle.
  BPowerUpSlider* Bar();

  World& world_;
  TaggedRef<GameController> gc_{"GameController"};
  TaggedRef<BattleController> battle_{"BattleController"};
  TaggedRef<MapController> map_{"MapController"};
  int wait_ = 0;
  RewardBot rewards_;
  // The hub between battles: shop, equipment, skills, selling, then the next battle.
  HubBot hub_;
  // The story's choice: refused once, then taken.
  bool refusedCut_ = false;
};

}  // namespace kagura
