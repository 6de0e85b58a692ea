#pragma once
// The command line and the run: picks the window or the headless host.
#include <cstdint>
#include <optional>
#include <string>

#include "app/RunLog.h"

namespace kagura {

struct AppOptions {
  bool headless = false;
  std::string dataDir;
  std::optional<uint64_t> seed;
  double seconds = -1;        // < 0: until the player quits
  int frames = -1;            // < 0: no bound
  bool autoplay = false;      // a bot plays through the player's taps
  std::string scene = "Map";  // where the run starts: the hub, or the saved day's battle
  RunGoal until;              // where the run stops by itself
  std::string report;         // the run's picture (.svg), written at the end
  std::string screenshot;
  std::string shots;  // a folder for numbered pictures of the run
  int every = 0;      // a picture every this many frames (0: only at the story's lines)
  int width = 540, height = 960;
  // Insets of the safe area in window pixels: left, bottom, right, top.
  int safeArea[4] = {0, 0, 0, 0};
};

// The environment the launcher script sets: the folder the user typed the command
// in (it changes into its own folder before starting the game), and how the user
// called the game, for the help text.
inline constexpr const char* kCallerDirVariable = "KAGURA_CWD";
inline constexpr const char* kProgramVariable = "KAGURA_PROGRAM";

// A path from the command line, made relative to the user's folder rather than the game's.
std::string FromCallerDir(const std::string& path);

// Parses the arguments; on a bad or help request returns the exit code to end with.
std::optional<int> ParseArguments(int argc, char** argv, AppOptions& out);
// Runs the game; a run log, when there is one, leaves its totals in `totals`.
int RunGame(const AppOptions& options, RunTotals* totals = nullptr);

}  // namespace kagura
