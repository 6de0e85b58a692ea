#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <random>

#include "content/Scenes.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"

namespace kagura {

namespace {

bool ParseSafeArea(const std::string& text, int (&out)[4]) {
  int v[4];
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (v[i] < 0) return false;
    out[i] = v[i];
  }
  return true;
}

}  // namespace

std::optional<int> ParseArguments(int argc, char** argv, AppOptions& out) {
  CLI::App app{"神楽 (Kagura): a samurai and a shrine maiden fight youkai for 120 days."};
  uint64_t seed = 0;
  std::string safeArea;
  app.add_flag("--headless", out.headless, "Run without a window (frames back to back)");
  app.add_option("--data-dir", out.dataDir, "Folder of the save file (default: the per-user data folder)");
  auto* seedOpt = app.add_option("--seed", seed, "Random seed: the same seed and inputs give the same run");
  const CLI::Validator seconds(
      [](std::string& text) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        return (end && *end == 0 && !text.empty() && v >= 0) ? std::string() : "a number of seconds, 0 or more";
      },
      "SECONDS");
  app.add_option("--seconds", out.seconds, "Stop after this many seconds of real time")->check(seconds);
  app.add_option("--screenshot", out.screenshot, "Save the last frame as a PNG file");
  app.add_option("--width", out.width, "Window width in pixels")->check(CLI::Range(120, 8192));
  app.add_option("--height", out.height, "Window height in pixels")->check(CLI::Range(120, 8192));
  app.add_option("--safe-area", safeArea, "Safe-area insets LEFT,BOTTOM,RIGHT,TOP in pixels, e.g. 0,80,0,60");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "kagura: " << e.what() << " (see --help)\n";
    return 2;
  }
  if (!safeArea.empty() && !ParseSafeArea(safeArea, out.safeArea)) {
    std::cerr << "kagura: --safe-area takes four non-negative numbers: LEFT,BOTTOM,RIGHT,TOP\n";
    return 2;
  }
  if (*seedOpt) out.seed = seed;
  return std::nullopt;
}

int RunGame(const AppOptions& o) {
  World world;
  world.random.Seed(o.seed ? *o.seed : std::random_device{}());
  if (!o.dataDir.empty()) world.services.storage->SetDataDir(o.dataDir);
  if (!world.services.storage->EnsureDataDir()) {
    std::cerr << "kagura: cannot create the data folder " << world.services.storage->dataDir() << "\n";
    return 1;
  }
  HostOptions host;
  host.width = o.width;
  host.height = o.height;
  host.seconds = o.seconds;
  host.screenshot = o.screenshot;
  host.headless = o.headless;
  host.safeAreaInset = {o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};
  ApplyScreenSize(*world.services.screen, o.width, o.height, host.safeAreaInset);
  BootGame(world);
  if (o.headless && o.seconds < 0) std::cerr << "kagura: running headless until stopped (Ctrl+C); --seconds S ends it\n";
  return o.headless ? RunHeadless(world, host) : RunWindow(world, host);
}

}  // namespace kagura
