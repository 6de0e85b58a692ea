// A hero's turn comes when its bar passes the threshold: the samurai's speed,
// the battle speed and the frame step decide when, in the real battle scene.
#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "battle/CombatStage.h"

namespace kagura {
namespace {

class TurnTiming : public GameFixture {
 protected:
  void SetUp() override {
    BootPersistentOnly(world, dirPath());
    for (int& t : record().Tutorial) t = 1;  // no tutorial page holds the battle
    record().Event[0] = 1;                   // the opening has been seen
    world->LoadSceneNow("Battle");
    // The first wave is up and the bars fill.
    for (int i = 0; i < 300 && Battle().MainBattleSituation != BattleSituation::ATBUp; ++i) world->StepFrames(1);
    ASSERT_EQ(Battle().MainBattleSituation, BattleSituation::ATBUp);
  }
  BattleController& Battle() { return *world->FindWithTag("BattleController")->GetComponent<BattleController>(); }
  // Only the samurai's bar moves: speed 150 from 0 toward a threshold of 400.
  BSamuraiController& OnlySamuraiRuns() {
    BattleController& bc = Battle();
    auto sa = bc.BSamuraiControllerScript.lock();
    auto mi = bc.BMikoControllerScript.lock();
    sa->EquipStatus[3] = 150;
    sa->BuffAddStatusCal();
    sa->ATBVal = 0.f;
    mi->EquipStatus[3] = 0;
    mi->BuffAddStatusCal();
    mi->ATBVal = 0.f;
    for (auto& r : bc.EnemyControllerList)
      if (auto e = r.lock()) {
        e->Status[3] = 0;
        e->ATBVal = 0.f;
      }
    bc.AllCharaSpeed = 400;
    bc.AutoBattle = false;
    return *sa;
  }
  // Game and real seconds until the samurai's turn begins.
  std::pair<double, double> TimeToSamuraiTurn() {
    const double game0 = world->time.time, real0 = world->time.unscaledTime;
    for (int i = 0; i < 300 && Battle().MainBattleSituation != BattleSituation::SamuraiTurn; ++i) world->StepFrames(1);
    return {world->time.time - game0, world->time.unscaledTime - real0};
  }
};

TEST_F(TurnTiming, SamuraiOfSpeed150ActsAfterAbout1Point78Seconds) {
  BSamuraiController& sa = OnlySamuraiRuns();
  auto [game, real] = TimeToSamuraiTurn();
  ASSERT_EQ(Battle().MainBattleSituation, BattleSituation::SamuraiTurn);
  // 400 / 225 s, to the frame that carries the bar past 400.
  EXPECT_GE(game, 400.0 / 225.0);
  EXPECT_LT(game, 400.0 / 225.0 + 1.0 / 30.0 + 1e-6);
  EXPECT_NEAR(real, game, 1e-6);
  EXPECT_EQ(sa.CharcterSituation, Situation::InputWait);
  EXPECT_FLOAT_EQ(sa.ATBVal, 0.f);
}

TEST_F(TurnTiming, AtSpeedOnePointFiveTheSameTurnTakesLessRealTime) {
  SaveJson::Of(*world)->SaveDataClass.TimeSpeed = 1;
  Battle().StartTimeSpeedChange();
  OnlySamuraiRuns();
  auto [game, real] = TimeToSamuraiTurn();
  ASSERT_EQ(Battle().MainBattleSituation, BattleSituation::SamuraiTurn);
  EXPECT_GE(game, 400.0 / 225.0);
  EXPECT_LT(game, 400.0 / 225.0 + 1.5 / 30.0 + 1e-6);
  EXPECT_NEAR(real, game / 1.5, 1e-4) << "about 1.19 s of real time";
}

}  // namespace
}  // namespace kagura
