/*
 * Resolves named triggers into state changes and runs the clock of the current state. A controller
 * holds the states and transitions; an animator queues triggers and, in LateUpdate, either fires
 * one of them or advances time, which may lead on to the following state. Each change passes
 * through Enter, which keeps the state being left and its normalised time so that a pose can blend
 * between the two. Names the controller lacks still resolve, to a copy of its fallback.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/AnimatorStoryPoses.h"
#include "platform/World.h"

namespace kagura {

AnimatorController& AnimatorController::AddState(AnimatorState state) {
  // Names stay unique, so a replaced state keeps its place and FindState has one match at most.
  auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name == state.name; });
  if (it != states_.end())
    *it = std::move(state);
  else
    states_.push_back(std::move(state));
  return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
  // Duplicates are kept; Target takes the first match, so the earlier one wins.
  transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
  return *this;
}

AnimatorController& AnimatorController::AddAliases(const std::vector<std::string>& triggers, const std::string& to) {
  for (const auto& t : triggers) AddTransition("", t, to);
  return *this;
}

// The pointer goes into states_, so a later AddState may invalidate it.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

AnimatorState AnimatorController::StateOrFallback(std::string_view name) const {
  if (const AnimatorState* s = FindState(name)) return *s;
  AnimatorState shaped = fallback;
  shaped.name = std::string(name);
  return shaped;
}

bool AnimatorController::Knows(std::string_view trigger) const {
  if (FindState(trigger)) return true;
  return std::any_of(transitions_.begin(), transitions_.end(),
                     [&](const AnimatorTransition& t) { return t.trigger == trigger; });
}

std::optional<std::string> AnimatorController::Target(const AnimatorState& current, std::string_view trigger) const {
  // A transition from this very state beats one from any state: "TalkAction" leads to "Sit" while
  // in "Sit", but to "Talk" from "Idle".
  for (const auto& t : transitions_)
    if (t.trigger == trigger && t.from == current.name) return t.to;
  // Must come after the exact matches, which are the only way out: "Down" still answers "Revive"
  // but not "NATK".
  if (current.holds) return std::nullopt;
  for (const auto& t : transitions_)
    if (t.trigger == trigger && t.from.empty()) return t.to;
  if (FindState(trigger)) return std::string(trigger);
  if (!Knows(trigger)) return std::string(trigger);  // enters a fallback-shaped state
  // Known, but only from some other state, as "NotBreak" is while in "Idle": the trigger waits.
  return std::nullopt;
}

namespace {

AnimatorController BuildFigureController() {
  using M = FigureMotion;
  AnimatorController c;
  // Only "Down" and "FallDown" hold. "Break" loops without holding, so a trigger such as "Damage"
  // can still end it.
  c.AddState({"Idle", 2.4f, true, "", M::Idle})
      .AddState({"Move", 0.5f, true, "", M::Run})
      .AddState({"NATK", 0.6f, false, "Idle", M::Strike})
      .AddState({"Damage", 0.45f, false, "Idle", M::Recoil})
      .AddState({"Down", 0.7f, false, "", M::Fall, true})
      .AddState({"FallDown", 0.7f, false, "", M::Fall, true})
      .AddState({"Break", 0.9f, true, "", M::Stagger})
      .AddState({"Return", 0.45f, false, "Idle", M::Retreat})
      .AddState({"Sit", 3.f, true, "", M::Sit})
      .AddState({"Talk", 0.8f, false, "Idle", M::Talk})
      .AddState({"Stance", 1.6f, true, "", M::Stance});
  // Recoveries that only make sense from their own state wait until it comes.
  c.AddTransition("Break", "NotBreak", "Idle")
      .AddTransition("Down", "Revive", "Idle")
      .AddTransition("FallDown", "Revive", "Idle")
      .AddTransition("Stance", "IaiStanceRelease", "Idle")
      // A fallen figure can sit up; a seated one talks and settles back without standing.
      .AddTransition("Down", "Sitting", "Sit");
  for (const char* seated : {"TalkAction", "TalkYes", "TalkThink", "ReturnTalkIdle"})
    c.AddTransition("Sit", seated, "Sit");
  c.AddAliases({"Sitting", "KneeSit", "KneeSad", "KneeZigai"}, "Sit")
      .AddAliases({"TalkAction", "TalkYes", "TalkThink"}, "Talk")
      .AddAliases({"IaiStance"}, "Stance")
      .AddAliases({"ReturnBattleIdle", "ReturnTalkIdle", "ReturnWait", "WaitReturn"}, "Idle");
  AddStoryPoses(c);
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> FigureController() {
  // One const instance is shared by all callers.
  static const auto shared = std::make_shared<const AnimatorController>(BuildFigureController());
  return shared;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // A null controller becomes the figure one, so controller_ can be dereferenced elsewhere without
  // a check.
  controller_ = controller ? std::move(controller) : FigureController();
  pending_.clear();
  state_ = controller_->StateOrFallback(controller_->defaultState);
  previous_ = state_;
  time_ = previousTime_ = 0.f;
  // Far beyond the blend time, so the first pose is not mixed with a previous one.
  sinceChange_ = 1e6f;
}

void Animator::SetTrigger(const std::string& name) {
  lastTrigger = name;
  // A trigger set again while pending keeps its first place in the queue and fires once.
  if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

// Bypasses transitions and holds; pending triggers survive unless the entered state holds.
void Animator::Play(const std::string& stateName) { Enter(controller_->StateOrFallback(stateName), 0.f); }

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

// A state without length counts as fully played, which also avoids dividing by zero.
float Animator::normalizedTime() const { return state_.length > 0.f ? time_ / state_.length : 1.f; }

void Animator::Enter(AnimatorState next, float time) {
  // Must be read before state_ and time_ are overwritten.
  previousTime_ = normalizedTime();
  previous_ = std::move(state_);
  state_ = std::move(next);
  time_ = time;
  sinceChange_ = time;
  if (state_.holds) pending_.clear();  // what it was about to do is moot now
}

bool Animator::FireTrigger() {
  // Read before Enter replaces state_, since the clearing below concerns the state being left.
  const bool held = state_.holds;
  bool fired = false;
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    auto to = controller_->Target(state_, *it);
    // A waiting trigger does not block those set after it.
    if (!to) continue;
    // Erased before Enter, which may clear the queue; the loop then breaks, as the iterator is no
    // longer valid.
    pending_.erase(it);
    Enter(controller_->StateOrFallback(*to), 0.f);
    fired = true;
    break;
  }
  // What a holding state was told meanwhile is stale once it is left, so nothing of it fires later.
  if (held) pending_.clear();
  return fired;
}

void Animator::Advance(float seconds) {
  sinceChange_ += seconds;
  time_ += seconds;
  // A hair of tolerance: 18 frames of 1/30 s end a 0.6 s play despite rounding.
  if (!state_.loop && time_ + 1e-5f >= state_.length) time_ = std::max(time_, state_.length);
  if (state_.loop || time_ < state_.length) return;
  if (state_.next.empty()) {
    // Pinned to the end, so normalised time stays at 1 until a trigger or Play leaves the state.
    time_ = state_.length;
    return;
  }
  // The rest of the step goes to the next state, so a chain of states keeps its total length.
  Enter(controller_->StateOrFallback(state_.next), time_ - state_.length);
}

void Animator::LateUpdate() {
  // A frame that fires does not advance, so the new state is shown from its very start.
  if (FireTrigger()) return;
  Advance(world().time.deltaTime * std::max(speed, 0.f));
}

}  // namespace kagura
