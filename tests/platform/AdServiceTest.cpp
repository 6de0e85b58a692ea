/*
 * Tests the ad service on its own, with time moved only by Tick. A load is answered after a delay
 * as loaded or failed, a show uses up the loaded ad and starts a countdown, and a rewarded ad pays
 * when that countdown ends, before it is closed. The recorder turns the callbacks into lines of
 * text, so a test can compare the order of events as well as the state left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace kagura {
namespace {

using Kind = AdService::Kind;

// Records every callback of the stand-in as a line.
struct Recorder {
  std::vector<std::string> events;
  // The callbacks hold a pointer to this recorder, so it must stay where it is for as long as the
  // service can raise events. The naming lambda is local and is therefore captured by copy.
  explicit Recorder(AdService& ads) {
    auto name = [](Kind k) { return k == Kind::Rewarded ? std::string("rewarded") : std::string("interstitial"); };
    ads.onLoaded = [this, name](Kind k) { events.push_back("loaded " + name(k)); };
    ads.onFailedToLoad = [this, name](Kind k) { events.push_back("load failed " + name(k)); };
    ads.onClosed = [this, name](Kind k) { events.push_back("closed " + name(k)); };
    ads.onFailedToShow = [this, name](Kind k) { events.push_back("show failed " + name(k)); };
    ads.onClicked = [this, name](Kind k) { events.push_back("clicked " + name(k)); };
  }
};

TEST(AdServiceTest, LoadsAnswerAfterTheDelayAsTheFillRateDecides) {
  const struct {
    const char* name;
    bool failLoads;
    float fillRate;
    float roll;  // negative: no draw
    bool filled;
  } cases[] = {
      {"no draw", false, 0.f, -1.f, true},
      {"draw below the rate", false, 0.3f, 0.2f, true},
      {"draw above the rate", false, 0.3f, 0.5f, false},
      {"told to fail", true, 1.f, 0.f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdService ads;
    Recorder rec(ads);
    ads.loadDelay = 0.5f;
    ads.failLoads = c.failLoads;
    ads.fillRate = c.fillRate;
    // Without a roll function the fill rate is not consulted, so the first case fills even at rate
    // 0. With one, a draw of 0.2 under the rate 0.3 fills and 0.5 does not, while failLoads
    // overrules even a draw of 0 at rate 1.
    if (c.roll >= 0) ads.roll = [r = c.roll] { return r; };
    ads.Load(Kind::Rewarded, "unit-r");
    // A load already under way swallows this one: the request count stays 1 and the first unit is
    // kept.
    ads.Load(Kind::Rewarded, "unit-other");
    // The two ticks, 0.4 and then 0.1, stop short of the 0.5 second delay and then just reach it.
    ads.Tick(0.4f);
    EXPECT_TRUE(rec.events.empty());
    ads.Tick(0.1f);
    std::vector<std::string> want = {c.filled ? "loaded rewarded" : "load failed rewarded"};
    EXPECT_EQ(rec.events, want) << "a second load while loading answers once";
    EXPECT_EQ(ads.IsLoaded(Kind::Rewarded), c.filled);
    EXPECT_FALSE(ads.IsLoaded(Kind::Interstitial));
    EXPECT_EQ(ads.loadRequests[int(Kind::Rewarded)], 1);
    EXPECT_EQ(ads.requestedUnit[int(Kind::Rewarded)], "unit-r");
  }
}

TEST(AdServiceTest, RewardComesOnlyWhenTheCountdownRunsOut) {
  const struct {
    const char* name;
    Kind kind;
    // Counted in ticks of 0.5 seconds against a 5 second ad: 9 ticks make 4.5 seconds and pay
    // nothing, 10 reach the end exactly, and 120 show that the reward is not repeated.
    int halfSeconds;  // watched
    int rewards;
  } cases[] = {
      {"rewarded, closed early", Kind::Rewarded, 9, 0},
      {"rewarded, watched", Kind::Rewarded, 10, 1},
      {"rewarded, left running", Kind::Rewarded, 120, 1},
      {"interstitial", Kind::Interstitial, 12, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdService ads;
    Recorder rec(ads);
    ads.showSeconds = 5.f;
    ads.Load(c.kind);
    ads.Tick(1.f);
    int rewards = 0;
    ASSERT_TRUE(ads.Show(c.kind, [&rewards] { ++rewards; }));
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ads.IsLoaded(c.kind)) << "a shown ad is used up";
    for (int i = 0; i < c.halfSeconds; ++i) ads.Tick(0.5f);
    EXPECT_EQ(rewards, c.rewards) << "raised at the end, before the close";
    ads.Close();
    // The second close finds nothing on screen and must not raise another closed event, which the
    // count of 1 below checks.
    ads.Close();
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(rec.events.back(), c.kind == Kind::Rewarded ? "closed rewarded" : "closed interstitial");
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), rec.events.back()), 1);
  }
}

TEST(AdServiceTest, ShowsThatCannotHappenRaiseTheFailedEvent) {
  AdService ads;
  Recorder rec(ads);
  EXPECT_FALSE(ads.CanShow(Kind::Interstitial));
  EXPECT_FALSE(ads.Show(Kind::Interstitial)) << "nothing loaded";
  ads.Load(Kind::Interstitial);
  ads.Load(Kind::Rewarded);
  ads.Tick(1.f);
  // Dropping a loaded ad raises no event of its own; only the failed show after it appears in the
  // list.
  ads.Destroy(Kind::Interstitial);
  EXPECT_FALSE(ads.CanShow(Kind::Interstitial));
  EXPECT_FALSE(ads.Show(Kind::Interstitial)) << "destroyed";
  ASSERT_TRUE(ads.Show(Kind::Rewarded));
  // The next ad may load while one is showing, but it cannot be shown until that one is closed.
  ads.Load(Kind::Rewarded);
  ads.Tick(1.f);
  EXPECT_TRUE(ads.IsLoaded(Kind::Rewarded));
  EXPECT_FALSE(ads.CanShow(Kind::Rewarded)) << "one ad on screen at a time";
  ads.Click();
  ads.Close();
  ads.Click();  // nothing on screen: no event
  // CanShow does not foresee this failure, so a caller has to check what Show returns as well.
  ads.failShows = true;
  EXPECT_TRUE(ads.CanShow(Kind::Rewarded));
  EXPECT_FALSE(ads.Show(Kind::Rewarded));
  EXPECT_FALSE(ads.showing());
  EXPECT_FALSE(ads.IsLoaded(Kind::Rewarded)) << "a failed show uses the ad up";
  const std::vector<std::string> want = {"show failed interstitial", "loaded interstitial", "loaded rewarded",
                                         "show failed interstitial", "loaded rewarded",     "clicked rewarded",
                                         "closed rewarded",          "show failed rewarded"};
  EXPECT_EQ(rec.events, want);
}

}  // namespace
}  // namespace kagura
