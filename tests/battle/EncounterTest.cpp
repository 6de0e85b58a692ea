/*
 * Checks which youkai a wave brings on a given day, and with what type, colour, level, loot kind
 * and place. A fixture enters a battle on the wanted day, clears the first wave and holds the
 * next. Tests then either spawn a whole wave and read the enemies, or call the name decision on
 * its own and read the fields it leaves behind. Random picks are scripted in the order the code
 * draws them, so a changed draw order breaks these tests. The decision fields outlive a call,
 * which several tests rely on.
 */
#include <gtest/gtest.h>

#include "battle/BattleDay.h"
#include "core/GameController.h"

namespace kagura {
namespace {

class Encounter : public BattleDay {
 protected:
  // A battle on a day (an extreme run's day when kiwami is 3), with the first wave beaten and the next held.
  void BattleOn(int day, int kiwami = -1, const std::function<void(SaveData&)>& edit = {}) {
    EnterBattle([&](SaveData& r) {
      // In an extreme run the wanted day goes into MNowDay while NowDay stays at 1, so a lookup by
      // the wrong day gives a different wave.
      r.NowDay = kiwami == 3 ? 1 : day;
      r.MNowDay = day;
      if (edit) edit(r);
    });
    // -1 stands for an ordinary day, 0 and 1 are used here for re-fights, and 3 for the extreme
    // run.
    gc().KiwamiBattleNo = kiwami;
    ASSERT_GE(StepUntilRegistered(), 0);
    ClearAndHold();
  }
  std::vector<int> Types(const std::vector<BEnemyContoroller*>& enemies) {
    std::vector<int> out;
    for (auto* e : enemies) out.push_back(e->EnemyType);
    return out;
  }
};

TEST_F(Encounter, Day30IsOneOniBossWithItsLootAtLevel30InTheCentre) {
  BattleOn(30);
  bc().Boss = true;
  Spawn(1);
  auto enemies = Enemies();
  ASSERT_EQ(enemies.size(), 1u);
  BEnemyContoroller& oni = *enemies[0];
  EXPECT_EQ(oni.gameObject().name, "Oni");
  EXPECT_EQ(oni.EnemyType, 2);
  EXPECT_EQ(oni.ItemEnemyType, 1);
  EXPECT_EQ(oni.Lv, 30);
  EXPECT_EQ(oni.EnemyNo, 0);
  EXPECT_FLOAT_EQ(oni.transform().position().x, bc().EPosition32.x);
  EXPECT_FLOAT_EQ(oni.transform().position().z, bc().EPosition32.z);
  EXPECT_FALSE(oni.gameObject().Find("AllwaysHinoko")->activeSelf()) << "only the strong variants burn";
}

TEST_F(Encounter, TheStrongEnemyBenefitAtTwentyTurnsTwentyOfTheHundredAndOneRolls) {
  BattleOn(3, -1, [](SaveData& r) { r.RiUp[9] = 20; });
  // Rolls run from 0 to 100, both included, which makes 101 outcomes. With the benefit at 20,
  // rolls 0 to 19 raise type 0 to 1, and 20 already fails.
  for (int roll = 0; roll <= 100; ++roll) {
    SCOPED_TRACE(roll);
    world->random.ScriptInts({0, roll});  // the pool's pick, then the strong-enemy roll
    Spawn(1);
    ASSERT_EQ(Enemies().size(), 1u);
    BEnemyContoroller& e = *Enemies()[0];
    EXPECT_EQ(e.EnemyType, roll < 20 ? 1 : 0);
    EXPECT_EQ(e.gameObject().Find("AllwaysHinoko")->activeSelf(), roll < 20);
    bc().MainBattleSituation = BattleSituation::None;
  }
}

TEST_F(Encounter, TheRollMakesABossTheHigherBossButNeverTouchesAReFightBoss) {
  BattleOn(30, -1, [](SaveData& r) { r.RiUp[9] = 20; });
  bc().Boss = true;
  // The boss wave takes the strong-enemy roll with no pool pick before it: 5 is below 20, so type
  // 2 becomes 3.
  world->random.ScriptInts({5});
  Spawn(1);
  EXPECT_EQ(Types(Enemies()), std::vector<int>{3});
  EXPECT_TRUE(Enemies()[0]->gameObject().Find("AllwaysHinoko")->activeSelf());
  ClearAndHold();
  gc().KiwamiBattleNo = 0;
  // A failing roll would leave a rolled boss at type 2: the re-fight's is created at 3.
  world->random.ScriptInts({50});
  Spawn(1);
  world->random.ClearScript();
  EXPECT_EQ(Types(Enemies()), std::vector<int>{3});
  EXPECT_EQ(Names(Enemies()), std::vector<std::string>{"Oni"});
  EXPECT_EQ(Enemies()[0]->ItemEnemyType, 1);
}

TEST_F(Encounter, AnExtremeRunReadsTheLoopDayAndLevelsEveryoneAbove110) {
  BattleOn(35, 3);
  bc().Boss = true;
  Spawn(3);
  EXPECT_EQ(Names(Enemies()), (std::vector<std::string>{"Fox", "Hannya", "Fox"}));
  EXPECT_EQ(Types(Enemies()), (std::vector<int>{0, 1, 0}));
  // The level is 110 plus the loop day: 110 + 35 = 145, the same for all three places.
  for (auto* e : Enemies()) EXPECT_EQ(e->Lv, 145);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Enemies()[size_t(i)]->EnemyNo, i);
}

TEST_F(Encounter, AnExtremeRunKeepsTheLootKindLastSetOnTheEncounters) {
  BattleOn(30, 3);
  // Planted by hand to stand for an earlier encounter's loot kind; the ordinary day 30 boss would
  // set 1 instead.
  appear().DropItemType = 2;
  bc().Boss = true;
  Spawn(1);
  EXPECT_EQ(Names(Enemies()), std::vector<std::string>{"Oni"});
  EXPECT_EQ(Enemies()[0]->ItemEnemyType, 2) << "the Oni of the extreme run brings no loot kind of its own";
}

TEST_F(Encounter, BossWavesFollowTheirTablePositionByPosition) {
  struct Case {
    int day;
    std::vector<std::string> names;
    std::vector<int> types;
    std::vector<int> colors;
  };
  const Case cases[] = {
      {5, {"ChoutinObake", "Kappahumanoid", "ChoutinObake"}, {0, 1, 0}, {0, 0, 0}},
      {40, {"Yukinko"}, {2}, {1}},
      {60, {"Yukionna"}, {2}, {1}},
      {90, {"Inugami", "Youko", "Tesso"}, {0, 1, 0}, {0, 0, 0}},
      {115, {"Fox", "Youko", "Inugami"}, {1, 1, 0}, {1, 1, 1}},
  };
  BattleOn(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    // Only the saved day changes between cases; the battle itself is entered once, on day 5.
    record().NowDay = c.day;
    bc().Boss = true;
    Spawn(BattleController::BossWaveSize(c.day));
    EXPECT_EQ(Names(Enemies()), c.names);
    EXPECT_EQ(Types(Enemies()), c.types);
    std::vector<int> colors;
    for (auto* e : Enemies()) colors.push_back(e->EnemyColor);
    EXPECT_EQ(colors, c.colors);
    bc().MainBattleSituation = BattleSituation::None;
  }
}

TEST_F(Encounter, PoolsDrawEveryKindOfTheirDaysAndOnlyThose) {
  BattleOn(31);
  const std::vector<std::pair<std::string, int>> pool = {{"Dog", 1}, {"Fox", 0}, {"Yuurei", 0}, {"Kappahumanoid", 1}};
  for (int pick = 0; pick < int(pool.size()); ++pick) {
    // The pick indexes the pool in table order, so 0 to 3 must give the four kinds in turn, each
    // with its own colour.
    world->random.ScriptInts({pick});
    appear().YoukaiNameDecide(0);
    EXPECT_EQ(appear().YoukaiName, pool[size_t(pick)].first);
    EXPECT_EQ(appear().EnemyColor, pool[size_t(pick)].second);
    EXPECT_EQ(appear().enemytype, 0);
    EXPECT_EQ(appear().DropItemType, 0);
  }
}

TEST_F(Encounter, DaysAndPositionsOutsideTheTablesKeepThePreviousChoice) {
  BattleOn(30);
  appear().YoukaiName = "Fox";
  appear().EnemyColor = 2;
  bc().Boss = true;
  appear().YoukaiNameDecide(1);  // day 30's boss wave has no second place
  EXPECT_EQ(appear().YoukaiName, "Fox");
  EXPECT_EQ(appear().EnemyColor, 2);
  bc().Boss = false;
  // Day 121 has no pool, so the decision leaves the name alone.
  record().NowDay = 121;
  appear().YoukaiNameDecide(0);
  EXPECT_EQ(appear().YoukaiName, "Fox");
}

TEST_F(Encounter, ReFightPoolEnemiesCarryTheLootKindOfTheBossBeforeThem) {
  BattleOn(1, 1);
  world->random.ScriptInts({0});
  appear().YoukaiNameDecideKiwami(1, 0);
  EXPECT_EQ(appear().YoukaiName, "Rokurokubi");
  EXPECT_EQ(appear().EnemyColor, 1);
  EXPECT_EQ(appear().DropItemType, 0) << "a fresh scene";
  // The boss decision sets loot kind 2, and the pool decision afterwards does not write it, so
  // Hannya still carries 2.
  bc().Boss = true;
  appear().YoukaiNameDecideKiwami(1, 0);
  EXPECT_EQ(appear().YoukaiName, "Yukionna");
  EXPECT_EQ(appear().enemytype, 3);
  EXPECT_EQ(appear().DropItemType, 2);
  bc().Boss = false;
  world->random.ScriptInts({4});
  appear().YoukaiNameDecideKiwami(1, 0);
  EXPECT_EQ(appear().YoukaiName, "Hannya");
  EXPECT_EQ(appear().DropItemType, 2) << "not reset for the pool";
}

TEST(SpawnPoints, OneInTheCentreTwoEitherSideThreeInARow) {
  EXPECT_EQ(BEAppear::SpawnPointIndex(1, 0), 1);
  EXPECT_EQ(BEAppear::SpawnPointIndex(2, 0), 3);
  EXPECT_EQ(BEAppear::SpawnPointIndex(2, 1), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(BEAppear::SpawnPointIndex(3, i), i);
  // A wave of six has no layout of its own. Whatever the position, the index must stay from 0 to
  // below kSpawnPoints.
  for (int i = 0; i < 9; ++i) {
    const int p = BEAppear::SpawnPointIndex(6, i);
    EXPECT_TRUE(p >= 0 && p < BEAppear::kSpawnPoints) << "a wave too large still stands on the field";
  }
}

}  // namespace
}  // namespace kagura
