#include "app/App.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "app/Autoplay.h"
#include "app/RunReport.h"
#include "app/Shots.h"
#include "app/WebRun.h"
#include "content/Scenes.h"
#include "core/SaveJson.h"
#include "hub/MapController.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"

namespace kagura {

namespace fs = std::filesystem;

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

bool EndsWithSvg(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".svg" && fs::path(path).stem() != "";
}

std::string ProgramName() {
  const char* name = std::getenv(kProgramVariable);
  return name && *name ? name : "kagura";
}

// Why a file could not be written at this path, before anything runs; nothing when it can.
std::optional<std::string> OutputFolderProblem(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "there is no folder " + folder.string();
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " cannot be written";
  return std::nullopt;
}

// --- stopping on Ctrl-C and on a polite kill

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int sig) { stopSignal = sig; }

// While it lives, SIGINT and SIGTERM ask the game to quit at the end of the frame, as
// the window's close button does; a second one ends the process at once.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  static bool raised() { return stopSignal != 0; }

 private:
  struct sigaction oldInt_ = {};
  struct sigaction oldTerm_ = {};
};

// --- the line a headless run ends with

fs::file_time_type WriteTime(const std::string& path) {
  std::error_code ec;
  auto t = fs::last_write_time(path, ec);
  return ec ? fs::file_time_type::min() : t;
}

std::string Summary(World& world, bool saveWritten) {
  int day = 0;
  if (GameObject* owner = world.FindWithTag("GameController"))
    if (auto* save = owner->GetComponent<SaveJson>()) day = save->SaveDataClass.NowDay;
  char line[256];
  std::snprintf(line, sizeof line, "kagura: %lld frames, %.1f s of game time, scene %s, day %d, save %s",
                world.time.frameCount, world.time.time,
                world.activeScene().empty() ? "(none)" : world.activeScene().c_str(), day,
                saveWritten ? "written" : "not written");
  return line;
}

// --scene Battle: the hub's battle button and its yes, pressed for the player once the
// hub is up. Done (true) once the battle is entered or cannot be: then says why.
bool EnterBattle(World& world) {
  if (world.activeScene() == "Battle") return true;
  GameObject* o = world.FindWithTag("MapController");
  auto* map = o ? o->GetComponent<MapController>() : nullptr;
  SaveJson* save = SaveJson::Of(world);
  if (!map || !save) return false;
  if (save->SaveDataClass.PDead) {
    std::cerr << "kagura: --scene Battle: the party was wiped out and is reborn in the hub first\n";
    return true;
  }
  if (!map->TouchEnable) return false;
  map->BattleSceneMove();
  if (map->TouchEnable) std::cerr << "kagura: --scene Battle: the hub refused the battle (see its message)\n";
  return true;
}

}  // namespace

std::string FromCallerDir(const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute()) return path;
  const char* dir = std::getenv(kCallerDirVariable);
  if (!dir || !*dir) return path;
  return (fs::path(dir) / path).lexically_normal().string();
}

std::optional<int> ParseArguments(int argc, char** argv, AppOptions& out) {
  CLI::App app{"神楽 (Kagura): a samurai and a shrine maiden fight youkai for 120 days."};
  app.name(ProgramName());
  app.footer("Without a display it plays only with --headless. Paths are relative to the current folder.");
  uint64_t seed = 0;
  std::string safeArea, until;
  app.add_flag("--headless", out.headless, "Run without a window or sound, frames back to back");
  app.add_option("--data-dir", out.dataDir, "Folder of the save file (default: the per-user data folder)")
      ->type_name("DIR");
  auto* seedOpt =
      app.add_option("--seed", seed, "Random seed: the same seed and inputs give the same run")->type_name("N");
  const CLI::Validator seconds(
      [](std::string& text) {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        bool ok = end && *end == 0 && !text.empty() && std::isfinite(v) && v >= 0;
        return ok ? std::string() : "a finite number of seconds, 0 or more";
      },
      "");
  app.add_option("--seconds", out.seconds, "Stop after this many seconds of real time")
      ->type_name("SECONDS")
      ->check(seconds);
  app.add_option("--frames", out.frames,
                 "Stop after this many frames (30 a second of game time): the same seed "
                 "and frames give the same save")
      ->type_name("N")
      ->check(CLI::PositiveNumber.description(""));
  app.add_flag("--autoplay", out.autoplay, "A bot plays on from the save, one line per finished day");
  app.add_option("--scene", out.scene,
                 "Start in the hub (Map) or go straight into the saved day's battle (Battle)")
      ->type_name("Map|Battle")
      ->check(CLI::IsMember({"Map", "Battle"}).description(""));
  app.add_option("--until", until,
                 "Stop once the ending is through (ending), story day N is reached (day:N) or day N of the "
                 "extreme run (extreme:N)")
      ->type_name("ending|day:N|extreme:N");
  app.add_option("--report", out.report, "Draw the run at its end: days, levels, money, magatama (.svg)")
      ->type_name("FILE");
  app.add_option("--screenshot", out.screenshot, "Save the last frame as a picture (.png, .jpg or .jpeg)")
      ->type_name("FILE");
  auto* shotsOpt =
      app.add_option("--shots", out.shots, "Save numbered pictures of the run into this folder, one per story line")
          ->type_name("DIR");
  app.add_option("--every", out.every, "With --shots, also a picture every N frames")
      ->type_name("N")
      ->check(CLI::PositiveNumber.description(""))
      ->needs(shotsOpt);
  const CLI::Validator pixels = CLI::Range(120, 8192).description("");
  app.add_option("--width", out.width, "Window width in pixels, 120 to 8192 (default 540)")
      ->type_name("PIXELS")
      ->check(pixels);
  app.add_option("--height", out.height, "Window height in pixels, 120 to 8192 (default 960)")
      ->type_name("PIXELS")
      ->check(pixels);
  app.add_option("--safe-area", safeArea, "Safe-area insets in pixels, e.g. 0,80,0,60 for a notch")
      ->type_name("L,B,R,T");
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
  if (!out.screenshot.empty() && !ImageFormatFor(out.screenshot)) {
    std::cerr << "kagura: --screenshot " << out.screenshot << ": the name must end in .png, .jpg or .jpeg\n";
    return 2;
  }
  if (!until.empty()) {
    auto goal = RunGoal::Parse(until);
    if (!goal) {
      std::cerr << "kagura: --until " << until << ": say ending, day:N or extreme:N with N from 1 to " << RunGoal::kMaxDay
                << "\n";
      return 2;
    }
    out.until = *goal;
  }
  if (!out.report.empty() && !EndsWithSvg(out.report)) {
    std::cerr << "kagura: --report " << out.report << ": the name must end in .svg\n";
    return 2;
  }
  out.shots = FromCallerDir(out.shots);
  if (!out.shots.empty())
    if (std::error_code ec; !fs::is_directory(out.shots, ec) || ::access(out.shots.c_str(), W_OK) != 0) {
      std::cerr << "kagura: --shots " << out.shots.substr(0, 60) << ": not a folder that can be written\n";
      return 2;
    }
  out.dataDir = FromCallerDir(out.dataDir);
  out.screenshot = FromCallerDir(out.screenshot);
  out.report = FromCallerDir(out.report);
  if (*seedOpt) out.seed = seed;
  return std::nullopt;
}

