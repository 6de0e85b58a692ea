#pragma once
// The animation controller of a figure: named states, transitions fired by
// named triggers, a current state with its time, and float parameters. The
// backend reads the current state and its time and shows the figure's motion.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace kagura {

// The kind of movement a state shows; the picture follows from it and the state's time.
enum class FigureMotion { Idle, Run, Strike, Recoil, Fall, Stagger, Retreat, Sit, Talk, Stance, Sweep, Slam, Charged };

struct AnimatorState {
  std::string name;
  float length = 1.f;  // seconds of one play
  bool loop = false;
  std::string next;  // entered when a non-looping play ends; empty: stays on its last moment
  FigureMotion motion = FigureMotion::Idle;
  // Left only through transitions from this very state: triggers meant for other
  // states are dropped meanwhile (a fallen figure ignores orders until revived).
  bool holds = false;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string trigger;
  std::string to;
};

// States and transitions, shared by every animator that uses them. Besides its
// transitions, a trigger named like a state leads to that state from any state,
// and a trigger (or a played name) the controller does not know at all enters a
// state of that name shaped like `fallback`, so no order is lost.
class AnimatorController {
 public:
  std::string defaultState = "Idle";
  AnimatorState fallback{"", 0.8f, false, "Idle", FigureMotion::Strike};

  // Adds a state, or replaces the one of the same name.
  AnimatorController& AddState(AnimatorState state);
  AnimatorController& AddTransition(std::string from, std::string trigger, std::string to);
  // The same trigger leads from any state to `to`, for each of the triggers.
  AnimatorController& AddAliases(const std::vector<std::string>& triggers, const std::string& to);

  const AnimatorState* FindState(std::string_view name) const;
  // A state by name, or the fallback's shape under that name.
  AnimatorState StateOrFallback(std::string_view name) const;
  // Where the trigger leads from the current state; nullopt while it must wait.
  std::optional<std::string> Target(const AnimatorState& current, std::string_view trigger) const;
  // Named by a state or a transition.
  bool Knows(std::string_view trigger) const;
  const std::vector<AnimatorState>& states() const { return states_; }

 private:
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
};

// The controller of the heroes and youkai: "Idle" (breathing), "Move" (run and
// lunge), "NATK" (attack), "Damage" (recoil), "Down" (fall, stays), "Break"
// (stagger while broken), "Return" (back), "Sit" (the hub), "Talk" and "Stance",
// with the game's trigger names for them. Built once; copy it to add states.
std::shared_ptr<const AnimatorController> FigureController();

// Triggers set during a frame take effect at the end of it (in LateUpdate, after
// the routines), one transition per frame, in the order they were set; a trigger
// with no transition from the current state waits until one matches or it is reset.
class Animator : public Component {
 public:
  Animator() : Animator(FigureController()) {}
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Jumps to the state at once, from its start.
  void Play(const std::string& stateName);
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;

  // Starts over in the controller's default state; pending triggers are dropped.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController& controller() const { return *controller_; }

  const std::string& currentState() const { return state_.name; }
  const AnimatorState& currentStateInfo() const { return state_; }
  // Plays completed: grows past 1 in a looping state; a non-looping one stops at 1.
  float normalizedTime() const;
  // The state left last, its normalised time then, and seconds since, for a smooth change.
  const AnimatorState& previousStateInfo() const { return previous_; }
  float previousNormalizedTime() const { return previousTime_; }
  float secondsInState() const { return sinceChange_; }
  const std::vector<std::string>& pendingTriggers() const { return pending_; }

  void LateUpdate() override;

  float speed = 1.f;        // playback rate; below 0 counts as 0
  std::string lastTrigger;  // the latest trigger set, for tests and logs

 private:
  void Enter(AnimatorState next, float time);
  // Fires the first pending trigger that leads somewhere; false when none does.
  bool FireTrigger();
  void Advance(float seconds);

  std::shared_ptr<const AnimatorController> controller_;
  AnimatorState state_, previous_;
  float time_ = 0.f, previousTime_ = 0.f, sinceChange_ = 1e6f;
  std::vector<std::string> pending_;
  std::map<std::string, float> floats_;
};

}  // namespace kagura
