#include <gtest/gtest.h>

#include "hub/HubFixture.h"

namespace kagura {
namespace {

// A visit to the hub played by taps alone, as a player would: buy, equip, learn a
// skill, sell by selection and go to battle. Only the way into battle saves.
class HubWalkTest : public HubFixture {};

TEST_F(HubWalkTest, BuyEquipLearnSellAndGoToBattleByTaps) {
  std::vector<int> junk;
  OpenHub([&](SaveData& d) {
    d.Money = 50000;
    d.MLv = {25, 25};
    d.SP[0] = 3;
    for (int lv : {2, 5, 9}) junk.push_back(AddItemTo(d, MakeItem(0, 14, lv)));
  });
  const std::string saved = *FileText();

  // 1. Buy the first offer.
  TapHub("DownUiBox/ShopMenuButton");
  const GetItemData offer = Offer(0)->Item();
  const int price = map().BuyPrice(offer.Rank, offer.Lv);
  TapEntry(&Offer(0)->gameObject());
  Tap(map().BuyButtonObj.lock().get());
  const int bought = record().GetItemSum - 1;
  ASSERT_NE(record().FindItem(bought), nullptr);
  EXPECT_EQ(record().FindItem(bought)->Name, offer.Name);
  EXPECT_EQ(record().Money, 50000 - price);
  EXPECT_EQ(*FileText(), saved) << "a purchase is no save point";
  Tap(Hub("ShopPanel/BackButton"));

  // 2. Wear it, in the first slot that takes its kind.
  const int type = MapController::ItemType(offer.Name);
  const int slot = type == 3 ? 3 : type;
  const int wornBefore = record().EquipItemNo[size_t(slot)];
  TapHub("DownUiBox/EquipMenuButton");
  if (slot >= 4) Tap(Hub("EquipPanel/EquipMiButton"));
  TapHub(std::string("EquipPanel/") + (slot < 4 ? "Sa" : "Mi") + "EquipBox/Button" + std::to_string(slot % 4));
  TapEntry(&OwnedEntry(bought)->gameObject());
  Tap(map().EquipButtonObj.lock().get());
  EXPECT_EQ(record().EquipItemNo[size_t(slot)], bought);
  EXPECT_EQ(*FileText(), saved);
  Tap(Hub("ItemBoxPanel/BackButton"));
  Tap(Hub("EquipPanel/BackButton"));

  // 3. Learn the samurai's 一閃 with his three points.
  TapHub("DownUiBox/SkillMenuButton");
  Tap(TreeNode(0, 10));
  Tap(map().SkillLvUpButtonObj.lock().get());
  EXPECT_EQ(record().SaSkillList[10], 1);
  EXPECT_EQ(record().SP[0], 0);
  EXPECT_EQ(*FileText(), saved);
  Tap(Hub("SkillPanel/BackButton"));

  // 4. Sell everything below level 10 of the lowest rank: the junk and the item replaced.
  TapHub("DownUiBox/ShopMenuButton");
  Tap(Hub("ShopPanel/SelectSellTab"));
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellLvButton"));
  Tap(map().SelectSellLvList.lock()->gameObject().GetChild(0));
  const int before = record().Money;
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellButton"));
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellAskBox/YesButton"));
  for (int no : junk) EXPECT_EQ(record().FindItem(no), nullptr) << no;
  EXPECT_EQ(record().FindItem(wornBefore), nullptr) << "no longer worn, so sold";
  for (int no : record().EquipItemNo) EXPECT_NE(record().FindItem(no), nullptr) << "worn items stay";
  EXPECT_GT(record().Money, before);
  EXPECT_EQ(*FileText(), saved);
  Tap(Hub("ShopPanel/SelectSellPanel/CloseButton"));
  Tap(Hub("ItemBoxPanel/BackButton"));

  // 5. To battle: now everything is in the file.
  Tap(Hub("DownUiBox/BattleButton"));
  Tap(Hub("BattlePanel/BattleBox/BattleYesButton"));
  const SaveData file = Saved();
  EXPECT_EQ(file.GetItemList, record().GetItemList);
  EXPECT_EQ(file.EquipItemNo, record().EquipItemNo);
  EXPECT_EQ(file.SaSkillList, record().SaSkillList);
  EXPECT_EQ(file.SP, record().SP);
  EXPECT_EQ(file.Money, record().Money);
  EXPECT_EQ(file.GetItemSum, bought + 1);
  PlaySeconds(1.2f);
  EXPECT_EQ(world->activeScene(), "Battle");
}

}  // namespace
}  // namespace kagura
