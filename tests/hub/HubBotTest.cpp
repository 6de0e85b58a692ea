#include <gtest/gtest.h>

#include <algorithm>

#include "app/HubBot.h"
#include "hub/HubFixture.h"

namespace kagura {
namespace {

class HubBotTest : public HubFixture {
 protected:
  // Steps the bot frame by frame until it starts a battle; the frames it took, or -1.
  int PlayVisit(int frames = 3000) {
    for (int f = 0; f < frames; ++f) {
      const bool started = bot.Step(*world);
      world->StepFrames(1);  // the frame that handles the tap
      if (started) return f;
    }
    return -1;
  }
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
    for (int lv = 1; lv <= 6; ++lv) AddItemTo(d, MakeItem(0, lv % 7, lv));
    AddItemTo(d, MakeItem(0, 2, 3, 0, 1));  // locked junk stays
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
    for (const GetItemData& item : d.GetItemList)
      if (MapController::ItemType(item.Name) == MapController::SlotType(slot) && !map().IsEquipped(item.No))
        EXPECT_LE(Score(item), Score(*worn)) << "item " << item.No;
  }
  EXPECT_TRUE(std::any_of(d.GetItemList.begin(), d.GetItemList.end(), [&](auto& i) { return i.No >= sum; }))
      << "it bought something";
  EXPECT_LT(d.Money, money + 1000) << "and paid for it";
  EXPECT_LT(d.SP[0], 3);
  EXPECT_LT(d.SP[1], 3);
  // Learned skills fill the empty normal slots.
  for (int c = 0; c < 2; ++c) {
    const auto& slots = c == 0 ? d.SaEqipSkill : d.MiEqipSkill;
    const auto& levels = c == 0 ? d.SaSkillList : d.MiSkillList;
    int learned = 0;
    for (size_t n = 0; n < levels.size(); ++n) learned += levels[n] > 0 && !MapController::IsUltimateSkill(int(n));
    const int filled = int(std::count_if(slots.begin(), slots.begin() + 4, [](int s) { return s >= 0; }));
    EXPECT_EQ(filled, std::min(4, learned)) << c;
  }
  // Unworn junk below the weakest worn level went; the locked piece stayed.
  int weakest = 1000;
  for (int no : d.EquipItemNo) weakest = std::min(weakest, d.FindItem(no)->Lv);
  for (const GetItemData& item : d.GetItemList)
    if (!map().IsEquipped(item.No) && item.Lock == 0)
      EXPECT_FALSE(item.Lv < weakest / 10 * 10 && item.Rank <= 2) << "item " << item.No;
  EXPECT_TRUE(std::any_of(d.GetItemList.begin(), d.GetItemList.end(), [](auto& i) { return i.Lock == 1; }));
  EXPECT_EQ(Saved().EquipItemNo, d.EquipItemNo) << "saved on the way to battle";
  const std::string summary = HubBot::Summary(*world);
  EXPECT_NE(summary.find("money " + std::to_string(d.Money)), std::string::npos) << summary;
  EXPECT_NE(summary.find(std::to_string(gc().SaEquipStatus[1])), std::string::npos) << summary;
  PlaySeconds(1.2f);
  EXPECT_EQ(world->activeScene(), "Battle");
  EXPECT_FALSE(bot.Step(*world)) << "nothing to do outside the hub";
}

TEST_F(HubBotTest, OverTheLimitItSellsBeforeItGoes) {
  OpenHub([](SaveData& d) {
    while (d.GetItemList.size() < 230) AddItemTo(d, MakeItem(0, 11, 40, 3));
  });
  ASSERT_GE(PlayVisit(), 0);
  EXPECT_LE(record().GetItemList.size(), 200u);
}

TEST_F(HubBotTest, TheFirstLaunchGoesThroughTheSettingsToTheOpeningBattle) {
  Boot();
  ASSERT_GE(PlayVisit(300), 0);
  PlaySeconds(1.2f);
  EXPECT_EQ(world->activeScene(), "Battle");
}

}  // namespace
}  // namespace kagura
