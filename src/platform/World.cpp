#include "platform/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Presentation.h"
#include "platform/Ui.h"

namespace kagura {

World::World() = default;

World::~World() {
  // Routine frames may hold handles into the tree: end them first.
  for (auto& r : runners_) r->top.destroy();
  runners_.clear();
  // Marked so that a Destroy call on a root while the tree comes down returns early instead of
  // queuing it. This path bypasses DestroyNow, so it makes no OnDestroy calls itself.
  for (auto& r : roots_) r->destroying_ = true;
  roots_.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(*this, std::move(name));
  o->parent_ = parent;
  o->shown_ = !parent || parent->activeInHierarchy();
  (parent ? parent->children_ : roots_).push_back(o);
  return o.get();
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  object->destroying_ = true;
  ++liveChanges_;
  pendingDestroy_.push_back(object->weak_from_this());
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->persistent_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) {
  for (auto& r : roots_)
    if (auto* o = r->FindWithTag(tag)) return o;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  // A hidden or dying object cuts off its whole branch, so a tagged child of a hidden parent is
  // not returned.
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeSelf() || o.destroying()) return;
    if (o.tag == tag) out.push_back(&o);
    for (auto& c : o.children()) walk(*c);
  };
  for (auto& r : roots_) walk(*r);
  return out;
}

// Splits at the first slash: "A/B/C" picks the roots named A and asks each for "B/C". Where roots
// share a name, one without the path lets the search go on to the next. Hidden roots match too.
GameObject* World::Find(std::string_view path) {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != rootName || r->destroying()) continue;
    if (slash == std::string_view::npos) return r.get();
    if (auto* o = r->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

// A second call in the same frame replaces the first; an empty name means no load is pending.
void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  // Checked before anything is destroyed, so an unknown name leaves the current scene standing.
  if (it == scenes_.end()) return;
  // Separate handles keep each root alive through its teardown, and changes to roots_ meanwhile
  // cannot disturb the loop.
  std::vector<std::shared_ptr<GameObject>> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r);
  for (auto& r : doomed) DestroyNow(r);
  activeScene_ = name;
  it->second(*this);
}

void World::RegisterResource(const std::string& path, ResourceBuilder builder) {
  resources_[path] = std::move(builder);
}

GameObject* World::Instantiate(const std::string& path, GameObject* parent) {
  auto it = resources_.find(path);
  return it == resources_.end() ? nullptr : it->second(*this, parent);
}

namespace {

// The enabled components of shown objects, in the tree's order; for the frame's phases only
// those that started and do something in one of them.
// A pool's hidden children are passed by without a call each.
void CollectShownBelow(GameObject& o, std::vector<Component*>& out, bool phasesOnly) {
  for (auto& c : o.components())
    if (c->enabled && (!phasesOnly || c->inPhases())) out.push_back(c.get());
  for (auto& ch : o.children())
    if (ch->activeSelf() && !ch->destroying()) CollectShownBelow(*ch, out, phasesOnly);
}

void CollectShown(GameObject& o, std::vector<Component*>& out, bool phasesOnly) {
  if (o.activeSelf() && !o.destroying()) CollectShownBelow(o, out, phasesOnly);
}

}  // namespace

std::vector<Component*> World::CollectLive() {
  std::vector<Component*> live;
  for (auto& r : roots_) CollectShown(*r, live, false);
  return live;
}

// The walk is done again only once something the list depends on has changed since.
void World::CollectFrameLive() {
  if (frameLiveAsOf_ == liveChanges_ && frameLiveTreeAsOf_ == treeChanges_) return;
  frameLive_.clear();
  for (auto& r : roots_) CollectShown(*r, frameLive_, true);
  frameLiveAsOf_ = liveChanges_;
  frameLiveTreeAsOf_ = treeChanges_;
}

// Calls f on every started, shown and enabled component of this frame's list.
// Nothing is freed before the end of the frame, so the list stays valid.
template <class F>
void World::ForEachLive(Component::Phase phase, F f) {
  for (Component* c : frameLive_)
    if (!c->idleIn(phase) && c->started_ && c->enabled && c->owner_->activeInHierarchy() && !c->owner_->destroying())
      f(*c);
}

void World::NoteComponentAdded(const std::shared_ptr<Component>& c) {
  // Only a new canvas needs the screen size; other additions cost nothing at the frame's end.
  if (ComponentAs<Canvas>(c.get())) canvasesChanged_ = true;
  if (auto* l = ComponentAs<Light>(c.get())) lights_.push_back(RefTo(l));
  unstarted_.push_back({c, c.get()});
}

void World::NoteComponentGone(Component& c) { Unwait(c); }

