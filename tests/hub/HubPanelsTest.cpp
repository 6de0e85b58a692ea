/*
 * Drives the hub's panels by taps, key presses and direct controller calls, then checks what is
 * shown, what the live record holds and what has reached the save file. Tests open the hub with an
 * optional edit of the starting SaveData, act, and read the outcome back; a test that opens the
 * hub once per case calls FreshDir before each opening. record() is the state in memory, while
 * Saved() and FileText() read the file, so comparing the two shows whether an action saved.
 * Several tests are one long walk in which each step starts from the screen the last one left.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/SaveBounds.h"
#include "hub/HubFixture.h"
#include "hub/SpecialBox.h"

namespace kagura {
namespace {

using HubPanelsTest = HubFixture;

// Items of the first kind until the record holds `count`.
void FillItems(SaveData& d, size_t count) {
  while (d.GetItemList.size() < count) AddItemTo(d, MakeItem(0, 9, 1));
}

// The limit is inclusive: 200 items open the battle question, while 201 bring up tutorial page 7
// instead. Each case runs twice because the refusal must leave Tutorial[7] at 0, so that the page
// returns at the next attempt.
TEST_F(HubPanelsTest, TwoHundredItemsMayGoToBattleTwoHundredAndOneMayNot) {
  struct Case {
    size_t items;
    bool panel;
  } cases[] = {{200, true}, {201, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    FreshDir();
    OpenHub([&](SaveData& d) {
      d.NowDay = 7;
      // The count is a total: the record already starts with 8 items, so the 200 case adds 192.
      FillItems(d, c.items);
    });
    // A leftover choice of another battle. Opening the ordinary question must reset it to -1,
    // which could not be seen if it started at -1.
    gc().KiwamiBattleNo = 2;
    for (int time = 0; time < 2; ++time) {
      ClearEffects();
      Tap(Hub("DownUiBox/BattleButton"));
      EXPECT_EQ(Shown("BattlePanel"), c.panel);
      EXPECT_EQ(Shown("DownUiBox"), !c.panel);
      if (c.panel) {
        EXPECT_EQ(Label("BattlePanel/BattleBox/BattleDayTx"), "7日目\n先に進みますか？");
        EXPECT_EQ(gc().KiwamiBattleNo, -1);
        EXPECT_EQ(Effects(0), 1);
        Tap(Hub("BattlePanel/BattleBox/BattleNoButton"));
        EXPECT_TRUE(Shown("DownUiBox"));
      } else {
        EXPECT_EQ(TutorialShown(), 7) << "every time, time " << time;
        EXPECT_EQ(record().Tutorial[7], 0) << "never marked as seen";
        CloseTutorial();
      }
    }
  }
}

// The limit is checked a second time on Yes, because the record can change between the question
// and the answer. The panel opens at exactly 200 and the answer is given at 201.
TEST_F(HubPanelsTest, TheItemLimitHoldsAgainAtTheDoor) {
  OpenHub([](SaveData& d) { FillItems(d, 200); });
  Tap(Hub("DownUiBox/BattleButton"));
  ASSERT_TRUE(Shown("BattlePanel"));
  const std::string before = *FileText();
  // An item gained while the question is open.
  AddItemTo(record(), MakeItem(0, 1, 1));
  Tap(Hub("BattlePanel/BattleBox/BattleYesButton"));
  EXPECT_EQ(TutorialShown(), 7);
  EXPECT_TRUE(map().TouchEnable);
  EXPECT_FALSE(Shown("BattlePanel"));
  // Longer than the 1.1 seconds after which an accepted battle has changed the scene in the next
  // test, so still being on the map means that no move was under way.
  PlaySeconds(1.5f);
  EXPECT_EQ(world->activeScene(), "Map");
  EXPECT_EQ(*FileText(), before) << "nothing saved on a refusal";
}

TEST_F(HubPanelsTest, YesSavesOnceAndMovesToTheBattleIgnoringASecondTap) {
  OpenHub();
  Tap(Hub("DownUiBox/BattleButton"));
  // Money serves as a marker for when the file is written. 777 is set after the question opened,
  // so it can only reach the file through the Yes tap; 778 would show up there if the second tap
  // saved again.
  record().Money = 777;
  Tap(Hub("BattlePanel/BattleBox/BattleYesButton"));
  EXPECT_FALSE(map().TouchEnable);
  EXPECT_EQ(Saved().Money, 777);
  record().Money = 778;
  Tap(Hub("BattlePanel/BattleBox/BattleYesButton"));
  EXPECT_EQ(Saved().Money, 777) << "the second tap during the fade does nothing";
  PlaySeconds(1.1f);
  EXPECT_EQ(world->activeScene(), "Battle");
}

// The panel table is what the controller finds its panels by and closes them by: each entry
// names a panel the scene builds, its back order is there exactly when the panel has a back
// button of its own, and closing all leaves only those the table keeps open.
TEST_F(HubPanelsTest, EveryPanelOfTheTableIsFoundAndCloseAllClosesThoseItSays) {
  OpenHub();
  // insert() reports false for a value already in the set, so two panels sharing a back order fail
  // here. With a shared order it would be undecided which of them closes first.
  std::set<int> backOrders;
  for (const HubPanel& p : kHubPanels) {
    // The table holds pointers to members of the controller; each slot is a weak reference that
    // must lock to a panel the scene really built.
    auto panel = (map().*p.slot).lock();
    ASSERT_TRUE(panel) << p.name;
    EXPECT_EQ(panel->name, p.name);
    EXPECT_EQ(panel->Find("BackButton") != nullptr, p.backOrder != HubPanel::kNoBackButton) << p.name;
    if (p.backOrder != HubPanel::kNoBackButton) EXPECT_TRUE(backOrders.insert(p.backOrder).second) << p.name;
    // Everything is opened, so that the check after UIPanelAllFalse has something to close for
    // each entry and the panels left open are left open by the table's choice.
    panel->SetActive(true);
  }
  // The item box opens over the shop, the equipment and the skills: backing out closes it first.
  auto order = [](const char* name) {
    // Names are compared by content through string_view, since equal C strings need not share an
    // address.
    for (const HubPanel& p : kHubPanels)
      if (std::string_view(p.name) == name) return p.backOrder;
    return HubPanel::kNoBackButton;
  };
  // A lower order closes earlier, so the item box must rank below each panel it can lie over.
  for (const char* under : {hubpanel::kShop, hubpanel::kEquip, hubpanel::kSkill})
    EXPECT_LT(order(hubpanel::kItemBox), order(under)) << under;
  map().UIPanelAllFalse();
  for (const HubPanel& p : kHubPanels) EXPECT_EQ(IsShown(map().*p.slot), !p.closedByCloseAll) << p.name;
}

TEST_F(HubPanelsTest, TheBackButtonStepsBackOneLevelAtATime) {
  OpenHub();
  // The rows are one continuous walk and cannot be reordered or dropped singly. For example, slot
  // 0 of the samurai leads to SaItemList, the item box's back button returns to Main with his side
  // of the equipment still showing, and only the equipment panel's own back button leads out to
  // DownUiBox.
  struct Step {
    const char* tap;
    BackSituation situation;
    const char* shownAfter;
  } steps[] = {
      {"DownUiBox/EquipMenuButton", BackSituation::Main, "EquipPanel/SaEquipBox"},
      {"EquipPanel/SaEquipBox/Button0", BackSituation::SaItemList, "ItemBoxPanel/ItemBox"},
      {"ItemBoxPanel/BackButton", BackSituation::Main, "EquipPanel/SaEquipBox"},
      {"EquipPanel/EquipMiButton", BackSituation::Main, "EquipPanel/MiEquipBox"},
      {"EquipPanel/MiEquipBox/Button2", BackSituation::MiItemList, "ItemBoxPanel/EquipNowDataBox"},
      {"ItemBoxPanel/BackButton", BackSituation::Main, "EquipPanel/MiEquipBox"},
      {"EquipPanel/MiEquipBox/WazaBox/Button1", BackSituation::MiSkillList, "ItemBoxPanel/SkillBox"},
      {"ItemBoxPanel/BackButton", BackSituation::Main, "EquipPanel/EquipMiButton"},
      {"EquipPanel/BackButton", BackSituation::Main, "DownUiBox"},
      {"DownUiBox/SkillMenuButton", BackSituation::SkillPanel, "SkillPanel/SaSkillTree"},
      {"SkillPanel/BackButton", BackSituation::Main, "DownUiBox"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tap);
    TapHub(s.tap);
    EXPECT_EQ(map().BackButtonSituation, s.situation);
    EXPECT_TRUE(Shown(s.shownAfter));
  }
  EXPECT_FALSE(Shown("EquipPanel"));
  EXPECT_FALSE(Shown("ItemBoxPanel"));
  EXPECT_FALSE(Shown("PanelShade")) << "the shade goes with the last panel";
  // The walk touched slots of both heroes, so -1 here means that the touched slot was forgotten on
  // the way out.
  EXPECT_EQ(map().NowTouchEquipTypeNo, -1);
}

TEST_F(HubPanelsTest, SkillSlotListBackClearsTheTouchedSkill) {
  OpenHub();
  TapHub("DownUiBox/EquipMenuButton");
  TapHub("EquipPanel/SaEquipBox/WazaBox/Button1");
  Tap(&SkillEntry(0, 0)->gameObject());
  EXPECT_EQ(map().SkillZenTouchNo, 0);
  Tap(Hub("ItemBoxPanel/BackButton"));
  // 0 is a real touched skill, as the tap just showed, so the cleared state has to be a number
  // outside the list.
  EXPECT_EQ(map().SkillZenTouchNo, -10);
  EXPECT_EQ(map().BackButtonSituation, BackSituation::Main);
}

TEST_F(HubPanelsTest, KeysCloseWhatIsOpenEnterTheBattleAndScrollTheList) {
  // Thirty items make the sell list long enough to scroll by two whole entries without hitting its
  // end.
  OpenHub([](SaveData& d) { FillItems(d, 30); });
  // A key only takes effect when a frame runs, so each press is followed by one step.
  auto press = [&](const char* key) {
    world->input.KeyDown(key);
    world->StepFrames(1);
  };
  TapHub("DownUiBox/ShopMenuButton");
  // Three levels are now open: the shop, the selection panel and its level list. Each back key
  // must close just one, and Escape and Backspace count as the same key.
  Tap(Hub("ShopPanel/SelectSellTab"));
  Tap(Hub("ShopPanel/SelectSellPanel/SelectSellLvButton"));
  press("Escape");
  EXPECT_FALSE(Shown("ShopPanel/SelectSellPanel/SelectSellLvScroll")) << "the innermost first";
  EXPECT_TRUE(Shown("ShopPanel/SelectSellPanel"));
  press("Backspace");
  EXPECT_FALSE(Shown("ShopPanel/SelectSellPanel"));
  EXPECT_TRUE(Shown("ShopPanel"));
  Tap(Hub("ShopPanel/SellTab"));
  auto* content = map().HaveItemScroll.lock()->gameObject().GetComponent<RectTransform>();
  const float top = content->anchoredPosition.y;
  press("Down");
  press("Down");
  // One entry is 160 units: two presses down give 320, and one press up brings it back to 160.
  EXPECT_NEAR(content->anchoredPosition.y - top, 320.f, 0.5f) << "two entries down";
  press("Up");
  EXPECT_NEAR(content->anchoredPosition.y - top, 160.f, 0.5f);
  press("Escape");
  EXPECT_FALSE(Shown("ShopPanel"));
  EXPECT_TRUE(Shown("DownUiBox"));
  // The same key has two roles: the first press opens the battle question, the second answers it
  // with Yes and starts the fade.
  press("B");
  EXPECT_TRUE(Shown("BattlePanel"));
  press("B");
  EXPECT_FALSE(map().TouchEnable);
  PlaySeconds(1.1f);
  EXPECT_EQ(world->activeScene(), "Battle");
}

TEST_F(HubPanelsTest, SalesAndRewardsStopAtTheBoundsTheLoaderHolds) {
  // Being constexpr, the bound can be used in the edit lambdas without capturing it.
  constexpr int top = SaveBounds::Amount.hi;
  struct Case {
    const char* what;
    std::function<void(SaveData&)> edit;
    std::function<void()> act;
  } cases[] = {
      {"a sale",
       [](SaveData& d) {
         // One below the bound, so a gain of 2 or more would overshoot unless it is clamped.
         d.Money = top - 1;
         AddItemTo(d, MakeItem(0, 9, 50, 3));
       },
       [this] {
         // A sale acts on the item whose number is in ItemZenTouchNo. The item is recognised by
         // its level 50, as its number is only given when it is added.
         for (const GetItemData& it : record().GetItemList)
           if (it.Lv == 50) map().ItemZenTouchNo = it.No;
         map().SellButtonFunk();
       }},
      {"the special box's money and magatama",
       [](SaveData& d) {
         d.Money = d.Maga = top - 1;
         d.MLv = {30, 20};
         d.MaxDay = 40;
       },
       [this] {
         world->random.ScriptInts({3, 2, 0});
         map().SpecialBoxPanelAppear();
         Hub("SpecialBoxPanel")->GetComponent<SpecialBox>()->RewardSpecialBoxGetFunk();
       }},
      {"the rebirth's magatama",
       [](SaveData& d) {
         d.Maga = top - 1;
         d.PDead = true;
         d.ClearDays = 100;
         d.Tutorial[5] = 1;
       },
       [this] { Tap(Hub("RibirthPanel/RibirthResultBox")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDir();
    OpenHub(c.edit);
    c.act();
    EXPECT_LE(record().Money, top);
    EXPECT_LE(record().Maga, top);
    // Either amount may be the one at the bound, since the sale raises only Money and the rebirth
    // only Maga.
    EXPECT_TRUE(record().Money == top || record().Maga == top) << "it reached the bound and stopped there";
    // Repair takes a record it may change and reports whether it did, so it is given a copy.
    SaveData again = record();
    EXPECT_FALSE(SaveJson::Repair(again)) << "nothing for the next start to repair";
  }
}

TEST_F(HubPanelsTest, EscapeClosesTheSpecialBoxBeforeThePanelUnderIt) {
  OpenHub();
  TapHub("DownUiBox/EquipMenuButton");
  // The rewarded advertisement needs half a second to load, and the count of ten seconds starts
  // after that.
  PlaySeconds(10.5f);
  ASSERT_TRUE(Shown("UpUiBox/SpecialBoxButton")) << "the box is offered over the equipment";
  Tap(Hub("UpUiBox/SpecialBoxButton"));
  ASSERT_TRUE(Shown("SpecialBoxPanel"));
  world->input.KeyDown("Escape");
  world->StepFrames(1);
  EXPECT_FALSE(Shown("SpecialBoxPanel")) << "the topmost first";
  EXPECT_TRUE(Shown("EquipPanel"));
  world->input.KeyDown("Escape");
  world->StepFrames(1);
  EXPECT_FALSE(Shown("EquipPanel"));
}

TEST_F(HubPanelsTest, KeysWaitWhileATutorialPageIsOpen) {
  OpenHub();
  TapHub("DownUiBox/ShopMenuButton");
  Tap(Hub("ShopPanel/BackButton"));
  ASSERT_EQ(TutorialShown(), -1);
  Tap(Hub("DownUiBox/ItemBoxMenuButton"));
  record().Tutorial[3] = 0;
  Tap(Hub("ItemBoxPanel/BackButton"));
  Tap(Hub("DownUiBox/SkillMenuButton"));
  // Without an open page the next check would prove nothing, since Escape normally closes the
  // panel.
  ASSERT_EQ(TutorialShown(), 3);
  world->input.KeyDown("Escape");
  world->StepFrames(1);
  EXPECT_TRUE(Shown("SkillPanel")) << "the page has the keys";
}

}  // namespace
}  // namespace kagura
