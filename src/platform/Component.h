#pragma once
// Base of every behaviour on an object. The world calls Start once before the
// first update while the object is active, then Update every frame, FixedUpdate
// every fixed step, LateUpdate after the routines, and OnDestroy when removed.
#include <memory>

#include "platform/Routine.h"

namespace kagura {

class GameObject;
class Transform;
class World;

template <class T>
using Ref = std::weak_ptr<T>;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  bool enabled = true;
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // The object became shown in the hierarchy again (or hidden), after having been the other.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // The app lost or regained the foreground (window minimised or unfocused), or is quitting.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Runs the routine's first step now; it then belongs to this component.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  template <class T>
  static Ref<T> RefOf(T* c) {
    if (!c) return {};
    return std::static_pointer_cast<T>(c->shared_from_this());
  }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool started_ = false;
};

// A weak handle to a component, empty when c is null.
template <class T>
Ref<T> RefTo(T* c) {
  return Component::RefOf(c);
}

}  // namespace kagura