const std::vector<Ref<Light>>& World::lights() {
  std::erase_if(lights_, [](const Ref<Light>& l) { return l.expired(); });
  return lights_;
}

void World::WaitHidden(Unstarted w, long long key) {
  w.raw->waitsHidden_ = true;
  w.raw->hiddenKey_ = key;
  hidden_.emplace(key, std::move(w));
}

void World::Unwait(Component& c) {
  if (!c.waitsHidden_) return;
  c.waitsHidden_ = false;
  hidden_.erase(c.hiddenKey_);
  stirred_.erase(c.hiddenKey_);
}

void World::StirWaiting(Component& c) {
  if (c.waitsHidden_) stirred_.insert(c.hiddenKey_);
}

// Every pass looks at the new and the disabled components in their order; after the tree
// changed, it goes on to those waiting on hidden objects, in theirs. Those still hidden then
// go before the ones waiting already, as if the waiting queue were appended to the new ones
// and scanned; without a change they go after. A waiting one can start, or go back among the
// disabled, only once its object is shown or it is disabled, and both stir it: the others
// are passed by unseen, in the same order as a scan of all of them would pass them.
void World::StartPending() {
  // Starting a component may add others; they start in the same frame, however deep the
  // chain. One whose every Start adds another would never end: that stops the program.
  for (int pass = 0;; ++pass) {
    if (pass == kMaxStartPasses) {
      std::fprintf(stderr, "kagura: components kept adding components to start (%d passes in one frame)\n", pass);
      std::abort();
    }
    const bool rescan = hiddenAsOf_ != treeChanges_;
    hiddenAsOf_ = treeChanges_;
    if (unstarted_.empty() && (!rescan || stirred_.empty())) break;
    std::swap(waiting_, unstarted_);
    unstarted_.clear();
    // Those found hidden now take keys before every waiting one after a change, else after.
    const long long waitingFrom = hiddenFront_;
    if (rescan) hiddenFront_ -= (long long)waiting_.size();
    long long nextKey = rescan ? hiddenFront_ : hiddenBack_;
    bool any = false;
    for (Unstarted& w : waiting_) {
      Component* c = w.raw;
      if (w.ref.expired() || c->started_ || c->owner_->destroying()) continue;
      if (!c->enabled) {
        unstarted_.push_back(std::move(w));
        continue;
      }
      if (!c->owner_->activeInHierarchy()) {
        WaitHidden(std::move(w), nextKey++);  // starts once it is shown
        continue;
      }
      auto held = w.ref.lock();  // its Start may destroy it
      c->started_ = true;
      any = true;
      c->Start();
    }
    if (!rescan) hiddenBack_ = nextKey;
    waiting_.clear();
    if (rescan) StartWaiting(waitingFrom, any);
    if (!any) break;
    ++liveChanges_;
  }
}

// The stirred ones among those waiting on hidden objects, from a key on, in key order; a
// Start may stir others, which are met if they come later.
void World::StartWaiting(long long from, bool& any) {
  for (auto s = stirred_.lower_bound(from); s != stirred_.end(); s = stirred_.upper_bound(from)) {
    from = *s;
    stirred_.erase(s);
    auto h = hidden_.find(from);
    Unstarted w = std::move(h->second);
    hidden_.erase(h);
    Component* c = w.raw;
    if (w.ref.expired()) continue;
    c->waitsHidden_ = false;
    if (c->started_ || c->owner_->destroying()) continue;
    if (!c->enabled) {
      unstarted_.push_back(std::move(w));
    } else if (!c->owner_->activeInHierarchy()) {
      WaitHidden(std::move(w), from);  // still hidden: keeps its place
    } else {
      auto held = w.ref.lock();  // its Start may destroy it
      c->started_ = true;
      any = true;
      c->Start();
    }
  }
}

