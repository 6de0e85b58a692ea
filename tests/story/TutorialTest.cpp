/*
 * Checks the tutorial panel from the text of its pages to what follows when it closes, and the
 * parser that reads the sets. Most tests load a numbered set into the one Tutorial object, show
 * the panel and tap it. Each tap moves NowTxNo on by a page, and the tap after the last page
 * closes the panel and runs the set's follow-up, if it has one. In the hub only set 10 leads on,
 * to the settings; in battle, sets 0, 1 and 8 resume the fight. The parser test needs no running
 * game.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleController.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "story/Tutorial.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

// A run whose opening has been seen, standing in the hub.
class TutorialTest : public GameFixture {
 protected:
  void SetUp() override {
    BootAfterOpening();
    PlaySeconds(1.f);
  }
  Tutorial& tut() { return *gc().TutorialScript.lock(); }
  GameObject* Panel() { return Overlay("TutorialPanel"); }
  bool PanelShown() { return Panel()->activeSelf(); }
  bool ConfigShown() { return gc().ConfigPanel.lock()->activeSelf(); }
  Text& Tx() { return *tut().TutorialTx.lock(); }
  Text& Tx2() { return *tut().TutorialTx2.lock(); }
  Image& Picture() { return *tut().TutorialImage.lock(); }
  // A missing list and an empty one both count as no pages.
  size_t Pages() { return tut().TutorialTxList ? tut().TutorialTxList->size() : 0; }
  // As the showing screens do: load the set, then show the panel.
  void Show(int no) {
    tut().TutorialTxIncert(no);
    gc().TutorialPanelAppearOrVanish(true);
  }
  void TapUntilClosed() {
    // The sets have at most three pages, so ten taps are plenty; the limit keeps a panel that will
    // not close from hanging the test.
    for (int i = 0; i < 10 && PanelShown(); ++i) Tap(Panel());
    ASSERT_FALSE(PanelShown());
  }
  int TapEffects() {
    // The cast relies on the fixture running with headless audio, which keeps a list of the
    // effects played. The count covers the whole run, so callers compare it with an earlier
    // reading.
    auto& played = static_cast<HeadlessAudio&>(*world->services.audio).effects;
    return int(std::count_if(played.begin(), played.end(), [](auto& e) { return e.clip == "hub_se_0"; }));
  }
  BattleController& ToBattle() {
    gc().SceneChangeFunk(1);
    PlaySeconds(1.5f);
    EXPECT_EQ(world->activeScene(), "Battle");
    return *world->FindWithTag("BattleController")->GetComponent<BattleController>();
  }
};

std::vector<std::string> Lines(const std::string& page) {
  // Starts with one empty line, so text without a line break gives one entry and "a\n" gives two.
  std::vector<std::string> lines(1);
  for (char c : page) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

int CodePoints(const std::string& s) {
  // Counts the bytes that are not UTF-8 continuation bytes, whose top two bits are 10. The bracket
  // 【 takes three bytes but counts as one.
  return int(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST_F(TutorialTest, EverySetHasItsPagesEachUnderAHeadingAndFitsItsBox) {
  struct Case {
    int no;
    size_t pages;
    bool textOnly;
  };
  // Sets 0, 1 and 8 use the layout with a picture; the others show text only.
  const Case cases[] = {{0, 3, false}, {1, 3, false}, {2, 2, true},  {3, 2, true}, {4, 1, true}, {5, 3, true},
                        {6, 1, true},  {7, 1, true},  {8, 1, false}, {9, 2, true}, {10, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no);
    tut().TutorialTxIncert(c.no);
    ASSERT_EQ(Pages(), c.pages);
    EXPECT_EQ(tut().TxOnly, c.textOnly);
    EXPECT_EQ(tut().TutorialTypeNo, c.no);
    EXPECT_EQ(tut().NowTxNo, 1);
    // Page 1 sits in the label of the set's layout, the other layout hidden.
    Text& shown = c.textOnly ? Tx() : Tx2();
    EXPECT_EQ(shown.text, (*tut().TutorialTxList)[0]);
    EXPECT_EQ(Tx().gameObject().activeSelf(), c.textOnly);
    EXPECT_EQ(Tx2().gameObject().activeSelf(), !c.textOnly);
    EXPECT_EQ(Picture().gameObject().activeSelf(), !c.textOnly);
    // The image layout's label is shorter than the full box.
    size_t maxLines = c.textOnly ? 14 : 10;
    for (const std::string& page : *tut().TutorialTxList) {
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // page begins with the bracket.
      EXPECT_EQ(page.rfind("【", 0), 0u) << page;
      auto lines = Lines(page);
      EXPECT_LE(lines.size(), maxLines) << page;
      for (const auto& line : lines) EXPECT_LE(CodePoints(line), 22) << line;
    }
  }
}

TEST_F(TutorialTest, TapsOnThePanelTurnThePagesWithTheTapSoundAndCloseAfterTheLast) {
  int before = TapEffects();
  Show(5);
  EXPECT_EQ(TapEffects(), before + 1) << "page 1 sounds too";
  EXPECT_EQ(Tx().text, tut().DeadTutorial[0]);
  Tap(Panel());
  EXPECT_EQ(Tx().text, tut().DeadTutorial[1]);
  // A tap where a hub button lies behind the panel reaches the panel, not the button.
  Tap(world->Find("Canvas/ResolutionChangePanelObj/ConfigButton"));
  EXPECT_EQ(Tx().text, tut().DeadTutorial[2]);
  EXPECT_FALSE(ConfigShown());
  EXPECT_EQ(tut().NowTxNo, 3);
  EXPECT_EQ(TapEffects(), before + 3);
  Tap(Panel());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(tut().NowTxNo, 0);
  EXPECT_EQ(TapEffects(), before + 3) << "closing is silent";
}

TEST_F(TutorialTest, ImageSetsShowTheirPictureAndSetZeroTurnsToPictureOneOnPageThree) {
  const auto& sprites = tut().TutorialSprite;
  ASSERT_TRUE(sprites[0] && sprites[1] && sprites[2]);
  EXPECT_NE(sprites[0], sprites[1]);
  EXPECT_NE(sprites[1], sprites[2]);
  Show(0);
  EXPECT_EQ(Picture().sprite, sprites[0]);
  Tap(Panel());
  EXPECT_EQ(Picture().sprite, sprites[0]) << "page 2";
  Tap(Panel());
  EXPECT_EQ(Picture().sprite, sprites[1]) << "page 3";
  EXPECT_EQ(Tx2().text, tut().BattleTutorial1[2]);
  TapUntilClosed();
  // A later showing starts from picture 0 again; set 8 has its own.
  Show(0);
  EXPECT_EQ(Picture().sprite, sprites[0]);
  // Set 0 is still open here. Loading another set over it must replace the picture as well as the
  // text.
  Show(8);
  EXPECT_EQ(Picture().sprite, sprites[2]);
  Show(1);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(Picture().sprite, sprites[0]) << "set 1 keeps picture 0 on page " << page + 1;
    Tap(Panel());
  }
  EXPECT_FALSE(PanelShown());
}

TEST_F(TutorialTest, SetSevenShowsAgainEachTimeWithTheSamePages) {
  for (int time = 0; time < 3; ++time) {
    SCOPED_TRACE(time);
    Show(7);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Pages(), 1u) << "refilled, not appended to";
    EXPECT_EQ(Tx().text, tut().BattleCanNotGoTutorial[0]);
    TapUntilClosed();
  }
  EXPECT_EQ(record().Tutorial[7], 0) << "no flag guards it";
}

TEST_F(TutorialTest, InTheHubOnlySetTenHasAFollowUp) {
  for (int no = 0; no <= 10; ++no) {
    SCOPED_TRACE(no);
    Show(no);
    TapUntilClosed();
    EXPECT_EQ(ConfigShown(), no == 10);
    EXPECT_FLOAT_EQ(world->time.timeScale, no == 10 ? 0.f : 1.f);
    EXPECT_EQ(world->activeScene(), "Map");
    // Set 10 comes last, so this close is followed by the wait below, which is long enough to
    // reveal a scene change if one had started.
    if (no == 10) Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  }
  PlaySeconds(1.5f);
  EXPECT_EQ(world->activeScene(), "Map") << "past the first launch, the settings' close starts nothing";
}

TEST_F(TutorialTest, BattleSetsResumeTheBattleWhenClosedAndTheOthersLeaveIt) {
  BattleController& battle = ToBattle();
  // Set 10 is left out because it opens the settings when it closes.
  for (int no : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE(no);
    // Reset in each round, so that ATBUp left by an earlier set cannot pass for a resume.
    battle.MainBattleSituation = BattleSituation::None;
    Show(no);
    TapUntilClosed();
    bool resumes = no == 0 || no == 1 || no == 8;
    EXPECT_EQ(battle.MainBattleSituation, resumes ? BattleSituation::ATBUp : BattleSituation::None);
    EXPECT_FALSE(ConfigShown());
  }
}

TEST_F(TutorialTest, LoadingASetWhileAnotherIsOpenReplacesItsPagesFromPageOne) {
  Show(0);
  Tap(Panel());
  ASSERT_EQ(tut().NowTxNo, 2);
  // Loaded without showing the panel again, while set 0 is on page 2. The count must return to 1,
  // so that two taps go through set 3's two pages and close it.
  tut().TutorialTxIncert(3);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(tut().NowTxNo, 1);
  EXPECT_EQ(tut().TutorialTypeNo, 3);
  // Compares addresses: the current list is the set's own member, not a copy.
  EXPECT_EQ(tut().TutorialTxList, &tut().SkillTutorial);
  EXPECT_TRUE(tut().BattleTutorial1.empty()) << "only the current set holds pages";
  EXPECT_EQ(Tx().text, tut().SkillTutorial[0]);
  EXPECT_TRUE(Tx2().text.empty());
  EXPECT_TRUE(Tx().gameObject().activeSelf());
  EXPECT_FALSE(Picture().gameObject().activeSelf());
  Tap(Panel());
  EXPECT_EQ(Tx().text, tut().SkillTutorial[1]);
  Tap(Panel());
  EXPECT_FALSE(PanelShown()) << "closes after the new set's two pages";
}

TEST_F(TutorialTest, ANumberOutsideTheSetsClosesAtTheFirstTapWithNoFollowUp) {
  BattleController& battle = ToBattle();
  // Valid numbers run from 0 to 10, so -1 and 11 lie just outside them and 99 well beyond.
  for (int no : {-1, 11, 99}) {
    SCOPED_TRACE(no);
    // Fills a valid set first, so that the empty list and label checked later prove that the bad
    // number cleared them. The sound count is read after this because showing page 1 plays a
    // sound.
    Show(2);
    int effects = TapEffects();
    battle.MainBattleSituation = BattleSituation::None;
    Show(no);
    EXPECT_EQ(Pages(), 0u);
    EXPECT_TRUE(tut().ShopTutorial.empty());
    EXPECT_TRUE(Tx().text.empty());
    EXPECT_EQ(TapEffects(), effects);
    Tap(Panel());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(battle.MainBattleSituation, BattleSituation::None);
    EXPECT_FALSE(ConfigShown());
  }
}

using FirstLaunchTutorialTest = GameFixture;

TEST_F(FirstLaunchTutorialTest, TheHubShowsTheWelcomePageMarksItAndClosingOpensTheSettings) {
  // The data folder is new and holds no save, so this boot is a real first launch.
  Boot();
  Tutorial& tut = *gc().TutorialScript.lock();
  GameObject* panel = Overlay("TutorialPanel");
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(tut.TutorialTypeNo, 10);
  EXPECT_EQ(tut.TutorialTx.lock()->text, tut.FirstPlayTutorial.at(0));
  EXPECT_EQ(record().Tutorial[10], 1);
  EXPECT_TRUE(tut.TitleCard.lock()->activeInHierarchy()) << "the first page carries the game's title";
  EXPECT_FALSE(gc().ConfigPanel.lock()->activeSelf());
  Tap(panel);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(gc().ConfigPanel.lock()->activeSelf());
  EXPECT_FLOAT_EQ(world->time.timeScale, 0.f);
}

TEST_F(FirstLaunchTutorialTest, OnlyTheFirstLaunchPageShowsTheTitle) {
  Boot();
  Tutorial& tut = *gc().TutorialScript.lock();
  tut.TutorialTxIncert(2);
  EXPECT_FALSE(tut.TitleCard.lock()->activeSelf());
  tut.TutorialTxIncert(10);
  EXPECT_TRUE(tut.TitleCard.lock()->activeSelf());
}

TEST(TutorialFileTest, MalformedFilesGiveEmptySetsAndStrayEntriesAreSkipped) {
  // Covers text that is not JSON, a wrong type at each level, set numbers outside 0 to 10, and
  // numbers given as a string or a fraction.
  for (const char* text : {"", "not json", "[]", "{\"sets\":5}", "{\"sets\":[3,\"x\",null]}",
                           "{\"sets\":[{\"no\":11,\"pages\":[\"a\"]},{\"no\":-1,\"pages\":[\"a\"]},"
                           "{\"no\":\"1\",\"pages\":[\"a\"]},{\"no\":1.5,\"pages\":[\"a\"]},{\"no\":2,\"pages\":\"a\"},"
                           "{\"pages\":[\"a\"]}]}"}) {
    SCOPED_TRACE(text);
    for (const auto& set : ParseTutorialSets(text)) EXPECT_TRUE(set.empty());
  }
  // The stray 1 between the two pages is dropped while its neighbours stay in order, so one bad
  // entry does not cost the whole set.
  TutorialSets sets =
      ParseTutorialSets("{\"sets\":[{\"no\":4,\"pages\":[\"【a】\",1,\"【b】\"]},{\"no\":0,\"pages\":[]}]}");
  EXPECT_EQ(sets[4], (std::vector<std::string>{"【a】", "【b】"}));
  EXPECT_TRUE(sets[0].empty());
}

}  // namespace
}  // namespace kagura
