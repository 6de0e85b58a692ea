/*
 * Plays the treasure boxes through the hub's own buttons and checks the panel's labels, the live
 * record and the saved data. Open() sets the number of boxes and clears the points, a tap on the
 * box button draws three offers, and Pick() or the advertisement button takes them. Draws that
 * must be known are scripted before the tap, because they are made when a box opens or, with boxes
 * left, at the pick.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "hub/HubFixture.h"
#include "platform/Services.h"

namespace kagura {
namespace {

class TreasureTest : public HubFixture {
 protected:
  void Open(int boxes) {
    OpenHub([&](SaveData& d) {
      d.RTBox = boxes;
      std::fill(d.TSUp.begin(), d.TSUp.end(), 0);
    });
  }
  std::string Offer(int i) { return Label("RedTresureBoxPanel/SelectButton" + std::to_string(i) + "/StatusUpTx"); }
  Color OfferColor(int i) {
    return Hub("RedTresureBoxPanel/SelectButton" + std::to_string(i) + "/StatusUpTx")->GetComponent<Text>()->color;
  }
  void Pick(int i) { Tap(Hub("RedTresureBoxPanel/SelectButton" + std::to_string(i))); }
  AdService& ads() { return *world->services.ads; }
};

TEST_F(TreasureTest, APickAddsItsLuckyPointsAndTheLastBoxClosesThePanel) {
  Open(1);
  const int hpBefore = gc().SaEquipStatus[0];
  // Offers: samurai HP lucky four times, shrine-maiden HP twice, samurai speed plain.
  world->random.ScriptInts({0, 19, 4, 20, 3, 100});
  // The scripted numbers are read in pairs, a slot and then a luck roll: 0, 19 is samurai HP with
  // its base of 5 times four, 4, 20 is shrine-maiden HP times two, and 3, 100 is samurai speed at
  // its base of 1.
  Tap(Hub("UpUiBox/RedTresureBoxButton"));
  ASSERT_TRUE(Shown("RedTresureBoxPanel"));
  EXPECT_EQ(record().RTBox, 0) << "opening uses the box";
  EXPECT_EQ(Label("UpUiBox/RedTresureBoxButton/BoxCountTx"), "×0");
  EXPECT_EQ(Offer(0), "厳士郎の体力+20");
  EXPECT_EQ(Offer(1), "天舞音の体力+10");
  EXPECT_EQ(Offer(2), "厳士郎の素早さ+1");
  EXPECT_EQ(OfferColor(0), gc().RankColorChange(3));
  EXPECT_EQ(OfferColor(1), gc().RankColorChange(2));
  EXPECT_EQ(OfferColor(2), (Color{1, 1, 1, 1}));
  map().BackButton();
  EXPECT_TRUE(Shown("RedTresureBoxPanel")) << "an opened box cannot be put away";
  Pick(0);
  EXPECT_EQ(record().TSUp[0], 20);
  EXPECT_EQ(std::accumulate(record().TSUp.begin(), record().TSUp.end(), 0), 20);
  EXPECT_FALSE(Shown("RedTresureBoxPanel"));
  EXPECT_FALSE(Shown("UpUiBox/RedTresureBoxButton"));
  // Each point in slot 0 is worth four in the equipment total, so 20 points raise it by 80.
  EXPECT_EQ(gc().SaEquipStatus[0], hpBefore + 4 * 20) << "the totals have the points at once";
}

TEST_F(TreasureTest, LuckRollsAtTheirBoundsAndTheNextBoxIsDrawnAtOnce) {
  Open(2);
  // A roll of 19 still pays four times the base, 20 to 59 twice and from 60 once; the first three
  // pairs test 59, 60 and 100. The last three pairs belong to the second box and are used up by
  // the pick, not by another tap.
  world->random.ScriptInts({1, 59, 1, 60, 1, 100, 5, 0, 6, 0, 7, 0});
  Tap(Hub("UpUiBox/RedTresureBoxButton"));
  EXPECT_EQ(Offer(0), "厳士郎の攻撃力+2");
  EXPECT_EQ(Offer(1), "厳士郎の攻撃力+1");
  EXPECT_EQ(Offer(2), "厳士郎の攻撃力+1");
  Pick(1);
  EXPECT_EQ(record().TSUp[1], 1);
  ASSERT_TRUE(Shown("RedTresureBoxPanel")) << "a box was left";
  EXPECT_EQ(record().RTBox, 0);
  EXPECT_EQ(Offer(0), "天舞音の攻撃力+4");
  EXPECT_EQ(Offer(2), "天舞音の素早さ+4");
}

TEST_F(TreasureTest, TheAdvertisementAddsAllThreeAtTheirBaseValue) {
  for (bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    FreshDir();
    Open(1);
    // Rolls of 0 would be lucky for a pick, yet the advertisement pays the bases 5, 5 and 1 into
    // slots 0, 4 and 3.
    world->random.ScriptInts({0, 0, 4, 0, 3, 0});
    Tap(Hub("UpUiBox/RedTresureBoxButton"));
    if (!loaded) {
      ads().Destroy(AdService::Kind::Rewarded);
      ad().RewardedAdLoaded = false;
    }
    Tap(Hub("RedTresureBoxPanel/RedTresureAdButton"));
    if (!loaded) {
      EXPECT_TRUE(Overlay("ReViewAdRePanel")->activeSelf());
      EXPECT_TRUE(Shown("RedTresureBoxPanel")) << "still open for a normal pick";
      continue;
    }
    EXPECT_FALSE(Shown("RedTresureBoxPanel"));
    ASSERT_TRUE(ads().showing());
    // The reward needs the full showing time, so the clock runs just past it before closing; the
    // next test closes at once and gets nothing.
    PlaySeconds(ads().showSeconds + 0.2f);
    ads().Close();
    PlaySeconds(1.f);
    EXPECT_EQ(record().TSUp, (std::vector<int>{5, 0, 0, 1, 5, 0, 0, 0}));
    EXPECT_EQ(Saved().TSUp, record().TSUp);
    EXPECT_FALSE(Shown("UpUiBox/RedTresureBoxButton"));
  }
}

TEST_F(TreasureTest, ABoxIsSpentOnlyWhenItsPrizeIsTaken) {
  // An advertisement closed early, or one that fails to show, gives the panel back with its offers.
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    FreshDir();
    Open(1);
    Tap(Hub("UpUiBox/RedTresureBoxButton"));
    // Nothing is scripted here, so the offers are kept to compare with the panel that comes back.
    const std::string offers[] = {Offer(0), Offer(1), Offer(2)};
    ads().failShows = fails;
    Tap(Hub("RedTresureBoxPanel/RedTresureAdButton"));
    if (!fails) {
      ASSERT_TRUE(ads().showing());
      ads().Close();
    }
    PlaySeconds(1.f);
    ASSERT_TRUE(Shown("RedTresureBoxPanel")) << "nothing was paid";
    EXPECT_EQ(Offer(0), offers[0]);
    EXPECT_EQ(Offer(1), offers[1]);
    EXPECT_EQ(Offer(2), offers[2]);
    EXPECT_EQ(record().TSUp, std::vector<int>(8, 0));
    Pick(1);
    EXPECT_NE(record().TSUp, std::vector<int>(8, 0)) << "the box still pays its pick";
  }
  // A save while the panel is open keeps the box; taking the prize spends it.
  FreshDir();
  Open(2);
  Tap(Hub("UpUiBox/RedTresureBoxButton"));
  Tap(Hub("ConfigButton"));
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  // The live count drops when a box opens, but the saved one still includes the box whose prize is
  // on show.
  EXPECT_EQ(Saved().RTBox, 2) << "the open box is not taken yet";
  Pick(0);
  Tap(Hub("ConfigButton"));
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  EXPECT_EQ(Saved().RTBox, 1) << "one taken, the next one drawn but not taken";
  Pick(0);
  EXPECT_FALSE(Shown("RedTresureBoxPanel"));
  Tap(Hub("ConfigButton"));
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  EXPECT_EQ(Saved().RTBox, 0);
}

}  // namespace
}  // namespace kagura
