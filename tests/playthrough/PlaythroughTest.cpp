// The whole game played by the bot from a fresh save, headless and bounded by
// frames: to the ending and back to the hub in the normal build, the first 30
// days under the sanitizers (several times slower). Afterwards the save must
// load as it was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "LiveHeap.h"
#include "app/App.h"
#include "core/SaveData.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

#if defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// About twice the frames the bot needs today (about half a million to the ending, 115 000
// to day 31), so a slower bot still passes and a stuck one fails in bounded time.
constexpr int kFramesToTheEnding = 1'200'000;
constexpr int kFramesToDay31 = 300'000;
// Past the ending: a few minutes, then half an hour of game time or more (the battles run at twice the pace).
constexpr int kFramesAFewMinutes = 9'000;
constexpr int kFramesHalfAnHour = 54'000;
// What a longer run may hold at its peak beyond a short one from the same save: the items it
// gathers meanwhile are listed in the hub (about 2 kB each) before the bot sells the surplus.
constexpr size_t kLongerRunHeap = size_t(1) << 20;

// The hub lists the items sorted as it starts: their order is not the file's to keep.
SaveData ItemsInOrder(SaveData r) {
  auto key = [](const GetItemData& i) { return std::tie(i.No, i.Name, i.Lv, i.Rank, i.OpList); };
  std::sort(r.GetItemList.begin(), r.GetItemList.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
  return r;
}

// The record as it was loaded, before the hub's first frame marked the pages it showed as read.
SaveData BeforeThePagesShown(SaveData loaded, const SaveData& file) {
  for (size_t i = 0; i < loaded.Tutorial.size() && i < file.Tutorial.size(); ++i)
    if (loaded.Tutorial[i] == 1 && file.Tutorial[i] == 0) loaded.Tutorial[i] = 0;
  return loaded;
}

// The keys of the loaded record whose values differ from the file's, in the file's order.
std::string DifferingKeys(const SaveData& loaded, const SaveData& file) {
  const auto ja = nlohmann::ordered_json::parse(SerializeSaveData(ItemsInOrder(BeforeThePagesShown(loaded, file))));
  const auto jb = nlohmann::ordered_json::parse(SerializeSaveData(ItemsInOrder(file)));
  std::string keys;
  for (const auto& [key, value] : ja.items())
    if (!jb.contains(key) || jb[key] != value) keys += (keys.empty() ? "" : " ") + key;
  return keys;
}

class Playthrough : public GameFixture {
 protected:
  // Plays a fresh save with the bot to the goal; the lines it printed land in `out`.
  RunTotals Play(const std::string& until, int frames) {
    return Play(RunGoal::Parse(until).value_or(RunGoal{}), frames);
  }
  RunTotals Play(const RunGoal& until, int frames) {
    AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 1;
    o.frames = frames;
    o.until = until;
    o.dataDir = dirPath();
    o.report = dirPath() + "/run.svg";
    RunTotals totals;
    testing::internal::CaptureStdout();
    const int code = RunGame(o, &totals);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    // The end of the log tells how far a failed run got, and how a good one went.
    std::cout << out.substr(out.size() > 1500 ? out.size() - 1500 : 0);
    return totals;
  }
  // The file parses, needs no repair, and the save owner takes it up as written.
  SaveData SavedAndReloaded() {
    auto text = FileText();
    EXPECT_TRUE(text);
    auto file = text ? ParseSaveData(*text) : std::nullopt;
    EXPECT_TRUE(file) << "the save parses";
    if (!file) return {};
    SaveData repaired = *file;
    EXPECT_FALSE(SaveJson::Repair(repaired)) << "nothing in the save needed repair";
    Boot();
    EXPECT_TRUE(save().SavingEnabled());
    EXPECT_TRUE(save().pendingMessages.empty()) << save().pendingMessages.front();
    EXPECT_EQ(DifferingKeys(record(), *file), "") << "loaded as written";
    auto report = Storage(dirPath()).ReadText(dirPath() + "/run.svg");
    EXPECT_TRUE(report && report->rfind("<?xml", 0) == 0 && report->find("</svg>") != std::string::npos);
    return *file;
  }
  void ExpectStoryFlags(const SaveData& save, int through) {
    ASSERT_GT(int(save.Event.size()), through);
    for (int e = 0; e <= through; ++e) EXPECT_EQ(save.Event[size_t(e)], 1) << "story flag " << e;
  }
  std::string out;
};

TEST_F(Playthrough, AFreshSaveIsPlayedToTheEndingAndBackToTheHub) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer build plays the first 30 days";
  const RunTotals t = Play("ending", kFramesToTheEnding);
  EXPECT_TRUE(t.creditsShown) << "the ending was shown";
  EXPECT_TRUE(t.clearPanelShown) << "the clear panel was reached";
  EXPECT_TRUE(t.hubAfterEnding) << "the hub came back after the ending";
  EXPECT_EQ(t.maxStoryDay, 120);
  EXPECT_GE(t.daysWon, 119);
  EXPECT_NE(out.find("kagura: --until ending reached"), std::string::npos);
  EXPECT_NE(out.find(", scene Map, "), std::string::npos) << "the run ended in the hub";
  const SaveData s = SavedAndReloaded();
  // Every story scene was seen, the ending's flags (the last day's start, the clear) included.
  ExpectStoryFlags(s, 19);
}

