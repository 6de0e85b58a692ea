/*
 * Checks the clock, the coroutines and the random source that game code runs on. World turns real
 * frame time into scaled game time, which drives both the fixed steps and the routines' waits, so
 * most tests start something, step the world a known number of frames and count what happened.
 * Small components defined here record their progress in counters or a log. The Random tests need
 * no world.
 */
#include <gtest/gtest.h>

#include "platform/World.h"

namespace kagura {
namespace {

struct FixedCounter : Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

// Fixed steps of 0.02 s of game time, as scaled time accumulates over 30 frames (1 s real).
TEST(Time, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    int steps;
  };
  // At scale 1.5 a frame of 1/30 s adds 0.05 s of game time, which is two and a half steps. The
  // remainder has to carry over to reach 75; dropping it each frame would give 60. At 0.1 it takes
  // six frames to fill one step.
  for (Case c : {Case{0.f, 0}, Case{0.1f, 5}, Case{1.f, 50}, Case{1.5f, 75}, Case{2.f, 100}}) {
    World w;
    auto* counter = w.CreateObject("c")->AddComponent<FixedCounter>();
    w.time.timeScale = c.scale;
    w.StepFrames(30);
    EXPECT_EQ(counter->steps, c.steps) << "time scale " << c.scale;
  }
}

TEST(Time, DeltaTimeScaledAndUnscaled) {
  World w;
  w.time.timeScale = 0.5f;
  w.Step(0.1f);
  EXPECT_FLOAT_EQ(w.time.deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 0.1f);
  EXPECT_NEAR(w.time.time, 0.05, 1e-6);
  w.Step(5.f);  // a stalled window jumps no further than the cap
  EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, w.time.maxFrameDelta);
}

TEST(Time, SlowFrameRunsAtMostTheCapOfFixedSteps) {
  World w;
  auto* counter = w.CreateObject("c")->AddComponent<FixedCounter>();
  w.time.maxFixedStepsPerFrame = 3;
  // At 0.02 s a step, 0.25 s would ask for twelve steps; the cap ends the frame after three.
  w.Step(0.25f);
  EXPECT_EQ(counter->steps, 3);
}

// A component running one routine that logs its steps with the frame they ran in.
struct Sequencer : Component {
  using Component::StartCoroutine;
  std::vector<std::pair<std::string, long long>> log;
  // The frame number is 0 until the first step, so marks made inside StartCoroutine before any
  // stepping carry 0.
  void Mark(const char* s) { log.push_back({s, world().time.frameCount}); }
  Routine WaitOne(float seconds) {
    Mark("begin");
    co_await Wait(seconds);
    Mark("end");
  }
  Routine Frames() {
    Mark("a");
    co_await NextFrame();
    Mark("b");
    co_await NextFrame();
    Mark("c");
  }
  Routine Inner() {
    Mark("inner");
    co_await NextFrame();
    Mark("inner-done");
  }
  Routine Outer() {
    Mark("outer");
    // Inner starts within this same call, and Outer goes on in the very frame Inner finishes, with
    // no extra frame between them.
    co_await Inner();
    Mark("outer-done");
  }
};

TEST(Routine, FirstStepRunsInsideTheStartingCall) {
  World w;
  auto* s = w.CreateObject("s")->AddComponent<Sequencer>();
  s->StartCoroutine(&Sequencer::WaitOne, 1.f);
  // No frame has been stepped yet, so "begin" can only come from StartCoroutine itself.
  ASSERT_EQ(s->log.size(), 1u);
  EXPECT_EQ(s->log[0].first, "begin");
}

TEST(Routine, OneSecondWaitAtDoubleSpeedEndsAfterHalfASecond) {
  World w;
  auto* s = w.CreateObject("s")->AddComponent<Sequencer>();
  w.time.timeScale = 2.f;
  s->StartCoroutine(&Sequencer::WaitOne, 1.f);
  // Each frame adds 1/15 s of game time at double speed: 14 frames give 0.933 s, the 15th reaches
  // 1 s.
  w.StepFrames(14);
  EXPECT_EQ(s->log.size(), 1u) << "not yet after 14 frames (0.467 s)";
  w.StepFrames(1);
  ASSERT_EQ(s->log.size(), 2u) << "done at 15 frames (0.5 s)";
  EXPECT_EQ(w.routineCount(), 0);
}

