#pragma once
// What both bots do in the hub's reward panels: a wiped-out party collects its
// magatama, buys benefits by a fixed priority and wakes on the furthest day it
// may (one step earlier when the same day beat it twice in a row); red boxes
// are opened and their best offer taken; a special box is taken.
#include "platform/Component.h"

namespace kagura {

class GameObject;
class MapController;
class World;

class RewardBot {
 public:
  // The element to tap now for a reward panel, or nullptr when none needs one.
  GameObject* NextTap(World& w, MapController& map);
  // A tap target outside its list's view: turns the list's wheel toward it and says so.
  static bool ScrollTo(World& w, GameObject* element);

  // The order in which benefits are bought.
  static constexpr int kPriority[13] = {11, 0, 12, 3, 1, 2, 4, 5, 6, 7, 8, 10, 9};

 private:
  GameObject* RebirthTap(World& w, MapController& map);
  GameObject* DayTap(World& w, MapController& map);
  int lostDay_ = -1;    // the day of the last wipe
  int wipesOnDay_ = 0;  // wipes in a row on it
  bool resultSeen_ = false;
};

}  // namespace kagura
