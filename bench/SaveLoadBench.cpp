// Starts of the game on saves far larger than play makes: the time of a start (the load, the
// restore or repair it leads to, the hub's first frame) and the memory it takes, measured in a
// child process of its own as the growth of its peak resident size.
#include <benchmark/benchmark.h>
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
    items += "{\"No\":" + std::to_string(k) +
             ",\"Lv\":1,\"Rank\":0,\"SkNo1\":-1,\"SkEff1\":0,\"SkNo2\":-1,\"SkEff2\":0,\"Name\":" + std::to_string(k % 7) +
             ",\"Lock\":0,\"OpList\":[3]},";
  return start.substr(0, list) + items + start.substr(list);
}

long PeakKilobytes() {
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  return self.ru_maxrss;
}

// The same folder as a player's: the huge save and a good backup beside it.
void Lay(const std::string& dir, const std::string& save, const std::string& backup) {
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
  std::ofstream(dir + "/savedata.json", std::ios::binary) << save;
  std::ofstream(dir + "/savedata.json" + SaveJson::kBackupSuffix, std::ios::binary) << backup;
}

// The kilobytes a start grows a fresh child process by, at its peak.
double StartGrowthKilobytes(const std::string& dir, const std::string& save, const std::string& backup) {
  Lay(dir, save, backup);
  const pid_t child = ::fork();
  if (child == 0) {
    const long before = PeakKilobytes();
    auto w = Boot(dir);
    const long grown = PeakKilobytes() - before;
    ::_exit(grown > 0 && grown < 250'000 ? int(grown / 1000) : 250);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? double(WEXITSTATUS(status)) * 1000.0 : -1.0;
}

void BM_StartOnAHugeSave(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0));
  const std::string save = RecordOfSize(bytes);
  const std::string backup = RecordOfSize(20'000);
  Folder folder;
  for (auto _ : state) {
    state.PauseTiming();
    Lay(folder.path(), save, backup);
    state.ResumeTiming();
    auto w = Boot(folder.path());
    benchmark::DoNotOptimize(Record(*w).GetItemList.size());
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["save_MB"] = double(save.size()) / 1e6;
  state.counters["start_grows_MB"] = StartGrowthKilobytes(folder.path(), save, backup) / 1000.0;
}
// A 50 MB save of 480,000 items (refused by its size, the backup restored), one just under
// the size bound (read, its list cut to the loader's bound), and a save as play makes it.
BENCHMARK(BM_StartOnAHugeSave)->Arg(50'000'000)->Arg(int(kMaxSaveBytes) - 1000)->Arg(230'000)->Arg(20'000)->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace kagura::bench
