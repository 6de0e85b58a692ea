// The combatant's walk, buffs and stat recomputation, turn end, experience and
// the camera-distance scale.
#include <glm/gtc/epsilon.hpp>

#include "battle/CombatStage.h"

namespace kagura {
namespace {

// Compares axis by axis with an absolute tolerance, so each coordinate may be off by less than eps
// however large the positions are.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class Character : public CombatStage {};

// The ratio shortens both the walk and its step count: 20 x 0.6 = 12 steps, and 10 x 0.6 = 6 units
// along z.
TEST_F(Character, MoveAtRatioPointSixTakesTwelveOfTwentySteps) {
  const glm::vec3 from = sa->transform().position();
  const glm::vec3 to = from + glm::vec3(0.f, 0.f, 10.f);
  sa->MoveStartFunc(to, 20, 0.6f);
  sa->CharcterSituation = Situation::Move;
  int moves = 0;
  // The limit of 40 keeps a walk that never arrives from hanging the test. The update that
  // switches to ATK is not counted as a move.
  while (sa->CharcterSituation == Situation::Move && moves < 40) {
    sa->FixedUpdate();
    if (sa->CharcterSituation == Situation::Move) ++moves;
  }
  EXPECT_EQ(sa->NowMoveTimes, 12);
  EXPECT_EQ(sa->CharcterSituation, Situation::ATK);
  EXPECT_TRUE(Near(sa->transform().position(), from + glm::vec3(0.f, 0.f, 6.f)));
}

TEST_F(Character, AnArrivalStartsTheActionOnceThenWaits) {
  int runs = 0;
  sa->ATKAction = [&] { ++runs; };
  sa->NoMove();
  sa->CharcterSituation = Situation::Move;
  // Six updates go past the arrival, so an action started a second time would raise runs above 1.
  for (int i = 0; i < 6; ++i) sa->FixedUpdate();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(sa->CharcterSituation, Situation::Wait);
}

TEST_F(Character, ReturnWalksHomeInFifteenStepsAndRestoresTheFacing) {
  const glm::vec3 home = mi->transform().position();
  const glm::quat facing = mi->transform().rotation();
  // She is moved away and turned, so both position and facing have something to restore.
  mi->transform().SetPosition(home + glm::vec3(3.f, 0.f, 3.f));
  mi->transform().LookAt({0.f, 0.f, 10.f});
  mi->ATKMovePosition = ATKPosition::Target;
  mi->ReturnFunk();
  EXPECT_EQ(LastTrigger(*mi), "Return");
  // Fifteen updates still leave her in Return; it takes the sixteenth to end the walk and set
  // None.
  for (int i = 0; i < 15; ++i) mi->FixedUpdate();
  EXPECT_EQ(mi->CharcterSituation, Situation::Return);
  mi->FixedUpdate();
  EXPECT_EQ(mi->CharcterSituation, Situation::None);
  EXPECT_TRUE(Near(mi->transform().position(), home));
  const glm::quat now = mi->transform().rotation();
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(now, facing)), 1.f, 1e-5f);
}

TEST_F(Character, PercentBuffsAreSinglePrecision) {
  mi->EquipStatus[1] = 90;
  // The arguments are the stat index, percentage, flat amount, turns and name: here stat 1 gains
  // 30 percent for two turns.
  mi->BuffAddFunk(1, 30, 0, 2, "KoubouATK", mi->BuffDataList);
  EXPECT_EQ(mi->Status[1], 116) << "(0.3 + 1) x 90 in single precision is just below 117";
  // The flat amount comes on top of the percentage: 116 + 7 = 123. The two sums stay apart, and
  // BuffRatio is held in percent, 30 rather than 0.3.
  mi->BuffAddFunk(1, 0, 7, 2, "Flat", mi->BuffDataList);
  EXPECT_EQ(mi->Status[1], 123);
  EXPECT_FLOAT_EQ(mi->BuffRatio[1], 30.f);
  EXPECT_EQ(mi->BuffValue[1], 7);
}

