#pragma once
// A player bot: it looks at the screen after every frame and taps what a player
// would (closes tutorial pages and notices, advances dialogue, switches auto
// battle and auto day on, catches the power-up bar and swipes its full stores,
// continues from the rest panel, leaves the hub for the next battle), so a run
// plays on from any save. It reports each finished day.
#include <ostream>
#include <string>

#include "app/HubBot.h"
#include "app/RewardBot.h"

namespace kagura {

class GameObject;
class World;

class Autoplay {
 public:
  Autoplay(World& world, std::ostream& report);
  // One look after a frame: at most one tap.
  void AfterFrame();

  // Frames between two taps, about a quarter of a second.
  static constexpr int kTapInterval = 8;
  // How far a swipe of a store's icon moves, in screen pixels.
  static constexpr float kSwipePixels = 80.f;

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
  void ReportDays();
  void Report(int day, const char* result);

  World& world_;
  std::ostream& out_;
  int wait_ = 0;
  int lastDay_ = -1;
  bool lastExtreme_ = false;
  bool deadShown_ = false;
  RewardBot rewards_;
  // The hub between battles: shop, equipment, skills, selling, then the next battle.
  HubBot hub_;
  // The story's choice: refused once, then taken.
  bool refusedCut_ = false;
};

}  // namespace kagura
