// The world keeps the list of components its phases call from frame to frame and walks the tree
// again only after a change. Here components change the tree at random while it updates them, and
// every frame's calls are held against a fresh walk: each started, enabled component of a shown
// object in the tree's order, passed by only when it is not (or no longer) to be called.
#include <gtest/gtest.h>

#include <random>

#include "platform/World.h"

namespace kagura {
namespace {

class Harness;

struct Recorder : Component {
  Harness* h = nullptr;
  void Update() override;
};

class Harness {
 public:
  explicit Harness(unsigned seed) : rng_(seed) {
    w.time.fixedDeltaTime = 1.f / 30.f;  // one fixed step a frame: the clock's walk comes first
    w.CreateObject("clock")->AddComponent<Clock>()->h = this;
    for (int i = 0; i < 12; ++i) objects_.push_back(HandleOf(w.CreateObject("o", i < 3 ? nullptr : Any())));
    for (int i = 0; i < 16; ++i) AddRecorder();
  }

  void Frame() {
    for (int n = int(rng_() % 3); n > 0; --n) Change();
    w.Step(1.f / 30.f);
  }

  void Called(Recorder* r) {
    while (next_ < fresh_.size() && fresh_[next_] != r) PassedBy(fresh_[next_++]);
    ASSERT_LT(next_, fresh_.size()) << "called out of the tree's order, or not in it at the frame's start";
    ++next_;
    ++calls;
    if (rng_() % 3 == 0) Change();
  }

  World w;
  int calls = 0, passedBy = 0;

 private:
  struct Clock : Component {
    Harness* h = nullptr;
    void FixedUpdate() override { h->Walk(); }
    void LateUpdate() override { h->EndOfUpdates(); }
  };

  static bool Due(const Recorder* r) {
    return r->started() && r->enabled && r->gameObject().activeInHierarchy() && !r->gameObject().destroying();
  }
  void PassedBy(Recorder* r) {
    EXPECT_FALSE(Due(r)) << "an updatable component was passed by";
    ++passedBy;
  }

  void Collect(GameObject& o) {
    if (!o.activeSelf() || o.destroying()) return;
    for (auto& c : o.components())
      if (auto* r = dynamic_cast<Recorder*>(c.get()); r && r->enabled) fresh_.push_back(r);
    for (auto& ch : o.children()) Collect(*ch);
  }
  void Walk() {
    fresh_.clear();
    next_ = 0;
    for (auto& r : w.roots()) Collect(*r);
  }
  void EndOfUpdates() {
    while (next_ < fresh_.size()) PassedBy(fresh_[next_++]);
  }

  GameObject* Any() {
    auto o = objects_[rng_() % objects_.size()].lock();
    return o.get();
  }
  Recorder* AnyRecorder() {
    auto r = recorders_.empty() ? nullptr : recorders_[rng_() % recorders_.size()].lock();
    return r.get();
  }
  void AddRecorder() {
    if (GameObject* o = Any()) {
      auto* r = o->AddComponent<Recorder>();
      r->h = this;
      recorders_.push_back(RefTo(r));
    }
  }

  void Change() {
    GameObject* o = Any();
    Recorder* r = AnyRecorder();
    switch (rng_() % 10) {
      case 0:
      case 1:
        if (o) o->SetActive(!o->activeSelf());
        break;
      case 2:
        if (r) r->enabled = !r->enabled;
        break;
      case 3:
        if (o) o->SetSiblingIndex(int(rng_() % 4));
        break;
      case 4:
        if (o) o->SetParent(rng_() % 3 ? Any() : nullptr);
        break;
      case 5:
        AddRecorder();
        break;
      case 6:
        if (r) r->gameObject().RemoveComponent(r);
        break;
      case 7:
        if (o && rng_() % 4 == 0) w.Destroy(o);
        break;
      case 8:
        if (o) objects_.push_back(HandleOf(w.CreateObject("new", o)));
        break;
      default:
        break;  // a frame with nothing changed: the kept list serves
    }
  }

  std::mt19937 rng_;
  std::vector<Ref<GameObject>> objects_;
  std::vector<Ref<Recorder>> recorders_;
  std::vector<Recorder*> fresh_;  // this frame's walk
  size_t next_ = 0;
};

void Recorder::Update() { h->Called(this); }

TEST(FrameList, UpdatesWhatAFreshWalkOfTheTreeGivesWhileTheTreeChanges) {
  int calls = 0, passedBy = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    Harness h(seed);
    for (int frame = 0; frame < 60; ++frame) h.Frame();
    calls += h.calls;
    passedBy += h.passedBy;
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << seed;
      return;
    }
  }
  EXPECT_GT(calls, 20000);
  EXPECT_GT(passedBy, 1000);
}

}  // namespace
}  // namespace kagura
