/*
 * Steps small worlds through simulated time and checks where camera glides, object glides, text
 * animations, timed hiding and the button pop stand at chosen moments. Each test builds its own
 * World, attaches the component under test to an object, runs frames or seconds, and reads the
 * resulting transform, text or active flag, so no state passes between tests. Glides are counted
 * in fixed steps of 0.02 s, while the other timings are reckoned at 30 frames per second. Checks
 * mostly come in pairs, one shortly before a change is due and one shortly after.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "battle/BCameraMove.h"
#include "battle/BTxAnimation.h"
#include "battle/BVanishFunk.h"
#include "battle/BattleController.h"
#include "battle/ObjectMove.h"
#include "battle/UIImageAnimation.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {
namespace {

// Compares each component on its own, not the distance: every difference must be smaller than eps.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

TEST(CameraGlide, FifteenStepsTakePointThreeSecondsAndEndOnTheTarget) {
  World w;
  auto* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 2, -8};
  auto* bc = w.CreateObject("BattleController");
  bc->tag = "BattleController";
  auto* battle = bc->AddComponent<BattleController>();
  auto* mover = w.CreateObject("CameraMove")->AddComponent<BCameraMove>();
  // The camera and the battle must exist with their tags before this frame, in which the mover
  // finds them and records the camera's starting position.
  w.StepFrames(1);
  EXPECT_EQ(battle->BCameraMoveScript.lock().get(), mover) << "registers with the battle";
  EXPECT_EQ(mover->FirstCameraPosition, glm::vec3(0, 2, -8));
  mover->CameraMoveStartFunc({3, 1, -5}, 15);
  w.time.fixedDeltaTime = 0.02f;
  // 0.2 s is 10 of the 15 steps, so the camera must still be short of its target.
  w.StepSeconds(0.2f);
  EXPECT_TRUE(mover->CameraMoveEnable);
  EXPECT_FALSE(Near(cam->transform.position(), {3, 1, -5}));
  w.StepSeconds(0.1f);  // 0.3 s in all: 15 steps
  EXPECT_EQ(mover->NowMoveTimes, 15);
  EXPECT_TRUE(Near(cam->transform.position(), {3, 1, -5}));
  // Arrival and the end of the glide are checked apart: the position must be right on step 15, but
  // the flag has two more frames to drop.
  w.StepFrames(2);
  EXPECT_FALSE(mover->CameraMoveEnable);
}

// A scene's glide turns the camera to look at its point while it moves, both arriving
// on the last step; the way back restores the battle's pose, position and aim alike.
TEST(CameraGlide, AnAimedGlideTurnsWithTheMoveAndTheWayBackRestoresTheBattlePose) {
  World w;
  w.time.fixedDeltaTime = 0.02f;
  auto* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 3.8f, -10.5f};
  cam->transform.LookAt({0, 1, 0});
  const glm::quat battleAim = cam->transform.localRotation;
  auto* mover = w.CreateObject("CameraMove")->AddComponent<BCameraMove>();
  w.StepFrames(1);
  const glm::vec3 to{4.57f, 1.22f, -8.18f}, looksAt{2.f, 1.f, -4.f};
  // 20 steps take 0.4 s. The first check comes at 0.2 s and the second at 0.45 s, just after
  // arrival.
  mover->CameraMoveStartFunc(to, looksAt, 20);
  w.StepSeconds(0.2f);
  // The dot product of two unit vectors is 1 when the camera looks straight at the point; below
  // 0.9999 it is still off by more than about 0.8 degrees.
  const float halfway = glm::dot(cam->transform.forward(), glm::normalize(looksAt - cam->transform.position()));
  EXPECT_LT(halfway, 0.9999f) << "still turning";
  w.StepSeconds(0.25f);
  EXPECT_TRUE(Near(cam->transform.position(), to));
  EXPECT_NEAR(glm::dot(cam->transform.forward(), glm::normalize(looksAt - to)), 1.f, 1e-4f);
  EXPECT_FALSE(mover->AtBattlePose());
  // A glide without an aim keeps the way the camera looks.
  const glm::vec3 forward = cam->transform.forward();
  mover->CameraMoveStartFunc(to + glm::vec3(1, 0, 0), 10);
  w.StepSeconds(0.3f);
  EXPECT_TRUE(Near(cam->transform.forward(), forward));
  mover->CameraReturnFunc(15);
  w.StepSeconds(0.4f);
  EXPECT_TRUE(mover->AtBattlePose());
  EXPECT_TRUE(Near(cam->transform.forward(), battleAim * glm::vec3(0, 0, 1)));
  // 200 steps would last 4 s, so the reset comes early in the glide. The further 0.1 s would carry
  // the camera off again if the glide were still running.
  mover->CameraMoveStartFunc(to, looksAt, 200);
  w.StepSeconds(0.1f);
  mover->CameraReset();
  w.StepSeconds(0.1f);
  EXPECT_TRUE(mover->AtBattlePose()) << "a reset drops the glide under way";
}

TEST(ObjectGlide, HalfRatioStopsHalfwayWithRotationRestored) {
  World w;
  auto* sword = w.CreateObject("Katana");
  sword->transform.SetLocalEulerAngles({0, 30, 0});
  glm::quat before = sword->transform.localRotation;
  auto* mover = w.CreateObject("ObjectMove")->AddComponent<ObjectMove>();
  // The ratio of 0.5 cuts both the path and its duration: 15 of the 30 steps, ending at 3 of the 6
  // units. The 0.4 s played is 20 steps, enough to show that it stops there.
  mover->MoveStartFunc(sword, {6, 0, 0}, 30, 0.5f, true);
  w.StepSeconds(0.2f);  // 10 steps: spinning
  EXPECT_FALSE(Near(glm::vec3(glm::eulerAngles(sword->transform.localRotation)), glm::eulerAngles(before), 1e-3f));
  w.StepSeconds(0.2f);
  EXPECT_EQ(mover->NowMoveTimes, 15);
  EXPECT_FALSE(mover->MoveEnable);
  EXPECT_TRUE(Near(sword->transform.position(), {3, 0, 0}));
  EXPECT_TRUE(Near(
      glm::vec3(sword->transform.localRotation.x, sword->transform.localRotation.y, sword->transform.localRotation.z),
      glm::vec3(before.x, before.y, before.z)));
}

TEST(TextAnimation, PowerUpNumberShrinksBackToItsSize) {
  World w;
  auto* o = w.CreateObject("PowerUpTx");
  auto* t = o->AddComponent<Text>();
  t->fontSize = 200;
  o->AddComponent<BTxAnimation>()->AnimationType = BTxAnimation::AniType::PowerUpTx;
  // Three frames are 0.1 s, when the size must lie strictly between its start of 200 and its final
  // 35.
  w.StepFrames(3);
  EXPECT_LT(t->fontSize, 200);
  EXPECT_GT(t->fontSize, 35);
  w.StepSeconds(0.2f);
  EXPECT_EQ(t->fontSize, 35);
}

TEST(TextAnimation, DamageNumberSlidesRestsRisesAndRestartsWhenShownAgain) {
  World w;
  auto* o = w.CreateObject("DamageTx");
  auto* rt = o->AddComponent<RectTransform>();
  o->AddComponent<Text>();
  auto* anim = o->AddComponent<BTxAnimation>();
  anim->AnimationType = BTxAnimation::AniType::DamageTx;
  auto run = [&] {
    // Each run puts the number back at the origin itself, since showing it again is only checked
    // to restart the timer. The checks fall at about 0.067, 0.267 and 0.467 s, on either side of
    // the 0.3 s when it begins to rise.
    rt->anchoredPosition = {0, 0};
    w.StepFrames(2);  // ~0.067 s: slid left
    float x = rt->anchoredPosition.x;
    EXPECT_LT(x, -40.f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0.f);
    w.StepFrames(6);  // resting until 0.3 s
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, x);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0.f);
    w.StepFrames(6);
    EXPECT_GT(rt->anchoredPosition.y, 0.f);
  };
  run();
  // Without a timer restart here, the second run would begin past 0.3 s and its slide to the left
  // would fail.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FLOAT_EQ(anim->MovingTimer, 0.f);
  run();
}

TEST(TimedHiding, DamageNumbersAfterPointSixDeathEffectsAfterOneSecond) {
  struct Case {
    BVanishFunk::Type type;
    int framesShown;  // frames still shown at 30 frames per second
  };
  // 17 frames are 0.567 s and two more make 0.633 s, either side of 0.6 s; 29 and 31 frames do the
  // same for one second. The frame exactly on the limit is skipped, as rounding could tip it
  // either way.
  for (Case c : {Case{BVanishFunk::Type::DMText, 17}, Case{BVanishFunk::Type::DeathParticle, 29}}) {
    World w;
    auto* o = w.CreateObject("Effect");
    o->AddComponent<BVanishFunk>()->VanishType = c.type;
    w.StepFrames(c.framesShown);
    EXPECT_TRUE(o->activeSelf()) << int(c.type);
    w.StepFrames(2);
    EXPECT_FALSE(o->activeSelf()) << int(c.type);
    EXPECT_FLOAT_EQ(o->GetComponent<BVanishFunk>()->VanishTimer, 0.f);
  }
}

TEST(ButtonPop, FromFourReachesOneOneFramePastThreeFourteenths) {
  World w;
  auto* o = w.CreateObject("SpecialBoxButton");
  o->AddComponent<UIImageAnimation>();
  w.time.timeScale = 2.f;  // the battle speed does not change it
  w.StepFrames(1);
  o->transform.localScale = {4, 4, 0};
  // Falling from 4 to 1 in 3/14 s is 14 per second, so at a steady rate 0.2 s leaves 1.2. If the
  // doubled time scale counted, the pop would already be over. One frame later the rate would give
  // 0.73, so the exact 1 shows that it stops there.
  w.StepFrames(6);  // 0.2 s
  EXPECT_GT(o->transform.localScale.x, 1.f);
  w.StepFrames(1);  // 0.233 s, within one frame past 3/14 s
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.f);
  EXPECT_FLOAT_EQ(o->transform.localScale.y, 1.f);
  w.time.timeScale = 0.f;
  o->transform.localScale = {4, 4, 0};
  // Eight frames are 0.267 s of real time, more than 3/14 s; with scaled time the button would
  // stay at 4.
  w.StepFrames(8);
  EXPECT_FLOAT_EQ(o->transform.localScale.x, 1.f) << "shrinks while the game is paused";
}

}  // namespace
}  // namespace kagura
