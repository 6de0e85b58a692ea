// The order in which components start, against a model that rescans every waiting component
// after each change of the tree: the world's order, which saves depend on. The world only looks
// again at those whose object was shown or that were disabled; it must start the same ones in
// the same order in every case.
#include <gtest/gtest.h>

#include <random>

#include "platform/World.h"

namespace kagura {
namespace {

enum class Op { Show, Hide, Move, Disable, Enable, Add, Destroy };
struct Action {
  Op op;
  int a;       // an object (Show, Hide, Move, Destroy) or a component (Disable, Enable, Add)
  int b = -1;  // Move: the new parent, -1 for a root
};

// A tree, its components, what each does when it starts and what happens before each frame.
struct Script {
  struct Object {
    int parent;  // an earlier object, or -1
    bool active;
  };
  struct Comp {
    int object;
    bool enabled;
    // Applied during the component's start, so they can change what the rest of the same pass
    // sees.
    std::vector<Action> onStart;
  };
  std::vector<Object> objects;
  std::vector<Comp> comps;  // the first `added` ones are there from the start, the rest wait for an Add
  int added = 0;
  // One list of actions per frame, applied before it; an empty list still plays the frame, as {{}}
  // does for a single one.
  std::vector<std::vector<Action>> frames;
};

// The start order as the world gave it before it stopped rescanning: every pass looks at the new
// and disabled components, and after a change of the tree first appends all those waiting on
// hidden objects to them.
class RescanModel {
 public:
  // Keeps s by reference, so the script must outlive the model. Objects begin shown and are then
  // hidden through Apply, as in WorldRun; components join the queue in list order.
  explicit RescanModel(const Script& s) : s_(s), comps_(s.comps.size()) {
    for (const auto& o : s.objects) objects_.push_back({o.parent, true});
    for (size_t i = 0; i < s.objects.size(); ++i)
      if (!s.objects[i].active) Apply({Op::Hide, int(i)});
    for (int c = 0; c < s.added; ++c) Apply({Op::Add, c});
  }

  std::vector<int> Run() {
    for (const auto& frame : s_.frames) {
      for (const Action& a : frame) Apply(a);
      StartPending();
      EndOfFrame();
    }
    return log_;
  }
  // How often a script reached each way of waiting, for the random test to prove its coverage:
  // started straight from the hidden queue, or newly hidden while others waited and queued after
  // or before them.
  int startsFromWaiting = 0, hiddenAfterWaiting = 0, hiddenBeforeWaiting = 0;

 private:
  struct Object {
    int parent;
    bool active;
    bool destroying = false;
    bool gone = false;
  };
  struct Comp {
    bool there = false;  // added, and its object not gone
    bool enabled = true;
    bool started = false;
    bool fromWaiting = false;
  };

  bool Shown(int o) const {
    for (; o >= 0; o = objects_[size_t(o)].parent)
      if (!objects_[size_t(o)].active) return false;
    return true;
  }
  bool Gone(int o) const { return objects_[size_t(o)].gone; }
  int Owner(int c) const { return s_.comps[size_t(c)].object; }

  // Passes repeat until one starts nothing. In the first table case, pass one puts 0 to 3 in the
  // hidden queue and starts 4, which shows objects 5 and 1. Pass two takes the queue back and
  // starts 0, 1 and 2, whose action shows object 4 just before 3 is reached, giving 4, 0, 1, 2, 3.
  void StartPending() {
    for (;;) {
      const bool rescan = hiddenAsOf_ != treeChanges_;
      const bool waited = !waitingHidden_.empty();
      if (rescan) {
        for (int c : waitingHidden_) comps_[size_t(c)].fromWaiting = true;
        // Appending puts new and disabled components ahead of the old waiters. Without a change of
        // the tree the waiters stay where they are, and newcomers found hidden go behind them.
        unstarted_.insert(unstarted_.end(), waitingHidden_.begin(), waitingHidden_.end());
        waitingHidden_.clear();
        hiddenAsOf_ = treeChanges_;
      }
      if (unstarted_.empty()) break;
      std::vector<int> waiting;
      // The pass works on its own list, since a start can Add a component, which then waits in
      // unstarted_ for the next pass.
      std::swap(waiting, unstarted_);
      bool any = false;
      for (int c : waiting) {
        Comp& comp = comps_[size_t(c)];
        const bool fromWaiting = std::exchange(comp.fromWaiting, false);
        // Dropping one without queueing it again is final. Only the object's own flag counts here,
        // so components on children of an object being destroyed may still start this frame.
        if (!comp.there || comp.started || objects_[size_t(Owner(c))].destroying) continue;
        if (!comp.enabled) {
          // Disabled ones stay in this queue rather than with the hidden, so they are looked at in
          // each pass and precede whatever a rescan appends.
          unstarted_.push_back(c);
        } else if (!Shown(Owner(c))) {
          if (!fromWaiting && waited) ++(rescan ? hiddenBeforeWaiting : hiddenAfterWaiting);
          waitingHidden_.push_back(c);
        } else {
          comp.started = any = true;
          startsFromWaiting += fromWaiting;
          log_.push_back(c);
          for (const Action& a : s_.comps[size_t(c)].onStart) Apply(a);
        }
      }
      // Disabled components keep unstarted_ from emptying, so this ends the loop while some are
      // left. Only starts change the tree here, so after a pass without one another would find the
      // same.
      if (!any) break;
    }
  }

