// A defeated youkai: the bars fall back, the list closes up, experience and
// money are paid, treasure drops, and a cleared wave resets the threshold.
#include "battle/CombatStage.h"
#include "core/SaveBounds.h"

namespace kagura {
namespace {

class Death : public CombatStage {
 protected:
  // A sure kill: a hit far above any enemy's HP.
  void Kill(BEnemyContoroller& e) {
    sa->Status[1] = 10000000;
    sa->Status[5] = 0;
    PlainHit(*sa, e);
  }
  int RedBoxes() { return record().RTBox; }
  size_t Items() { return record().GetItemList.size(); }
};

TEST_F(Death, EveryDeathLowersEveryBarByAFifthOfTheThreshold) {
  BEnemyContoroller* a = AddEnemy("Kappahumanoid");
  BEnemyContoroller* b = AddEnemy("Dog");
  bc->AllCharaSpeed = 503;
  sa->ATBVal = 50.f;
  mi->ATBVal = 70.f;
  b->ATBVal = 200.f;
  Kill(*a);
  EXPECT_TRUE(bc->NowEnemyDeath);
  EXPECT_FLOAT_EQ(sa->ATBVal, 50.f - 100.f);
  EXPECT_FLOAT_EQ(mi->ATBVal, 70.f - 100.f);
  EXPECT_FLOAT_EQ(b->ATBVal, 100.f);
  EXPECT_FLOAT_EQ(a->ATBVal, -1100.f);
  EXPECT_EQ(b->EnemyNo, 0) << "the list closes up at once";
  EXPECT_EQ(bc->EnemyControllerList.size(), 2u) << "the dying one leaves only after 0.8 s";
  PlaySeconds(1.2f);
  ASSERT_EQ(bc->EnemyControllerList.size(), 1u);
  EXPECT_EQ(bc->EnemyControllerList[0].lock().get(), b);
  EXPECT_FALSE(bc->NowEnemyDeath);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
  EXPECT_EQ(ShownCount(bc->EffDeathArray), 1);
}

TEST_F(Death, TwoDeathsInOneWaveBothLeaveAndTheLastClearsTheWave) {
  BEnemyContoroller* a = AddEnemy("Kappahumanoid");
  BEnemyContoroller* b = AddEnemy("Dog");
  BEnemyContoroller* c = AddEnemy("Fox");
  Kill(*a);
  Kill(*b);
  EXPECT_EQ(c->EnemyNo, 0);
  PlaySeconds(0.85f);
  EXPECT_EQ(bc->EnemyControllerList.size(), 1u);
  PlaySeconds(0.3f);
  EXPECT_FALSE(bc->NowEnemyDeath);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
  EXPECT_EQ(bc->TargetObj.lock().get(), &c->gameObject()) << "the first living enemy is the target";

  // The last two of a wave fall together: the wave is cleared once both have gone.
  BEnemyContoroller* d = AddEnemy("Dog");
  Kill(*c);
  Kill(*d);
  PlaySeconds(0.85f);
  EXPECT_TRUE(bc->EnemyControllerList.empty());
  PlaySeconds(0.3f);
  EXPECT_FALSE(bc->NowEnemyDeath);
  EXPECT_TRUE(bc->EnemyAnnihilation);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::None);
  EXPECT_EQ(bc->AllCharaSpeed, sa->Status[3] + mi->Status[3]);
}

TEST_F(Death, ATurnDoesNotResumeWhileAnotherEnemyIsStillDying) {
  BEnemyContoroller* a = AddEnemy("Kappahumanoid");
  BEnemyContoroller* b = AddEnemy("Dog");
  AddEnemy("Fox");
  Kill(*a);
  PlaySeconds(0.5f);
  Kill(*b);
  PlaySeconds(0.55f);  // the first has gone, the second is still falling
  EXPECT_EQ(bc->EnemyControllerList.size(), 2u);
  EXPECT_TRUE(bc->NowEnemyDeath);
  EXPECT_NE(bc->MainBattleSituation, BattleSituation::ATBUp);
  PlaySeconds(0.6f);
  EXPECT_FALSE(bc->NowEnemyDeath);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
}

TEST_F(Death, EachLivingHeroGetsExperienceAndThePartyMoney) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10);
  const int saExp = record().PExp[0], miExp = record().PExp[1], money = record().Money;
  mi->NowHp = 0;  // a fallen hero gets nothing
  Kill(*e);
  PlaySeconds(1.2f);
  EXPECT_EQ(record().PExp[0], saExp + gc().ExpCal(10));
  EXPECT_EQ(record().PExp[1], miExp);
  EXPECT_EQ(record().Money, money + gc().GetMoneyCal(10));
}

