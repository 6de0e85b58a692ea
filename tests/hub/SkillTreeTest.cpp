/*
 * Exercises the skill tree: learning and raising skills, the refusals, the ultimates that stay
 * unnamed, and the reset paid for with an advertisement. Tests set points and levels in the save
 * before the hub opens, then tap nodes and compare the record with the colours, names and captions
 * shown. A level costs three points. Learning a new skill changes the tree at once but only marks
 * the hub's skill list, which is rebuilt when the panel closes. The reset runs from the question
 * through the advertisement to the reward, and must still act on the hero the question named.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "hub/HubFixture.h"
#include "platform/Services.h"

namespace kagura {
namespace {

class SkillTreeTest : public HubFixture {
 protected:
  // The panel is expected to open on hero 0, so only hero 1 needs a tap of the tab.
  void OpenSkills(int hero = 0) {
    TapHub("DownUiBox/SkillMenuButton");
    if (hero == 1) Tap(Hub("SkillPanel/SkillMiButton"));
  }
  GameObject* LvUp() { return map().SkillLvUpButtonObj.lock().get(); }
  bool LvUpShown() { return Shown("SkillPanel/SkillDataBox/SkillLvUpButton"); }
  std::string LvUpCaption() { return Label("SkillPanel/SkillDataBox/SkillLvUpButton/Text"); }
};

TEST_F(SkillTreeTest, LearningANewSkillSpendsThreePointsAndRebuildsTheListOnClose) {
  // Seven points, so that one level leaves 4, a remainder that cannot be taken for the cost of 3.
  OpenHub([](SaveData& d) { d.SP[0] = 7; });
  OpenSkills();
  EXPECT_EQ(Label("SkillPanel/SkillPointTx"), "7");
  EXPECT_EQ(TreeNode(0, 10)->GetComponent<Image>()->color, map().SaDarkButtonColor);
  Tap(TreeNode(0, 10));
  EXPECT_TRUE(Shown("SkillPanel/SkillDataBox"));
  EXPECT_EQ(LvUpCaption(), "取　得");
  ClearEffects();
  Tap(LvUp());
  EXPECT_EQ(record().SaSkillList[10], 1);
  EXPECT_EQ(record().SP[0], 4);
  EXPECT_EQ(Label("SkillPanel/SkillPointTx"), "4");
  EXPECT_EQ(Effects(0), 1);
  EXPECT_EQ(LvUpCaption(), "強　化");
  EXPECT_EQ(TreeNode(0, 10)->GetComponent<Image>()->color, map().SaNomalButtonColor);
  EXPECT_EQ(TreeNode(0, 20)->Find("Tx")->GetComponent<Text>()->color, (Color{1, 1, 1, 1})) << "the next tier opens";
  EXPECT_TRUE(map().SkillListChange);
  EXPECT_EQ(SkillEntry(0, 10), nullptr) << "the list waits for the panel to close";
  Tap(Hub("SkillPanel/BackButton"));
  EXPECT_NE(SkillEntry(0, 10), nullptr);
  EXPECT_FALSE(map().SkillListChange);
}

TEST_F(SkillTreeTest, RaisingALevelOnlyLeavesTheListAsItWas) {
  OpenHub([](SaveData& d) { d.SP[0] = 3; });
  // Kept to compare identities: the entry must be the very same object after the panel closes,
  // which a rebuilt list would not give.
  SkillButtonData* before = SkillEntry(0, 0);
  ASSERT_NE(before, nullptr);
  OpenSkills();
  Tap(TreeNode(0, 0));
  Tap(LvUp());
  EXPECT_EQ(record().SaSkillList[0], 2);
  Tap(Hub("SkillPanel/BackButton"));
  EXPECT_EQ(SkillEntry(0, 0), before) << "not rebuilt";
}

TEST_F(SkillTreeTest, RefusalsLeaveEverythingAsItWas) {
  // Each case is refused for one reason alone: the first and last have points to spare, and the
  // second has a learned skill below its maximum. A null caption goes with a hidden button, whose
  // text is not looked at.
  struct Case {
    const char* what;
    int points, skill, level;
    bool buttonShown;
    const char* caption;
  } cases[] = {
      {"a tier-2 skill without the one below", 9, 11, 0, false, nullptr},
      {"fewer than three points", 2, 0, 1, true, "強　化"},
      {"already at its maximum", 9, 0, 10, true, "最　大"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDir();
    OpenHub([&](SaveData& d) {
      d.SP[0] = c.points;
      d.SaSkillList[size_t(c.skill)] = c.level;
    });
    OpenSkills();
    Tap(TreeNode(0, c.skill));
    EXPECT_TRUE(Shown("SkillPanel/SkillDataBox")) << "the skill is explained all the same";
    EXPECT_EQ(LvUpShown(), c.buttonShown);
    if (c.caption) EXPECT_EQ(LvUpCaption(), c.caption);
    ClearEffects();
    // Calls the handler itself, because in the first case the button is hidden and a tap could not
    // reach it. The handler therefore has to refuse without relying on what is shown.
    map().SkillLvUpButton();
    EXPECT_EQ(Effects(1), 1);
    EXPECT_EQ(record().SaSkillList[size_t(c.skill)], c.level);
    EXPECT_EQ(record().SP[0], c.points);
  }
}

TEST_F(SkillTreeTest, UltimateNodesStaySecretUntilTheyCanBeHad) {
  OpenHub([](SaveData& d) {
    // Exactly enough for two levels at three points each: skill 30, then the ultimate 40, which
    // leaves 0.
    d.SP[0] = 6;
    d.SaSkillList[10] = d.SaSkillList[20] = 1;
    d.MiSkillList[10] = d.MiSkillList[20] = d.MiSkillList[30] = 1;
  });
  OpenSkills();
  EXPECT_EQ(TreeName(0, 40), "奥義");
  EXPECT_EQ(TreeName(1, 40), "奥義") << "the story grants hers, whatever she has learned";
  ClearEffects();
  Tap(TreeNode(0, 40));
  EXPECT_FALSE(Shown("SkillPanel/SkillDataBox")) << "nothing to explain yet";
  // Learning 30 shows the name of the ultimate above it at once.
  Tap(TreeNode(0, 30));
  Tap(LvUp());
  EXPECT_EQ(TreeName(0, 40), SkillItemData::SaSkill(40)->SkillName);
  EXPECT_EQ(TreeName(0, 41), "奥義");
  // And the ultimate itself can be learned; nothing lies above it.
  Tap(TreeNode(0, 40));
  ASSERT_TRUE(LvUpShown());
  Tap(LvUp());
  EXPECT_EQ(record().SaSkillList[40], 1);
  EXPECT_EQ(record().SP[0], 0);
  // The shrine maiden's, once the story has granted it.
  record().MiSkillList[40] = 1;
  Tap(Hub("SkillPanel/BackButton"));
  OpenSkills(1);
  EXPECT_EQ(TreeName(1, 40), "奥義") << "the tree is set up when the hub opens";
  // Has to come before Boot, which starts from the saved file; the grant exists only in memory
  // until then.
  save().Save(record());
  Boot();
  PlaySeconds(0.6f);
  EXPECT_EQ(TreeName(1, 40), SkillItemData::MiSkill(40)->SkillName);
}

TEST_F(SkillTreeTest, ANodeOutsideTheTablesIsLeftAlone) {
  OpenHub();
  auto* node = TreeNode(0, 2)->GetComponent<SkillTreeButton>();
  node->SkillNo = 55;
  // A marker that setting up the node would overwrite if it accepted number 55.
  node->SkillNameTx.lock()->text = "?";
  node->SkillTreeButtonStart();
  EXPECT_EQ(node->SkillNameTx.lock()->text, "?");
  // Another marker: a refused call must leave the skill chosen earlier as it was.
  map().LvUpSkillNo = 1;
  map().SkillExplainBoxAppear(0, 55);
  EXPECT_FALSE(Shown("SkillPanel/SkillDataBox"));
  EXPECT_EQ(map().LvUpSkillNo, 1);
  map().SkillExplainBoxAppear(3, 0);
  EXPECT_FALSE(Shown("SkillPanel/SkillDataBox")) << "no third hero";
}

TEST_F(SkillTreeTest, ResetGivesEveryPointBackAndKeepsTheStorysUltimates) {
  // Three points come back for each level removed. Hero 0 loses 3 + 2 levels, which gives 15. Hero
  // 1 keeps the first level of ultimate 41, so 3 levels there and 1 of skill 0 give 12.
  struct Case {
    int hero;
    std::vector<std::pair<int, int>> levels, after;
    int gained;
  } cases[] = {
      {0, {{0, 3}, {10, 2}}, {{0, 0}, {10, 0}}, 15},
      {1, {{41, 4}, {0, 1}}, {{41, 1}, {0, 0}}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero);
    FreshDir();
    OpenHub([&](SaveData& d) {
      auto& levels = c.hero == 0 ? d.SaSkillList : d.MiSkillList;
      // Clears the skills a new save starts with, which would otherwise add to the points given
      // back.
      std::fill(levels.begin(), levels.end(), 0);
      for (auto [n, lv] : c.levels) levels[size_t(n)] = lv;
      d.SP[size_t(c.hero)] = 1;
      (c.hero == 0 ? d.SaEqipSkill : d.MiEqipSkill) = {0, 10, -1, -1, 41, -1, -1, -1, -1};
    });
    map().SkillResetChara = c.hero;
    // The reward itself, called without the question or the advertisement; the next test goes the
    // whole way.
    map().RewardSkillResetFunk();
    const auto& levels = c.hero == 0 ? record().SaSkillList : record().MiSkillList;
    for (auto [n, lv] : c.after) EXPECT_EQ(levels[size_t(n)], lv) << n;
    EXPECT_EQ(record().SP[size_t(c.hero)], 1 + c.gained);
    // Every slot is emptied, even the one holding 41, which hero 1 still knows at level 1 after
    // the reset.
    for (int s : c.hero == 0 ? record().SaEqipSkill : record().MiEqipSkill) EXPECT_EQ(s, -1);
    EXPECT_EQ(Saved().SP, record().SP) << "a save point";
    EXPECT_EQ(Label("EquipPanel/" + std::string(c.hero == 0 ? "Sa" : "Mi") + "EquipBox/WazaBox/Button0/Tx"), "なし");
  }
}

TEST_F(SkillTreeTest, ResetIsPaidForByARewardedAdvertisementWatchedToTheEnd) {
  OpenHub([](SaveData& d) {
    d.SP[0] = 0;
    d.SaSkillList[0] = 4;
  });
  OpenSkills();
  ASSERT_TRUE(Shown("SkillPanel/SkillResetButton")) << "a rewarded advertisement is loaded";
  Tap(Hub("SkillPanel/SkillResetButton"));
  ASSERT_TRUE(Shown("SkillPanel/SkillResetPanel"));
  Tap(Hub("SkillPanel/SkillResetPanel/YesButton"));
  ASSERT_TRUE(world->services.ads->showing());
  // Plays a little beyond the full length before closing, so the advertisement counts as watched.
  // The second after it leaves time for the reward to arrive.
  PlaySeconds(world->services.ads->showSeconds + 0.2f);
  world->services.ads->Close();
  PlaySeconds(1.f);
  EXPECT_EQ(record().SaSkillList[0], 0);
  // Four levels at three points each.
  EXPECT_EQ(record().SP[0], 12);
  EXPECT_EQ(Label("SkillPanel/SkillPointTx"), "12");
  EXPECT_EQ(TreeNode(0, 0)->GetComponent<Image>()->color, map().SaDarkButtonColor) << "the tree is drawn again";
  EXPECT_EQ(Saved().SP[0], 12);
}

TEST_F(SkillTreeTest, TheResetActsOnTheHeroTheQuestionNamedWhateverTabIsTappedAfter) {
  OpenHub([](SaveData& d) {
    d.SaSkillList[0] = 4;
    d.MiSkillList[0] = 3;
    // Puts a skill in a slot of the hero who is not asked about, so that a reset of the wrong hero
    // would show there as -1.
    d.MiEqipSkill[0] = 0;
  });
  OpenSkills();
  Tap(Hub("SkillPanel/SkillResetButton"));
  ASSERT_EQ(Label("SkillPanel/SkillResetPanel/SkillResetTx"), gc().SaName + "の技を\nすべて忘れますか？");
  Tap(Hub("SkillPanel/SkillMiButton"));
  EXPECT_EQ(map().SelectCharacter, 0) << "the tabs wait while the question is open";
  Tap(Hub("SkillPanel/SkillResetPanel/YesButton"));
  ASSERT_TRUE(world->services.ads->showing());
  PlaySeconds(world->services.ads->showSeconds + 0.2f);
  world->services.ads->Close();
  PlaySeconds(1.f);
  EXPECT_EQ(record().SaSkillList[0], 0) << "the samurai, as asked";
  EXPECT_EQ(record().MiSkillList[0], 3) << "the shrine maiden keeps her skills";
  EXPECT_EQ(record().MiEqipSkill[0], 0) << "and her slots";
}

TEST_F(SkillTreeTest, TheHintGivesWayToADescription) {
  OpenHub();
  OpenSkills();
  EXPECT_TRUE(Shown("SkillPanel/SkillHintTx"));
  Tap(TreeNode(0, 0));
  ASSERT_TRUE(Shown("SkillPanel/SkillDataBox"));
  EXPECT_FALSE(Shown("SkillPanel/SkillHintTx")) << "nothing shows through the description";
  // Changing hero closes the description, since it belongs to the other hero's skill, and the hint
  // comes back.
  Tap(Hub("SkillPanel/SkillMiButton"));
  EXPECT_FALSE(Shown("SkillPanel/SkillDataBox"));
  EXPECT_TRUE(Shown("SkillPanel/SkillHintTx"));
}

TEST_F(SkillTreeTest, ResetWithoutALoadedAdvertisementOpensTheRetryBoxAndResetsNothing) {
  OpenHub([](SaveData& d) { d.SaSkillList[0] = 4; });
  ad().RewardedAdLoaded = false;
  map().SkillResetButton(0);
  EXPECT_TRUE(Overlay("ReViewAdRePanel/AdReBox")->activeInHierarchy());
  EXPECT_EQ(ad().RewardType, 0);
  // Gives a reset that came late the time to show itself before the level is checked.
  PlaySeconds(2.f);
  EXPECT_EQ(record().SaSkillList[0], 4);
}

}  // namespace
}  // namespace kagura