  void Apply(const Action& a) {
    switch (a.op) {
      case Op::Show:
      case Op::Hide: {
        Object& o = objects_[size_t(a.a)];
        // Setting the state it already has is no change of the tree and must not cause a rescan,
        // which could alter the queue order.
        if (o.gone || o.active == (a.op == Op::Show)) return;
        o.active = a.op == Op::Show;
        ++treeChanges_;
        return;
      }
      case Op::Move: {
        if (Gone(a.a) || (a.b >= 0 && Gone(a.b)) || objects_[size_t(a.a)].parent == a.b) return;
        // A move under itself or one of its own descendants would make a loop that Shown and Below
        // might never leave.
        for (int p = a.b; p >= 0; p = objects_[size_t(p)].parent)
          if (p == a.a) return;
        objects_[size_t(a.a)].parent = a.b;
        ++treeChanges_;
        return;
      }
      case Op::Disable:
      case Op::Enable:
        // No change of the tree is counted: a component disabled in the hidden queue keeps its
        // place there until the next real change moves it among the disabled.
        if (comps_[size_t(a.a)].there) comps_[size_t(a.a)].enabled = a.op == Op::Enable;
        return;
      case Op::Add: {
        Comp& c = comps_[size_t(a.a)];
        if (added_.count(a.a) || Gone(Owner(a.a))) return;
        added_.insert(a.a);
        c.there = true;
        c.enabled = s_.comps[size_t(a.a)].enabled;
        unstarted_.push_back(a.a);
        return;
      }
      case Op::Destroy:
        if (Gone(a.a) || objects_[size_t(a.a)].destroying) return;
        objects_[size_t(a.a)].destroying = true;
        // Only queued: what is moved out from below it before the frame ends survives, as object 4
        // does in the last table case.
        pendingDestroy_.push_back(a.a);
        return;
    }
  }

  bool Below(int o, int root) const {
    for (; o >= 0; o = objects_[size_t(o)].parent)
      if (o == root) return true;
    return false;
  }

  void EndOfFrame() {
    for (int root : pendingDestroy_) {
      if (Gone(root)) continue;
      for (size_t o = 0; o < objects_.size(); ++o)
        if (int(o) != root && Below(int(o), root)) objects_[o].gone = objects_[o].destroying = true;
      objects_[size_t(root)].gone = true;
      objects_[size_t(root)].parent = -1;
      ++treeChanges_;
    }
    pendingDestroy_.clear();
    for (size_t c = 0; c < comps_.size(); ++c)
      if (comps_[c].there && Gone(Owner(int(c)))) comps_[c].there = false;
  }

  const Script& s_;
  std::vector<Object> objects_;
  std::vector<Comp> comps_;
  std::set<int> added_;
  std::vector<int> unstarted_, waitingHidden_, pendingDestroy_, log_;
  // Unequal at first, so the first pass rescans; the hidden queue is still empty then.
  unsigned long treeChanges_ = 1, hiddenAsOf_ = 0;
};

// The same script played by the world.
class WorldRun {
 public:
  explicit WorldRun(const Script& s) : s_(s), comps_(s.comps.size()) {
    for (const auto& o : s.objects)
      objects_.push_back(
          HandleOf(w_.CreateObject("o", o.parent < 0 ? nullptr : objects_[size_t(o.parent)].lock().get())));
    for (size_t i = 0; i < s.objects.size(); ++i)
      if (!s.objects[i].active) Apply({Op::Hide, int(i)});
    for (int c = 0; c < s.added; ++c) Apply({Op::Add, c});
  }

