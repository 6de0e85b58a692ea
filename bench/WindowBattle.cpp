// The battle of three youkai (BattleOfThree.h) in a real window, for tools/frame-cost:
// the heroes wait, the youkai act, no advertisement is taken. Built with the benchmarks.
//
//   kagura_window_battle SECONDS
#include <cstdio>
#include <cstdlib>

#include "BattleOfThree.h"

int main(int argc, char** argv) {
  using namespace kagura;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
  bench::Folder folder;
  auto world = bench::ThreeEnemyBattle(folder.path());
  if (!world) {
    std::fprintf(stderr, "kagura_window_battle: the battle could not be set up\n");
    return 1;
  }
  HostOptions host;
  host.seconds = seconds;
  return RunWindow(*world, host);
}
