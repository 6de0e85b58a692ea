/*
 * Lets the bot play and checks the outcome through the save and the printed day lines. One group
 * runs the whole game headless from a prepared save, then replays the day lines to predict what
 * the final save must hold. The other steps a bot and a battle world frame by frame in this
 * process, so it can look at panels, speed and scenes on the way. A last test covers the
 * command-line switch.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/App.h"
#include "app/Autoplay.h"
#include "battle/BattleDay.h"
#include "core/GameController.h"
#include "core/SaveData.h"
#include "hub/SpecialBox.h"
#include "platform/Services.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

struct DayLine {
  int day;
  std::string result;
  int samuraiLv, mikoLv, money;
};

// Picks the day results out of the whole output and skips everything else. For example "day 12
// won: Lv 3/4, money 500" gives 12, won, 3, 4 and 500.
std::vector<DayLine> DayLines(const std::string& out) {
  static const std::regex line(R"(day (\d+) (won|lost): Lv (\d+)/(\d+), money (\d+))");
  std::vector<DayLine> lines;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
    lines.push_back({std::stoi((*it)[1]), (*it)[2], std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])});
  return lines;
}

// Headless runs of the whole game with the bot, from a save a test prepares.
class AutoplayRun : public GameFixture {
 protected:
  // The opening seen, auto battle and auto day on; the pages of the battle still unread.
  void PrepareSave(const std::function<void(SaveData&)>& edit = {}) {
    // The test's own edit runs last, so it can override the automatic switches set here.
    BootAfterOpening([&](SaveData& r) {
      r.BAuto = r.DAuto = true;
      if (edit) edit(r);
    });
    // The fixture's world is dropped before the save is read, because the runs that follow build
    // their own world on that file.
    world.reset();
    start = ParseSaveData(*FileText());
    ASSERT_TRUE(start);
  }
  std::string Play(int frames, uint64_t seed, const std::string& dir) {
    AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.frames = frames;
    o.seed = seed;
    o.dataDir = dir;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(o), 0);
    return testing::internal::GetCapturedStdout();
  }
  SaveData Saved(const std::string& dir) {
    auto text = Storage(dir).ReadText(dir + "/savedata.json");
    auto data = text ? ParseSaveData(*text) : std::nullopt;
    EXPECT_TRUE(data);
    // An unreadable save has already failed the expectation; returning a default one lets the test
    // go on without a crash.
    return data.value_or(SaveData{});
  }
  // The save as it was before the run, the base for the expected values.
  std::optional<SaveData> start;
};

TEST_F(AutoplayRun, PlaysDayAfterDayAndTheCountersFollowTheWonDays) {
  PrepareSave();
  const std::string out = Play(12000, 5, dirPath());
  std::vector<DayLine> lines = DayLines(out);
  // A wipe sends the party through a rebirth: it wakes on a day no later than the
  // one it lost, and the cleared days it had are paid out as magatama.
  int won = 0, next = start->NowDay, clearSum = start->ClearDays, best = start->MaxDay, lostOn = -1;
  // Replays the printed days. While next is positive it is the day that must come next; after a
  // loss it is -1 and the following won day sets it again. Losing day 8 and then winning day 5
  // makes 6 the next expected day.
  for (const DayLine& l : lines) {
    if (l.result == "lost") {
      EXPECT_EQ(l.day, next) << "the day lost is the day played";
      lostOn = l.day;
      next = -1;
      clearSum = 0;
      continue;
    }
    if (next < 0) {
      EXPECT_LE(l.day, lostOn) << "woken on a day the rebirth offers";
      next = l.day;
    }
    EXPECT_EQ(l.day, next) << "days are won in order";
    ++won;
    ++next;
    // The day number itself is added, not one per win: winning days 1, 2 and 3 adds 6.
    clearSum += l.day;
    best = std::max(best, l.day);
  }
  ASSERT_GE(won, 3) << out;
  const SaveData end = Saved(dirPath());
  // If the output ends with a loss, next is still -1 and the day of waking is unknown, so these
  // two values are not checked.
  if (next > 0) {
    EXPECT_EQ(end.NowDay, next);
    EXPECT_EQ(end.ClearDays, clearSum);
  }
  EXPECT_EQ(end.MaxDay, best);
  EXPECT_GT(end.Money, start->Money);
  EXPECT_GT(lines.back().samuraiLv, 1) << "the heroes grew";
  EXPECT_EQ(end.Tutorial[0], 1) << "the bot read the battle's first pages";
  EXPECT_EQ(end.Tutorial[1], 1);
}

TEST_F(AutoplayRun, APartyWipeIsRebornWithItsMagatamaAndPlaysOnFromAnEarlierDay) {
  // Level-one heroes on day 60 cannot win; 25 cleared days are worth 30 magatama.
  PrepareSave([](SaveData& r) {
    r.NowDay = r.MaxDay = 60;
    r.ClearDays = 25;
    r.Maga = 0;
    // Marks every help page as read, so none of the 4000 frames go to tapping through them.
    std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1);
  });
  const std::string out = Play(4000, 9, dirPath());
  const std::vector<DayLine> lines = DayLines(out);
  ASSERT_GE(lines.size(), 2u) << out;
  EXPECT_EQ(lines[0].result, "lost") << out;
  EXPECT_EQ(lines[0].day, 60);
  EXPECT_EQ(lines[1].result, "won") << "the rebirth woke the party on a day it can win\n" << out;
  EXPECT_LT(lines[1].day, 60);
  const SaveData end = Saved(dirPath());
  EXPECT_FALSE(end.PDead);
  EXPECT_LT(end.NowDay, 60);
  EXPECT_EQ(end.MaxDay, 60) << "the furthest day is kept";
  // The samurai never reached level 6, so the magatama went on experience first: 10 + 20.
  EXPECT_EQ(end.RiUp[0], 2);
  EXPECT_EQ(end.Maga, 0);
}

TEST_F(AutoplayRun, TheSameSeedAndFramesGiveTheSameSaveBytes) {
  PrepareSave();
  // The starting bytes are copied before the first run, which overwrites the file in the fixture's
  // directory.
  const std::string original = *FileText();
  TempDir other;
  ASSERT_TRUE(Storage(other.path()).WriteTextAtomic(other.path() + "/savedata.json", original));
  Play(5000, 21, dirPath());
  Play(5000, 21, other.path());
  auto a = FileText();
  auto b = Storage(other.path()).ReadText(other.path() + "/savedata.json");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, original) << "the run played and saved";
  EXPECT_EQ(*a, *b);
}

// The bot in a battle of this process, one look after every frame.
class AutoplayInBattle : public BattleDay {
 protected:
  void Enter(const std::function<void(SaveData&)>& edit = {}) {
    EnterBattle([&](SaveData& r) {
      // Level-30 heroes, strong enough for the early days; no choices made yet.
      r.MLv = {30, 30};
      r.PExp = {gc().NeedExp(31) + 2, gc().NeedExp(31) + 2};
      r.MaxDay = 40;
      // Both switches and the speed start off, so a test can tell that the bot changed them.
      r.BAuto = r.DAuto = false;
      r.TimeSpeed = 0;
      if (edit) edit(r);
    });
    // The bot is built on the world that EnterBattle has just made. A second Enter in the same
    // test replaces the old bot along with it.
    bot.emplace(*world);
  }
  // Plays frames until `done` holds, at most `frames`; false when it never did.
  bool PlayUntil(const std::function<bool()>& done, int frames) {
    // The condition is checked before each frame and once more after the last, so a result from
    // the final frame still counts. The bot acts first and the step then carries out what it did.
    for (int f = 0; f < frames; ++f) {
      if (done()) return true;
      bot->AfterFrame();
      world->StepFrames(1);
    }
    return done();
  }
  bool BoxPanelShown() { return bc().SpecialBoxPanel.lock()->activeSelf(); }
  std::optional<Autoplay> bot;
};

TEST_F(AutoplayInBattle, ItGoesAtTheFastestSpeedAndTakesTheSpecialBoxWhoseRewardsLand) {
  Enter();
  ASSERT_TRUE(PlayUntil([&] { return record().TimeSpeed == 2; }, 300));
  EXPECT_TRUE(record().BAuto && record().DAuto);
  EXPECT_EQ(world->time.timeScale, 2.f);
  // The first box comes after ten seconds of battle time; the bot opens it and takes it.
  ASSERT_TRUE(PlayUntil([&] { return BoxPanelShown(); }, 30 * 15));
  SpecialBox& box = *bc().SpecialBoxPanel.lock()->GetComponent<SpecialBox>();
  // A copy, because record() is the live save and the rewards will change it. The offers are
  // copied too, before the box is taken.
  const SaveData before = record();
  const auto offers = box.SelectNo;
  ASSERT_TRUE(PlayUntil([&] { return !BoxPanelShown(); }, 30));
  EXPECT_TRUE(world->services.ads->showing()) << "the advertisement plays";
  ASSERT_TRUE(PlayUntil([&] { return gc().SpecialBoxAppearTime == 300.f; }, 30 * 10)) << "it was paid for";
  const SaveData& now = record();
  for (int entry : offers) {
    SCOPED_TRACE(entry);
    if (entry == SpecialBox::kMagatama) EXPECT_EQ(now.Maga, before.Maga + box.MagatamaVal);
    // Money is only a lower bound, since the battle may earn more in the meantime, while magatama
    // must match exactly.
    if (entry == SpecialBox::kMoney) EXPECT_GE(now.Money, before.Money + box.MoneyVal);
    if (entry == SpecialBox::kSaExp || entry == SpecialBox::kMiExp)
      EXPECT_GT(now.PExp[size_t(entry)], before.PExp[size_t(entry)]);
    // Subtracting the first point entry turns the offer into a hero index, so kSaPoint gives 0.
    // The experience entries above serve as the index directly.
    if (entry == SpecialBox::kSaPoint || entry == SpecialBox::kMiPoint)
      EXPECT_GT(now.SP[size_t(entry - SpecialBox::kSaPoint)], before.SP[size_t(entry - SpecialBox::kSaPoint)]);
    if (entry >= SpecialBox::kFirstItem) EXPECT_GT(now.GetItemSum, before.GetItemSum);
  }
  EXPECT_TRUE(bc().AutoBattle) << "auto battle is back after the box";
  EXPECT_EQ(world->time.timeScale, 2.f) << "and the chosen speed";
}

TEST_F(AutoplayInBattle, AfterABossDayItRestsInTheHubAndGoesOnAfterOtherDays) {
  struct Case {
    int day;
    bool rests;
  } cases[] = {{5, true}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    // Each case needs its own directory, or the second would start from the save of the first.
    FreshDir();
    Enter([&](SaveData& r) {
      r.NowDay = r.MaxDay = c.day;
      // Day automation starts at the opposite of what the bot should choose: true for boss day 5,
      // which must end in the hub, and false for day 4.
      r.DAuto = c.rests;  // the bot has to change it
    });
    ASSERT_TRUE(PlayUntil([&] { return record().DAuto == !c.rests && bc().TouchEnableUpUI; }, 300));
    ASSERT_GE(StepUntilRegistered(), 0);
    // Finishes the day through the controller instead of fighting it out. The save must then show
    // day 6 or 5, and the scene is Map after the boss day and Battle after the other.
    bc().OpenGoRestPanelFunk();
    ASSERT_TRUE(PlayUntil([&] { return record().NowDay == c.day + 1; }, 30 * 6));
    EXPECT_TRUE(PlayUntil([&] { return world->activeScene() == (c.rests ? "Map" : "Battle"); }, 30 * 3));
  }
}

TEST(AutoplayBot, TheCommandLineTurnsItOn) {
  std::vector<std::string> args = {"kagura", "--headless", "--autoplay", "--frames", "10"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  AppOptions o;
  EXPECT_FALSE(ParseArguments(int(argv.size()), argv.data(), o));
  EXPECT_TRUE(o.autoplay);
  AppOptions plain;
  // The same program name with no switches shows that the bot stays off by default.
  std::vector<char*> none = {argv[0]};
  EXPECT_FALSE(ParseArguments(1, none.data(), plain));
  EXPECT_FALSE(plain.autoplay);
}

}  // namespace
}  // namespace kagura