int RunGame(const AppOptions& o, RunTotals* totals) {
  World world;
  world.random.Seed(o.seed ? *o.seed : std::random_device{}());
  // A folder asked for must be usable; the default one may fail, and the game then plays without saving.
  if (auto problem = world.services.storage->UseDataDir(o.dataDir)) {
    std::cerr << "kagura: " << *problem << "\n";
    return 1;
  }
  if (!o.screenshot.empty())
    if (auto problem = OutputFolderProblem(o.screenshot)) {
      std::cerr << "kagura: cannot save the screenshot " << o.screenshot << ": " << *problem << "\n";
      return 1;
    }
  if (!o.report.empty())
    if (auto problem = OutputFolderProblem(o.report)) {
      std::cerr << "kagura: cannot write the report " << o.report << ": " << *problem << "\n";
      return 1;
    }
  HostOptions host;
  host.width = o.width;
  host.height = o.height;
  host.seconds = o.seconds;
  host.frames = o.frames;
  host.screenshot = o.screenshot;
  host.headless = o.headless;
  host.safeAreaInset = {o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};
  ApplyScreenSize(*world.services.screen, o.width, o.height, host.safeAreaInset);
  const std::string savePath = world.services.storage->dataDir() + "/savedata.json";
  const auto savedBefore = WriteTime(savePath);
  StopSignals signals;
  WebRun web(world);
  const auto wallStart = std::chrono::steady_clock::now();
  if (!o.headless) UseWindowServices(world);
  BootGame(world);
  std::optional<Autoplay> bot;
  if (o.autoplay) bot.emplace(world);
  // The log watches any run that plays to a goal or draws its picture, not only the bot's.
  std::optional<RunLog> log;
  if (o.autoplay || o.until.kind != RunGoal::Kind::None || !o.report.empty()) log.emplace(std::cout);
  std::optional<Shots> shots;
  if (!o.shots.empty()) shots.emplace(world, o.shots, o.every);
  bool goalSaid = false;
  bool sceneReached = o.scene != "Battle";
  auto afterFrame = [&] {
    if (StopSignals::raised()) world.application.quitRequested = true;
    if (!sceneReached) sceneReached = EnterBattle(world);
    if (log) log->AfterFrame(world);
    if (log && log->Reached(o.until) && !goalSaid) {
      std::cout << "kagura: --until " << o.until.Text() << " reached" << std::endl;
      world.application.quitRequested = goalSaid = true;
    }
    if (bot) bot->AfterFrame();
    if (shots) shots->AfterFrame();
  };
  if (o.headless && o.seconds < 0 && o.frames < 0 && o.until.kind == RunGoal::Kind::None)
    std::cerr << "kagura: running headless until stopped (Ctrl+C); --frames N or --seconds S ends it\n";
  auto finish = [&](int code) {
    if (log) {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      log->PrintSummary(wall);
      if (totals) *totals = log->totals();
      if (!o.report.empty() && !WriteRunReport(o.report, *log, wall)) {
        std::cerr << "kagura: cannot write the report " << o.report << "\n";
        code = 1;
      }
    }
    if (o.headless) std::cout << Summary(world, WriteTime(savePath) != savedBefore) << std::endl;
    return code;
  };
  // The page's window never returns here: it tells the run's end instead.
  host.ended = [&finish](int code) { finish(code); };
  return finish(o.headless ? RunHeadless(world, host, afterFrame) : RunWindow(world, host, afterFrame));
}

}  // namespace kagura
