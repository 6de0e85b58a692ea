// The game headless, as fast as it runs: simulated seconds per wall second.
// AutoBattleDay: auto battle as the player leaves it running, at speed x1, from a
// save with auto battle and auto day on (turn loop, combatants, waves, days and the
// bot's taps). BotRun: a fresh save played by the bot from the first launch on
// (tutorial, opening, battles, the hub between days), bounded in frames; the whole
// story headless has a budget of 5 minutes. HeadlessMemory: the resident memory of a
// long bot run, through the ending and on into the re-fights and the extreme run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "BenchWorld.h"
#include "app/Autoplay.h"

namespace kagura::bench {
namespace {

void BM_AutoBattleDay(benchmark::State& state) {
  Folder folder;
  // The opening seen, every page read, auto battle and auto day on, speed x1.
  SaveEdited(folder.path(), [](SaveData& r) {
    r.Event[0] = 1;
    std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1);
    r.BAuto = r.DAuto = true;
    r.TimeSpeed = 0;
  });
  auto w = Boot(folder.path(), 1, 11);
  Autoplay bot(*w);
  double simulated = 0;
  for (auto _ : state) {
    const double before = w->time.time;
    for (int i = 0; i < 30; ++i) {
      w->Step(1.f / 30.f);
      bot.AfterFrame();
    }
    simulated += w->time.time - before;
  }
  state.counters["battle_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["day"] = double(Record(*w).NowDay);
}
BENCHMARK(BM_AutoBattleDay)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Frames of one bot run: about 11 minutes of game time, the first four or five days.
constexpr int kBotFrames = 20000;

void BM_BotRun(benchmark::State& state) {
  double simulated = 0, days = 0;
  for (auto _ : state) {
    Folder folder;
    auto w = Boot(folder.path(), 1, 4);
    Autoplay bot(*w);
    const double before = w->time.time;
    // Every finished day adds to the sum of cleared days once.
    int cleared = Record(*w).ClearDays;
    for (int i = 0; i < kBotFrames; ++i) {
      w->Step(1.f / 30.f);
      bot.AfterFrame();
      const int now = Record(*w).ClearDays;
      days += now > cleared;
      cleared = now;
    }
    simulated += w->time.time - before;
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["days_per_wall_s"] = benchmark::Counter(days, benchmark::Counter::kIsRate);
  state.counters["days"] = benchmark::Counter(days, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The process's resident memory in kB, from the kernel.
double ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

// A fresh save played by the bot for 2 million frames (the story ends near half a million,
// after 9 to 10 hours of game time): the resident memory once the run is under way, at the
// end, and its growth per million frames between, which stays near nothing.
constexpr int kLongRunFrames = 2'000'000;
constexpr int kUnderWay = 200'000;

void BM_HeadlessMemory(benchmark::State& state) {
  double early = 0, late = 0, days = 0;
  for (auto _ : state) {
    Folder folder;
    auto w = Boot(folder.path(), 1, 1);
    Autoplay bot(*w);
    int cleared = Record(*w).ClearDays;
    for (int i = 0; i < kLongRunFrames; ++i) {
      w->Step(1.f / 30.f);
      bot.AfterFrame();
      if (i + 1 == kUnderWay) early = ResidentKb();
      const int now = Record(*w).ClearDays;
      days += now > cleared;
      cleared = now;
    }
    late = ResidentKb();
  }
  state.counters["rss_under_way_MB"] = early / 1024;
  state.counters["rss_end_MB"] = late / 1024;
  state.counters["growth_kB_per_M_frames"] = (late - early) / (double(kLongRunFrames - kUnderWay) / 1e6);
  state.counters["days"] = days;
}
BENCHMARK(BM_HeadlessMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace kagura::bench
