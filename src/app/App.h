#pragma once
// The command line and the run: picks the window or the headless host.
#include <cstdint>
#include <optional>
#include <string>

namespace kagura {

struct AppOptions {
  bool headless = false;
  std::string dataDir;
  std::optional<uint64_t> seed;
  double seconds = -1;  // < 0: until the player quits
  std::string screenshot;
  int width = 540, height = 960;
  // Insets of the safe area in window pixels: left, bottom, right, top.
  int safeArea[4] = {0, 0, 0, 0};
};

// Parses the arguments; on a bad or help request returns the exit code to end with.
std::optional<int> ParseArguments(int argc, char** argv, AppOptions& out);
int RunGame(const AppOptions& options);

}  // namespace kagura