TEST_F(Playthrough, PastTheEndingTheBotFightsTheExtremeBattlesAndMemoryStaysFlat) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer build does not reach the ending";
  ASSERT_TRUE(Play("ending", kFramesToTheEnding).hubAfterEnding);
  const auto cleared = FileText();
  ASSERT_TRUE(cleared);
  // The same save played for a few minutes, then for half an hour: the longer run's peak stays close.
  liveheap::ResetPeak();
  const RunTotals brief = Play(RunGoal{}, kFramesAFewMinutes);
  const size_t briefPeak = liveheap::Peak();
  WriteFile(SavePath(), *cleared);
  liveheap::ResetPeak();
  const RunTotals t = Play(RunGoal{}, kFramesHalfAnHour);
  const size_t longPeak = liveheap::Peak();
  std::cout << "heap at its peak: " << briefPeak / 1024 << " kB in " << RunLog::Clock(brief.gameTime) << ", "
            << longPeak / 1024 << " kB in " << RunLog::Clock(t.gameTime) << std::endl;
  EXPECT_GE(t.gameTime, 30 * 60.0);
  EXPECT_LE(longPeak, briefPeak + kLongerRunHeap) << "memory grows with the time played";
  // The bot beat the bosses again and fought the extreme run, and the log counted those days.
  EXPECT_GT(t.refightsWon, 0);
  EXPECT_GT(t.extremeDaysWon, 0);
  EXPECT_GT(t.maxExtremeDay, 1);
  EXPECT_GE(t.daysWon, t.refightsWon + t.extremeDaysWon);
  EXPECT_NE(out.find("re-fight of the "), std::string::npos);
  EXPECT_NE(out.find("extreme day 1 won: "), std::string::npos);
  const SaveData s = SavedAndReloaded();
  EXPECT_EQ(s.Event[19], 1) << "the story stays cleared";
  EXPECT_GT(s.MMaxDay, 0) << "the extreme run's best is saved";
}

TEST_F(Playthrough, AFreshSaveIsPlayedThroughItsFirstThirtyDays) {
  if (!kSanitized) GTEST_SKIP() << "the normal build plays to the ending";
  const RunTotals t = Play("day:31", kFramesToDay31);
  EXPECT_EQ(t.maxStoryDay, 31);
  EXPECT_GE(t.daysWon, 30);
  EXPECT_NE(out.find("kagura: --until day:31 reached"), std::string::npos);
  const SaveData s = SavedAndReloaded();
  EXPECT_EQ(s.NowDay, 31) << "the day won is saved before the run stops";
  // The scenes of days 1 to 30, the sealing of the oni at the end of day 30 the last.
  ExpectStoryFlags(s, 5);
}

}  // namespace
}  // namespace kagura