void World::RunFixedSteps() {
  time.fixedAccumulator += double(time.deltaTime);
  const double step = double(time.fixedDeltaTime);
  int steps = 0;
  // A hair of tolerance so that 0.04 s of frames gives two steps, not one.
  while (time.fixedAccumulator + 1e-9 >= step && steps < time.maxFixedStepsPerFrame) {
    time.fixedAccumulator -= step;
    time.fixedTime += step;
    ++steps;
    float frameDelta = time.deltaTime;
    time.deltaTime = time.fixedDeltaTime;
    time.inFixedStep = true;
    ForEachLive(Component::kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }
  if (steps == time.maxFixedStepsPerFrame) time.fixedAccumulator = std::min(time.fixedAccumulator, step);
}

void World::Step(float realDelta) {
  realDelta = std::clamp(realDelta, 0.f, time.maxFrameDelta);
  ++time.frameCount;
  time.unscaledDeltaTime = realDelta;
  time.deltaTime = realDelta * time.timeScale;
  time.time += double(time.deltaTime);
  time.unscaledTime += double(realDelta);
  StartPending();
  CollectFrameLive();
  RunFixedSteps();
  input.Dispatch();
  services.ads->Tick(time.unscaledDeltaTime);
  ForEachLive(Component::kUpdate, [](Component& c) { c.Update(); });
  ResumeRoutines();
  ForEachLive(Component::kLateUpdate, [](Component& c) { c.LateUpdate(); });
  EndOfFrame();
}

void World::SendApplicationPause(bool paused) {
  if (application.paused == paused) return;
  application.paused = paused;
  for (Component* c : CollectLive()) c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
  for (Component* c : CollectLive()) c->OnApplicationQuit();
}

void World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid()) return;
  // As on an inactive object nothing runs, a routine cannot start there.
  if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroying()) return;
  auto runner = std::make_unique<RoutineRunner>();
  runner->top = routine.Release();
  runner->top.promise().runner = runner.get();
  runner->current = runner->top;
  runner->owner = owner.weak_from_this();
  runner->frame = time.frameCount;
  // The runner lives on the heap, so this pointer stays good if the first resume starts more
  // routines and runners_ grows.
  RoutineRunner* r = runner.get();
  runners_.push_back(std::move(runner));
  r->current.resume();
}

void World::StopRoutines(const Component* owner) {
  // Only marked, since the caller may be the very routine being stopped, whose frame cannot be
  // freed while it runs.
  for (auto& r : runners_)
    if (r->owner.lock().get() == owner) r->cancelled = true;
}

bool World::RoutineDue(const RoutineRunner& r) const {
  if (time.frameCount <= r.frame) return false;
  switch (r.kind) {
    case RoutineRunner::Kind::GameTime:
      return time.time + 1e-6 >= r.wakeAt;
    case RoutineRunner::Kind::RealTime:
      return time.unscaledTime + 1e-6 >= r.wakeAt;
    case RoutineRunner::Kind::Frame:
      return true;
    case RoutineRunner::Kind::Until:
      return r.until && r.until();
    default:
      return false;
  }
}

void World::ResumeRoutines() {
  // Index loop: resuming may start new routines, which wait for a later frame.
  for (size_t i = 0; i < runners_.size(); ++i) {
    RoutineRunner* r = runners_[i].get();
    if (r->cancelled || r->kind == RoutineRunner::Kind::Done) continue;
    auto owner = r->owner.lock();
    if (!owner || owner->gameObject().destroying() || !owner->gameObject().activeInHierarchy()) {
      // Hiding the owner's object ends the routine for good; showing it again does not resume it.
      // Merely disabling the component does not stop it.
      r->cancelled = true;
      continue;
    }
    if (!RoutineDue(*r)) continue;
    r->kind = RoutineRunner::Kind::Running;
    r->until = nullptr;  // what the predicate captured goes now
    r->current.resume();
  }
  std::erase_if(runners_, [](auto& r) {
    bool over = r->cancelled || r->kind == RoutineRunner::Kind::Done;
    if (over) r->top.destroy();
    return over;
  });
}

void World::DestroyNow(const std::shared_ptr<GameObject>& object) {
  std::vector<Component*> comps;
  object->GetComponentsInChildren(comps, true);
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.destroying_ = true;
    for (auto& c : o.children()) mark(*c);
  };
  mark(*object);
  ++liveChanges_;
  for (auto* c : comps) Unwait(*c);
  for (auto* c : comps) c->OnDestroy();
  for (auto* c : comps) StopRoutines(c);
  std::erase_if(runners_, [](auto& r) {
    if (r->cancelled && r->kind != RoutineRunner::Kind::Running) {
      r->top.destroy();
      return true;
    }
    return false;
  });
  object->DetachFromParent();
}

void World::EndOfFrame() {
  retired_.clear();
  auto pending = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (auto& w : pending)
    if (auto o = w.lock()) DestroyNow(o);
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
  }
  // Canvases follow the screen size; new ones pick it up too.
  const Screen& sc = *services.screen;
  if (sc.width != canvasForW_ || sc.height != canvasForH_ || sc.safeArea != canvasForSafe_ || canvasesChanged_) {
    canvasForW_ = sc.width;
    canvasForH_ = sc.height;
    canvasForSafe_ = sc.safeArea;
    canvasesChanged_ = false;
    auto s = CanvasScaler::For(sc.width, sc.height, sc.safeArea);
    for (auto* c : FindComponents<Canvas>(true)) c->size = s.size;
  }
}

}  // namespace kagura
