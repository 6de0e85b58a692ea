#pragma once
// Timed sequences written as coroutines. A routine runs its first step inside
// the call that starts it, then resumes once per frame after the updates when
// what it waits for is due. It belongs to a component and ends with its object.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace kagura {

class Component;
struct RoutineRunner;

class Routine {
 public:
  struct promise_type {
    RoutineRunner* runner = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool Valid() const { return bool(handle_); }

  // co_await on a routine runs it as a step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

 private:
  Handle handle_;
};

// co_await Wait(s): resume once s seconds of game time have passed.
struct Wait {
  explicit Wait(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitRealtime(s): resume after s seconds of unscaled time.
struct WaitRealtime {
  explicit WaitRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resume in the first frame in which pred() holds.
// The awaiter owns the predicate until the routine suspends, then the runner does.
struct WaitUntil {
  template <class Pred>
  explicit WaitUntil(Pred pred) : pred_(std::move(pred)) {}
  bool await_ready() { return pred_(); }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}

 private:
  std::function<bool()> pred_;
};

// The scheduler's record of one started routine.
struct RoutineRunner {
  enum class Kind { Running, GameTime, RealTime, Frame, Until, Done };
  Routine::Handle top;
  std::coroutine_handle<> current;
  std::weak_ptr<Component> owner;
  Kind kind = Kind::Running;
  double wakeAt = 0;
  long long frame = 0;  // the frame the routine last suspended in
  std::function<bool()> until;
  bool cancelled = false;
};

}  // namespace kagura
