#pragma once
// A player bot: it looks at the screen after every frame and taps what a player
// would (closes tutorial pages and notices, advances dialogue, switches auto
// battle and auto day on, continues from the rest panel, leaves the hub for the
// next battle), so a run plays on from any save. It reports each finished day.
#include <ostream>
#include <string>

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

 private:
  // The element to tap now, or nullptr.
  GameObject* NextTap();
  GameObject* OverlayTap();
  GameObject* BattleTap();
  GameObject* HubTap();
  void ReportDays();
  void Report(int day, const char* result);

  World& world_;
  std::ostream& out_;
  int wait_ = 0;
  int lastDay_ = -1;
  bool lastExtreme_ = false;
  bool deadShown_ = false;
};

}  // namespace kagura
