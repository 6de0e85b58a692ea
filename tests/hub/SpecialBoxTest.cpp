/*
 * Tests the box that offers two prizes for watching an advertisement: what it may offer, how the
 * amounts are worked out, what is paid, and how long until it returns. Opening the panel draws two
 * entries into SelectNo; the reward later pays whatever stands there. Some tests script the random
 * numbers to fix the draw, while others repeat it many times and check what every draw must keep
 * to. A watched advertisement sets the wait to 300 seconds, and an unpaid box to 60.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "hub/HubFixture.h"
#include "hub/SpecialBox.h"
#include "platform/Services.h"

namespace kagura {
namespace {

class SpecialBoxTest : public HubFixture {
 protected:
  // Looks the panel up in the current hub at each call, so it needs an open hub and still works
  // after another OpenHub.
  SpecialBox& box() { return *Hub("SpecialBoxPanel")->GetComponent<SpecialBox>(); }
  std::string OfferTx(int i) {
    return Label("SpecialBoxPanel/SpecialBoxBox/SelectBox" + std::to_string(i) + "/SelectTx");
  }
  AdService& ads() { return *world->services.ads; }
  void Take() { Tap(Hub("SpecialBoxPanel/SpecialBoxBox/TakeButton")); }
  void WatchToTheEnd() {
    ASSERT_TRUE(ads().showing());
    PlaySeconds(ads().showSeconds + 0.2f);
    ads().Close();
    PlaySeconds(1.f);
  }
};

TEST_F(SpecialBoxTest, OffersDifferNeverHoldTwoItemsAndNoExperienceAtTheTopLevel) {
  for (int top : {100, 99}) {
    SCOPED_TRACE(top);
    FreshDir();
    OpenHub([&](SaveData& d) { d.MLv = {top, top}; });
    // Collects the entries of all 60 draws, because a single draw cannot show that an entry is
    // never offered.
    std::set<int> seen;
    for (int round = 0; round < 60; ++round) {
      map().SpecialBoxPanelAppear();
      const auto no = box().SelectNo;
      EXPECT_NE(no[0], no[1]);
      EXPECT_FALSE(no[0] >= SpecialBox::kFirstItem && no[1] >= SpecialBox::kFirstItem) << "two items";
      seen.insert(no.begin(), no.end());
      box().SpecialBoxClose();
    }
    // Entries 0 and 1 are the heroes' experience: absent with both at level 100, and seen at least
    // once at 99.
    EXPECT_EQ(seen.count(0) + seen.count(1) > 0, top < 100);
    EXPECT_TRUE(seen.count(2) && seen.count(3) && seen.count(4) && seen.count(5));
  }
}

TEST_F(SpecialBoxTest, ARecordShortOfTheHeroesListsIsOfferedAndPaidNothingThatReadsThem) {
  OpenHub();
  // Lists cut short in memory (a loaded file is repaired before use).
  record().MLv = {40};
  record().SP = {};
  for (int round = 0; round < 40; ++round) {
    map().SpecialBoxPanelAppear();
    for (int entry : box().SelectNo) {
      // Money is missing too, since its amount is worked out from the heroes' levels. Paying it
      // later needs only the stored MoneyVal.
      EXPECT_TRUE(entry == SpecialBox::kMagatama || entry >= SpecialBox::kFirstItem) << entry;
    }
    box().SpecialBoxClose();
  }
  // Offers drawn before the lists shrank are refused when paid.
  const std::vector<int> exp = record().PExp;
  const int money = record().Money;
  // Written in by hand, since the box would no longer draw these entries from such a record.
  box().SelectNo = {SpecialBox::kSaExp, SpecialBox::kMiPoint};
  box().RewardSpecialBoxGetFunk();
  EXPECT_EQ(record().PExp, exp);
  EXPECT_TRUE(record().SP.empty());
  EXPECT_EQ(record().MLv, std::vector<int>{40});
  box().SelectNo = {SpecialBox::kMoney, SpecialBox::kSaPoint};
  box().MoneyVal = 600;
  box().RewardSpecialBoxGetFunk();
  EXPECT_EQ(record().Money, money + 600) << "what reads no hero list is still paid";
  EXPECT_TRUE(record().SP.empty());
}

TEST_F(SpecialBoxTest, MoneyAndMagatamaOffersFollowTheLevelsAndTheFurthestDay) {
  OpenHub([](SaveData& d) {
    d.MLv = {30, 20};
    // The amounts below come to 8 magatama for each day, 320 at day 40, and 60 in money for each
    // level of the chosen hero, 1800 at 30 and 1200 at 20.
    d.MaxDay = 40;
  });
  for (auto [hero, money] : {std::pair{0, 1800}, {1, 1200}}) {
    // Candidates 0-9: entry 3, then entry 2 (third of what is left), then the hero.
    world->random.ScriptInts({3, 2, hero});
    map().SpecialBoxPanelAppear();
    EXPECT_EQ(box().SelectNo, (std::array<int, 2>{3, 2}));
    EXPECT_EQ(OfferTx(0), "320勾玉");
    EXPECT_EQ(OfferTx(1), std::to_string(money) + "銭");
    box().SpecialBoxClose();
  }
}

TEST_F(SpecialBoxTest, TheRewardPaysBothOffersNumbersTheItemWhenStoredAndWaitsThreeHundredSeconds) {
  OpenHub([](SaveData& d) {
    d.MLv = {30, 30};
    // Level 31 starts at 31 to the power 1 / 0.35, so 100 less is still level 30, as LvCal
    // confirms below, and the prize is sure to raise it.
    d.PExp = {int(std::pow(31.f, 1.f / 0.35f)) - 100, 1};  // just short of level 31
    d.SP = {0, 0};
  });
  // Samurai experience, then an item (entry 6 is the sixth of what is left).
  world->random.ScriptInts({0, 5});
  map().SpecialBoxPanelAppear();
  ASSERT_EQ(gc().LvCal(0), 30);
  ASSERT_EQ(box().SelectNo[0], 0);
  ASSERT_EQ(box().SelectNo[1], 6);
  const int drawnNo = gc().CreateNo;
  // An item gained before the reward takes the number the prize was drawn with.
  AddItemTo(record(), MakeItem(0, 1, 5));
  Take();
  EXPECT_FALSE(Shown("SpecialBoxPanel"));
  WatchToTheEnd();
  // The new levels become the highest level and one skill point each.
  const int after = gc().LvCal(0);
  EXPECT_GT(after, 30);
  EXPECT_EQ(record().MLv[0], after);
  EXPECT_EQ(record().SP[0], after - 30);
  // The prize is 1.2 times the experience between levels 30 and 31, cut to a whole number before
  // it is added.
  EXPECT_EQ(record().PExp[0],
            int(std::pow(31.f, 1.f / 0.35f)) - 100 + int(float(gc().NeedExp(31) - gc().NeedExp(30)) * 1.2f));
  const GetItemData& prize = record().GetItemList.back();
  EXPECT_EQ(prize.No, drawnNo + 1);
  EXPECT_EQ(record().GetItemSum, drawnNo + 2);
  EXPECT_EQ(gc().SpecialBoxAppearTime, 300.f);
  EXPECT_TRUE(gc().SpecialBoxTimerStart);
  EXPECT_EQ(Saved().GetItemList.size(), record().GetItemList.size());
  EXPECT_EQ(Label("DownUiBox/HaveCountBox/HaveCountTx"), std::to_string(record().GetItemList.size()) + " / 200")
      << "the count follows the prize";
}

TEST_F(SpecialBoxTest, AnUnpaidBoxComesBackAfterSixtySecondsInTheHub) {
  struct Case {
    // The three ways to go unpaid: closing the box, taking it with no advertisement loaded, and
    // leaving the advertisement early.
    bool take, loaded;
  } cases[] = {{false, true}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.take << c.loaded);
    FreshDir();
    OpenHub();
    EXPECT_EQ(gc().SpecialBoxAppearTime, 10.f);
    map().SpecialBoxPanelAppear();
    if (!c.loaded) {
      // The advertisement is removed from the service and the controller's flag lowered as well,
      // so that both agree nothing is loaded.
      ads().Destroy(AdService::Kind::Rewarded);
      ad().RewardedAdLoaded = false;
    }
    ClearEffects();
    Tap(Hub(std::string("SpecialBoxPanel/SpecialBoxBox/") + (c.take ? "TakeButton" : "CloseButton")));
    EXPECT_FALSE(Shown("SpecialBoxPanel"));
    // Set as soon as the box closes, before any advertisement has ended; only a paid reward makes
    // it 300.
    EXPECT_EQ(gc().SpecialBoxAppearTime, 60.f);
    EXPECT_TRUE(gc().SpecialBoxTimerStart);
    if (!c.loaded) EXPECT_TRUE(Overlay("ReViewAdRePanel")->activeSelf());
    if (c.take && c.loaded) {
      ads().Close();  // closed before the end
      PlaySeconds(1.f);
      EXPECT_EQ(gc().SpecialBoxAppearTime, 60.f) << "nothing paid";
    }
  }
}

}  // namespace
}  // namespace kagura