TEST(Routine, WaitNeverEndsAtTimeScaleZero) {
  World w;
  auto* s = w.CreateObject("s")->AddComponent<Sequencer>();
  s->StartCoroutine(&Sequencer::WaitOne, 0.1f);
  // Changed after the wait has begun: a waiting routine follows the current scale, so it resumes
  // counting at scale 1 and needs three frames for its 0.1 s.
  w.time.timeScale = 0.f;
  w.StepFrames(300);
  EXPECT_EQ(s->log.size(), 1u);
  w.time.timeScale = 1.f;
  w.StepFrames(3);
  EXPECT_EQ(s->log.size(), 2u);
}

TEST(Routine, NextFrameAndNestedRoutines) {
  World w;
  auto* s = w.CreateObject("s")->AddComponent<Sequencer>();
  s->StartCoroutine(&Sequencer::Frames);
  s->StartCoroutine(&Sequencer::Outer);  // several at once
  w.StepFrames(3);
  std::vector<std::string> order;
  for (auto& [m, f] : s->log) order.push_back(m + "@" + std::to_string(f));
  // Within a frame, routines resume in the order they were started, so b comes before inner-done.
  std::vector<std::string> want{"a@0", "outer@0", "inner@0", "b@1", "inner-done@1", "outer-done@1", "c@2"};
  EXPECT_EQ(order, want);
}

TEST(Routine, DiesWithItsOwnerAndStopsWhenHidden) {
  World w;
  auto* obj = w.CreateObject("s");
  auto* s = obj->AddComponent<Sequencer>();
  s->StartCoroutine(&Sequencer::WaitOne, 0.1f);
  EXPECT_EQ(w.routineCount(), 1);
  w.Destroy(obj);
  // The count is read after a full frame, so the test does not demand that Destroy drops the
  // routine at once.
  w.StepFrames(1);
  EXPECT_EQ(w.routineCount(), 0);

  auto* hidden = w.CreateObject("h")->AddComponent<Sequencer>();
  hidden->StartCoroutine(&Sequencer::WaitOne, 0.1f);
  hidden->gameObject().SetActive(false);
  // Ten frames are well past the 0.1 s wait. Hiding the object ends the routine rather than
  // pausing it, so "end" is never logged.
  w.StepFrames(10);
  EXPECT_EQ(hidden->log.size(), 1u);
  EXPECT_EQ(w.routineCount(), 0);
  hidden->StartCoroutine(&Sequencer::WaitOne, 0.1f);  // nothing starts on a hidden object
  EXPECT_EQ(hidden->log.size(), 1u);
}

TEST(Routine, StopAllCoroutinesFromInsideEndsAtTheNextWait) {
  World w;
  struct SelfStop : Component {
    using Component::StartCoroutine;
    int after = 0;
    Routine Run() {
      // Called while this routine is itself running, so its frame must survive until the co_await
      // below; only there may it be dropped.
      StopAllCoroutines();
      co_await NextFrame();
      ++after;
    }
  };
  auto* c = w.CreateObject("s")->AddComponent<SelfStop>();
  c->StartCoroutine(&SelfStop::Run);
  w.StepFrames(3);
  EXPECT_EQ(c->after, 0);
  EXPECT_EQ(w.routineCount(), 0);
}

// Predicates holding shared state, written inline, ready at once or later: the
// routine sees both and the state is released exactly once.
TEST(Routine, WaitUntilWithCapturedState) {
  World w;
  struct Waiter : Component {
    using Component::StartCoroutine;
    int steps = 0;
    std::shared_ptr<bool> gate = std::make_shared<bool>(false);
    Routine Run() {
      auto ready = std::make_shared<int>(1);
      co_await WaitUntil([ready] { return *ready == 1; });
      ++steps;
      // Captures a shared pointer and a string so the predicate owns things that must be destroyed
      // properly. The use count of gate then shows whether a copy leaked or was released twice.
      co_await WaitUntil([g = gate, label = std::string(40, 'g')] { return *g && label.size() == 40; });
      ++steps;
      int frames = 0;
      // Capturing by reference works because frames lives in the coroutine's own frame, which
      // outlasts the wait. The first check counts to 1 and fails, the second passes.
      co_await WaitUntil([&frames] { return ++frames > 1; });
      ++steps;
    }
  };
  auto* c = w.CreateObject("s")->AddComponent<Waiter>();
  c->StartCoroutine(&Waiter::Run);
  EXPECT_EQ(c->steps, 1) << "a predicate that already holds does not wait";
  w.StepFrames(3);
  EXPECT_EQ(c->steps, 1);
  EXPECT_EQ(c->gate.use_count(), 2) << "held by the component and the waiting runner";
  *c->gate = true;
  w.StepFrames(1);
  EXPECT_EQ(c->steps, 2);
  EXPECT_EQ(c->gate.use_count(), 1) << "the runner let go of its copy";
  w.StepFrames(2);
  EXPECT_EQ(c->steps, 3);
  // The gate is still open at this point, so this run passes the first two waits at once and stops
  // at the frame counter.
  c->StartCoroutine(&Waiter::Run);  // ends with the world while waiting
  *c->gate = false;
}

