/*
 * Steps a world frame by frame and checks how an Animator moves between the states of its
 * controller and what pose that gives. SetTrigger() queues a name; at the end of a frame at most
 * one queued trigger is matched against the current state and starts a new one at time 0, whereas
 * Play() switches at once. Time then runs by the frame's length, the animator's speed and the
 * world's time scale. MotionPhase() and MotionPose() turn a state's time and motion into a pose,
 * and PoseOf() blends that with the state just left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/AnimatorPose.h"
#include "platform/World.h"

namespace kagura {
namespace {

// One figure's animator in a world stepped at 30 frames a second.
struct AnimatorFixture : ::testing::Test {
  World w;
  Animator* anim = nullptr;
  void SetUp() override {
    anim = w.CreateObject("Figure")->AddComponent<Animator>();
    w.StepFrames(1);
  }
  // Frames that one play of the state takes.
  int FramesOf(const std::string& state) const {
    const AnimatorState* s = FigureController()->FindState(state);
    // Rounded up because a state ends on the first frame at or past its length: 0.51 s at 30
    // frames a second is 15.3, so 16 frames. An unknown state gives 0.
    return s ? int(std::ceil(s->length * float(w.time.targetFrameRate))) : 0;
  }
};

TEST_F(AnimatorFixture, TriggerTakesEffectAtTheFramesEndAndTimeRunsFromThere) {
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetTrigger("Move");
  EXPECT_EQ(anim->currentState(), "Idle") << "not before the frame's end";
  EXPECT_EQ(anim->lastTrigger, "Move");
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Move");
  // The frame that takes the trigger does not advance the new state, so time counts from the next
  // frame.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);
  EXPECT_TRUE(anim->pendingTriggers().empty()) << "a trigger is used up by its transition";
  w.StepFrames(3);
  const float length = anim->currentStateInfo().length;
  EXPECT_NEAR(anim->normalizedTime(), 3.f / 30.f / length, 1e-4f);
  w.StepFrames(30);
  EXPECT_EQ(anim->currentState(), "Move") << "a looping state stays";
  EXPECT_GT(anim->normalizedTime(), 1.f) << "and counts its plays";
}

TEST_F(AnimatorFixture, NonLoopingStateEndsIntoItsNextAndOneWithoutNextStays) {
  anim->SetTrigger("NATK");
  w.StepFrames(1);
  ASSERT_EQ(anim->currentState(), "NATK");
  // The step above took the trigger at time 0, so one frame short of the full count is still
  // inside the state, and the next frame ends it.
  w.StepFrames(FramesOf("NATK") - 1);
  EXPECT_EQ(anim->currentState(), "NATK");
  EXPECT_GT(anim->normalizedTime(), 0.9f);
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Idle");

  anim->SetTrigger("Down");
  // One frame to take the trigger, the state's whole length, then 20 more to show that time stops
  // at 1 instead of counting on as a loop does.
  w.StepFrames(1 + FramesOf("Down") + 20);
  EXPECT_EQ(anim->currentState(), "Down");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f) << "held on its last moment";
}

TEST_F(AnimatorFixture, UnmatchedTriggerWaitsUntilItsStateComesOrIsReset) {
  anim->SetTrigger("NotBreak");
  w.StepFrames(5);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(anim->pendingTriggers(), std::vector<std::string>{"NotBreak"});
  anim->SetTrigger("Break");
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Break");
  // NotBreak was queued first but has no transition from Idle, so it is passed over and lets Break
  // through; it matches once Break is the current state, a frame later.
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Idle") << "the waiting trigger fires once it matches";

  anim->SetTrigger("NotBreak");
  w.StepFrames(1);
  anim->ResetTrigger("NotBreak");
  anim->SetTrigger("Break");
  w.StepFrames(10);
  EXPECT_EQ(anim->currentState(), "Break") << "a reset trigger is gone";
}

TEST_F(AnimatorFixture, TriggersSetTogetherFireOneAFrameInOrder) {
  anim->SetTrigger("Damage");
  anim->SetTrigger("Down");
  anim->SetTrigger("Damage");  // already waiting: still one
  EXPECT_EQ(anim->pendingTriggers().size(), 2u);
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Damage");
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Down");
}

TEST_F(AnimatorFixture, FallenFigureIgnoresOrdersUntilRevived) {
  anim->SetTrigger("Down");
  w.StepFrames(1);
  // Orders given while down are dropped, not kept like NotBreak in Idle. Were they kept, they
  // could fire as soon as Revive brings the figure back to Idle.
  anim->SetTrigger("Damage");
  anim->SetTrigger("NATK");
  w.StepFrames(3);
  EXPECT_EQ(anim->currentState(), "Down");
  EXPECT_TRUE(anim->pendingTriggers().empty());
  anim->SetTrigger("Revive");
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Idle");
  w.StepFrames(2);
  EXPECT_EQ(anim->currentState(), "Idle") << "nothing stale fires after the revival";
}

TEST_F(AnimatorFixture, GameTriggerNamesReachTheirStates) {
  const std::pair<const char*, const char*> cases[] = {
      {"Move", "Move"},   {"NATK", "NATK"},       {"Damage", "Damage"},    {"Break", "Break"}, {"Return", "Return"},
      {"Sitting", "Sit"}, {"TalkAction", "Talk"}, {"IaiStance", "Stance"}, {"KneeSit", "Sit"}, {"Down", "Down"},
  };
  for (auto [trigger, state] : cases) {
    // A new figure for each name, so that no case starts from the state the one before left.
    // Sitting and KneeSit show that two names can lead to one state.
    Animator* a = w.CreateObject(trigger)->AddComponent<Animator>();
    a->SetTrigger(trigger);
    w.StepFrames(2);
    EXPECT_EQ(a->currentState(), state) << trigger;
  }
}

TEST_F(AnimatorFixture, UnknownSkillTriggerPlaysTheFallbackMotionUnderItsName) {
  const AnimatorState& fallback = FigureController()->fallback;
  for (const char* skill : {"IaiSlashTame", "GeneinoTati", "Harai", "DTatakituke", "TameATK"}) {
    anim->SetTrigger(skill);
    w.StepFrames(1);
    // The controller has no state of this name, so one is shaped from the fallback: it carries the
    // trigger's name but the fallback's motion, length and next state.
    EXPECT_EQ(anim->currentState(), skill);
    EXPECT_EQ(anim->currentStateInfo().motion, fallback.motion);
    EXPECT_NE(fallback.motion, FigureMotion::Idle) << "an attack-like motion, not nothing";
    w.StepFrames(int(std::ceil(fallback.length * 30.f)));
    EXPECT_EQ(anim->currentState(), fallback.next) << skill;
  }
  anim->Play("FlyDango");
  EXPECT_EQ(anim->currentState(), "FlyDango") << "a played unknown state is shaped the same";
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);
}

TEST_F(AnimatorFixture, SpeedAndTimeScaleDriveTheClock) {
  anim->Play("Move");
  anim->speed = 2.f;
  w.StepFrames(3);
  const float length = anim->currentStateInfo().length;
  // Play() spent no frame on the change, so all 3 frames count, and double speed makes them 0.2 s
  // of motion.
  EXPECT_NEAR(anim->normalizedTime(), 2.f * 3.f / 30.f / length, 1e-4f);
  w.time.timeScale = 0.f;
  float before = anim->normalizedTime();
  w.StepFrames(5);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), before) << "the settings panel stops time";
  w.time.timeScale = 1.f;
  anim->speed = -1.f;
  w.StepFrames(2);
  // A negative speed leaves the time where it was; running back would have taken 2/30 s off it.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), before) << "no playing backward past the start";
}

TEST_F(AnimatorFixture, ControllersAreDataTheBattleCanExtend) {
  AnimatorController c = *FigureController();
  c.AddState({"Kneel", 1.f, true, "", FigureMotion::Sit});
  // Rise is tied to Kneel, so it stays queued in Idle. KneelDown is another trigger name for
  // Kneel, and once there the waiting Rise fires on the following frame.
  c.AddTransition("Kneel", "Rise", "Idle");
  c.AddAliases({"KneelDown"}, "Kneel");
  anim->SetController(std::make_shared<const AnimatorController>(c));
  anim->SetTrigger("Rise");
  w.StepFrames(2);
  EXPECT_EQ(anim->currentState(), "Idle") << "Rise waits for Kneel";
  anim->SetTrigger("KneelDown");
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Kneel");
  w.StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(FigureController()->FindState("Kneel"), nullptr) << "the shared controller is untouched";
  anim->SetFloat("Speed", 1.5f);
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.5f);
  EXPECT_FLOAT_EQ(anim->GetFloat("Missing"), 0.f);
}

// --- poses

float Deviation(const FigurePose& p) {
  // Distance from rest as one number: 90 degrees of lean count as 1, and a tint counts by its loss
  // of green, which reddening lowers. A lean of 9 degrees alone gives 0.1.
  return glm::length(p.offset) + std::abs(p.lean) / 90.f + glm::length(p.scale - glm::vec2(1.f)) +
         std::abs(1.f - p.tint.g);
}

TEST(FigurePose, EachMotionShowsItsOwnMovement) {
  struct Case {
    FigureMotion motion;
    float phase;
    bool (*holds)(const FigurePose&);
    const char* what;
  };
  const Case cases[] = {
      {FigureMotion::Run, 0.3f, [](const FigurePose& p) { return p.offset.z > 0.05f && p.lean > 0.f; }, "leans in"},
      {FigureMotion::Strike, 0.45f, [](const FigurePose& p) { return p.offset.z > 0.25f; }, "lunges forward"},
      {FigureMotion::Recoil, 0.15f, [](const FigurePose& p) { return p.offset.z < -0.1f && p.tint.g < 0.7f; },
       "knocked back, reddened"},
      {FigureMotion::Fall, 1.f, [](const FigurePose& p) { return p.lean < -80.f; }, "lies on its back"},
      {FigureMotion::Stagger, 0.25f, [](const FigurePose& p) { return std::abs(p.lean) > 5.f; }, "reels"},
      {FigureMotion::Retreat, 0.3f, [](const FigurePose& p) { return p.offset.z < 0.f; }, "draws back"},
      {FigureMotion::Sit, 0.5f, [](const FigurePose& p) { return p.WholeScale().y < 0.8f; }, "sits low"},
      {FigureMotion::Stance, 0.5f, [](const FigurePose& p) { return p.scale.y < 0.95f; }, "crouches"},
      {FigureMotion::Idle, 0.25f, [](const FigurePose& p) { return Deviation(p) < 0.05f && p.scale.y > 1.f; },
       "breathes in, nothing more"},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.holds(MotionPose(c.motion, c.phase))) << int(c.motion) << ": " << c.what;
  // The stagger sways both ways; the strike and recoil start and end at rest.
  EXPECT_LT(MotionPose(FigureMotion::Stagger, 0.25f).lean * MotionPose(FigureMotion::Stagger, 0.75f).lean, 0.f);
  for (FigureMotion m : {FigureMotion::Strike, FigureMotion::Recoil}) {
    EXPECT_LT(Deviation(MotionPose(m, 0.f)), 0.01f);
    EXPECT_LT(Deviation(MotionPose(m, 1.f)), 0.01f);
  }
}

TEST(FigurePose, PhaseWrapsLoopsAndClampsOneShots) {
  AnimatorState loop{"L", 1.f, true, "", FigureMotion::Idle};
  AnimatorState once{"O", 1.f, false, "", FigureMotion::Fall};
  // A loop keeps the fraction of its time, here a quarter into its third play; a one-shot stays
  // within 0 to 1 and so rests on its last pose.
  EXPECT_NEAR(MotionPhase(loop, 2.25f), 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(MotionPhase(once, 2.25f), 1.f);
  EXPECT_FLOAT_EQ(MotionPhase(once, -1.f), 0.f);
}

TEST_F(AnimatorFixture, PoseEasesFromTheStateJustLeft) {
  anim->Play("Down");
  w.StepFrames(FramesOf("Down") + 1);
  FigurePose fallen = PoseOf(*anim);
  ASSERT_LT(fallen.lean, -80.f);
  anim->SetTrigger("Revive");
  w.StepFrames(1);
  ASSERT_EQ(anim->currentState(), "Idle");
  FigurePose rising = PoseOf(*anim);
  // The blend starts from the fallen pose, below -80 degrees, so after this first frame the figure
  // is still nearer to lying than to standing.
  EXPECT_LT(rising.lean, -40.f) << "no snap upright on the first frame";
  w.StepFrames(int(std::ceil(kPoseBlendSeconds * 30.f)) + 1);
  EXPECT_GT(PoseOf(*anim).lean, -2.f);
}

}  // namespace
}  // namespace kagura
