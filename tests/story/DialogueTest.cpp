#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "battle/BattleController.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "story/Dialogue.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

using Line = Dialogue::DialogueClass;

// Stand-in scripts of the shapes the scenes rely on; the text assets only point
// at them, so they live as long as the program.
constexpr std::string_view kScript1 = R"({"no":1,"lines":[["侍","一の一"],["巫女","一の二"],["侍","一の三"]]})";
// Has a named line, narration and a blank line. kLines5 below is its parsed form, so the two must
// change together.
constexpr std::string_view kScript5 =
    R"({"no":5,"lines":[["侍","名のある行"],["","地の文"],["巫女","もう一人"],["",""],["侍","最後の行"]]})";
// With a single line, the second advance is already the end, which is the cue 2 that OfferChoice
// waits for.
constexpr std::string_view kScript19 = R"({"no":19,"lines":[["天舞音","斬らないのですね。"]]})";
constexpr std::string_view kScript20 =
    R"({"no":20,"lines":[["天舞音","二十の一"],["",""],["厳士郎","二十の三"],["天舞音","二十の四"],)"
    R"(["厳士郎","二十の五"],["天舞音","二十の六"],["厳士郎","二十の七"],["天舞音","二十の八"]]})";

const Dialogue::Script kLines5 = {
    {"侍", "名のある行"}, {"", "地の文"}, {"巫女", "もう一人"}, {"", ""}, {"侍", "最後の行"}};

// What a scene routine saw in its first step.
struct Cue {
  // Passed in by whoever installed the routine and not read from the engine, so it tells which
  // script's routine ran.
  int script;
  // The line just shown, counted from 1. The end cue is one more than the line count: 6 for the
  // five lines of script 5.
  int no;
  bool panelShown;
  // Compares all three fields, which lets a test match a whole list of cues at once.
  bool operator==(const Cue&) const = default;
};
using Cues = std::vector<Cue>;

// Reads the engine's state at the moment of the call, so routines call it before they wait or
// change anything. A panel that no longer exists is noted as not shown.
void Note(Dialogue& d, int script, Cues* cues) {
  auto panel = d.DialoguePanel.lock();
  cues->push_back({script, d.NowTxNo, panel && panel->activeSelf()});
}

// The co_return makes this a coroutine although it never waits. It holds d and cues by reference
// and pointer, so both must outlive it.
Routine RecordCue(Dialogue& d, int script, Cues* cues) {
  Note(d, script, cues);
  co_return;
}

// As the opening does: at its last line it loads the next script and shows that one's first line.
Routine HandOver(Dialogue& d, int script, Cues* cues, int atCue, int next) {
  Note(d, script, cues);
  if (d.NowTxNo != atCue) co_return;
  d.DialogueIncert(next);
  d.NowTxNo = 0;
  d.DialogueMoveButton();
}

// Cue 2 locks for a second and releases; cue 3 locks for a second and advances by itself.
Routine LockedActions(Dialogue& d, Cues* cues) {
  Note(d, 5, cues);
  // Copied before the wait, so the choice after it depends on the cue that started this routine
  // and not on the count a second later.
  int cue = d.NowTxNo;
  if (cue != 2 && cue != 3) co_return;
  d.DialgueTouchEnable = false;
  co_await Wait(1.f);
  d.DialgueTouchEnable = true;
  if (cue == 3) d.DialogueMoveButton();
}

// Cue 1 starts an unlocked action that finishes a second later, noted as cue -1.
Routine SlowUnlockedAction(Dialogue& d, Cues* cues) {
  Note(d, 5, cues);
  if (d.NowTxNo != 1) co_return;
  co_await Wait(1.f);
  // Pushed directly because Note would record the line the player has reached by now. The true is
  // a fixed filler, not a reading of the panel.
  cues->push_back({5, -1, true});
}

// As the refusal does at its end: the two choice buttons come back.
Routine OfferChoice(Dialogue& d, Cues* cues) {
  Note(d, 19, cues);
  auto gc = d.GameControllerScript.lock();
  // Cue 1 is the refusal line itself and needs nothing; cue 2 comes after the panel has closed.
  if (d.NowTxNo != 2 || !gc) co_return;
  gc->FadePanelAppear();
  for (const auto& b : gc->SelectButton) b.lock()->SetActive(true);
}

