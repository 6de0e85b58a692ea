/*
 * Drives the ad component in a headless world: when an interstitial is due at the end of a day,
 * when a rewarded ad pays out, and what the retry box does if no ad is loaded. The tests write the
 * component's counters and flags, steer the service through failLoads and failShows, then step
 * frames or tap and read back flags, request counts and sound. A load is answered some time after
 * it is asked for, so a test plays on before it reads the outcome. Table tests call Fresh() for a
 * new run per row, and anything set on the component or the service comes after that call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/BattleController.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Ui.h"
#include "services/Admob.h"
#include "services/SoundManager.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

using Kind = AdService::Kind;

// A run whose opening has been seen, in the hub with both ads loaded.
class AdmobTest : public GameFixture {
 protected:
  // The second played gives both loads time to answer. It also moves the interstitial counter from
  // 240 to about 241, which tests that need an exact start must set back.
  void SetUp() override {
    BootAfterOpening();
    PlaySeconds(1.f);
    ASSERT_TRUE(ad().InterstitialLoded);
    ASSERT_TRUE(ad().RewardedAdLoaded);
  }

  Admob& ad() { return *world->FindWithTag("GameController")->GetComponent<Admob>(); }
  AdService& ads() { return *world->services.ads; }
  // The cast is unchecked: it holds as long as the fixture's audio service is a HeadlessAudio.
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(*world->services.audio); }
  // The result of lock() is gone on return, so the reference holds only while the scene keeps the
  // source alive. Take it anew after Fresh().
  AudioSource& music() {
    return *world->Find("GameController/SoundManeger")->GetComponent<SoundManager>()->BGMAudioSource.lock();
  }
  GameObject* AdScreen() { return Overlay("AdPanel/AdScreen"); }
  GameObject* RetryPanel() { return Overlay("ReViewAdRePanel"); }
  GameObject* RetryBox(const std::string& path) { return Overlay("ReViewAdRePanel/AdReBox/" + path); }
  std::string RetryText() { return RetryBox("AdReTx")->GetComponent<Text>()->text; }
  int EffectsNamed(const std::string& clip) {
    int n = 0;
    for (auto& e : audio().effects) n += e.clip == clip;
    return n;
  }

  // Frames of play in the hub, which counts them toward the next interstitial.
  void CountFor(float seconds) { world->StepFrames(int(seconds * 30.f + 0.5f)); }
  // Leaves no interstitial loaded; later loads succeed again.
  void DropInterstitial() {
    // Asking for a new load gives up the one held, so a failing load leaves nothing. failLoads
    // stays on for the second in which the answer comes.
    ads().failLoads = true;
    ad().LoadInterstitialAd();
    PlaySeconds(1.f);
    ads().failLoads = false;
    ASSERT_FALSE(ad().InterstitialLoded);
  }
  // The scene does not change within the call: 1.1 s of play covers the change, and the assert
  // stops here if it took longer.
  void ToBattle() {
    gc().SceneChangeFunk(1);
    PlaySeconds(1.1f);
    ASSERT_EQ(gc().NowSceneNo, 1);
  }
  // A new run in a new data folder, for the next case of a table.
  void Fresh() {
    // SetUp is virtual, so a derived fixture gets its own starting state again here, not just the
    // hub.
    FreshDir();
    SetUp();
  }
  BattleController& battle() { return *world->FindWithTag("BattleController")->GetComponent<BattleController>(); }
};

// Checks the state right after SetUp. The live unit must also differ from the test unit, or the
// two request checks could pass with test ads.
TEST_F(AdmobTest, StartCountsFromTwoFortyAndAsksForBothLiveUnits) {
  EXPECT_TRUE(ads().initialized);
  EXPECT_NEAR(ad().InterstitialTimeCount, 241.f, 0.05f) << "240 at start, then the hub's first second";
  EXPECT_TRUE(ad().InterstitialTimeCountEnable) << "the hub counts";
  EXPECT_EQ(ads().requestedUnit[int(Kind::Interstitial)], ad().InterstitialUnitId);
  EXPECT_EQ(ads().requestedUnit[int(Kind::Rewarded)], ad().RewardedUnitId);
  EXPECT_NE(ad().InterstitialUnitId, ad().TestInterstitialUnitId);
  EXPECT_EQ(ad().RewardConectionTx[4], "通信中、、、、");
  EXPECT_EQ(ad().RewardFailTx[1], "取得に失敗しました。\nしばらく時間を置いてからもう一度お試しください。");
  EXPECT_FALSE(AdScreen()->activeSelf());
}

// The flag goes down when a load is asked for and comes up when one succeeds, so a failed load
// simply leaves it down. The interstitial's flag is untouched by a rewarded load.
TEST_F(AdmobTest, ALoadErrorOnlyClearsTheFlag) {
  ads().failLoads = true;
  ad().LoadRewardedAd();
  PlaySeconds(1.f);
  EXPECT_FALSE(ad().RewardedAdLoaded);
  EXPECT_TRUE(ad().InterstitialLoded);
  ads().failLoads = false;
  ad().LoadRewardedAd();
  EXPECT_FALSE(ad().RewardedAdLoaded) << "nothing reads as loaded before the service answers";
  PlaySeconds(1.f);
  EXPECT_TRUE(ad().RewardedAdLoaded);
}

// One row of the gate test: the conditions as the day ends, and what the gate must make of them.
struct GateCase {
  const char* name;
  float counted;    // seconds of play counted before the day ends
  float timeScale;  // while counting
  bool loaded;      // an interstitial is ready at the gate
  bool shows;
  float countAfter;  // right after the gate (for a shown ad: after it closed)
};

TEST_F(AdmobTest, GateShowsADueInterstitialOrEndsTheDayAtOnce) {
  // The counter starts at 240, so 61 s gives 301 and is due, while 59 s gives 299 and is not. The
  // scaled rows show that it follows unscaled time: a scaled count would reach 362 at double speed
  // and stay at 240 with the clock stopped. An ad that is due but not loaded sets the counter back
  // to 180, so about two more minutes must be counted.
  const GateCase cases[] = {
      {"61 s", 61.f, 1.f, true, true, 0.f},
      {"61 s at double speed", 61.f, 2.f, true, true, 0.f},
      {"61 s with the clock stopped", 61.f, 0.f, true, true, 0.f},
      {"59 s", 59.f, 1.f, true, false, 299.f},
      {"61 s, none loaded", 61.f, 1.f, false, false, 180.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (!c.loaded) DropInterstitial();
    // Read after DropInterstitial(), whose own request must not be taken for the gate's.
    int loadsBefore = ads().loadRequests[int(Kind::Interstitial)];
    // SetUp has already counted a second. Left alone, the 59 s row would end near 300 instead of
    // 299, too close to the limit to tell anything.
    ad().InterstitialTimeCount = 240.f;  // as at start
    ad().InterstitialTimeCountEnable = true;
    world->time.timeScale = c.timeScale;
    CountFor(c.counted);
    world->time.timeScale = 1.f;
    // Checked before the gate, which replaces a NaN with 240 and would hide one that came from
    // counting with the clock stopped.
    ASSERT_TRUE(std::isfinite(ad().InterstitialTimeCount));
    int ran = 0;
    ad().InterstitialGate([&ran] { ++ran; });
    world->StepFrames(1);
    EXPECT_EQ(ads().showing(), c.shows);
    EXPECT_EQ(AdScreen()->activeSelf(), c.shows);
    if (c.shows) {
      EXPECT_EQ(ran, 0) << "the day ends once the ad is over";
      EXPECT_FALSE(ad().InterstitialTimeCountEnable);
      EXPECT_TRUE(ad().AdmobPlaying);
      ads().Close();
    }
    // Holds for both paths: without an ad the gate has run the callback itself, with one Close()
    // has just run it. Either way the day ends once.
    EXPECT_EQ(ran, 1);
    EXPECT_NEAR(ad().InterstitialTimeCount, c.countAfter, 0.05f) << "give or take the frame the hub counted since";
    if (!c.loaded) {
      EXPECT_EQ(ads().loadRequests[int(Kind::Interstitial)], loadsBefore + 1);
      PlaySeconds(1.f);
      EXPECT_TRUE(ad().InterstitialLoded);
    }
  }
}

// A NaN compares false with everything, so the gate must replace it before testing the limit.
// Limits of 300 and 239 on either side of 240 show which value it took. No frame runs after the
// gate, so the counter can be compared exactly.
TEST_F(AdmobTest, NotANumberCounterCountsAsTwoForty) {
  const struct {
    float showTime;
    bool shows;
  } cases[] = {{300.f, false}, {239.f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.showTime);
    Fresh();
    ad().InterstitialShowTime = c.showTime;
    ad().InterstitialTimeCount = std::numeric_limits<float>::quiet_NaN();
    int ran = 0;
    ad().InterstitialGate([&ran] { ++ran; });
    EXPECT_EQ(ads().showing(), c.shows);
    EXPECT_EQ(ran, c.shows ? 0 : 1);
    EXPECT_FLOAT_EQ(ad().InterstitialTimeCount, 240.f);
  }
}

// The saved double speed comes back in battle but not in the hub, where the scale returns to 1.
TEST_F(AdmobTest, ClosedInterstitialRestoresSpeedCountsAfreshAndReloadsLater) {
  const struct {
    const char* name;
    bool inBattle;
    int timeSpeed;
    float timeScale;
  } cases[] = {{"hub", false, 2, 1.f}, {"battle, normal", true, 0, 1.f}, {"battle, double", true, 2, 2.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    record().TimeSpeed = c.timeSpeed;
    if (c.inBattle) ToBattle();
    ad().InterstitialTimeCount = 301.f;
    int ran = 0;
    ad().InterstitialGate([&ran] { ++ran; });
    world->StepFrames(1);
    ASSERT_TRUE(ads().showing());
    EXPECT_TRUE(ad().ComeBackNotReloadAd);
    // A scale that no row expects, so the value read after closing must have been written by the
    // close.
    world->time.timeScale = 0.25f;
    Tap(Overlay("AdPanel/AdScreen/CloseButton"));
    EXPECT_FALSE(ads().showing());
    EXPECT_FALSE(AdScreen()->activeSelf());
    EXPECT_FLOAT_EQ(world->time.timeScale, c.timeScale);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(ad().AdmobPlaying);
    EXPECT_TRUE(ad().InterstitialTimeCountEnable);
    EXPECT_FALSE(ad().InterstitialLoded);
    // Dividing by the scale turns game time into frame time. At double speed the two steps are 0.7
    // s and 0.1 s, which still make 1.4 s and then 1.6 s of game time, either side of the 1.5 s
    // wait.
    world->StepSeconds(1.4f / c.timeScale);
    EXPECT_TRUE(ad().ComeBackNotReloadAd) << "the reload waits 1.5 s of game time";
    world->StepSeconds(0.2f / c.timeScale);
    EXPECT_FALSE(ad().ComeBackNotReloadAd);
    PlaySeconds(0.6f);
    EXPECT_TRUE(ad().InterstitialLoded);
  }
}

// No ad is on screen to be closed, so the callback must run from the failed show itself or the day
// would hang. The count starts again from zero as if the ad had been seen.
TEST_F(AdmobTest, InterstitialThatFailsToShowStillEndsTheDay) {
  ads().failShows = true;
  ad().InterstitialTimeCount = 301.f;
  int ran = 0;
  ad().InterstitialGate([&ran] { ++ran; });
  EXPECT_FALSE(ads().showing());
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(ad().AdmobPlaying);
  EXPECT_FLOAT_EQ(ad().InterstitialTimeCount, 0.f);
}

TEST_F(AdmobTest, RewardIsGrantedOnceHalfASecondAfterAnAdWatchedToTheEnd) {
  // The headless ad lasts five seconds, so 2 s is too short and 5.2 s is just past the end.
  const struct {
    const char* name;
    float watched;
    bool granted;
  } cases[] = {{"closed before the end", 2.f, false}, {"watched to the end", 5.2f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    int granted = 0;
    ad().RewardAction = [&granted] { ++granted; };
    ad().RewardShow();
    ASSERT_TRUE(ads().showing());
    EXPECT_FALSE(ad().RewardedAdLoaded);
    EXPECT_FALSE(ad().InterstitialTimeCountEnable);
    PlaySeconds(c.watched);
    EXPECT_EQ(ad().RewardWatchTillTheEnd, c.granted);
    audio().effects.clear();
    Tap(Overlay("AdPanel/AdScreen/CloseButton"));
    EXPECT_TRUE(ad().InterstitialTimeCountEnable);
    // 0.4 s and then 0.6 s after the tap lie either side of the half-second delay. The reward
    // waits for that delay even though the watched flag was set before the ad closed.
    PlaySeconds(0.4f);
    EXPECT_EQ(granted, 0);
    PlaySeconds(0.2f);
    EXPECT_EQ(granted, c.granted ? 1 : 0);
    EXPECT_EQ(EffectsNamed("hub_se_4"), c.granted ? 1 : 0);
    EXPECT_TRUE(ad().RewardedAdLoaded) << "a new ad is loaded either way";
    EXPECT_TRUE(ad().AdmobPlaying);
    PlaySeconds(1.f);
    EXPECT_FALSE(ad().AdmobPlaying);
    EXPECT_FALSE(ad().ComeBackNotReloadAd);
    EXPECT_FALSE(ad().RewardWatchTillTheEnd);
    // Read again a second later, so a second grant from the same ad would show up here.
    EXPECT_EQ(granted, c.granted ? 1 : 0);
  }
}

TEST_F(AdmobTest, RewardedAdThatCannotShowIsReplacedWithoutReward) {
  const struct {
    const char* name;
    bool stale;  // the service no longer holds the ad the flag promises
  } cases[] = {{"stale ad", true}, {"show fails", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    int granted = 0;
    ad().RewardAction = [&granted] { ++granted; };
    // Destroying the ad behind the component's back leaves RewardedAdLoaded true with nothing to
    // show. The other row keeps the ad and makes the show itself fail.
    if (c.stale)
      ads().Destroy(Kind::Rewarded);
    else
      ads().failShows = true;
    ad().RewardShow();
    ads().failShows = false;
    EXPECT_FALSE(ads().showing());
    EXPECT_FALSE(ad().RewardedAdLoaded);
    // The retry box belongs to the case where the flag is already down. Here the flag was up, so
    // the component quietly loads another ad and gives the music its volume back.
    EXPECT_FALSE(RetryPanel()->activeSelf());
    EXPECT_FALSE(ad().AdmobPlaying);
    EXPECT_FLOAT_EQ(music().volume, 0.3f);
    PlaySeconds(1.f);
    EXPECT_TRUE(ad().RewardedAdLoaded);
    EXPECT_EQ(granted, 0);
  }
}

TEST_F(AdmobTest, MusicIsSilentWhileAnAdShowsAndFollowsTheSettingAfter) {
  for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
    SCOPED_TRACE(int(kind));
    Fresh();
    // Music must be playing first, or a volume of zero would prove nothing.
    ASSERT_EQ(audio().music, "bgm_0");
    if (kind == Kind::Interstitial) {
      ad().InterstitialTimeCount = 301.f;
      ad().InterstitialGate([] {});
    } else {
      ad().RewardShow();
    }
    ASSERT_TRUE(ads().showing());
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.f);
    // Changed while the ad is up: 0.7 after closing shows that the volume is read from the record
    // then. A volume remembered from before the ad would give 0.3.
    record().AudioVol[0] = 70;
    ads().Close();
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.7f);
  }
}

TEST_F(AdmobTest, ResumingReloadsBothAdsUnlessOneWasJustShown) {
  const struct {
    const char* name;
    bool adJustShown;
  } cases[] = {{"nothing shown", false}, {"an ad on screen", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.adJustShown) ad().RewardShow();
    // Both counts are read after RewardShow(), so just the loads caused by resuming are compared.
    int interstitialLoads = ads().loadRequests[int(Kind::Interstitial)];
    int rewardedLoads = ads().loadRequests[int(Kind::Rewarded)];
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    int again = c.adJustShown ? 0 : 1;
    EXPECT_EQ(ads().loadRequests[int(Kind::Interstitial)], interstitialLoads + again);
    EXPECT_EQ(ads().loadRequests[int(Kind::Rewarded)], rewardedLoads + again);
    // A reload takes the flag down until it is answered, so the interstitial still reads as loaded
    // only in the row where resuming asked for nothing.
    EXPECT_EQ(ad().InterstitialLoded, c.adJustShown);
    PlaySeconds(1.f);
    EXPECT_TRUE(ad().InterstitialLoded);
  }
}

TEST_F(AdmobTest, AdPanelCountsDownAndCoversEverythingBelow) {
  ad().RewardShow();
  world->StepFrames(1);
  ASSERT_TRUE(AdScreen()->activeSelf());
  auto text = [this](const char* name) {
    return Overlay(std::string("AdPanel/AdScreen/") + name)->GetComponent<Text>()->text;
  };
  EXPECT_EQ(text("TitleTx"), "広告");
  EXPECT_EQ(text("AdKindTx"), "リワード広告");
  // rfind with position 0 tests the start of the text alone, so whatever follows the seconds is
  // left free. Seconds are rounded up: about 2.5 s left reads as 3.
  EXPECT_EQ(text("AdCountTx").rfind("残り 5 秒", 0), 0u) << text("AdCountTx");
  PlaySeconds(2.5f);
  EXPECT_EQ(text("AdCountTx").rfind("残り 3 秒", 0), 0u) << text("AdCountTx");
  GameObject* config = world->Find("Canvas/ResolutionChangePanelObj/ConfigButton");
  // The same tap is made again after Close() and then opens the panel, which shows that the ad was
  // what stopped it here.
  Tap(config);
  EXPECT_FALSE(gc().ConfigPanel.lock()->activeSelf()) << "the tap lands on the ad";
  PlaySeconds(3.f);
  EXPECT_EQ(text("AdCountTx"), "再生終了");
  ads().Close();
  world->StepFrames(1);
  EXPECT_FALSE(AdScreen()->activeSelf());
  Tap(config);
  EXPECT_TRUE(gc().ConfigPanel.lock()->activeSelf());
}

// What the retry box showed after Yes, and when, in seconds of frame time
// counted from the frame of the tap.
struct RetryRun {
  // Grows in step with `at`. A text is added when it differs from the one before it, so a cycle
  // that starts over appears again.
  std::vector<std::string> texts;
  std::vector<double> at;
  // When RewardConecting went down, or when the wait ran out of frames.
  double decidedAt = 0;
};

// Starts with no rewarded ad loaded, so RewardShow() opens the retry box. failLoads is left on,
// and PressYesAndWait() sets it for the retry.
class RetryBoxTest : public AdmobTest {
 protected:
  void SetUp() override {
    AdmobTest::SetUp();
    ads().failLoads = true;
    ad().LoadRewardedAd();
    PlaySeconds(1.f);
    ASSERT_FALSE(ad().RewardedAdLoaded);
  }
  RetryRun PressYesAndWait(bool loadsSucceed) {
    RetryRun run;
    ad().RewardShow();
    world->StepFrames(1);
    EXPECT_TRUE(RetryPanel()->activeSelf());
    EXPECT_EQ(RetryText(), "広告の取得に失敗しました。\n再取得しますか？");
    // Set before the tap, because Yes starts the new load.
    ads().failLoads = !loadsSucceed;
    const double pressed = world->time.time;
    Tap(RetryBox("RewardYesButton"));
    EXPECT_TRUE(ad().RewardConecting);
    EXPECT_FALSE(RetryBox("RewardYesButton")->activeSelf());
    EXPECT_FALSE(RetryBox("RewardBackButton")->activeSelf());
    run.texts.push_back(RetryText());
    run.at.push_back(0);
    // 300 frames are ten seconds at 30 a second: room for the eight-second wait, and an end to the
    // loop if the box never decides.
    for (int frame = 0; frame < 300 && ad().RewardConecting; ++frame) {
      world->StepFrames(1);
      if (RetryText() != run.texts.back()) {
        run.texts.push_back(RetryText());
        run.at.push_back(world->time.time - pressed);
      }
    }
    run.decidedAt = world->time.time - pressed;
    return run;
  }
};

TEST_F(RetryBoxTest, ConnectingDotsCycleAndTheBoxGivesUpJustAfterEightSeconds) {
  RetryRun run = PressYesAndWait(false);
  const std::vector<std::string> want = {
      "通信中",       "通信中、",       "通信中、、",
      "通信中、、、", "通信中、、、、", "通信中",
      "通信中、",     "通信中、、",     "取得に失敗しました。\nしばらく時間を置いてからもう一度お試しください。"};
  EXPECT_EQ(run.texts, want);
  // Leaves out the last text, the failure message, whose time is checked through decidedAt. Eight
  // connecting texts of a second each make up the eight seconds.
  for (size_t i = 1; i + 1 < run.at.size(); ++i) EXPECT_NEAR(run.at[i] - run.at[i - 1], 1.f, 0.1f) << i;
  EXPECT_GT(run.decidedAt, 7.99);
  EXPECT_LT(run.decidedAt, 8.1);
  EXPECT_FALSE(ad().RewardConecting);
  EXPECT_TRUE(RetryBox("RewardBackButton")->activeSelf());
  EXPECT_FALSE(RetryBox("RewardYesButton")->activeSelf());
  EXPECT_FALSE(ads().showing());
}

TEST_F(RetryBoxTest, AnAdLoadedMeanwhileIsShownWithThePendingReward) {
  int granted = 0;
  // Set before the retry begins: the reward has to survive the wait and go to the ad shown at its
  // end.
  ad().RewardAction = [&granted] { ++granted; };
  RetryRun run = PressYesAndWait(true);
  EXPECT_GT(run.decidedAt, 7.99) << "it waits the whole animation even when the ad came early";
  EXPECT_FALSE(RetryPanel()->activeSelf());
  ASSERT_TRUE(ads().showing());
  PlaySeconds(5.2f);
  ads().Close();
  PlaySeconds(0.6f);
  EXPECT_EQ(granted, 1);
}

TEST_F(RetryBoxTest, ClosingTheSpecialBoxRetryInBattleResumesAutoBattle) {
  record().BAuto = true;
  ToBattle();
  // Turned off by hand, so finding it on at the end can only come from what follows, the closing
  // of the box.
  battle().AutoBattle = false;
  ad().RewardType = 1;
  PressYesAndWait(false);
  Tap(RetryBox("RewardBackButton"));
  EXPECT_FALSE(RetryPanel()->activeSelf());
  EXPECT_TRUE(battle().AutoBattle);
  EXPECT_EQ(ad().RewardType, 0);
}

}  // namespace
}  // namespace kagura
