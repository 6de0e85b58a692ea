/*
 * Plays the shop as a player would, by tapping its panels, and then compares the record, the
 * entries in the lists and the labels on screen. Most tests open a hub on a save prepared by a
 * lambda, enter the shop, pick an entry and press a button. The order matters: a purchase or sale
 * acts on the highlighted entry, and completing one clears that highlight. Purchases do not touch
 * the owned list themselves; they raise a flag, and the list catches up when it is next opened or
 * sorted. A few handlers are called directly where no visible button could deliver the press.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameController.h"
#include "hub/HubFixture.h"
#include "platform/UiInput.h"

namespace kagura {
namespace {

class ShopTest : public HubFixture {
 protected:
  void OpenShop() { TapHub("DownUiBox/ShopMenuButton"); }
  void SellTab() { Tap(Hub("ShopPanel/SellTab")); }
  // The hub holds its buttons by weak reference, and the raw pointer returned here does not keep
  // the button alive. Fetch it anew for each use, above all after FreshDir and another OpenHub.
  GameObject* SellButton() { return map().SellButtonObj.lock().get(); }
  GameObject* BuyButton() { return map().BuyButtonObj.lock().get(); }
  // Presses an entry and holds it down for some seconds.
  void Hold(SkillItemButtonData* entry, float seconds) {
    glm::vec2 at = CentreOf(entry);
    // The pointer stays down when this returns, so a further PlaySeconds lengthens the same press.
    // Release has to follow before another press begins.
    world->input.PointerDown(at.x, at.y);
    PlaySeconds(seconds);
  }
  void Release(SkillItemButtonData* entry) {
    glm::vec2 at = CentreOf(entry);
    // The frame stepped afterwards lets the hub handle the lifted pointer before the test looks at
    // the result.
    world->input.PointerUp(at.x, at.y);
    world->StepFrames(1);
  }
  // Pointer events take screen coordinates, while the entry's rectangle is in canvas units. The
  // centre is worked out at each call, so an entry that has scrolled gives its present place.
  glm::vec2 CentreOf(SkillItemButtonData* entry) {
    return world->input.CanvasToScreen(entry->gameObject().GetComponent<RectTransform>()->CanvasRect().center());
  }
};

TEST_F(ShopTest, APurchaseASaleOrASortLeavesNoStaleItemInTheBoxAndTheCountFollows) {
  enum Step { kBuy, kSell, kSort };
  for (Step step : {kBuy, kSell, kSort}) {
    SCOPED_TRACE(int(step));
    // Each pass starts from its own directory and hub, so that a purchase in one cannot change the
    // count or the money in the next.
    FreshDir();
    int spare = 0;
    OpenHub([&](SaveData& d) {
      d.Money = 100000;
      // AddItemTo returns the number given to the item, which is how its entry is found once the
      // hub is open.
      spare = AddItemTo(d, MakeItem(0, 9, 10, 0));
    });
    const size_t held = record().GetItemList.size();
    OpenShop();
    if (step == kBuy) {
      TapEntry(&Offer(0)->gameObject());
    } else {
      // Selling and sorting both begin with the spare owned item chosen, so that in every pass
      // something stands in the box before the step.
      SellTab();
      TapEntry(&OwnedEntry(spare)->gameObject());
    }
    EXPECT_EQ(Shown("ShopPanel/BuyTab/On"), step == kBuy) << "the tab of the mode on";
    EXPECT_EQ(Shown("ShopPanel/SellTab/On"), step != kBuy);
    // Fatal on purpose: the check further down that the fields are gone means something only if
    // they were shown before the step.
    ASSERT_TRUE(Shown("ItemBoxPanel/EquipSelectDataBox/Fields"));
    if (step == kBuy) Tap(BuyButton());
    if (step == kSell) Tap(SellButton());
    if (step == kSort) Tap(Hub("ItemBoxPanel/ItemBox/SortButton1"));
    EXPECT_FALSE(Shown("ItemBoxPanel/EquipSelectDataBox/Fields")) << "no item stands there unchosen";
    EXPECT_FALSE(BuyButton()->activeInHierarchy());
    EXPECT_FALSE(SellButton()->activeInHierarchy());
    // The comparisons count as 0 or 1, so the expected size is held + 1 after a purchase, held - 1
    // after a sale and held after a sort.
    const size_t now = held + (step == kBuy) - (step == kSell);
    ASSERT_EQ(record().GetItemList.size(), now);
    EXPECT_EQ(Label("DownUiBox/HaveCountBox/HaveCountTx"), std::to_string(now) + " / 200") << "at once";
  }
}

// Fractions are cut off, not rounded. Rank 3 costs 3600 at level 25, which is 144 a level, yet
// level 3 gives 431 and not 432, because the floating-point product falls just short. Selling pays
// 90 at level 25, or 3.6 a level, and so 10 for the 10.8 of level 3. Changing the order or the
// type of the arithmetic can move these figures by one.
TEST_F(ShopTest, PricesAreRankFactorTimesLevelTimesTheShopsFactorTruncated) {
  OpenHub();
  struct Case {
    int rank, lv, buy, sell;
  } cases[] = {{0, 10, 480, 12}, {3, 25, 3600, 90}, {1, 3, 215, 5}, {3, 3, 431, 10}, {2, 3, 288, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rank) + "/" + std::to_string(c.lv));
    EXPECT_EQ(map().BuyPrice(c.rank, c.lv), c.buy);
    EXPECT_EQ(map().SellPrice(c.rank, c.lv), c.sell);
  }
  // Rank 0 costs 48 a level (480 at level 10), so this level would come to 96,000,000,000, far
  // beyond a 32-bit int.
  EXPECT_EQ(map().BuyPrice(0, 2000000000), 2147483647) << "a huge level saturates instead of overflowing";
}

TEST_F(ShopTest, EightOffersStayForTheVisitAndOneCanBeBoughtTwice) {
  OpenHub([](SaveData& d) { d.Money = 100000; });
  OpenShop();
  ASSERT_EQ(map().BuyItemButtonDataList.size(), 8u);
  std::vector<GetItemData> offers;
  // Copies, not references to the entries, so that the comparison at the end is with what the
  // first visit showed.
  for (int i = 0; i < 8; ++i) offers.push_back(Offer(i)->Item());
  // An offer's number is only its place in the shop, 0 to 7. A bought item gets a number of its
  // own, taken from GetItemSum.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(offers[size_t(i)].No, i);
  // GetItemSum is the number the next item will get. It is kept apart from the size of the list:
  // the two purchases take sum and sum + 1 and leave it at sum + 2.
  const int sum = record().GetItemSum;
  const size_t held = record().GetItemList.size();
  const int price = map().BuyPrice(offers[2].Rank, offers[2].Lv);
  ClearEffects();
  for (int time = 0; time < 2; ++time) {
    // The offer has to be tapped again for the second purchase, since the first one cleared the
    // highlight.
    TapEntry(&Offer(2)->gameObject());
    EXPECT_EQ(Label("ShopPanel/MigiWaku/PriceTx"), std::to_string(price));
    Tap(BuyButton());
    EXPECT_EQ(map().BuyItemZenTouchNo, -1) << "the highlight is cleared after a purchase";
  }
  // Effect 3 marks a completed deal and effect 1 a refusal; the tests below count them the same
  // way.
  EXPECT_EQ(Effects(3), 2);
  EXPECT_EQ(record().Money, 100000 - 2 * price);
  // Fatal, because the loop below reads the two new items at held and held + 1, the end of the
  // list.
  ASSERT_EQ(record().GetItemList.size(), held + 2);
  for (int k = 0; k < 2; ++k) {
    const GetItemData& bought = record().GetItemList[held + size_t(k)];
    EXPECT_EQ(bought.No, sum + k) << "consecutive numbers";
    EXPECT_EQ(bought.Name, offers[2].Name);
    EXPECT_EQ(bought.Lv, offers[2].Lv);
    EXPECT_EQ(bought.OpList, offers[2].OpList);
    EXPECT_EQ(bought.Lock, 0);
  }
  EXPECT_EQ(record().GetItemSum, sum + 2);
  // The purchase only notes that the owned list is behind. Opening the sell tab rebuilds it and
  // lowers the flag, which the test of the sell box checks.
  EXPECT_TRUE(gc().HaveItemScrollReStart);
  for (auto& t : map().MoneyTx) EXPECT_EQ(t.lock()->text, std::to_string(record().Money));
  // Leaving and coming back in the same visit shows the same eight.
  Tap(Hub("ItemBoxPanel/BackButton"));
  OpenShop();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Offer(i)->Item(), offers[size_t(i)]);
}

// Two different outcomes: without a highlight neither effect is heard, while an offer that costs
// more than the money held gives the refusal effect and changes nothing.
TEST_F(ShopTest, ShortMoneyIsRefusedAndNoHighlightBuysNothing) {
  OpenHub([](SaveData& d) { d.Money = 0; });
  OpenShop();
  const size_t held = record().GetItemList.size();
  ClearEffects();
  Tap(BuyButton());
  EXPECT_EQ(Effects(1) + Effects(3), 0) << "nothing highlighted: nothing happens";
  TapEntry(&Offer(0)->gameObject());
  Tap(BuyButton());
  EXPECT_EQ(Effects(1), 1);
  EXPECT_EQ(record().GetItemList.size(), held);
  EXPECT_EQ(record().Money, 0);
}

TEST_F(ShopTest, TheSellBoxRebuildsAfterAPurchaseSortedByLevel) {
  OpenHub([](SaveData& d) {
    d.Money = 100000;
    d.MLv = {40, 40};
    AddItems(d, {MakeItem(0, 9, 12), MakeItem(0, 10, 3)});
  });
  OpenShop();
  TapEntry(&Offer(0)->gameObject());
  Tap(BuyButton());
  // GetItemSum has already moved on to the next free number, so the newest item is one below it.
  const int bought = record().GetItemSum - 1;
  SellTab();
  EXPECT_FALSE(gc().HaveItemScrollReStart);
  auto entries = OwnedEntries();
  ASSERT_EQ(entries.size(), record().GetItemList.size());
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](auto* e) { return e->No == bought; }));
  // Neighbours may be equal: items of the same level can stand in either order.
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(entries[i - 1]->Lv, entries[i]->Lv) << "highest level first";
}

TEST_F(ShopTest, SellingOneByOnePaysOnceAndKeepsWornAndLockedItems) {
  int spare = 0, locked = 0;
  OpenHub([&](SaveData& d) {
    // Together with the 12 that a rank 0, level 10 item sells for, this gives the 22 expected
    // after the sale.
    d.Money = 10;
    spare = AddItemTo(d, MakeItem(0, 9, 10, 0));
    locked = AddItemTo(d, MakeItem(0, 10, 10, 3, 1));
  });
  OpenShop();
  SellTab();
  ClearEffects();
  // Worn (the starting sword, slot 0) and locked items stay.
  for (int no : {0, locked}) {
    SCOPED_TRACE(no);
    TapEntry(&OwnedEntry(no)->gameObject());
    Tap(SellButton());
    EXPECT_NE(record().FindItem(no), nullptr);
    EXPECT_TRUE(Shown("NoticeBox")) << "the refusal says why";
    // Outlasts the notice, so that the second refusal has to raise it afresh and cannot pass on
    // the one left by the first.
    PlaySeconds(3.f);
    EXPECT_FALSE(Shown("NoticeBox")) << "for a moment";
  }
  EXPECT_EQ(Effects(1), 2);
  EXPECT_EQ(record().Money, 10);
  TapEntry(&OwnedEntry(spare)->gameObject());
  EXPECT_EQ(Label("ShopPanel/MigiWaku/PriceTx"), "12");
  ClearEffects();
  Tap(SellButton());
  EXPECT_EQ(Effects(3), 1);
  EXPECT_EQ(record().Money, 22);
  EXPECT_EQ(record().FindItem(spare), nullptr);
  EXPECT_EQ(OwnedEntry(spare), nullptr);
  for (auto& t : map().MoneyTx) EXPECT_EQ(t.lock()->text, "22");
  // The sold item leaves the box with its button; a press that still came pays nothing again.
  EXPECT_EQ(map().ItemZenTouchNo, -1);
  EXPECT_FALSE(SellButton()->activeInHierarchy());
  // Called directly because the button is hidden by now. With no item highlighted the handler
  // refuses with effect 1 and pays nothing.
  map().SellButtonFunk();
  EXPECT_EQ(record().Money, 22);
  EXPECT_EQ(Effects(1), 1);
}

TEST_F(ShopTest, SellingBySelectionKeepsTheLimitsLockedAndWornItems) {
  struct Kept {
    int no;
    bool sold;
  };
  std::vector<Kept> items;
  OpenHub([&](SaveData& d) {
    // Each item that stays misses the sale for one reason alone: level, rank, lock or being worn.
    // If one of these rules breaks, just its own item fails, and the trace gives its number.
    d.Money = 0;
    items = {{AddItemTo(d, MakeItem(0, 9, 30, 1)), false},                  // the level limit is "below"
             {AddItemTo(d, MakeItem(0, 10, 29, 1)), true},                  // below it, within the rank
             {AddItemTo(d, MakeItem(0, 11, 5, 2)), false},                  // a better rank
             {AddItemTo(d, MakeItem(0, 12, 5, 0, 1)), false},               // locked
             {AddItemTo(d, MakeItem(0, 13, 1, 0)), true},     {0, false}};  // worn (level 1, rank 0)
  });
  OpenShop();
  Tap(Hub("ShopPanel/SelectSellTab"));
  EXPECT_FALSE(Shown("ItemBoxPanel"));
  // With the limits as they start, nothing is below level 0: refused, with the reason.
  ClearEffects();
  const size_t held = record().GetItemList.size();
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellButton"));
  EXPECT_EQ(Effects(1), 1);
  EXPECT_TRUE(Shown("NoticeBox"));
  EXPECT_FALSE(Shown("ShopPanel/SelectSellPanel/SelectSellAskBox"));
  EXPECT_EQ(record().GetItemList.size(), held);
  // Level 30, rank 優.
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellLvButton"));
  // Rows are picked by their place in the list: the third stands for level 30 and, in the rank
  // list below, the second for rank 1. Adding or reordering rows changes what these taps choose.
  Tap(map().SelectSellLvList.lock()->gameObject().GetChild(2));
  EXPECT_EQ(map().SellLv, 30);
  EXPECT_EQ(Label("ShopPanel/SelectSellPanel/SelectSellLvButton/SelectSellLvTx"), "Lv30");
  EXPECT_FALSE(Shown("ShopPanel/SelectSellPanel/SelectSellLvScroll"));
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellRankButton"));
  Tap(map().SelectSellRankList.lock()->gameObject().GetChild(1));
  EXPECT_EQ(map().SellRank, 1);
  EXPECT_EQ(Label("ShopPanel/SelectSellPanel/SelectSellRankButton/SelectSellRankTx"), "優");
  // The prices are added after each has been cut to a whole number; cutting only the total could
  // give a different sum.
  const int paid = map().SellPrice(1, 29) + map().SellPrice(0, 1);
  // Asked first, with the count and the money; No sells nothing.
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellButton"));
  ASSERT_TRUE(Shown("ShopPanel/SelectSellPanel/SelectSellAskBox"));
  // The question is searched for the count and the sum, so its other wording is free to change.
  EXPECT_NE(Label("ShopPanel/SelectSellPanel/SelectSellAskBox/SelectSellAskTx").find("2個"), std::string::npos);
  EXPECT_NE(Label("ShopPanel/SelectSellPanel/SelectSellAskBox/SelectSellAskTx").find(std::to_string(paid) + "銭"),
            std::string::npos);
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellAskBox/NoButton"));
  EXPECT_EQ(record().GetItemList.size(), held);
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellButton"));
  ClearEffects();
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellAskBox/YesButton"));
  EXPECT_EQ(Effects(3), 1);
  EXPECT_FALSE(Shown("ShopPanel/SelectSellPanel/SelectSellAskBox"));
  for (const Kept& k : items) {
    SCOPED_TRACE(k.no);
    // Record and entries are checked separately, since the sale must remove an item from both and
    // keep the others in both.
    EXPECT_EQ(record().FindItem(k.no) == nullptr, k.sold);
    EXPECT_EQ(OwnedEntry(k.no) == nullptr, k.sold) << "the entries follow";
  }
  EXPECT_EQ(record().Money, paid);
  for (auto& t : map().MoneyTx) EXPECT_EQ(t.lock()->text, std::to_string(paid));
  Tap(Hub("ShopPanel/SelectSellPanel/CloseButton"));
  EXPECT_TRUE(Shown("ItemBoxPanel"));
}

TEST_F(ShopTest, HoldingAnEntryForASecondLocksItAndAShortTapDoesNot) {
  int no = 0;
  OpenHub([&](SaveData& d) { no = AddItemTo(d, MakeItem(0, 9, 3)); });
  OpenShop();
  SellTab();
  // This pointer is used through the whole test, so locking has to change the entry in place and
  // not rebuild the list.
  SkillItemButtonData* entry = OwnedEntry(no);
  Tap(&entry->gameObject());
  // Waits longer than a second with the finger lifted, which would show a hold that went on
  // counting after the release.
  PlaySeconds(1.2f);
  EXPECT_EQ(entry->Lock, 0) << "a short tap";
  // Short of the second. The 0.3 seconds played further down belong to the same press and bring it
  // to about 1.1.
  Hold(entry, 0.8f);
  EXPECT_EQ(record().FindItem(no)->Lock, 0) << "not yet";
  PlaySeconds(0.3f);
  EXPECT_EQ(entry->Lock, 1);
  EXPECT_EQ(record().FindItem(no)->Lock, 1);
  EXPECT_TRUE(entry->gameObject().Find("Lock")->activeSelf());
  // The press has now lasted about 2.6 seconds, long enough for a second toggle to have undone the
  // lock if the hold counted again from zero.
  PlaySeconds(1.5f);
  EXPECT_EQ(entry->Lock, 1) << "one toggle per press";
  Release(entry);
  Hold(entry, 1.1f);
  Release(entry);
  EXPECT_EQ(record().FindItem(no)->Lock, 0) << "held again: unlocked";
  EXPECT_FALSE(entry->gameObject().Find("Lock")->activeSelf());
  // Shop offers are not locked by holding them.
  Tap(Hub("ShopPanel/BuyTab"));
  Hold(Offer(0), 1.2f);
  Release(Offer(0));
  EXPECT_EQ(Offer(0)->Lock, 0);
}

TEST_F(ShopTest, AFingerMovingOverTheListLocksNothing) {
  std::vector<int> nos;
  OpenHub([&](SaveData& d) {
    // Twelve items with levels from 50 down to 39. Their numbers are kept so that the end of the
    // test can look at all of them.
    for (int i = 0; i < 12; ++i) nos.push_back(AddItemTo(d, MakeItem(0, 9, 50 - i)));
  });
  OpenShop();
  SellTab();
  auto entries = ShownOwnedEntries();
  // Pressed on one entry, slid onto the next and held there.
  glm::vec2 a = CentreOf(entries[0]), b = CentreOf(entries[1]);
  world->input.PointerDown(a.x, a.y);
  world->StepFrames(2);
  world->input.PointerMove(b.x + 40.f, a.y);  // sideways within the first: still its press
  world->StepFrames(1);
  world->input.PointerMove(b.x, b.y - 2.f);
  // Long enough to lock an entry, had the press begun on the one the finger now rests on.
  PlaySeconds(1.5f);
  world->input.PointerUp(b.x, b.y);
  world->StepFrames(1);
  // Pressed and dragged: the list scrolls under the finger.
  glm::vec2 c = CentreOf(entries[2]);
  world->input.PointerDown(c.x, c.y);
  world->StepFrames(1);
  for (int i = 1; i <= 6; ++i) {
    // Six moves of 15, one frame apart, make a gradual drag of 90 that ends where the pointer is
    // later lifted.
    world->input.PointerMove(c.x, c.y - 15.f * float(i));
    world->StepFrames(1);
  }
  // Rests longer than a second after the drag, so a hold that scrolling failed to cancel would
  // lock something here.
  PlaySeconds(1.5f);
  world->input.PointerUp(c.x, c.y - 90.f);
  world->StepFrames(1);
  for (int no : nos) EXPECT_EQ(record().FindItem(no)->Lock, 0) << no;
}

TEST_F(ShopTest, SortingRewritesTheEntriesInPlaceAndClearsTheHighlight) {
  OpenHub([](SaveData& d) {
    d.Money = 100000;
    AddItems(d, {MakeItem(0, 9, 5, 3), MakeItem(0, 12, 7, 1), MakeItem(0, 14, 2, 2)});
  });
  OpenShop();
  SellTab();
  // Highlights an entry, so that the first sort has something to clear.
  TapEntry(&OwnedEntries()[1]->gameObject());
  struct Case {
    int sort;
    // Says whether two neighbours may stand in this order. Equal keys are allowed, so the order
    // among ties is not fixed.
    bool (*ordered)(const GetItemData&, const GetItemData&);
  } cases[] = {{1, [](const GetItemData& a, const GetItemData& b) { return a.Rank >= b.Rank; }},
               {2, [](const GetItemData& a, const GetItemData& b) { return a.Name <= b.Name; }},
               {0, [](const GetItemData& a, const GetItemData& b) { return a.Lv >= b.Lv; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sort);
    Tap(Hub("ItemBoxPanel/ItemBox/SortButton" + std::to_string(c.sort)));
    EXPECT_EQ(map().ItemZenTouchNo, -1);
    const auto& items = record().GetItemList;
    auto entries = OwnedEntries();
    ASSERT_EQ(entries.size(), items.size());
    // Sorting reorders the record itself, and the entry at each index must show the item at the
    // same index.
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(entries[i]->Item(), items[i]);
    for (size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(c.ordered(items[i - 1], items[i]));
  }
  // Items gained while the list is open leave it behind the record, and one lost
  // without notice leaves it longer than the record: a sort catches up first.
  gc().GetItemFunc(false, 0, 0);
  gc().GetItemFunc(false, 0, 0);
  ASSERT_TRUE(gc().HaveItemScrollReStart);
  Tap(Hub("ItemBoxPanel/ItemBox/SortButton2"));
  auto entries = OwnedEntries();
  ASSERT_EQ(entries.size(), record().GetItemList.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->Item(), record().GetItemList[i]);
  // Removed behind the hub's back without raising the flag, so the sort has to notice the
  // difference in length by itself.
  record().GetItemList.pop_back();
  Tap(Hub("ItemBoxPanel/ItemBox/SortButton1"));
  // Fetched again, because a sort that changes the number of entries may have replaced the ones
  // collected before.
  entries = OwnedEntries();
  ASSERT_EQ(entries.size(), record().GetItemList.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->Item(), record().GetItemList[i]);
}

TEST_F(ShopTest, TheItemBoxListsEverythingAgainAfterASlotShowedOnlyItsKind) {
  OpenHub([](SaveData& d) {
    d.Money = 100000;
    AddItems(d, {MakeItem(0, 9, 5), MakeItem(0, 12, 7)});
  });
  TapHub("DownUiBox/EquipMenuButton");
  // Opening the box from an equipment slot narrows the list to the kind that slot takes; this is
  // the filter that must not linger.
  TapHub("EquipPanel/SaEquipBox/Button0");
  for (auto* e : ShownOwnedEntries()) EXPECT_EQ(MapController::ItemType(e->Name), 0) << "swords only";
  Tap(Hub("ItemBoxPanel/BackButton"));
  Tap(Hub("EquipPanel/BackButton"));
  Tap(Hub("DownUiBox/ItemBoxMenuButton"));
  EXPECT_EQ(ShownOwnedEntries().size(), record().GetItemList.size());
  // -1 stands for no slot chosen. A slot number left here would let a later sort filter the list
  // again.
  EXPECT_EQ(map().NowTouchEquipTypeNo, -1);
  // Sorting in the box must not bring the slot's filter back.
  Tap(Hub("ItemBoxPanel/ItemBox/SortButton1"));
  EXPECT_EQ(ShownOwnedEntries().size(), record().GetItemList.size());
  // After a purchase the box shows the new item too.
  Tap(Hub("ItemBoxPanel/BackButton"));
  TapHub("DownUiBox/ShopMenuButton");
  TapEntry(&Offer(0)->gameObject());
  Tap(BuyButton());
  Tap(Hub("ItemBoxPanel/BackButton"));
  Tap(Hub("DownUiBox/ItemBoxMenuButton"));
  EXPECT_NE(OwnedEntry(record().GetItemSum - 1), nullptr);
  EXPECT_EQ(OwnedEntries().size(), record().GetItemList.size());
}

}  // namespace
}  // namespace kagura