// Counts the bytes that start a UTF-8 character by skipping continuation bytes, whose top two bits
// are 10. "侍" is the three bytes E4 BE 8D; only E4 is counted, giving 1.
int CodePoints(std::string_view s) {
  return int(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Splits at each newline and adds the rest as a last line, so empty text gives one empty line and
// a trailing newline adds one more. The views point into the given text, which must outlive them.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  lines.push_back(text.substr(start));
  return lines;
}

// A run whose opening has been seen, standing in the hub, with the stand-in scripts.
class DialogueTest : public GameFixture {
 protected:
  // Scripts are read from textAssets when they are loaded, so replacing entries after the boot is
  // early enough. Script 0 is left alone, and tests that load it read the game's own opening.
  void SetUp() override {
    // The battle's first pages read, so none opens over the dialogue.
    BootAfterOpening([](SaveData& r) { r.Tutorial[0] = r.Tutorial[1] = 1; });
    PlaySeconds(1.f);
    for (auto [path, text] : {std::pair{"dialogue/01.json", kScript1}, std::pair{"dialogue/05.json", kScript5},
                              std::pair{"dialogue/19.json", kScript19}, std::pair{"dialogue/20.json", kScript20}})
      world->textAssets[path] = text;
    // The engine alone: the stand-in scripts do not carry the cues the story's own scenes act on.
    for (auto& routine : dlg().SceneRoutines) routine = nullptr;
  }
  Dialogue& dlg() { return *gc().DialogueScript.lock(); }
  GameObject* Panel() { return Overlay("DialoguePanel"); }
  bool PanelShown() { return Panel()->activeSelf(); }
  // A copy of both boxes in the form of a script line, so it can be compared directly with an
  // entry of a script.
  Line Shown() { return {dlg().NameTx.lock()->text, dlg().DialogueTx.lock()->text}; }
  const Dialogue::Script& Current() { return dlg().CurrentScript(); }
  GameObject* ChoiceButton(int i) { return Overlay("FadePanel/Button" + std::to_string(i)); }
  bool ChoiceShown(int i) { return ChoiceButton(i)->activeSelf(); }
  // As a story event starts a script: load it, show the panel, show line 1.
  void Begin(int no) {
    dlg().DialogueIncert(no);
    gc().DialoguePanelAppearOrVanish(true);
    dlg().DialogueMoveButton();
  }
  void Record(int no) {
    // The number and the list's address are copied into the closure. Any routine already in this
    // slot is replaced, and the number must be a valid index.
    dlg().SceneRoutines[size_t(no)] = [no, c = &cues](Dialogue& d) { return RecordCue(d, no, c); };
  }
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(*world->services.audio); }
  // Counts from the whole list of played effects, so tests take a reading first and compare
  // against it.
  int Clicks() {
    auto& played = audio().effects;
    return int(std::count_if(played.begin(), played.end(), [](auto& e) { return e.clip == "hub_se_0"; }));
  }
  BattleController& ToBattle() {
    gc().SceneChangeFunk(1);
    PlaySeconds(2.f);
    // An ASSERT returns without a value, which a function returning a reference does not allow, so
    // this is an EXPECT.
    EXPECT_EQ(world->activeScene(), "Battle");
    return *world->FindWithTag("BattleController")->GetComponent<BattleController>();
  }

  Cues cues;
};

TEST_F(DialogueTest, RegistersWithTheControllerAndStartsHiddenAndEmpty) {
  Dialogue* engine = world->FindWithTag("GameController")->GetComponent<Dialogue>();
  ASSERT_NE(engine, nullptr);
  // The link is checked from both ends: the controller finds this engine, and the engine finds
  // this controller.
  EXPECT_EQ(gc().DialogueScript.lock().get(), engine);
  EXPECT_EQ(engine->GameControllerScript.lock().get(), &gc());
  EXPECT_EQ(engine->DialoguePanel.lock().get(), Panel());
  EXPECT_EQ(&engine->NameTx.lock()->gameObject(), Overlay("DialoguePanel/DialogueBox/NameTx"));
  EXPECT_EQ(&engine->DialogueTx.lock()->gameObject(), Overlay("DialoguePanel/DialogueBox/DialogueTx"));
  EXPECT_EQ(Shown(), Line("", ""));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(engine->DialgueTouchEnable);
  EXPECT_EQ(engine->NowTxNo, 0);
  EXPECT_EQ(engine->TxTypeNo, 0);
}

