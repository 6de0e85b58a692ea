/*
 * Passes control between nested routines and records what a wait is for. An awaited routine shares
 * its parent's runner and becomes its current step; on finishing, it hands control back to the
 * parent. The wait types resume nothing themselves: they fill in the runner's kind, wake time or
 * predicate, and the frame of suspension.
 */
#include "platform/Routine.h"

#include "platform/World.h"

namespace kagura {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    if (p.runner) p.runner->current = p.continuation;
    return p.continuation;
  }
  // The outermost routine has no one to continue, so it is marked Done and control returns to
  // whoever resumed it.
  if (p.runner) p.runner->kind = RoutineRunner::Kind::Done;
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.runner = parent.promise().runner;
  child.continuation = parent;
  if (child.runner) child.runner->current = handle_;
  // Returning the handle starts the child at once, without nesting a resume call on the stack.
  return handle_;
}

namespace {
World* WorldOf(RoutineRunner* r) {
  auto owner = r ? r->owner.lock() : nullptr;
  return owner ? &owner->world() : nullptr;
}
}  // namespace

void Wait::await_suspend(Routine::Handle h) const noexcept {
  RoutineRunner* r = h.promise().runner;
  if (!r) return;
  World* w = WorldOf(r);
  r->kind = RoutineRunner::Kind::GameTime;
  // Once the owner is gone there is no clock, and the wait counts from 0.
  r->wakeAt = (w ? w->time.time : 0.0) + double(seconds);
  r->frame = w ? w->time.frameCount : 0;
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
  RoutineRunner* r = h.promise().runner;
  if (!r) return;
  World* w = WorldOf(r);
  r->kind = RoutineRunner::Kind::RealTime;
  r->wakeAt = (w ? w->time.unscaledTime : 0.0) + double(seconds);
  r->frame = w ? w->time.frameCount : 0;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineRunner* r = h.promise().runner;
  if (!r) return;
  World* w = WorldOf(r);
  r->kind = RoutineRunner::Kind::Frame;
  r->frame = w ? w->time.frameCount : 0;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineRunner* r = h.promise().runner;
  if (!r) return;
  World* w = WorldOf(r);
  r->kind = RoutineRunner::Kind::Until;
  r->until = std::move(pred_);
  r->frame = w ? w->time.frameCount : 0;
}

}  // namespace kagura