  std::vector<int> Run() {
    for (const auto& frame : s_.frames) {
      for (const Action& a : frame) Apply(a);
      w_.Step(1.f / 30.f);
    }
    return log_;
  }

 private:
  struct Scripted : Component {
    WorldRun* run = nullptr;
    int id = 0;
    void Start() override {
      run->log_.push_back(id);
      for (const Action& a : run->s_.comps[size_t(id)].onStart) run->Apply(a);
    }
  };

  void Apply(const Action& a) {
    switch (a.op) {
      case Op::Show:
      case Op::Hide:
        SetShown(objects_[size_t(a.a)], a.op == Op::Show);
        return;
      case Op::Move: {
        auto o = objects_[size_t(a.a)].lock();
        auto p = a.b < 0 ? nullptr : objects_[size_t(a.b)].lock();
        // A lost parent must skip the move, as a null pointer here stands for making the object a
        // root. A move under its own descendant is left for SetParent to refuse.
        if (o && (a.b < 0 || p)) o->SetParent(p.get());
        return;
      }
      case Op::Disable:
      case Op::Enable:
        if (auto c = comps_[size_t(a.a)].lock()) c->enabled = a.op == Op::Enable;
        return;
      case Op::Add: {
        auto o = objects_[size_t(s_.comps[size_t(a.a)].object)].lock();
        if (added_.count(a.a) || !o) return;
        added_.insert(a.a);
        // run, id and enabled are set once AddComponent returns, so this relies on Start being
        // called later; run would still be null before.
        auto* c = o->AddComponent<Scripted>();
        c->run = this;
        c->id = a.a;
        c->enabled = s_.comps[size_t(a.a)].enabled;
        comps_[size_t(a.a)] = RefTo(c);
        return;
      }
      case Op::Destroy:
        if (auto o = objects_[size_t(a.a)].lock()) w_.Destroy(o.get());
        return;
    }
  }

