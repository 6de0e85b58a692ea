/*
 * Runs whole battle days through the shared BattleDay fixture and checks what the day loop
 * decides: how many waves come, which one is the boss's, what the rest panel asks, and what the
 * record holds afterwards. Most tests prepare the save in the callback given to EnterBattle, let
 * time pass with PlaySeconds, then read the battle controller, the UI text or the written save.
 * The mode number in KiwamiBattleNo is set once the battle has been entered, because the decisions
 * under test read it later. A second fixture checks which field a day is fought on and how the
 * stage is dressed for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/BattleDay.h"
#include "core/GameController.h"
#include "platform/Camera.h"

namespace kagura {
namespace {

class DayFlow : public BattleDay {
 protected:
  // Skips the fighting: once the first wave is registered, the controller is told directly to open
  // the rest panel. The panel takes time to show, so callers play 2.1 s next. A failed ASSERT here
  // leaves only this helper, not the calling test.
  void EndDay() {
    ASSERT_GE(StepUntilRegistered(), 0);
    bc().OpenGoRestPanelFunk();
  }
  bool RestPanelShown() { return bc().GoRestPanel.lock()->activeSelf(); }
  // Parses the file on disk rather than the live record, so a test sees what was really written.
  // The result is empty when there is no file text.
  std::optional<SaveData> SavedRecord() {
    auto text = FileText();
    return text ? ParseSaveData(*text) : std::nullopt;
  }
  Button& UiButton(const std::string& path) { return *Ui(path)->GetComponent<Button>(); }
};

TEST_F(DayFlow, WavePlansOfTheDays) {
  struct Case {
    int day;
    bool lastBattle;
    int waves;
    bool bossDay;
    int bossWave;
  };
  // Day 120 stands here twice: LastBattle cuts its six waves to one, which still counts as a boss
  // day. The boss wave size is compared only on boss days, so the 0 in the other rows is a filler.
  const Case cases[] = {{3, false, 3, false, 0},   {5, false, 4, true, 3},   {30, false, 6, true, 1},
                        {90, false, 6, true, 3},   {120, false, 6, true, 1}, {120, true, 1, true, 1},
                        {121, false, 6, false, 0}, {1, false, 3, false, 0}};
  EnterBattle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    record().NowDay = c.day;
    bc().LastBattle = c.lastBattle;
    bc().EAppearCountDecide();
    EXPECT_EQ(bc().DayEnemyAppearCount, c.waves);
    EXPECT_EQ(bc().BossDay(), c.bossDay);
    if (c.bossDay) EXPECT_EQ(BattleController::BossWaveSize(c.day), c.bossWave);
  }
}

TEST_F(DayFlow, ModesDecideTheirWavesByTheirOwnDay) {
  EnterBattle();
  // Pairs of MNowDay and expected waves. The count does not simply grow with the day: 35 gives six
  // waves, 245 only four.
  const std::pair<int, int> extreme[] = {{125, 4}, {4, 3}, {35, 6}, {245, 4}};
  gc().KiwamiBattleNo = 3;
  for (auto [mnow, waves] : extreme) {
    record().MNowDay = mnow;
    bc().EAppearCountDecide();
    EXPECT_EQ(bc().DayEnemyAppearCount, waves) << "extreme day " << mnow;
  }
  gc().KiwamiBattleNo = 1;
  // In the normal mode day 3 has three waves and no boss, so six waves and a boss show that the
  // re-fight ignores the day.
  record().NowDay = 3;
  bc().EAppearCountDecide();
  EXPECT_EQ(bc().DayEnemyAppearCount, 6);
  EXPECT_TRUE(bc().BossDay()) << "every re-fight ends with its boss";
  gc().KiwamiBattleNo = 7;
  // No other case here expects 2, so a count decided anew would show.
  bc().DayEnemyAppearCount = 2;
  bc().EAppearCountDecide();
  EXPECT_EQ(bc().DayEnemyAppearCount, 2) << "an unknown mode keeps the count";
}

TEST_F(DayFlow, NonBossWavesAreOneOrTwoAndABossReFightWaveIsOne) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  for (int size : {1, 2}) {
    ClearAndHold();
    // The scripted integer becomes the size of the wave, so it must be in place before EAppearFunk
    // draws.
    world->random.ScriptInts({size});
    bc().EAppearFunk();
    ASSERT_GE(StepUntilRegistered(), 0);
    EXPECT_EQ(int(Enemies().size()), size);
  }
  ClearAndHold();
  gc().KiwamiBattleNo = 2;
  bc().Boss = true;
  bc().EAppearFunk();
  ASSERT_GE(StepUntilRegistered(), 0);
  EXPECT_EQ(Names(Enemies()), std::vector<std::string>{"Raizyuu"});
}

TEST_F(DayFlow, Day5RunsFourWavesTheLastABossWaveThenAsksAboutDay6) {
  EnterBattle([](SaveData& r) { r.NowDay = 5; });
  ASSERT_GE(StepUntilRegistered(), 0);
  EXPECT_EQ(bc().DayEnemyAppearCount, 4);
  // Wave 1 is already on the field after EnterBattle, hence the start at 2. Boss must stay false
  // through wave 3 and turn true with wave 4.
  for (int wave = 2; wave <= 4; ++wave) {
    SCOPED_TRACE(wave);
    NextWave();
    EXPECT_EQ(bc().NowEnemyAppear, wave);
    EXPECT_EQ(bc().Boss, wave == 4);
  }
  EXPECT_EQ(Names(Enemies()), (std::vector<std::string>{"ChoutinObake", "Kappahumanoid", "ChoutinObake"}));
  DefeatWave();
  // The panel opens some time after the last death. The limit of 200 frames turns a panel that
  // never opens into a failure instead of an endless loop.
  for (int i = 0; i < 200 && !RestPanelShown(); ++i) world->StepFrames(1);
  ASSERT_TRUE(RestPanelShown());
  EXPECT_EQ(bc().BattleDayTx.lock()->text, "6日目に進みますか？");
  EXPECT_FALSE(bc().Boss) << "cleared at the end of the day";
}

TEST_F(DayFlow, RestingRaisesTheDayAndCountsTheClearedDayOnceInTheSave) {
  EnterBattle([](SaveData& r) {
    r.NowDay = 7;
    r.MaxDay = 6;
    r.ClearDays = 10;
  });
  EndDay();
  PlaySeconds(2.1f);
  ASSERT_TRUE(RestPanelShown());
  EXPECT_EQ(bc().BattleDayTx.lock()->text, "8日目に進みますか？");
  // A save from the settings on the rest panel does not yet hold the day.
  gc().ConfigPanelAppearOrVanish(true);
  gc().ConfigPanelAppearOrVanish(false);
  auto onPanel = SavedRecord();
  ASSERT_TRUE(onPanel);
  EXPECT_EQ(onPanel->ClearDays, 10);
  EXPECT_EQ(onPanel->NowDay, 7);
  Tap(Ui("GoRestPanel/RestBox/RestButton"));
  // Read with no time played since the tap, so resting must save at once. ClearDays grows by the
  // number of the cleared day, 10 + 7 = 17, while NowDay goes from 7 to 8 and MaxDay from 6 to 7.
  auto rested = SavedRecord();
  ASSERT_TRUE(rested);
  EXPECT_EQ(rested->NowDay, 8);
  EXPECT_EQ(rested->ClearDays, 17);
  EXPECT_EQ(rested->MaxDay, 7);
  PlaySeconds(1.2f);
  EXPECT_EQ(world->activeScene(), "Map");
}

TEST_F(DayFlow, TheOtherModesAskAndCountTheirOwnWay) {
  struct Case {
    int kiwami;
    const char* question;
    int clearDays, nowDay, mnowDay, mmaxDay;
  };
  // Before: ClearDays 0, NowDay 9, MNowDay 4, MMaxDay 0. A re-fight moves no day counter, resting included.
  const Case cases[] = {{3, "5日目に進みますか？", 104, 9, 5, 4}, {1, "再戦しますか？", 0, 9, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kiwami);
    // Each case needs its own directory, or the second could start from the save the first one
    // wrote.
    FreshDir();
    EnterBattle([](SaveData& r) {
      r.NowDay = 9;
      r.MNowDay = 4;
      r.MMaxDay = 0;
      r.ClearDays = 0;
    });
    gc().KiwamiBattleNo = c.kiwami;
    EndDay();
    PlaySeconds(2.1f);
    EXPECT_EQ(bc().BattleDayTx.lock()->text, c.question);
    Tap(Ui("GoRestPanel/RestBox/RestButton"));
    EXPECT_EQ(record().ClearDays, c.clearDays);
    EXPECT_EQ(record().NowDay, c.nowDay);
    EXPECT_EQ(record().MNowDay, c.mnowDay);
    EXPECT_EQ(record().MMaxDay, c.mmaxDay);
  }
}

TEST_F(DayFlow, AutoDayGoesOnWithoutThePanelAndSavesTheNextDay) {
  EnterBattle([](SaveData& r) {
    r.NowDay = 3;
    r.MaxDay = 2;
    r.DAuto = true;
    r.ClearDays = 1;
  });
  // The cleared day 3 is added to ClearDays, 1 + 3 = 4, just as when resting by hand, but the
  // battle scene stays and day 4 starts in it.
  EndDay();
  PlaySeconds(2.1f);
  EXPECT_FALSE(RestPanelShown());
  PlaySeconds(1.1f);
  auto saved = SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->NowDay, 4);
  EXPECT_EQ(saved->ClearDays, 4);
  EXPECT_EQ(saved->MaxDay, 3);
  ASSERT_GE(StepUntilRegistered(), 0);
  PlaySeconds(1.5f);
  EXPECT_EQ(bc().NowEnemyAppear, 1) << "the new day's first wave";
  EXPECT_EQ(bc().DayEnemyAppearCount, 3);
  EXPECT_EQ(bc().NowDayTx.lock()->text, "4日目");
  EXPECT_TRUE(bc().TouchEnable);
  EXPECT_EQ(world->activeScene(), "Battle");
}

TEST_F(DayFlow, TheInterstitialGateRepairsABrokenClockAndRetriesSoonerAfterAMiss) {
  EnterBattle([](SaveData& r) { r.NowDay = 4; });
  EndDay();
  PlaySeconds(2.1f);
  // Every ordered comparison with NaN is false, so an unrepaired clock could not be compared with
  // the show time. Repaired to 240 it lies below 300, and no ad is due.
  admob().InterstitialTimeCount = std::numeric_limits<float>::quiet_NaN();
  admob().InterstitialShowTime = 300.f;
  Tap(Ui("GoRestPanel/RestBox/GoNextDayButton"));
  EXPECT_FLOAT_EQ(admob().InterstitialTimeCount, 240.f) << "a broken clock counts as 240 s";
  PlaySeconds(1.1f);
  EXPECT_EQ(record().NowDay, 5) << "not due: on at once";
  ASSERT_GE(StepUntilRegistered(), 0);
  // Due, but nothing loaded: on at once, and the next try comes after 120 s rather than 300.
  bc().OpenGoRestPanelFunk();
  PlaySeconds(2.1f);
  // 400 is past the 300 s limit, so an ad is due. After the miss the clock is set to 180, which
  // leaves 300 - 180 = 120 s to the next try.
  admob().InterstitialTimeCount = 400.f;
  admob().InterstitialLoded = false;
  Tap(Ui("GoRestPanel/RestBox/GoNextDayButton"));
  EXPECT_FLOAT_EQ(admob().InterstitialTimeCount, 180.f);
  PlaySeconds(1.1f);
  EXPECT_EQ(record().NowDay, 6);
}

TEST_F(DayFlow, TheContinueButtonsActOncePerDay) {
  EnterBattle([](SaveData& r) { r.NowDay = 4; });
  EndDay();
  PlaySeconds(2.1f);
  // Three presses with no frame between them: only the first counts. A second advance would give
  // day 6, and an accepted rest would leave the battle scene.
  bc().IntersticialGoNextDayButton();
  bc().IntersticialGoNextDayButton();
  bc().IntersticialRestButton();
  PlaySeconds(1.1f);
  EXPECT_EQ(record().NowDay, 5);
  EXPECT_EQ(world->activeScene(), "Battle");
}

TEST_F(DayFlow, TheSpecialBoxAppearsAfterTenSecondsOnlyWhileARewardedAdIsReady) {
  EnterBattle();
  admob().RewardedAdLoaded = false;
  // These 12 s must not count: once an ad is ready the box still needs its full ten seconds,
  // absent after 9.5 s and shown by 10.1 s.
  PlaySeconds(12.f);
  GameObject* button = bc().SpecialBoxButton.lock().get();
  EXPECT_FALSE(button->activeSelf());
  admob().RewardedAdLoaded = true;
  const int chimes = Effects("hub_se_5");
  PlaySeconds(9.5f);
  EXPECT_FALSE(button->activeSelf());
  PlaySeconds(0.6f);
  ASSERT_TRUE(button->activeSelf());
  EXPECT_EQ(Effects("hub_se_5"), chimes + 1);
  EXPECT_FALSE(gc().SpecialBoxTimerStart);
  bc().AutoBattle = true;
  Tap(button);
  EXPECT_TRUE(bc().SpecialBoxPanel.lock()->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(bc().AutoBattle);
  EXPECT_EQ(admob().RewardType, 1);
}

class Background : public BattleDay {
 protected:
  Color Tint(const Ref<GameObject>& o) { return o.lock()->GetComponent<SpriteRenderer>()->color; }
  Color Material(int n) { return BattleController::MaterialColor(bc().BackGroundMaterial[size_t(n)]); }
  // The arguments are indexes into BackGroundMaterial. A negative ring2 means the second ring must
  // be hidden, and its colours are then not compared.
  void ExpectRings(int ring1, int ring2, int ground) {
    for (int i = 0; i < BattleController::kGroundPieces; ++i) {
      EXPECT_EQ(Tint(bc().BackGroundCircle1[size_t(i)]), Material(ring1)) << i;
      if (ring2 >= 0) EXPECT_EQ(Tint(bc().BackGroundCircle2[size_t(i)]), Material(ring2)) << i;
    }
    EXPECT_EQ(Tint(bc().BackGroundGround), Material(ground));
    EXPECT_EQ(bc().Circle2.lock()->activeSelf(), ring2 >= 0);
  }
};

TEST_F(Background, FieldsByDayAndMode) {
  EnterBattle();
  const std::tuple<int, int, bool, int> cases[] = {
      {-1, 1, false, 0},  {-1, 30, false, 0}, {-1, 31, false, 1}, {-1, 60, false, 1}, {-1, 61, false, 2},
      {-1, 120, true, 3}, {0, 50, false, 0},  {2, 5, false, 2},   {3, 95, false, 2},  {3, 150, false, 0}};
  for (auto [mode, day, last, field] : cases) {
    gc().KiwamiBattleNo = mode;
    // Both day counters get the same value, so the row holds whichever one the mode reads.
    record().NowDay = record().MNowDay = day;
    bc().LastBattle = last;
    EXPECT_EQ(bc().BattleFieldFor(), field) << mode << " " << day;
  }
  gc().KiwamiBattleNo = 9;
  bc().BattleFieldNo = 2;
  EXPECT_EQ(bc().BattleFieldFor(), 2) << "an unknown mode keeps the field";
}

TEST_F(Background, EachFieldDressesTheStageAndTheLoweredFieldNeverSinksFurther) {
  EnterBattle();
  // Heights on entry, before any field is applied; the lowered field is measured against them.
  const float ground = bc().BackGroundGround.lock()->transform.localPosition.y;
  const float ring = bc().Circle1.lock()->transform.localPosition.y;
  bc().BackGroundMaterialChangeSub(1);
  ExpectRings(4, 1, 5);
  EXPECT_TRUE(bc().SnowBox.lock()->activeSelf());
  bc().BackGroundMaterialChangeSub(2);
  ExpectRings(6, -1, 3);
  EXPECT_FALSE(bc().SnowBox.lock()->activeSelf());
  // Applying field 3 again must leave the ground 0.2 below its start, not 0.4, so the offset has
  // to count from the original height.
  for (int twice = 0; twice < 2; ++twice) {
    bc().BackGroundMaterialChangeSub(3);
    ExpectRings(7, -1, 8);
    EXPECT_TRUE(bc().Bridge.lock()->activeSelf());
    EXPECT_FLOAT_EQ(bc().BackGroundGround.lock()->transform.localPosition.y, ground - 0.2f);
    EXPECT_FLOAT_EQ(bc().Circle1.lock()->transform.localPosition.y, ring - 0.2f);
  }
  bc().BackGroundMaterialChangeSub(0);
  ExpectRings(2, 1, 3);
  EXPECT_FALSE(bc().Bridge.lock()->activeSelf());
  EXPECT_FLOAT_EQ(bc().BackGroundGround.lock()->transform.localPosition.y, ground);
  bc().BackGroundMaterialChange(1);
  ExpectRings(0, 0, 0);
  auto* backdrop = world->FindWithTag("BattleBackdrop")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(backdrop->sprite->name, "AllBlack");
  bc().BackGroundMaterialChangeSub(7);
  EXPECT_EQ(backdrop->sprite->name, "AllBlack") << "no such field: nothing changes";
}

}  // namespace
}  // namespace kagura
