/*
 * Checks what the hub sets up on arrival for different saved states: a first launch, a later
 * start, a finished story, and a rewarded advertisement that loads or fails. Boot starts from the
 * file as it stands, while OpenHub and BootAfterOpening take an edit of the record first. After
 * that PlaySeconds or StepFrames lets the timers run, and the tests read labels, counters and
 * flags. Some tests also stop the game clock, because the interstitial count must go on in real
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BPowerUpSlider.h"
#include "hub/HubFixture.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "services/Admob.h"

namespace kagura {
namespace {

using HubStartTest = HubFixture;

TEST_F(HubStartTest, FirstLaunchShowsTheWelcomePageWithTheHubMusic) {
  Boot();
  EXPECT_TRUE(Overlay("TutorialPanel")->activeSelf());
  // The headless audio only remembers which track was asked for, so the service is cast to it to
  // read the name.
  EXPECT_EQ(static_cast<HeadlessAudio&>(*world->services.audio).music, "bgm_0");
}

TEST_F(HubStartTest, LaterStartsCapTheDayCountPlayTimeAndFadeIn) {
  // Eleven days past the cap of 120, which is applied to the live record on arrival.
  BootAfterOpening([](SaveData& d) { d.NowDay = 131; });
  EXPECT_EQ(record().NowDay, 120);
  auto* ad = world->FindWithTag("GameController")->GetComponent<Admob>();
  EXPECT_TRUE(ad->InterstitialTimeCountEnable);
  float before = ad->InterstitialTimeCount;
  world->time.timeScale = 0.f;  // even with the settings panel open
  PlaySeconds(2.f);
  EXPECT_NEAR(ad->InterstitialTimeCount - before, 2.f, 0.05f);
  // With a time scale of 0, a real-time step worked out by dividing by the scale would be 0 / 0,
  // and the count would never recover from that.
  EXPECT_FALSE(std::isnan(ad->InterstitialTimeCount));
  world->time.timeScale = 1.f;
  PlaySeconds(0.6f);
  EXPECT_FLOAT_EQ(gc().FadeValue, 0.f);
  EXPECT_TRUE(gc().PowerUpSliderMove);
}

TEST_F(HubStartTest, FirstLaunchSetsUpNoPanelAndACatchStillPays) {
  Boot();
  EXPECT_EQ(TutorialShown(), 10);
  EXPECT_EQ(record().Tutorial[10], 1);
  EXPECT_TRUE(map().BuyItemButtonDataList.empty()) << "no shop offers drawn";
  EXPECT_TRUE(map().SkillItemButtonDataList.empty());
  EXPECT_TRUE(map().MoneyTx.empty()) << "nothing looked up";
  // The bar runs on this screen too; its catch must not need the labels.
  auto* bar = Hub("PowerUpSlider")->GetComponent<BPowerUpSlider>();
  // The bar pays into the record, so the gain is measured against the money held just before:
  // stopping at 0.8 is worth 2.
  const int money = record().Money;
  bar->SetValue(0.8f);
  bar->SliderStopButtonFunk();
  EXPECT_EQ(record().Money, money + 2);
  // Both run while the label lists are still empty. No check follows them, because returning
  // normally is what is being tested.
  map().SetHaveItemCountTx();
  map().MagatamaTxChange();
  EXPECT_FALSE(Hub("ShopPanel")->activeSelf());
}

// The cap is inclusive, so day 120 stays and 121 falls to 120. The yields fit the cleared days
// plus a fifth of them rounded down: 7 gives 7 + 1 = 8, 10 gives 12, and 1 gives just 1.
TEST_F(HubStartTest, DayCapAndRebirthYieldOnArrival) {
  struct Case {
    int nowDay, clearDays, day, yield;
  } cases[] = {{150, 7, 120, 8}, {121, 10, 120, 12}, {119, 0, 119, 0}, {120, 1, 120, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nowDay);
    FreshDir();
    OpenHub([&](SaveData& d) {
      d.NowDay = c.nowDay;
      d.ClearDays = c.clearDays;
    });
    EXPECT_EQ(record().NowDay, c.day);
    EXPECT_EQ(map().RibirthMagaGetVal, c.yield);
    EXPECT_EQ(Label("NowDayTx"), std::to_string(c.day) + "日目");
  }
}

TEST_F(HubStartTest, CountersAndTreasureBoxOnArrival) {
  // With no boxes the button is hidden, yet its label must still be written as ×0.
  for (int boxes : {3, 0}) {
    SCOPED_TRACE(boxes);
    FreshDir();
    OpenHub([&](SaveData& d) {
      d.Money = 1234;
      d.Maga = 56;
      d.RTBox = boxes;
      AddItems(d, {MakeItem(0, 9, 4)});
    });
    // The sizes are asserted first, as the loops below would pass without checking anything on an
    // empty list.
    ASSERT_EQ(map().MoneyTx.size(), 3u) << "top row, offerings, shop";
    ASSERT_EQ(map().MagaTx.size(), 3u) << "top row, rebirth, offerings";
    for (auto& t : map().MoneyTx) EXPECT_EQ(t.lock()->text, "1234");
    for (auto& t : map().MagaTx) EXPECT_EQ(t.lock()->text, "56");
    EXPECT_EQ(Label("UpUiBox/RedTresureBoxButton/BoxCountTx"), "×" + std::to_string(boxes));
    EXPECT_EQ(Shown("UpUiBox/RedTresureBoxButton"), boxes > 0);
    // The eight starting items plus the one added above.
    EXPECT_EQ(Label("DownUiBox/HaveCountBox/HaveCountTx"), "9 / 200");
    EXPECT_FALSE(Shown("DownUiBox/ExBattleButton")) << "the story is not over";
    EXPECT_TRUE(Shown("UpUiBox"));
    EXPECT_TRUE(Shown("DownUiBox"));
    EXPECT_EQ(map().BackButtonSituation, BackSituation::Main);
  }
}

TEST_F(HubStartTest, AClearedStoryShowsTheExtremeButtonAndItsPageOnce) {
  OpenHub([](SaveData& d) { d.Event[19] = 1; });
  EXPECT_TRUE(Shown("DownUiBox/ExBattleButton"));
  EXPECT_EQ(TutorialShown(), 9);
  EXPECT_EQ(record().Tutorial[9], 1);
  CloseTutorial();
  // Tutorial[9] has so far been set in memory only. Saving it by hand lets the next Boot read the
  // page as already shown.
  save().Save(record());
  Boot();
  PlaySeconds(0.6f);
  EXPECT_TRUE(Shown("DownUiBox/ExBattleButton"));
  EXPECT_EQ(TutorialShown(), -1) << "shown the first time only";
}

TEST_F(HubStartTest, TheHeroesSitInTheCourtyard) {
  OpenHub();
  GameObject* box = world->FindWithTag("CharacterBox");
  ASSERT_NE(box, nullptr);
  for (const char* hero : {"PlayerBox/Samurai", "PlayerBox/Miko"}) {
    auto* animator = box->Find(hero)->GetComponent<Animator>();
    EXPECT_EQ(animator->currentState(), "Sit") << hero;
  }
}

TEST_F(HubStartTest, SpecialBoxOfferedTenSecondsInOnlyWhileARewardedAdIsLoaded) {
  OpenHub();
  ClearEffects();
  PlaySeconds(9.4f);  // the rewarded advertisement loads half a second in, then the count runs
  EXPECT_FALSE(Shown("UpUiBox/SpecialBoxButton"));
  // Steps one frame at a time, 24 at most, to stop on the very frame the button appears. It starts
  // enlarged and is back to normal half a second later, so a longer jump could miss the large
  // size.
  for (int frame = 0; frame < 24 && !Shown("UpUiBox/SpecialBoxButton"); ++frame) world->StepFrames(1);
  ASSERT_TRUE(Shown("UpUiBox/SpecialBoxButton"));
  EXPECT_EQ(Effects(5), 1);
  EXPECT_GT(Hub("UpUiBox/SpecialBoxButton")->transform.localScale.x, 1.5f) << "it pops up";
  EXPECT_FALSE(gc().SpecialBoxTimerStart);
  PlaySeconds(0.5f);
  EXPECT_FLOAT_EQ(Hub("UpUiBox/SpecialBoxButton")->transform.localScale.x, 1.f) << "and shrinks back";
  // Longer than a full count of ten seconds, so a timer that had started again would have played
  // effect 5 a second time.
  PlaySeconds(12.f);
  EXPECT_EQ(Effects(5), 1) << "once per visit";
}

TEST_F(HubStartTest, SpecialBoxCountWaitsWhileNoRewardedAdIsLoaded) {
  BootAfterOpening();
  // Set after the start but before the load, which comes half a second in, so the first request is
  // the one that fails.
  world->services.ads->failLoads = true;  // the rewarded advertisement asked for at start fails
  PlaySeconds(15.f);
  EXPECT_FALSE(ad().RewardedAdLoaded);
  EXPECT_FALSE(Shown("UpUiBox/SpecialBoxButton"));
  // The count itself stays at 0, so the fifteen seconds spent waiting are not credited once an
  // advertisement arrives.
  EXPECT_FLOAT_EQ(gc().SpecialBoxTimeCount, 0.f);
  world->services.ads->failLoads = false;
  ad().LoadRewardedAd();
  PlaySeconds(6.f);
  EXPECT_FALSE(Shown("UpUiBox/SpecialBoxButton"));
  EXPECT_GT(gc().SpecialBoxTimeCount, 5.f);
  // Six and five seconds make eleven, enough for the short load and the full ten-second count.
  PlaySeconds(5.f);
  EXPECT_TRUE(Shown("UpUiBox/SpecialBoxButton"));
}

TEST_F(HubStartTest, SettingsPanelOpenedInTheHubKeepsTheInterstitialCountANumber) {
  OpenHub();
  const float before = ad().InterstitialTimeCount;
  Tap(Hub("ConfigButton"));
  ASSERT_TRUE(gc().ConfigPanel.lock()->activeSelf());
  EXPECT_FLOAT_EQ(world->time.timeScale, 0.f);
  PlaySeconds(3.f);
  // Counted in real time, so the stopped clock neither freezes it nor makes it not-a-number.
  EXPECT_FALSE(std::isnan(ad().InterstitialTimeCount));
  // The extra thirtieth allows for one more frame, as the starting value is read ahead of the tap
  // that opens the panel.
  EXPECT_NEAR(ad().InterstitialTimeCount - before, 3.f + 1.f / 30.f, 0.1f);
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  EXPECT_FLOAT_EQ(world->time.timeScale, 1.f);
  EXPECT_EQ(world->activeScene(), "Map");
}

}  // namespace
}  // namespace kagura
