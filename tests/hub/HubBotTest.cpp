/*
 * Plays hub visits with the bot and checks what the record, the save file and the scene hold
 * afterwards. OpenHub prepares the record, PlayVisit steps bot and world in turn until a battle
 * starts, and the expectations then read record(), map() and Saved(). Choices are measured with
 * the bot's own ItemScore and AffordableBenefit and with the game's tables, so expected values
 * move along when those are tuned.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/HubBot.h"
#include "hub/HubFixture.h"

namespace kagura {
namespace {

// One bot lives as long as one test, so a test that loops over cases hands the same bot to its
// next visit.
class HubBotTest : public HubFixture {
 protected:
  // Steps the bot frame by frame until it starts a battle; the frames it took, or -1.
  int PlayVisit(int frames = 3000) {
    // A start in the first step returns 0, so callers assert >= 0; -1 means the frames ran out.
    for (int f = 0; f < frames; ++f) {
      const bool started = bot.Step(*world);
      world->StepFrames(1);  // the frame that handles the tap
      // Returns after the world's step, so the tap into battle is already handled when a test
      // reads the record.
      if (started) return f;
    }
    return -1;
  }
  // Uses the bot's own score, so the tests show that its choices follow the score, not that the
  // score is sensible.
  int Score(const GetItemData& i) { return HubBot::ItemScore(*world, i.Name, i.Lv, i.Rank, i.OpList); }
  HubBot bot;
};

TEST_F(HubBotTest, AVisitEquipsTheBestBuysLearnsSellsAndGoesToBattle) {
  int sum = 0;
  OpenHub([&](SaveData& d) {
    d.Money = 30000;
    d.MLv = {30, 30};
    d.SP = {9, 6};
    // Stronger gear for some slots, weaker copies, and low junk.
    AddItems(d, {MakeItem(0, 15, 28, 2), MakeItem(0, 9, 12, 0), MakeItem(0, 5, 26, 1, 0, {0}), MakeItem(0, 7, 22, 3),
                 MakeItem(0, 8, 18, 0), MakeItem(0, 3, 30, 1)});
    // lv % 7 equals lv here: kinds 1 to 6 at levels 1 to 6, rank 0 and unlocked.
    for (int lv = 1; lv <= 6; ++lv) AddItemTo(d, MakeItem(0, lv % 7, lv));
    AddItemTo(d, MakeItem(0, 2, 3, 0, 1));  // locked junk stays
    // GetItemSum is the next number to hand out, so an item numbered sum or higher came in during
    // the visit.
    sum = d.GetItemSum;
  });
  const int money = record().Money;
  const int frames = PlayVisit();
  ASSERT_GE(frames, 0) << "the bot reached the battle";

  const SaveData& d = record();
  // Every slot holds the best item of its kind that no other slot holds.
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    const GetItemData* worn = d.FindItem(d.EquipItemNo[size_t(slot)]);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(MapController::ItemType(worn->Name), MapController::SlotType(slot));
    // Items worn in another slot are left out, so where two slots take one kind the second need
    // not beat the first. Equal scores pass.
    for (const GetItemData& item : d.GetItemList)
      if (MapController::ItemType(item.Name) == MapController::SlotType(slot) && !map().IsEquipped(item.No))
        EXPECT_LE(Score(item), Score(*worn)) << "item " << item.No;
  }
  EXPECT_TRUE(std::any_of(d.GetItemList.begin(), d.GetItemList.end(), [&](auto& i) { return i.No >= sum; }))
      << "it bought something";
  // Sales pay in during the same visit, so the bound leaves room: from 30000 the visit may end at
  // 30999 but no higher.
  EXPECT_LT(d.Money, money + 1000) << "and paid for it";
  EXPECT_LT(d.SP[0], 3);
  EXPECT_LT(d.SP[1], 3);
  // Learned skills fill the empty normal slots.
  for (int c = 0; c < 2; ++c) {
    const auto& slots = c == 0 ? d.SaEqipSkill : d.MiEqipSkill;
    const auto& levels = c == 0 ? d.SaSkillList : d.MiSkillList;
    int learned = 0;
    for (size_t n = 0; n < levels.size(); ++n) learned += levels[n] > 0 && !MapController::IsUltimateSkill(int(n));
    // A negative entry is an empty slot, and the first four slots are the normal ones. Two learned
    // skills must fill two slots, six must fill four.
    const int filled = int(std::count_if(slots.begin(), slots.begin() + 4, [](int s) { return s >= 0; }));
    EXPECT_EQ(filled, std::min(4, learned)) << c;
  }
  // Unworn junk below the weakest worn level went; the locked piece stayed.
  int weakest = 1000;
  for (int no : d.EquipItemNo) weakest = std::min(weakest, d.FindItem(no)->Lv);
  // The level bound is rounded down to a ten: with a weakest worn level of 26, unlocked spares
  // below 20 must be gone, while levels 20 to 25 may stay. Rank 3 is exempt.
  for (const GetItemData& item : d.GetItemList)
    if (!map().IsEquipped(item.No) && item.Lock == 0)
      EXPECT_FALSE(item.Lv < weakest / 10 * 10 && item.Rank <= 2) << "item " << item.No;
  EXPECT_TRUE(std::any_of(d.GetItemList.begin(), d.GetItemList.end(), [](auto& i) { return i.Lock == 1; }));
  EXPECT_EQ(Saved().EquipItemNo, d.EquipItemNo) << "saved on the way to battle";
  const std::string summary = HubBot::Summary(*world);
  EXPECT_NE(summary.find("money " + std::to_string(d.Money)), std::string::npos) << summary;
  EXPECT_NE(summary.find(std::to_string(gc().SaEquipStatus[1])), std::string::npos) << summary;
  // The visit ended one frame after the tap, so the fade still has to run before the scene
  // changes.
  PlaySeconds(1.2f);
  EXPECT_EQ(world->activeScene(), "Battle");
  EXPECT_FALSE(bot.Step(*world)) << "nothing to do outside the hub";
}

// The added items have rank 3, which the junk check above exempts, so selling junk alone cannot
// bring 230 down to 200.
TEST_F(HubBotTest, OverTheLimitItSellsBeforeItGoes) {
  OpenHub([](SaveData& d) {
    while (d.GetItemList.size() < 230) AddItemTo(d, MakeItem(0, 11, 40, 3));
  });
  ASSERT_GE(PlayVisit(), 0);
  EXPECT_LE(record().GetItemList.size(), 200u);
}

TEST_F(HubBotTest, MoneyAndMagatamaToSpareGoToOfferingsLowestRowFirst) {
  using Row = SkillItemData::RBarSuccessEff;
  struct Case {
    int money, maga;
    bool raises;
  } cases[] = {{200000, 400, true}, {300, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    // A fresh directory keeps the first case's save out of the second.
    FreshDir();
    OpenHub([&](SaveData& d) {
      d.Money = c.money;
      d.Maga = c.maga;
      d.MLv = {40, 40};
      // Every benefit bought to its top: the magatama are the offerings' alone.
      for (size_t n = 0; n < d.RiUp.size(); ++n) d.RiUp[n] = SkillItemData::RibirthBenefit::RibirthBenefits[n].MaxLv;
      d.RBarEffM[2] = 3;  // one row already ahead
    });
    // Copies, not references: the visit changes the record's own lists.
    const std::vector<int> levelsI = record().RBarEffI, levelsM = record().RBarEffM;
    ASSERT_GE(PlayVisit(), 0);
    const SaveData& d = record();
    // The reserve expected to stay is twice the price of the dearest offer, taken from the offers
    // as they stand after the visit.
    int shop = 0;
    for (int i = 0; i < int(map().BuyItemButtonDataList.size()); ++i)
      shop = std::max(shop, 2 * map().BuyPrice(Offer(i)->Rank, Offer(i)->Lv));
    // With less money than the reserve the bound is the starting money itself, so a visit with 300
    // may then not end poorer.
    EXPECT_GE(d.Money, std::min(c.money, shop)) << "the shop's money stays";
    EXPECT_EQ(d.RBarEffI != levelsI, c.raises);
    EXPECT_EQ(d.RBarEffM != levelsM, c.raises);
    if (!c.raises) continue;
    // The magatama rows rise together, the one ahead waiting for the others.
    const auto [lowM, highM] = std::minmax_element(d.RBarEffM.begin(), d.RBarEffM.begin() + 4);
    EXPECT_LE(*highM - *lowM, 1);
    // Row 2 began at 3, so the lowest row reaching 3 shows that the others caught up.
    EXPECT_GE(*lowM, 3);
    EXPECT_GT(d.RBarEffI[4], levelsI[4]) << "the hub's bar pays more money";
    for (size_t n = 0; n < 4; ++n) {
      SCOPED_TRACE(n);
      // The next level is priced at the current level times IncMagatamaVal, so a product above the
      // remaining magatama means that row could not be raised again.
      EXPECT_GT(d.RBarEffM[n] * Row::RBSE[n].IncMagatamaVal, d.Maga) << "nothing affordable left";
      // A colour's catch grows until it fills its store, never a level past that.
      const long long store = (long long)d.RBarEffM[n] * Row::RBSE[n].IncMaxVal;
      const bool fills = (long long)d.RBarEffI[n] * Row::RBSE[n].IncVal >= store;
      EXPECT_TRUE(fills || d.RBarEffI[n] * Row::RBSE[n].IncMoneyVal > d.Money - shop);
      // The level before the last must still have been short of the store. With a store of 100 and
      // steps of 30, level 4 (120) passes because level 3 gave 90; level 5 would fail.
      if (d.RBarEffI[n] > levelsI[n]) EXPECT_LT((long long)(d.RBarEffI[n] - 1) * Row::RBSE[n].IncVal, store);
    }
    EXPECT_EQ(Saved().RBarEffI, d.RBarEffI) << "saved on the way to battle";
    EXPECT_EQ(Saved().RBarEffM, d.RBarEffM);
  }
}

TEST_F(HubBotTest, MagatamaBuyRebirthBenefitsFirstThroughTheRebirthPanelThenOfferings) {
  OpenHub([](SaveData& d) {
    d.Maga = 400;
    d.MLv = {40, 40};
    d.NowDay = 7;
  });
  ASSERT_GE(PlayVisit(), 0);
  const SaveData& d = record();
  // The starting level first (10 + 20 + ... + 70 up to what level 40 allows), then experience.
  EXPECT_EQ(d.RiUp[11], 7);
  EXPECT_GT(d.RiUp[0], 0);
  EXPECT_EQ(HubBot::AffordableBenefit(map(), d), -1) << "no benefit left that the magatama buy";
  for (size_t n = 0; n < 4; ++n)
    EXPECT_GT(d.RBarEffM[n] * SkillItemData::RBarSuccessEff::RBSE[n].IncMagatamaVal, d.Maga) << n;
  EXPECT_FALSE(d.PDead);
  EXPECT_EQ(d.NowDay, 7) << "a willing visit wakes nobody";
  EXPECT_EQ(Saved().RiUp, d.RiUp);
}

TEST_F(HubBotTest, ItTakesTheHubsSpecialBoxAndWatchesTheAdvertisementToTheEnd) {
  OpenHub([](SaveData& d) { d.MaxDay = 40; });
  PlaySeconds(10.5f);
  ASSERT_TRUE(map().SpecialBoxButton.lock()->activeSelf()) << "the first box after ten seconds";
  // Cleared so that the count of effect 4 covers the visit alone.
  ClearEffects();
  ASSERT_GE(PlayVisit(), 0);
  EXPECT_EQ(Effects(4), 1) << "the reward was granted";
  EXPECT_EQ(gc().SpecialBoxAppearTime, 300.f) << "a paid box comes back after 300 s";
  EXPECT_FALSE(map().SpecialBoxButton.lock()->activeSelf());
  EXPECT_FALSE(Shown("SpecialBoxPanel"));
}

TEST_F(HubBotTest, TheFirstLaunchGoesThroughTheSettingsToTheOpeningBattle) {
  Boot();
  // A tenth of the usual frame limit, so a bot stuck on the first screens fails early.
  ASSERT_GE(PlayVisit(300), 0);
  PlaySeconds(1.2f);
  EXPECT_EQ(world->activeScene(), "Battle");
}

}  // namespace
}  // namespace kagura
