#pragma once
// The object tree: named, tagged objects with a transform and components.
// The tree owns its objects; references kept across frames are weak handles.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

namespace kagura {

class World;

// The component as a T, or nullptr. What dynamic_cast answers is remembered for
// each class of component: a failed dynamic_cast compares class names one by one,
// and a frame asks thousands of times.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);
  } else {
    if (!c) return nullptr;
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* kind = &typeid(*c);
    for (const auto& [k, is] : known)
      if (k == kind) return is ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    known.emplace_back(kind, t != nullptr);
    return t;
  }
}

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag;
  Transform transform{*this};

  World& world() const { return *world_; }
  Ref<GameObject> handle() { return weak_from_this(); }

  bool activeSelf() const { return active_; }
  // Kept up to date as objects are shown, hidden and moved: asked for every component a frame.
  bool activeInHierarchy() const { return shown_; }
  // Showing or hiding tells the components whose shown state changes (OnEnable / OnDisable).
  void SetActive(bool active);
  // Marked for removal at the end of the frame (by Destroy).
  bool destroying() const { return destroying_; }
  bool persistent() const;

  GameObject* parent() const { return parent_; }
  // Moves the object under a new parent (nullptr: a root). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  GameObject* GetChild(int index) const;
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A descendant by a "/"-separated path of names ("ECanvas/TargetImage"); nullptr if none.
  GameObject* Find(std::string_view path) const;
  // The first descendant (depth first) with this name, at any depth; nullptr if none.
  GameObject* FindDescendant(std::string_view name) const;
  // The component of that descendant, as a weak handle (empty when either is missing).
  template <class T>
  Ref<T> FindDescendantComponent(std::string_view descendant) const {
    GameObject* found = FindDescendant(descendant);
    return RefTo(found ? found->GetComponent<T>() : nullptr);
  }
  // This object or the first descendant (depth first) with the tag.
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false);

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectComponents(out, includeInactive);
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Takes a component off: it never updates again and is freed at the end of the frame.
  void RemoveComponent(Component* c);

 private:
  friend class World;
  // Below an object known to be shown, a child is shown when it is active itself.
  template <class T>
  void CollectComponents(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (auto& ch : children_)
      if (includeInactive || ch->active_) ch->CollectComponents(out, includeInactive);
  }
  void Attach(std::shared_ptr<Component> c);
  void DetachFromParent();
  void NotifyShown(bool shown);
  // Brings activeInHierarchy of this object and those below it up to date under a parent shown or not.
  void UpdateShown(bool parentShown);

  World* world_;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_ = true;
  bool shown_ = true;  // active itself and under a shown parent (or a root)
  bool destroying_ = false;
  bool persistent_ = false;
};

// Shows or hides the object behind a handle; nothing when it is gone.
inline void SetShown(const Ref<GameObject>& object, bool shown) {
  if (auto o = object.lock()) o->SetActive(shown);
}

// Whether the object behind a handle is there and shown in the hierarchy.
inline bool IsShown(const Ref<GameObject>& object) {
  auto o = object.lock();
  return o && o->activeInHierarchy();
}

// The handle of an object; empty for none.
inline Ref<GameObject> HandleOf(GameObject* object) { return object ? object->handle() : Ref<GameObject>{}; }

}  // namespace kagura
