// Building every clip of the game at start-up: it must stay well under a
// tenth of a second, or the first frame waits for it.
#include <benchmark/benchmark.h>

#include "content/SoundBank.h"

namespace kagura {
namespace {

void BM_MakeSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank = MakeSoundBank();
    benchmark::DoNotOptimize(bank.BGM.data());
  }
}
BENCHMARK(BM_MakeSoundBank)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kagura
