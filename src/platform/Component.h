#pragma once
// Base of every behaviour on an object. The world calls Start once before the
// first update while the object is active, then Update every frame, FixedUpdate
// every fixed step, LateUpdate after the routines, and OnDestroy when removed.
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/Routine.h"

namespace kagura {

class GameObject;
class Transform;
class World;

template <class T>
using Ref = std::weak_ptr<T>;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  // Reads and writes as a bool. A switch tells the world, which keeps its lists of what to
  // start and what to update instead of looking at every component again.
  class EnabledFlag {
   public:
    explicit EnabledFlag(Component& self) : self_(&self) {}
    EnabledFlag(const EnabledFlag&) = delete;
    operator bool() const { return on_; }
    EnabledFlag& operator=(bool on) {
      if (on == on_) return *this;
      on_ = on;
      self_->NoteSwitched();
      return *this;
    }
    EnabledFlag& operator=(const EnabledFlag& other) { return *this = bool(other); }

   private:
    Component* self_;
    bool on_ = true;
  };
  EnabledFlag enabled{*this};
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // The phases a class does nothing in tell so on their first call, and the world then
  // passes the component by: most components (transforms, images, labels) have none.
  enum Phase : unsigned char { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
  virtual void Start() {}
  virtual void Update() { idle_ |= kUpdate; }
  virtual void FixedUpdate() { idle_ |= kFixedUpdate; }
  virtual void LateUpdate() { idle_ |= kLateUpdate; }
  bool idleIn(Phase phase) const { return (idle_ & phase) != 0; }
  // Started, and not idle in every phase.
  bool inPhases() const { return started_ && idle_ != (kUpdate | kFixedUpdate | kLateUpdate); }
  virtual void OnDestroy() {}
  // The object became shown in the hierarchy again (or hidden), after having been the other.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // The app lost or regained the foreground (window minimised or unfocused), or is quitting.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  void StopAllCoroutines();

  template <class T>
  static Ref<T> RefOf(T* c) {
    if (!c) return {};
    return std::static_pointer_cast<T>(c->shared_from_this());
  }

 protected:
  // Runs the first step of one of this component's own routines now; it then
  // belongs to this component and ends with its object. Parameters are taken by
  // value: a reference would dangle after the first wait. A routine that acts on
  // other objects holds Refs to them and checks them after every wait.
  template <class T, class... P, class... A>
  void StartCoroutine(Routine (T::*member)(P...), A&&... args) {
    static_assert((!std::is_reference_v<P> && ...), "routine parameters must be values");
    T& self = Self<T>();
    StartOwned((self.*member)(std::forward<A>(args)...));
  }
  // A routine made by a function of this component (the story's scene routines).
  template <class T>
  void StartCoroutine(const std::function<Routine(T&)>& make) {
    if (make) StartOwned(make(Self<T>()));
  }

 private:
  template <class T>
  T& Self() {
    static_assert(std::is_base_of_v<Component, T>);
    T* self = dynamic_cast<T*>(this);
    if (!self) std::terminate();  // a routine of another class cannot belong to this one
    return *self;
  }
  void StartOwned(Routine routine);
  void NoteSwitched();
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool started_ = false;
  unsigned char idle_ = 0;    // Phase bits
  bool waitsHidden_ = false;  // enabled, not started, on a hidden object: in the world's hidden queue
  long long hiddenKey_ = 0;   // its place there
};

// A weak handle to a component, empty when c is null.
template <class T>
Ref<T> RefTo(T* c) {
  return Component::RefOf(c);
}

// A weak handle to a component through an interface it implements (one a lower
// layer declares and a higher one's component fills in); empty when i is null.
template <class I>
Ref<I> RefAs(I* i) {
  static_assert(!std::is_base_of_v<Component, I>, "a component's own type takes RefTo");
  auto* c = dynamic_cast<Component*>(i);
  if (!c) return {};
  return std::shared_ptr<I>(c->shared_from_this(), i);
}

}  // namespace kagura