TEST_F(Character, ASecondBuffOfTheSameNameRenewsItsTurnsAndTheNewestStrengthHolds) {
  mi->EquipStatus[2] = 100;
  mi->BuffAddFunk(2, 10, 0, 2, "KoubouDEF", mi->BuffDataList);
  // Ageing the buff from 2 turns to 1 first makes the renewal back to 2 visible.
  mi->BuffTurnEndFunk();
  ASSERT_EQ(mi->BuffDataList.size(), 1u);
  EXPECT_EQ(mi->BuffDataList[0].RemainTurn, 1);
  mi->BuffAddFunk(2, 50, 0, 2, "KoubouDEF", mi->BuffDataList);
  ASSERT_EQ(mi->BuffDataList.size(), 1u) << "not stacked";
  EXPECT_EQ(mi->BuffDataList[0].RemainTurn, 2);
  EXPECT_EQ(mi->BuffDataList[0].ChangeRatio, 50) << "the newest strength holds";
  EXPECT_EQ(mi->Status[2], 150);
  // A weaker one after it holds too: the newest, not the strongest.
  mi->BuffAddFunk(2, 0, 5, 1, "KoubouDEF", mi->BuffDataList);
  ASSERT_EQ(mi->BuffDataList.size(), 1u);
  // The new duration replaces the old one even when shorter, 1 where 2 remained, and the 50
  // percent is gone: 100 + 5 = 105.
  EXPECT_EQ(mi->BuffDataList[0].RemainTurn, 1);
  EXPECT_EQ(mi->Status[2], 105);
}

// Buffs of different names add up: 5 + 50 + 10 = 65. The first turn end removes Short, leaving 55,
// and the second removes the other, leaving the base 5.
TEST_F(Character, BuffsRunOutAtTheirLastTurnEndAndTheStatsFollow) {
  sa->EquipStatus[4] = 5;
  sa->BuffAddFunk(4, 0, 50, 2, "Mikiridodge", sa->BuffDataList);
  sa->BuffAddFunk(4, 0, 10, 1, "Short", sa->BuffDataList);
  EXPECT_EQ(sa->Status[4], 65);
  sa->BuffTurnEndFunk();
  EXPECT_EQ(sa->Status[4], 55);
  ASSERT_EQ(sa->BuffDataList.size(), 1u);
  EXPECT_EQ(sa->BuffDataList[0].BuffName, "Mikiridodge");
  sa->BuffTurnEndFunk();
  EXPECT_TRUE(sa->BuffDataList.empty());
  EXPECT_EQ(sa->Status[4], 5);
}

TEST_F(Character, MaximumHpMovesWithBuffsButCurrentHpDoesNot) {
  const int hp = sa->NowHp;
  const int max = sa->Status[0];
  sa->BuffAddFunk(0, 50, 0, 1, "Big", sa->BuffDataList);
  EXPECT_GT(sa->Status[0], max);
  EXPECT_EQ(sa->NowHp, hp);
}

// Points rise by EquipStatus[6], 10 + 5 = 15. The gauge gains 10 plus the 3 in SaEquipOpArray[7],
// and the 10 in entry 8 heals that percentage of maximum HP: 100 of 1000.
TEST_F(Character, AHeroTurnEndPaysPointsGaugeAndRegeneration) {
  bc->WazaVal = 10;
  sa->EquipStatus[6] = 5;
  sa->EquipStatus[0] = 1000;
  // Brings Status in line with the EquipStatus entries just set by hand.
  sa->BuffAddStatusCal();
  sa->NowSpecialVal = 0.f;
  sa->NowHp = 100;
  gc().SaEquipOpArray[7] = 3;
  gc().SaEquipOpArray[8] = 10;
  sa->TurnEndFunk();
  EXPECT_EQ(bc->WazaVal, 15);
  EXPECT_FLOAT_EQ(sa->NowSpecialVal, 13.f);
  EXPECT_EQ(sa->NowHp, 200);
  // The pool starts hidden, so the one number shown is the healing, 100.
  ASSERT_NE(ShownDamageText(), nullptr);
  EXPECT_EQ(ShownDamageText()->text, "100");
  sa->CriticalSuccess = true;
  sa->TurnEndFunk();
  // The second turn end adds 15 + 3 to the 13 already there, giving 31.
  EXPECT_FLOAT_EQ(sa->NowSpecialVal, 31.f) << "15 after a critical hit";
}