TEST_F(Death, PayStopsAtTheBoundsTheLoaderHolds) {
  // Just below each bound: the pay saturates there, so the next start has nothing to repair.
  record().Money = SaveBounds::Amount.hi - 1;
  record().PExp[0] = SaveBounds::Amount.hi - 1;
  record().RTBox = SaveBounds::Count.hi;
  mi->NowHp = 0;
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10, 2);
  Kill(*e);
  PlaySeconds(1.3f);
  EXPECT_EQ(record().Money, SaveBounds::Amount.hi);
  EXPECT_EQ(record().PExp[0], SaveBounds::Amount.hi);
  EXPECT_EQ(record().RTBox, SaveBounds::Count.hi) << "a boss always leaves a red box";
  SaveData again = record();
  EXPECT_FALSE(SaveJson::Repair(again)) << "nothing for the loader to repair";
}

class DeathWithBenefits : public Death {
 protected:
  void EditRecord(SaveData& r) override {
    r.RiUp[0] = 10;  // +10 % experience
    r.RiUp[3] = 20;  // +20 drop chance
  }
};

TEST_F(DeathWithBenefits, ExperienceBenefitRaisesEveryEnemysPay) {
  // (3 x 10 + 1) x 110 / 100 in whole numbers.
  EXPECT_EQ(sa->EnemyExp(10), 34);
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10);
  const int saExp = record().PExp[0], miExp = record().PExp[1];
  Kill(*e);
  PlaySeconds(1.2f);
  EXPECT_EQ(record().PExp[0], saExp + 34);
  EXPECT_EQ(record().PExp[1], miExp + 34);
}

TEST_F(Death, WithoutTheBenefitExperienceIsTheBaseRule) {
  EXPECT_EQ(sa->EnemyExp(10), gc().ExpCal(10));
  EXPECT_EQ(sa->EnemyExp(1), gc().ExpCal(1));
}

struct DropCase {
  int type;
  int roll;
  int redBoxes, items;
};

TEST_F(Death, DropsFollowTheEnemyTypeAndTheRoll) {
  const DropCase cases[] = {
      // normal: chance 35, a red box below 3
      {0, 2, 1, 0},
      {0, 3, 0, 1},
      {0, 34, 0, 1},
      {0, 35, 0, 0},
      // elite: chance 80, an item below 16
      {1, 15, 0, 1},
      {1, 16, 1, 0},
      {1, 79, 1, 0},
      {1, 80, 0, 0},
      // boss: chance 35, a red box below 11, and always one more red box
      {2, 10, 2, 0},
      {2, 11, 1, 1},
      {2, 35, 1, 0},
      // higher boss: chance 80, red below 26, always a red box and a masterwork
      {3, 25, 2, 1},
      {3, 26, 1, 2},
      {3, 99, 1, 1},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " roll " + std::to_string(c.roll));
    BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10, c.type);
    const int red = RedBoxes();
    const size_t items = Items();
    Kill(*e);
    PlaySeconds(0.95f);
    world->random.ScriptInts({c.roll});
    PlaySeconds(0.3f);
    world->random.ClearScript();
    EXPECT_EQ(RedBoxes() - red, c.redBoxes);
    EXPECT_EQ(int(Items() - items), c.items);
    for (auto& r : bc->EffTresureBoxArray) SetShown(r, false);
  }
}

TEST_F(DeathWithBenefits, AHigherBossWithTheDropBenefitAtTwentyAlwaysDropsThreeTimes) {
  for (int roll : {0, 50, 99}) {
    SCOPED_TRACE(roll);
    BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10, 3);
    const int red = RedBoxes();
    const size_t items = Items();
    Kill(*e);
    PlaySeconds(0.95f);
    world->random.ScriptInts({roll});
    PlaySeconds(0.3f);
    world->random.ClearScript();
    // The chance is 100: one random drop, plus the red box and the masterwork.
    EXPECT_EQ((RedBoxes() - red) + int(Items() - items), 3);
    bool masterwork = false;
    for (size_t i = items; i < Items(); ++i) masterwork |= record().GetItemList[i].Rank == 3;
    EXPECT_TRUE(masterwork);
    EXPECT_EQ(ShownCount(bc->EffTresureBoxArray), 3);
    for (auto& r : bc->EffTresureBoxArray) SetShown(r, false);
  }
}

TEST_F(Death, ATreasureBoxGlowsForAFineItemOnly) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10, 3);
  Kill(*e);
  PlaySeconds(0.95f);
  world->random.ScriptInts({99});  // no random drop: the red box, then the masterwork
  PlaySeconds(0.3f);
  world->random.ClearScript();
  std::vector<GameObject*> shown;
  for (auto& r : bc->EffTresureBoxArray)
    if (auto o = r.lock(); o && o->activeSelf()) shown.push_back(o.get());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[0]->Find("Light")->activeSelf()) << "a red box";
  EXPECT_TRUE(shown[1]->Find("Light")->activeSelf()) << "a masterwork";
}

}  // namespace
}  // namespace kagura
