/*
 * Keeps the object tree consistent while objects are shown, hidden, moved and given components.
 * Whether an object is shown is cached in shown_, so a change of active_ or parent_ here is
 * followed by UpdateShown, which carries the new state down the branch. The world learns of
 * changes through its counters and calls. The Component methods that reach the world through the
 * owner are defined here too, as they need the full types.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/World.h"

namespace kagura {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  bool parentShown = !parent_ || parent_->activeInHierarchy();
  active_ = active;
  ++world_->treeChanges_;
  // The cached state of the whole branch is updated before any handler runs, so a handler asking
  // activeInHierarchy gets the new answer. Under a hidden parent nothing changes on screen, so no
  // handler is called.
  UpdateShown(parentShown);
  if (parentShown && !destroying_) NotifyShown(active);
}

// Below an object whose state stays, nothing changes: the walk stops there. Components waiting
// to start on an object now shown are pointed out to the world, which starts them in its order.
void GameObject::UpdateShown(bool parentShown) {
  const bool shown = active_ && parentShown;
  if (shown == shown_) return;
  shown_ = shown;
  if (shown)
    for (auto& c : components_)
      if (c->waitsHidden_) world_->StirWaiting(*c);
  for (auto& ch : children_) ch->UpdateShown(shown);
}

void GameObject::NotifyShown(bool shown) {
  // Copies: a handler may add components or children.
  auto comps = components_;
  for (auto& c : comps)
    if (c->enabled) shown ? c->OnEnable() : c->OnDisable();
  auto kids = children_;
  // A child switched off itself was hidden before and still is, so its branch is not told.
  for (auto& ch : kids)
    if (ch->active_) ch->NotifyShown(shown);
}

bool GameObject::persistent() const {
  // The root's flag decides for the whole tree; a child's own flag is not looked at.
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->persistent_;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  // Set first because world() and transform() go through owner_. A component's constructor runs
  // before this, so it cannot use them.
  c->owner_ = this;
  world_->NoteComponentAdded(c);
  components_.push_back(std::move(c));
}

void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& owned) { return owned.get() == c; });
  if (it == components_.end()) return;
  c->enabled = false;
  // A component that never started gets no OnDestroy.
  if (c->started()) c->OnDestroy();
  world_->StopRoutines(c);
  world_->NoteComponentGone(*c);
  ++world_->liveChanges_;
  // This frame's lists may still name it, so it lives until the frame ends.
  world_->retired_.push_back(std::move(*it));
  components_.erase(it);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[size_t(index)].get();
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  auto self = *it;
  list.erase(it);
  // Clamped after the removal, so the index counts places in the list without this object: in A,
  // B, C, moving A to 1 gives B, A, C.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, std::move(self));
  ++world_->liveChanges_;
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void GameObject::DetachFromParent() {
  // Once erased, the object is owned by no list, so the caller must hold a reference across the
  // call, as SetParent does with self.
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  if (it != list.end()) list.erase(it);
  parent_ = nullptr;
  ++world_->treeChanges_;
  UpdateShown(true);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  glm::vec3 pos = transform.position();
  glm::quat rot = transform.rotation();
  glm::vec3 scale = transform.lossyScale();
  auto self = shared_from_this();
  DetachFromParent();
  parent_ = parent;
  ++world_->treeChanges_;
  (parent ? parent->children_ : world_->roots_).push_back(self);
  UpdateShown(!parent || parent->activeInHierarchy());
  if (!worldPositionStays) return;
  transform.SetPosition(pos);
  transform.SetRotation(rot);
  glm::vec3 ps = parent ? parent->transform.lossyScale() : glm::vec3(1.f);
  // The local scale is the world scale over the new parent's: 2 under a parent of 4 gives 0.5. An
  // axis the parent scales to 0 takes the world scale unchanged, avoiding the division.
  for (int i = 0; i < 3; ++i) transform.localScale[i] = ps[i] != 0.f ? scale[i] / ps[i] : scale[i];
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name == part) {
        // The first child of this name is final: if the rest of the path fails below it, a later
        // sibling with the same name is not tried.
        next = ch.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

GameObject* GameObject::FindDescendant(std::string_view n) const {
  for (auto& ch : children_) {
    if (ch->name == n) return ch.get();
    if (GameObject* found = ch->FindDescendant(n)) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t, bool includeInactive) {
  if (!includeInactive && !active_) return nullptr;
  if (tag == t && !destroying_) return this;
  for (auto& ch : children_)
    if (auto* found = ch->FindWithTag(t, includeInactive)) return found;
  return nullptr;
}

Transform& Component::transform() const { return owner_->transform; }
World& Component::world() const { return owner_->world(); }
bool Component::isActiveAndEnabled() const { return enabled && owner_ && owner_->activeInHierarchy(); }
void Component::NoteSwitched() {
  // Not attached yet, for instance when switched in a constructor: there is no world to tell.
  if (!owner_) return;
  World& w = world();
  ++w.liveChanges_;
  // Switched off while queued on a hidden object, it no longer belongs among those waiting to
  // start, so the world is pointed to it.
  if (!enabled && waitsHidden_) w.StirWaiting(*this);
}
void Component::StartOwned(Routine routine) { world().StartRoutine(*this, std::move(routine)); }
void Component::StopAllCoroutines() { world().StopRoutines(this); }

}  // namespace kagura