// A routine awaiting another that takes a non-trivial temporary (the shape of
// adding a named buff later): the argument lives in the callee's frame and is
// destroyed once. Under AddressSanitizer a double destruction fails here.
TEST(Routine, AwaitedRoutineTakesAStringHoldingTemporary) {
  struct Buff {
    int kind;
    int value;
    std::string name;
  };
  struct Buffer : Component {
    using Component::StartCoroutine;
    std::vector<std::string> added;
    Routine AddLater(Buff buff) {
      co_await Wait(0.1f);
      added.push_back(buff.name + std::to_string(buff.value));
    }
    Routine Run() {
      co_await AddLater(Buff{1, 20, std::string("Senzin-with-a-long-name-") + "beyond-small-string"});
      co_await AddLater(Buff{2, 30, std::string(64, 'x')});
    }
  };
  World w;
  auto* c = w.CreateObject("s")->AddComponent<Buffer>();
  c->StartCoroutine(&Buffer::Run);
  // The two calls run one after the other, about 0.2 s in all, so the order of the results is
  // fixed.
  w.StepSeconds(0.5f);
  ASSERT_EQ(c->added.size(), 2u);
  EXPECT_EQ(c->added[0], "Senzin-with-a-long-name-beyond-small-string20");
  EXPECT_EQ(c->added[1], std::string(64, 'x') + "30");
}

// The shape of an enemy-death routine: the routine belongs to the attacker and
// holds only a Ref to its target, which is destroyed while the routine waits.
TEST(Routine, TargetDestroyedMidWaitIsSeenThroughItsRef) {
  struct Target : Component {
    int hp = 10;
  };
  struct Attacker : Component {
    using Component::StartCoroutine;
    int hits = 0;
    bool sawGone = false;
    Routine Strike(Ref<Target> target) {
      for (int i = 0; i < 3; ++i) {
        co_await Wait(0.1f);
        // Locked again after every wait, because the target may be destroyed while the routine is
        // suspended. A pointer kept across the co_await could dangle.
        auto t = target.lock();
        if (!t) {
          sawGone = true;
          co_return;
        }
        t->hp -= 1;
        ++hits;
      }
    }
  };
  World w;
  auto* target = w.CreateObject("enemy")->AddComponent<Target>();
  auto* attacker = w.CreateObject("hero")->AddComponent<Attacker>();
  attacker->StartCoroutine(&Attacker::Strike, RefTo(target));
  // Long enough for one 0.1 s wait but not two, so exactly one hit lands before the target is
  // destroyed.
  w.StepSeconds(0.12f);
  EXPECT_EQ(attacker->hits, 1);
  w.Destroy(&target->gameObject());
  w.StepSeconds(0.5f);
  EXPECT_EQ(attacker->hits, 1);
  EXPECT_TRUE(attacker->sawGone);
  EXPECT_EQ(w.routineCount(), 0);
}

TEST(Random, RangesAndScriptedDraws) {
  Random r(42);
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 20);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 20);
    // Float ranges may return their upper bound; integer ranges stop one below it.
    float f = r.Range(-1.f, 1.f);
    ASSERT_GE(f, -1.f);
    ASSERT_LE(f, 1.f);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed range gives its first argument instead of failing.
  EXPECT_EQ(r.Range(5, 2), 5);
  // Scripted values are used up in order, one per integer draw: 94, then 3, then 500, which
  // becomes 9, the highest value Range(0, 10) can give.
  r.ScriptInts({94, 3, 500});
  r.ScriptFloats({0.25f});
  EXPECT_EQ(r.Range(0, 101), 94);
  EXPECT_FLOAT_EQ(r.Range(0.f, 1.f), 0.25f) << "float script is separate from int script";
  EXPECT_EQ(r.Range(0, 10), 3);
  EXPECT_EQ(r.Range(0, 10), 9) << "out-of-range script is clamped";
  EXPECT_FALSE(r.HasScripted());
}

TEST(Random, SameSeedSameSequenceAndEndsReachable) {
  Random a(7), b(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 500; ++i) {
    int x = a.Range(0, 3);
    // Both generators must draw once per pass, or their sequences fall out of step.
    EXPECT_EQ(x, b.Range(0, 3));
    sawLow |= x == 0;
    sawHigh |= x == 2;
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
}  // namespace kagura