  const Script& s_;
  World w_;
  std::vector<Ref<GameObject>> objects_;
  std::vector<Ref<Scripted>> comps_;
  std::set<int> added_;
  std::vector<int> log_;
};

// Objects: 0 a shown root, 1 an effect pool (hidden) under it with 2 and 3, 4 a hidden slot
// under 2, 5 a hidden root. The components are named by their place in the list.
Script Pools(std::vector<Script::Comp> comps, int added, std::vector<std::vector<Action>> frames) {
  Script s;
  // Showing 1 is enough to show 2 and 3, while 4 also needs its own Show.
  s.objects = {{-1, true}, {0, false}, {1, true}, {1, true}, {2, false}, {-1, false}};
  s.comps = std::move(comps);
  s.added = added;
  s.frames = std::move(frames);
  return s;
}

TEST(StartOrder, WaitingComponentsStartInTheOrderARescanGives) {
  struct Case {
    const char* what;
    Script script;
    std::vector<int> starts;
  };
  // The expected starts are indexes into comps. In the second case 0 and 1 wait after frame one;
  // Show 4 makes frame two rescan, so the added 2 is queued first: 2, 0, 1. The third case leaves
  // the tree alone and 2 goes last: 0, 1, 2.
  const std::vector<Case> cases{
      {"a start that shows a pool starts those after it in the same frame, nested ones once shown",
       Pools({{5, true, {}},
              {2, true, {}},
              {3, true, {{Op::Show, 4}}},
              {4, true, {}},
              {0, true, {{Op::Show, 5}, {Op::Show, 1}}}},
             5, {{}}),
       {4, 0, 1, 2, 3}},
      {"one found hidden after a change goes before those waiting already",
       Pools({{2, true, {}}, {3, true, {}}, {5, true, {}}}, 2,
             {{}, {{Op::Add, 2}, {Op::Show, 4}}, {{Op::Show, 5}, {Op::Show, 1}}}),
       {2, 0, 1}},
      {"one found hidden without a change goes after them",
       Pools({{2, true, {}}, {3, true, {}}, {5, true, {}}}, 2, {{}, {{Op::Add, 2}}, {{Op::Show, 5}, {Op::Show, 1}}}),
       {0, 1, 2}},
      {"shown and hidden again within a frame: no start, the place kept",
       Pools({{2, true, {}}, {5, true, {}}, {0, true, {{Op::Show, 1}, {Op::Hide, 1}}}}, 3,
             {{}, {{Op::Show, 5}, {Op::Show, 1}}}),
       {2, 0, 1}},
      {"disabled while hidden and the tree changes, it waits among the disabled, who go first",
       Pools({{2, true, {}}, {3, true, {}}, {0, true, {}}}, 3,
             {{}, {{Op::Disable, 1}, {Op::Show, 4}}, {{Op::Enable, 1}, {Op::Show, 1}}}),
       {2, 1, 0}},
      {"disabled and enabled again with no change of the tree between, it keeps its place",
       Pools({{2, true, {}}, {3, true, {}}, {0, true, {}}}, 3,
             {{}, {{Op::Disable, 1}}, {{Op::Enable, 1}, {Op::Show, 1}}}),
       {2, 0, 1}},
      {"an earlier one shown by a later start starts in the next pass of the same frame",
       Pools({{2, true, {}}, {5, true, {{Op::Show, 1}}}, {0, true, {{Op::Show, 5}}}}, 3, {{}}),
       {2, 1, 0}},
      {"moved under a shown parent, it starts; a pool being destroyed starts nothing of its own",
       Pools({{4, true, {}},
              {1, true, {}},
              {0, true, {{Op::Destroy, 1}, {Op::Move, 4, 0}, {Op::Show, 4}, {Op::Show, 1}}}},
             3, {{}, {}}),
       {2, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RescanModel(c.script).Run(), c.starts) << "the model: " << c.what;
    EXPECT_EQ(WorldRun(c.script).Run(), c.starts) << c.what;
  }
}

// Of 20 rolls, 6 give Show, 4 Hide, 2 each Move, Disable and Enable, 3 Add and 1 Destroy. The
// script needs objects and components already, since pick(0) would wrap n - 1 to a huge range.
Action RandomAction(std::mt19937& rng, const Script& s) {
  auto pick = [&](size_t n) { return int(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
  const int roll = pick(20);
  if (roll < 6) return {Op::Show, pick(s.objects.size())};
  if (roll < 10) return {Op::Hide, pick(s.objects.size())};
  if (roll < 12) return {Op::Move, pick(s.objects.size()), pick(s.objects.size() + 1) - 1};
  if (roll < 14) return {Op::Disable, pick(s.comps.size())};
  if (roll < 16) return {Op::Enable, pick(s.comps.size())};
  if (roll < 19) return {Op::Add, pick(s.comps.size())};
  return {Op::Destroy, pick(s.objects.size())};
}

Script RandomScript(unsigned seed) {
  // The seed fixes the whole script, but uniform_int_distribution may differ between standard
  // libraries, so a failing seed need not give the same script elsewhere.
  std::mt19937 rng(seed);
  auto chance = [&](int percent) { return int(rng() % 100) < percent; };
  Script s;
  const int objects = 4 + int(rng() % 14);
  // The test for 0 comes first because rng() % 0 is undefined; later objects take a parent with a
  // smaller index, which WorldRun has already created.
  for (int i = 0; i < objects; ++i)
    s.objects.push_back({i == 0 || chance(20) ? -1 : int(rng() % unsigned(i)), !chance(45)});
  const int comps = 3 + int(rng() % 30);
  for (int i = 0; i < comps; ++i) s.comps.push_back({int(rng() % unsigned(objects)), !chance(15), {}});
  s.added = 1 + int(rng() % unsigned(comps));
  for (auto& c : s.comps)
    for (int n = int(rng() % 4); n > 0; --n) c.onStart.push_back(RandomAction(rng, s));
  s.frames.resize(2 + rng() % 10);
  for (auto& f : s.frames)
    for (int n = int(rng() % 5); n > 0; --n) f.push_back(RandomAction(rng, s));
  return s;
}

// Random trees shown, hidden, moved and destroyed, by starts and between frames.
TEST(StartOrder, RandomScriptsStartAsTheRescanDid) {
  int fromWaiting = 0, hiddenAfter = 0, hiddenBefore = 0;
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    const Script s = RandomScript(seed);
    RescanModel model(s);
    const std::vector<int> want = model.Run();
    ASSERT_EQ(WorldRun(s).Run(), want) << "seed " << seed;
    fromWaiting += model.startsFromWaiting;
    hiddenAfter += model.hiddenAfterWaiting;
    hiddenBefore += model.hiddenBeforeWaiting;
  }
  // The scripts reach every way of waiting: started from the hidden queue, and newly hidden
  // ones put after and before the waiting ones.
  EXPECT_GT(fromWaiting, 1000);
  EXPECT_GT(hiddenAfter, 300);
  EXPECT_GT(hiddenBefore, 300);
}

}  // namespace
}  // namespace kagura
