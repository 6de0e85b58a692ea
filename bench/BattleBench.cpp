// Auto battle as the player leaves it running: simulated battle seconds per wall
// second at speed x1, the whole game headless (turn loop, combatants, waves,
// days and the bot's taps), from a save with auto battle and auto day on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "content/Scenes.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/World.h"

namespace kagura {
namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kagura-bench-XXXXXX").string();
    path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void Boot(World& w, const std::string& dir) {
  w.random.Seed(11);
  w.services.storage->SetDataDir(dir);
  w.services.screen->width = 540;
  w.services.screen->height = 960;
  BootGame(w);
  w.StepFrames(1);
}

void BM_AutoBattleDay(benchmark::State& state) {
  BenchFolder folder;
  {
    // The opening seen, every page read, auto battle and auto day on, speed x1.
    World first;
    Boot(first, folder.path());
    SaveJson& s = *SaveJson::Of(first);
    SaveData& r = s.SaveDataClass;
    r.Event[0] = 1;
    for (int& seen : r.Tutorial) seen = 1;
    r.BAuto = r.DAuto = true;
    r.TimeSpeed = 0;
    s.Save(r);
  }
  World w;
  Boot(w, folder.path());
  std::ostringstream days;  // the bot's day lines are not wanted here
  Autoplay bot(w, days);
  double simulated = 0;
  for (auto _ : state) {
    const double before = w.time.time;
    for (int i = 0; i < 30; ++i) {
      w.Step(1.f / 30.f);
      bot.AfterFrame();
    }
    simulated += w.time.time - before;
  }
  state.counters["battle_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["day"] = double(SaveJson::Of(w)->SaveDataClass.NowDay);
}
BENCHMARK(BM_AutoBattleDay)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace kagura