TEST_F(DialogueTest, TheOpeningIsTheShrineMaidenAloneForSevenLinesThenABlankBeat) {
  dlg().DialogueIncert(0);
  // Comparing addresses shows that script 0 is held in this very member and not in an equal copy.
  ASSERT_EQ(&Current(), &dlg().OpningMikoDialogue);
  ASSERT_EQ(Current().size(), 8u);
  EXPECT_EQ(Current()[7], Line("", ""));
  const std::string& speaker = Current()[0].NameString;
  EXPECT_FALSE(speaker.empty());
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(Current()[i].NameString, speaker);
    EXPECT_FALSE(Current()[i].DialogueString.empty());
  }
  // The text box holds five lines of about 24 full-width characters.
  for (const Line& line : Current()) {
    auto lines = TextLines(line.DialogueString);
    EXPECT_LE(lines.size(), 5u) << line.DialogueString;
    for (auto l : lines) EXPECT_LE(CodePoints(l), 24) << l;
  }
}

TEST_F(DialogueTest, TheOpeningShowsEightLinesWithCuesOneToEightAndHandsOverAtTheLast) {
  dlg().SceneRoutines[0] = [c = &cues](Dialogue& d) { return HandOver(d, 0, c, 8, 1); };
  Record(1);
  dlg().DialogueIncert(0);
  // A copy, because the switch at cue 8 empties the script that Current() refers to here.
  const Dialogue::Script opening = Current();
  ASSERT_EQ(opening.size(), 8u);
  gc().DialoguePanelAppearOrVanish(true);
  dlg().DialogueMoveButton();
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    // Guards the index below: a missing cue ends the test here instead of reading past the list.
    ASSERT_GE(cues.size(), size_t(k));
    EXPECT_EQ(cues[size_t(k - 1)], (Cue{0, k, true}));
    // At cue 8 the routine has already moved on to script 1, so the boxes no longer show the
    // opening's blank line and no further tap is due.
    if (k < 8) {
      EXPECT_EQ(Shown(), opening[size_t(k - 1)]);
      Tap(Panel());
    }
  }
  // Cue 8 went straight on into script 1: its first line, its cue 1, never script 0's end.
  Cues expected;
  for (int k = 1; k <= 8; ++k) expected.push_back({0, k, true});
  expected.push_back({1, 1, true});
  EXPECT_EQ(cues, expected);
  EXPECT_EQ(dlg().TxTypeNo, 1);
  EXPECT_EQ(dlg().NowTxNo, 1);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Shown(), Line("侍", "一の一"));
  EXPECT_TRUE(dlg().OpningMikoDialogue.empty()) << "only the current script holds lines";
  for (int tap = 0; tap < 3; ++tap) Tap(Panel());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(cues.back(), (Cue{1, 4, false}));
  // Still 8 after script 1 has ended, so no late end cue reached script 0.
  EXPECT_EQ(std::count_if(cues.begin(), cues.end(), [](const Cue& c) { return c.script == 0; }), 8);
}

TEST_F(DialogueTest, TheLastAdvanceHidesThePanelBeforeTheEndCueAndEndsTheEvent) {
  BattleController& battle = ToBattle();
  Record(5);
  // Set by hand, so that the end of the script has something to clear.
  battle.EventNow = true;
  Begin(5);
  for (int k = 2; k <= 5; ++k) dlg().DialogueMoveButton();
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(battle.EventNow) << "still inside the event";
  int clicks = Clicks();
  dlg().DialogueMoveButton();
  // The end cue itself recorded 6, so the count is put back only after the routine's first step.
  EXPECT_EQ(dlg().NowTxNo, 0) << "right after the end cue's first step";
  EXPECT_EQ(cues, (Cues{{5, 1, true}, {5, 2, true}, {5, 3, true}, {5, 4, true}, {5, 5, true}, {5, 6, false}}));
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(battle.EventNow);
  EXPECT_EQ(dlg().BattleControllerScript.lock().get(), &battle);
  EXPECT_EQ(Clicks(), clicks) << "ending is silent";
  EXPECT_EQ(Current().size(), 5u) << "the ended script keeps its lines until the next load";
}

TEST_F(DialogueTest, EachLineFillsBothBoxesAndBlankLinesClearThem) {
  int clicks = Clicks();
  Begin(5);
  for (size_t k = 0; k < kLines5.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(Shown(), kLines5[k]);
    EXPECT_EQ(Clicks(), clicks + int(k) + 1) << "every shown line clicks, line 1 too";
    Tap(Panel());
  }
  EXPECT_FALSE(PanelShown());
}

