#pragma once
// Everything the game runs in: the object tree, the clock and frame loop, the
// routines, scenes and resource templates, the random source and the services.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Sprite.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/UiInput.h"

namespace kagura {

class Light;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Removed, with its children, at the end of the frame.
  void Destroy(GameObject* object);
  // Kept across scene loads (a root object only; a child goes with its root).
  void DontDestroyOnLoad(GameObject* object);
  GameObject* FindWithTag(std::string_view tag);
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // A root by name, or a path below it ("FadeCanvas/ResolutionChangePanelObj").
  GameObject* Find(std::string_view path);
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) r->GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // The first component of a kind anywhere in the tree, shown or not, that is not going
  // away; remembered until it goes, for the one-of-a-kind owners asked for every frame.
  template <class T>
  T* FindOwner() {
    Ref<Component>& known = owners_[std::type_index(typeid(T))];
    if (auto c = known.lock(); c && !c->gameObject().destroying()) return static_cast<T*>(c.get());
    for (T* t : FindComponents<T>(true))
      if (!t->gameObject().destroying()) {
        known = RefTo<Component>(t);
        return t;
      }
    known.reset();
    return nullptr;
  }

  // --- scenes and resources
  using SceneBuilder = std::function<void(World&)>;
  using ResourceBuilder = std::function<GameObject*(World&, GameObject* parent)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  // Takes effect at the end of the frame: every non-persistent object is destroyed first.
  void LoadScene(const std::string& name);
  // Builds a scene at once (the first scene of a run, and tests).
  void LoadSceneNow(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }
  void RegisterResource(const std::string& path, ResourceBuilder builder);
  bool HasResource(const std::string& path) const { return resources_.count(path) != 0; }
  GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

  // --- frames
  // One frame: Start, fixed steps, Update, routines, LateUpdate, end of frame.
  void Step(float realDelta);
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step(1.f / float(time.targetFrameRate));
  }
  void StepSeconds(float seconds) { StepFrames(int(seconds * float(time.targetFrameRate) + 0.5f)); }

  // Tells every component that the app was paused or resumed, or is quitting.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // --- routines (a component starts its own, through Component::StartCoroutine)
  void StopRoutines(const Component* owner);
  int routineCount() const { return int(runners_.size()); }

  Time time;
  Application application;
  Random random;
  UiInput input{*this};
  // Picture sets by path ("Sprite/ItemIconSet"), registered by the content.
  std::map<std::string, std::vector<SpriteRef>> spriteSets;
  // Text assets by path ("tutorial.json"), registered by the content; they outlive the world.
  std::map<std::string, std::string_view, std::less<>> textAssets;
  Services services;

  void NoteComponentAdded(const std::shared_ptr<Component>& c);
  // A component taken off or destroyed with its object: it will never start.
  void NoteComponentGone(Component& c);
  // Every light added to the world and not yet gone, shown or not, in the order of adding.
  const std::vector<Ref<Light>>& lights();

 private:
  friend class GameObject;
  friend class Component;
  void StartRoutine(Component& owner, Routine routine);
  // Starts what waits to start, until nothing does.
  void StartPending();
  void StartWaiting(long long from, bool& any);
  // A component waiting on a hidden object that may start or change queue now (shown or disabled).
  void StirWaiting(Component& c);
  static constexpr int kMaxStartPasses = 10000;
  template <class F>
  void ForEachLive(Component::Phase phase, F f);
  void RunFixedSteps();
  void ResumeRoutines();
  void EndOfFrame();
  void DestroyNow(const std::shared_ptr<GameObject>& object);
  // Every enabled component of a shown object, in the tree's order.
  std::vector<Component*> CollectLive();
  void CollectFrameLive();
  bool RoutineDue(const RoutineRunner& r) const;

  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
  std::vector<std::unique_ptr<RoutineRunner>> runners_;
  std::map<std::string, SceneBuilder> scenes_;
  std::map<std::string, ResourceBuilder> resources_;
  std::map<std::type_index, Ref<Component>> owners_;
  std::string activeScene_;
  std::string pendingScene_;
  // The components the frame's phases call, kept while nothing it depends on changes: the
  // tree, a start, a switch on or off, a component taken off, an object destroyed or reordered.
  std::vector<Component*> frameLive_;
  unsigned long liveChanges_ = 0;
  unsigned long frameLiveAsOf_ = ~0ul, frameLiveTreeAsOf_ = 0;
  // Components not started yet; the raw pointer is good while the handle has not expired,
  // so the check a frame costs no count changes.
  struct Unstarted {
    std::weak_ptr<Component> ref;
    Component* raw = nullptr;
  };
  // Looked at on every pass: new ones and disabled ones.
  std::vector<Unstarted> unstarted_, waiting_;
  // Enabled ones on hidden objects (effect pools, strike slots: thousands), looked at after the
  // tree changed, in key order; only those stirred since they were last looked at can do anything.
  // Keys grow at the back and shrink at the front, as a scan of one queue would put them.
  std::map<long long, Unstarted> hidden_;
  std::set<long long> stirred_;
  long long hiddenFront_ = 0, hiddenBack_ = 0;  // the lowest key given, the next one at the back
  void WaitHidden(Unstarted w, long long key);
  void Unwait(Component& c);
  unsigned long treeChanges_ = 1;  // objects shown, hidden or moved in the tree so far, and 1
  unsigned long hiddenAsOf_ = 0;
  std::vector<Ref<Light>> lights_;
  std::vector<std::shared_ptr<Component>> retired_;  // removed components, freed at the frame's end
  bool canvasesChanged_ = true;
  int canvasForW_ = 0, canvasForH_ = 0;
  RectI canvasForSafe_{};
};

}  // namespace kagura
