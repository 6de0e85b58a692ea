// Starts of the game on saves far larger than play makes: the time of a start (the load, the
// restore or repair it leads to, the hub's first frame), and the peak resident size of the
// game itself started headless on the same folder for one frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "BenchWorld.h"
#include "core/SkillItemData.h"

namespace kagura::bench {
namespace {

// A record of the first run with items added until the text is `bytes` long.
std::string RecordOfSize(size_t bytes) {
  SkillItemData::FillAll();
  Random random(1);
  const std::string start = SerializeSaveData(SaveJson::FirstRunRecord(random));
  const size_t list = start.find("\"GetItemList\":[") + 15;
  std::string items;
  items.reserve(bytes);
  for (int k = 8; start.size() + items.size() < bytes; ++k)
    items +=
        "{\"No\":" + std::to_string(k) +
        ",\"Lv\":1,\"Rank\":0,\"SkNo1\":-1,\"SkEff1\":0,\"SkNo2\":-1,\"SkEff2\":0,\"Name\":" + std::to_string(k % 7) +
        ",\"Lock\":0,\"OpList\":[3]},";
  return start.substr(0, list) + items + start.substr(list);
}

// The same folder as a player's: the huge save and a good backup beside it.
void Lay(const std::string& dir, const std::string& save, const std::string& backup) {
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  std::ofstream(dir + "/savedata.json", std::ios::binary) << save;
  std::ofstream(dir + "/savedata.json" + SaveJson::kBackupSuffix, std::ios::binary) << backup;
}

// The game's peak resident size, in MB, for a headless start of one frame on the folder, as
// GNU time reports it (a process forked from this one would count this one's size too);
// -1 without it.
double GamePeakMegabytes(const std::string& dir, const std::string& save, const std::string& backup) {
  constexpr const char* kTime = "/usr/bin/time";
  if (::access(kTime, X_OK) != 0) return -1.0;
  Lay(dir, save, backup);
  const std::string report = dir + "/../peak-kb";
  const pid_t child = ::fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execl(kTime, kTime, "-f", "%M", "-o", report.c_str(), KAGURA_GAME, "--headless", "--frames", "1", "--seed", "1",
            "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  double kilobytes = -1000.0;
  std::ifstream(report) >> kilobytes;
  std::remove(report.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kilobytes / 1000.0 : -1.0;
}

void BM_StartOnAHugeSave(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0));
  const std::string save = RecordOfSize(bytes);
  const std::string backup = RecordOfSize(20'000);
  Folder top;
  const std::string folder = top.path() + "/data";
  std::filesystem::create_directory(folder);
  for (auto _ : state) {
    state.PauseTiming();
    Lay(folder, save, backup);
    state.ResumeTiming();
    auto w = Boot(folder);
    benchmark::DoNotOptimize(Record(*w).GetItemList.size());
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["save_MB"] = double(save.size()) / 1e6;
  state.counters["game_peak_MB"] = GamePeakMegabytes(folder, save, backup);
}
// A 50 MB save of 480,000 items (refused by its size, the backup restored), one just under
// the size bound (read, its list cut to the loader's bound), and a save as play makes it.
BENCHMARK(BM_StartOnAHugeSave)
    ->Arg(50'000'000)
    ->Arg(int(kMaxSaveBytes) - 1000)
    ->Arg(230'000)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kagura::bench