TEST_F(DialogueTest, LoadingAScriptRefillsItAndEmptiesThePreviousOne) {
  for (int no : {0, 5}) {
    SCOPED_TRACE(no);
    dlg().DialogueIncert(no);
    size_t lines = Current().size();
    EXPECT_GT(lines, 0u);
    // A load that appended without clearing would give 10 lines for script 5 here, not 5.
    dlg().DialogueIncert(no);
    EXPECT_EQ(Current().size(), lines) << "not twice as many";
  }
  EXPECT_EQ(Current(), kLines5);
  dlg().DialogueIncert(20);
  // This member held script 5, the last one loaded in the loop above.
  EXPECT_TRUE(dlg().OniBattleDialogue.empty());
  EXPECT_EQ(&Current(), &dlg().SaCutDialogue);
  // A load mid-script leaves the count to the caller and reopens taps.
  Begin(5);
  dlg().DialgueTouchEnable = false;
  dlg().DialogueIncert(0);
  // Begin left the count at 1, and loading script 0 does not touch it.
  EXPECT_EQ(dlg().NowTxNo, 1);
  EXPECT_TRUE(dlg().DialgueTouchEnable);
}

TEST_F(DialogueTest, TapsDuringALockedActionAreIgnoredSilentlyAndNotQueued) {
  dlg().SceneRoutines[5] = [c = &cues](Dialogue& d) { return LockedActions(d, c); };
  Begin(5);
  Tap(Panel());
  // These must hold first, or the taps below would not fall within a locked action.
  ASSERT_EQ(dlg().NowTxNo, 2);
  ASSERT_FALSE(dlg().DialgueTouchEnable);
  int clicks = Clicks();
  Tap(Panel());
  Tap(Panel());
  EXPECT_EQ(dlg().NowTxNo, 2);
  EXPECT_EQ(Shown(), kLines5[1]);
  EXPECT_EQ(Clicks(), clicks);
  // Released: the player taps on; nothing was kept from the ignored taps.
  PlaySeconds(1.1f);
  EXPECT_TRUE(dlg().DialgueTouchEnable);
  EXPECT_EQ(dlg().NowTxNo, 2);
  Tap(Panel());
  EXPECT_EQ(Shown(), kLines5[2]);
  EXPECT_EQ(Clicks(), clicks + 1);
  // Cue 3 advances by itself once its action is done.
  Tap(Panel());
  EXPECT_EQ(dlg().NowTxNo, 3);
  PlaySeconds(1.1f);
  EXPECT_EQ(dlg().NowTxNo, 4);
  EXPECT_EQ(Shown(), kLines5[3]);
  EXPECT_EQ(Clicks(), clicks + 2);
  EXPECT_TRUE(dlg().DialgueTouchEnable);
  EXPECT_EQ(cues, (Cues{{5, 1, true}, {5, 2, true}, {5, 3, true}, {5, 4, true}}));
}

TEST_F(DialogueTest, AnUnlockedActionGoesOnWhileThePlayerReadsOn) {
  dlg().SceneRoutines[5] = [c = &cues](Dialogue& d) { return SlowUnlockedAction(d, c); };
  Begin(5);
  Tap(Panel());
  Tap(Panel());
  PlaySeconds(1.1f);
  // The late note follows cue 3, so the action started at cue 1 outlived two taps and still
  // finished.
  EXPECT_EQ(cues, (Cues{{5, 1, true}, {5, 2, true}, {5, 3, true}, {5, -1, true}}));
}

TEST_F(DialogueTest, RefusingTheCutShowsScriptNineteenEachTimeAndTheChoiceComesBack) {
  dlg().SceneRoutines[19] = [c = &cues](Dialogue& d) { return OfferChoice(d, c); };
  // As the scene that offers the choice leaves it.
  gc().FadePanelAppear();
  for (const auto& b : gc().SelectButton) b.lock()->SetActive(true);
  // Repeated because a round must leave everything ready for the next: count at 0, panel closed,
  // both buttons back.
  for (int time = 0; time < 3; ++time) {
    SCOPED_TRACE(time);
    Tap(ChoiceButton(1));
    EXPECT_EQ(dlg().TxTypeNo, 19);
    EXPECT_EQ(Current().size(), 1u);
    EXPECT_EQ(Shown(), Line("天舞音", "斬らないのですね。"));
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(ChoiceShown(0));
    EXPECT_FALSE(ChoiceShown(1));
    Tap(Panel());
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(ChoiceShown(0));
    EXPECT_TRUE(ChoiceShown(1));
    EXPECT_EQ(dlg().NowTxNo, 0);
  }
  // Three rounds of two cues: the line and the end.
  EXPECT_EQ(cues.size(), 6u);
}

