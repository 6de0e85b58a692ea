#pragma once
// The story's events as the battle sees them: the story's event system
// implements this, and the battle scene's builder sets it beside the battle
// controller, so the battle asks for an event without knowing the story.

namespace kagura {

class BattleController;

class DayEvents {
 public:
  virtual ~DayEvents() = default;
  // Chooses for `battle` the event of the day and moment (0 day start, 1 day end);
  // true only when one is due.
  virtual bool EventDue(BattleController& battle, int EventTiming) = 0;
  // Starts the chosen event.
  virtual void EventCall() = 0;
};

}  // namespace kagura