// Points and gauge stay as they were, while the one-turn buff expires and the stat returns to its
// EquipStatus value.
TEST_F(Character, AnEnemyTurnEndOnlyAgesItsBuffs) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid");
  bc->WazaVal = 10;
  e->BuffAddFunk(1, 20, 0, 1, "Rage", e->BuffDataList);
  e->TurnEndFunk();
  EXPECT_EQ(bc->WazaVal, 10);
  EXPECT_FLOAT_EQ(e->NowSpecialVal, 0.f);
  EXPECT_TRUE(e->BuffDataList.empty());
  EXPECT_EQ(e->Status[1], e->EquipStatus[1]);
}

TEST_F(Character, ExperienceLevelsUpAndGrantsSkillPointsOnlyAboveTheBestLevel) {
  SaveData& r = record();
  // The least experience that reaches a level, found through the level rule itself.
  auto expFor = [&](int lv) {
    // LvCal reads the record, so the search writes each candidate into PExp[0], counting up from
    // 1, and must put the real value back before returning.
    const int kept = r.PExp[0];
    int x = 1;
    for (r.PExp[0] = x; gc().LvCal(0) < lv; r.PExp[0] = ++x) {
    }
    r.PExp[0] = kept;
    return x;
  };
  r.PExp[0] = 1;
  r.MLv[0] = 3;
  r.SP[0] = 0;
  ASSERT_EQ(gc().LvCal(0), 1);
  sa->GetExpFunk(0, expFor(3) - 1);  // to level 3: not above the best
  EXPECT_EQ(gc().LvCal(0), 3);
  EXPECT_EQ(r.SP[0], 0);
  EXPECT_EQ(r.MLv[0], 3);
  EXPECT_EQ(sa->Lv, 3) << "the new level counts in his damage";
  // Taken after the first gain, so the later comparison measures only the growth from level 3 to
  // 5.
  const int hpBefore = sa->Status[0];
  const int target = expFor(5);
  // Paying just the difference lands exactly on the threshold of level 5. The best level was 3, so
  // two new levels give two skill points.
  sa->GetExpFunk(0, target - r.PExp[0]);
  EXPECT_EQ(gc().LvCal(0), 5);
  EXPECT_EQ(r.SP[0], 2);
  EXPECT_EQ(r.MLv[0], 5);
  EXPECT_GT(sa->Status[0], hpBefore) << "the totals follow the level";
  EXPECT_EQ(sa->EquipStatus, gc().SaEquipStatus);
  // The shrine maiden's share goes to her, whoever pays it; other indices do nothing.
  const int miExp = r.PExp[1];
  sa->GetExpFunk(1, 5);
  EXPECT_EQ(r.PExp[1], miExp + 5);
  sa->GetExpFunk(2, 5);
  sa->GetExpFunk(-1, 5);
  EXPECT_EQ(r.PExp[0], target);
  EXPECT_EQ(r.PExp[1], miExp + 5);
}

// The scale is 0.13 times the distance from the point to the camera. With the stage's camera at
// (0, 3, -9) that is about 0.13 x 10.44 = 1.36. The child gets the same local scale as its parent,
// and the effect is lifted by that amount above the point.
TEST_F(Character, EffectsScaleWithTheirDistanceFromTheCamera) {
  auto* effect = world->CreateObject("Burst");
  auto* child = world->CreateObject("Spark", effect);
  const glm::vec3 camera = world->FindWithTag("MainCamera")->transform.position();
  const glm::vec3 p{0.f, 0.f, 1.f};
  sa->ChangeScaleForCameraDistance(effect, p);
  const float s = 0.13f * glm::length(p - camera);
  EXPECT_TRUE(Near(effect->transform.localScale, glm::vec3(s)));
  EXPECT_TRUE(Near(child->transform.localScale, glm::vec3(s)));
  EXPECT_TRUE(Near(effect->transform.position(), p + glm::vec3(0.f, s, 0.f)));
}

}  // namespace
}  // namespace kagura
