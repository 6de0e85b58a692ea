/*
 * Walks through the hub's Kiwami panel, from its button in DownUiBox over the list of four choices
 * and the yes/no box to the battle scene. Each test lets OpenHub edit the save record first, then
 * taps and compares what is shown with KiwamiBattleNo, the record in memory and the saved one.
 * KiwamiBattleNo carries the choice between screens: 0 to 3 name a choice, -1 a normal battle.
 */
#include <gtest/gtest.h>

#include "hub/HubFixture.h"

namespace kagura {
namespace {

using KiwamiTest = HubFixture;

TEST_F(KiwamiTest, EachChoiceAsksItsQuestionAndKeepsItsNumberUntilANormalBattle) {
  OpenHub([](SaveData& d) {
    d.Event[19] = 1;
    d.Tutorial[9] = 1;
    d.MNowDay = 12;
    d.MMaxDay = 34;
  });
  const std::string questions[] = {"対　鬼に行きますか？", "対　雪女に行きますか？", "対　雷獣に行きますか？",
                                   "無限の間に行きますか？\n現在進行日数　12日\n最大進行日数　34日"};
  TapHub("DownUiBox/ExBattleButton");
  ASSERT_TRUE(Shown("KiwamiBattlePanel"));
  EXPECT_FALSE(Shown("DownUiBox"));
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    Tap(Hub("KiwamiBattlePanel/KiwamiSelectList/KiwamiButton" + std::to_string(n)));
    EXPECT_EQ(Label("KiwamiBattlePanel/KiwamiDecideBox/KiwamiBattleSelectTx"), questions[n]);
    EXPECT_EQ(gc().KiwamiBattleNo, n);
    EXPECT_FALSE(Shown("KiwamiBattlePanel/KiwamiSelectList"));
    Tap(Hub("KiwamiBattlePanel/KiwamiDecideBox/NoButton"));
    EXPECT_TRUE(Shown("KiwamiBattlePanel/KiwamiSelectList"));
    EXPECT_EQ(gc().KiwamiBattleNo, n) << "kept after going back";
  }
  Tap(Hub("KiwamiBattlePanel/BackButton"));
  EXPECT_FALSE(Shown("KiwamiBattlePanel"));
  EXPECT_TRUE(Shown("DownUiBox"));
  // The 3 is left over from the last pass of the loop; closing the panel does not clear it.
  EXPECT_EQ(gc().KiwamiBattleNo, 3);
  Tap(Hub("DownUiBox/BattleButton"));
  EXPECT_EQ(gc().KiwamiBattleNo, -1);
}

TEST_F(KiwamiTest, YesSavesAndEntersTheEndlessRunOnce) {
  OpenHub([](SaveData& d) {
    d.Event[19] = 1;
    d.Tutorial[9] = 1;
  });
  TapHub("DownUiBox/ExBattleButton");
  Tap(Hub("KiwamiBattlePanel/KiwamiSelectList/KiwamiButton3"));
  // Changed in memory after the hub has opened, so 4321 in the saved record shows that Yes did the
  // saving.
  record().Money = 4321;
  Tap(Hub("KiwamiBattlePanel/KiwamiDecideBox/YesButton"));
  EXPECT_FALSE(map().TouchEnable);
  EXPECT_EQ(Saved().Money, 4321);
  // A second save would now store 1, so the 4321 still found below shows that the repeated call
  // stopped early.
  record().Money = 1;
  map().KiwamiBattleGoBattleScene();
  EXPECT_EQ(Saved().Money, 4321) << "a second tap does nothing";
  PlaySeconds(1.2f);
  EXPECT_EQ(world->activeScene(), "Battle");
  EXPECT_EQ(gc().KiwamiBattleNo, 3);
}

TEST_F(KiwamiTest, MoreThanTwoHundredItemsShowTheLimitPageInstead) {
  OpenHub([](SaveData& d) {
    d.Event[19] = 1;
    d.Tutorial[9] = 1;
    while (d.GetItemList.size() < 201) AddItemTo(d, MakeItem(0, 9, 1));
  });
  Tap(Hub("DownUiBox/ExBattleButton"));
  EXPECT_EQ(TutorialShown(), 7);
  EXPECT_FALSE(Shown("KiwamiBattlePanel"));
}

}  // namespace
}  // namespace kagura