TEST_F(DialogueTest, TakingTheCutLoadsItsScriptSilencesTheMusicAndShowsLineOneOverTheDarkening) {
  ToBattle();
  // Music must be playing beforehand, or finding it silent later would prove nothing.
  ASSERT_FALSE(audio().music.empty());
  gc().FadePanelAppear();
  for (const auto& b : gc().SelectButton) b.lock()->SetActive(true);
  Tap(ChoiceButton(0));
  EXPECT_EQ(dlg().TxTypeNo, 20);
  EXPECT_EQ(Current().size(), 8u);
  EXPECT_EQ(Shown(), Line("天舞音", "二十の一"));
  EXPECT_EQ(dlg().NowTxNo, 1);
  EXPECT_FALSE(ChoiceShown(0));
  EXPECT_FALSE(ChoiceShown(1));
  EXPECT_TRUE(audio().music.empty());
  EXPECT_TRUE(Overlay("FadePanel")->activeSelf());
  EXPECT_EQ(gc().FadePanelFade, 1);
  PlaySeconds(1.f);
  EXPECT_FLOAT_EQ(gc().FadeValue, 1.f);
  // The panel lies over the dark screen and still takes the taps.
  ASSERT_TRUE(PanelShown());
  Tap(Panel());
  EXPECT_EQ(Shown(), Line("", ""));
  EXPECT_EQ(dlg().NowTxNo, 2);
}

TEST_F(DialogueTest, AnUnknownScriptEndsAtTheFirstAdvanceWithItsCueDeliveredToNothing) {
  BattleController& battle = ToBattle();
  // Every valid slot records, so a cue sent to any wrong script would show up in the list.
  for (int no = 0; no < kDialogueScriptCount; ++no) Record(no);
  // One number below the range, the first one past it, and one far beyond.
  for (int no : {-1, 24, 99}) {
    SCOPED_TRACE(no);
    // Fills script 0 first, so that finding it empty below shows that an unknown number still
    // clears the previous script.
    dlg().DialogueIncert(0);
    battle.EventNow = true;
    dlg().DialogueIncert(no);
    EXPECT_EQ(dlg().TxTypeNo, no);
    EXPECT_EQ(dlg().LineCount(), 0u);
    EXPECT_TRUE(dlg().OpningMikoDialogue.empty());
    gc().DialoguePanelAppearOrVanish(true);
    int clicks = Clicks();
    dlg().DialogueMoveButton();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(dlg().NowTxNo, 0);
    EXPECT_FALSE(battle.EventNow);
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_TRUE(cues.empty());
  }
}

TEST_F(DialogueTest, AMissingOrDamagedScriptFileLoadsAsAnEmptyScript) {
  Record(3);
  Record(4);
  world->textAssets.erase("dialogue/03.json");
  // The second entry lacks its text. The sound first line is not kept either: one bad entry
  // empties the whole script. The text is static because the asset table only points at it.
  static constexpr std::string_view kDamaged = R"({"no":4,"lines":[["侍","一"],["巫女"]]})";
  world->textAssets["dialogue/04.json"] = kDamaged;
  for (int no : {3, 4}) {
    SCOPED_TRACE(no);
    Begin(no);
    EXPECT_EQ(dlg().LineCount(), 0u);
    EXPECT_FALSE(PanelShown()) << "the first advance ends it";
    // With no lines the first advance is already the end: the count goes from 0 to 1 and the panel
    // is hidden before the cue.
    EXPECT_EQ(cues.back(), (Cue{no, 1, false}));
  }
}

// Calls the parser alone, without a game world. The rejected texts include a missing or wrong
// number, a number given as a string, lines that are not a list, and entries that are not exactly
// two strings.
TEST(DialogueFileTest, OnlyAWholeScriptOfTheRightNumberGivesLines) {
  for (const char* text : {"", "not json", "[]", "{\"no\":2}", "{\"lines\":[]}", "{\"no\":3,\"lines\":[]}",
                           "{\"no\":\"2\",\"lines\":[]}", "{\"no\":2,\"lines\":{}}",
                           "{\"no\":2,\"lines\":[[\"a\",\"b\"],[\"a\"]]}", "{\"no\":2,\"lines\":[[\"a\",\"b\",\"c\"]]}",
                           "{\"no\":2,\"lines\":[[\"a\",1]]}", "{\"no\":2,\"lines\":[\"ab\"]}"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ParseDialogueScript(text, 2).empty());
  }
  // Empty strings are valid in either place, so blank lines and narration come through unchanged
  // and in order.
  EXPECT_EQ(ParseDialogueScript(R"({"no":2,"lines":[["侍","一"],["",""],["","語り"]]})", 2),
            (Dialogue::Script{{"侍", "一"}, {"", ""}, {"", "語り"}}));
}

}  // namespace
}  // namespace kagura
