#include "app/App.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>

#include "app/Autoplay.h"
#include "app/OptionChecks.h"
#include "app/RunReport.h"
#include "app/Shots.h"
#include "app/WebRun.h"
#include "content/Scenes.h"
#include "core/SaveJson.h"
#include "hub/MapController.h"
#include "platform/StartTimes.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"

namespace kagura {

namespace fs = std::filesystem;

namespace {

std::string ProgramName() {
  const char* name = std::getenv(kProgramVariable);
  return name && *name ? name : "kagura";
}

// --- stopping on Ctrl-C and on a polite kill

volatile std::sig_atomic_t stopSignal = 0;

// The handler does nothing but store the number: little else is allowed inside a signal handler.
// The frame callback reads it later through raised().
extern "C" void OnStopSignal(int sig) { stopSignal = sig; }

// While it lives, SIGINT and SIGTERM ask the game to quit at the end of the frame, as
// the window's close button does; a second one ends the process at once.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction sa{};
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

// "save written" only when this run wrote it: another copy may have written the file meanwhile.
std::string Summary(World& world) {
  int day = 0;
  bool saveWritten = false;
  if (GameObject* owner = world.FindWithTag("GameController"))
    if (auto* save = owner->GetComponent<SaveJson>()) {
      day = save->SaveDataClass.NowDay;
      saveWritten = save->WroteThisRun();
    }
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
  // Called after each frame until it returns true. False means "not yet": the hub, its save or its
  // touch input is not ready, and the next frame tries again.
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
  // Touch input still being on right after the request is taken as a refusal. The answer is true
  // all the same, so that the request is not repeated every frame.
  if (map->TouchEnable) std::cerr << "kagura: --scene Battle: the hub refused the battle (see its message)\n";
  return true;
}

// CLI11's own refusals (a value missing, an option given twice) in the game's words.
int RefuseLine(std::string what) {
  const std::string option = what.substr(0, what.find(':'));
  if (what.find("At Most 1 required") != std::string::npos) what = option + ": given more than once";
  if (what.find("required") != std::string::npos && what.find("missing") != std::string::npos)
    what = option + ": needs a value";
  std::cerr << "kagura: " << Clipped(what, 2 * kQuotedChars) << " (see --help)\n";
  return kRefusedStatus;
}

// The options' values as typed; each is checked by its own reader once all are parsed.
struct TypedOptions {
  std::string dataDir, seed, seconds, frames, scene, until, report, screenshot, shots, every, width, height, safeArea;
};

// Each option given is read by its own check; the first refused ends the parse with exit 2.
std::optional<int> CheckOptions(const CLI::App& app, const TypedOptions& t, AppOptions& out) {
  auto given = [&](const char* name) { return app.count(name) > 0; };
  // An empty value is never meant: an empty seed is not 0, an empty folder not the default one.
  for (const char* name : {"--data-dir", "--seed", "--seconds", "--frames", "--scene", "--until", "--report",
                           "--screenshot", "--shots", "--every", "--width", "--height", "--safe-area"})
    if (given(name) && app.get_option(name)->as<std::string>().empty()) return Refuse(name, "", "an empty value");
  uint64_t seed = 0;
  if (given("--seed"))
    if (auto why = ReadSeed(t.seed, seed)) return Refuse("--seed", t.seed, *why);
  if (given("--seconds"))
    if (auto why = ReadSeconds(t.seconds, out.seconds)) return Refuse("--seconds", t.seconds, *why);
  if (given("--frames"))
    if (auto why = ReadWhole(t.frames, 1, INT_MAX, "frames", out.frames)) return Refuse("--frames", t.frames, *why);
  if (given("--width"))
    if (auto why = ReadWhole(t.width, kMinWindowSide, kMaxWindowSide, "pixels", out.width))
      return Refuse("--width", t.width, *why);
  if (given("--height"))
    if (auto why = ReadWhole(t.height, kMinWindowSide, kMaxWindowSide, "pixels", out.height))
      return Refuse("--height", t.height, *why);
  if (given("--safe-area")) {
    if (auto why = ReadInsets(t.safeArea, out.safeArea)) return Refuse("--safe-area", t.safeArea, *why);
    if (auto why = InsetsLeaveRoom(out.safeArea, out.width, out.height)) return Refuse("--safe-area", t.safeArea, *why);
  }
  if (given("--every"))
    if (auto why = ReadWhole(t.every, 1, INT_MAX, "frames", out.every)) return Refuse("--every", t.every, *why);
  if (given("--scene")) {
    if (t.scene != "Map" && t.scene != "Battle") return Refuse("--scene", t.scene, "Map or Battle");
    out.scene = t.scene;
  }
  if (given("--until")) {
    auto goal = RunGoal::Parse(t.until);
    if (!goal)
      return Refuse("--until", t.until,
                    "ending, day:N or extreme:N with N from 1 to " + std::to_string(RunGoal::kMaxDay));
    out.until = *goal;
  }
  // Files the run writes at its end are checked now, not after the run.
  out.dataDir = FromCallerDir(t.dataDir);
  out.screenshot = FromCallerDir(t.screenshot);
  out.report = FromCallerDir(t.report);
  out.shots = FromCallerDir(t.shots);
  if (given("--shots"))
    if (std::error_code ec; !fs::is_directory(out.shots, ec) || ::access(out.shots.c_str(), W_OK) != 0)
      return Refuse("--shots", t.shots, "not a folder that can be written");
  if (given("--screenshot"))
    if (auto why = OutputProblem(out.screenshot, ImageFormatFor(out.screenshot).has_value(), ".png, .jpg or .jpeg"))
      return Refuse("--screenshot", t.screenshot, *why);
  if (given("--report"))
    if (auto why = OutputProblem(out.report, Extension(out.report) == ".svg", ".svg"))
      return Refuse("--report", t.report, *why);
  if (given("--seed")) out.seed = seed;
  return std::nullopt;
}

}  // namespace

std::string FromCallerDir(const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute()) return path;
  const char* dir = std::getenv(kCallerDirVariable);
  if (!dir || !*dir) return path;
  // With the variable at /home/me/runs, "../a.svg" becomes /home/me/a.svg. Empty paths stay empty
  // above, because empty means the option was not given.
  return (fs::path(dir) / path).lexically_normal().string();
}

// CLI11 only splits the line; every value is a string here, so that the game's own checks,
// not a conversion, decide what is refused and what the refusal says.
std::optional<int> ParseArguments(int argc, char** argv, AppOptions& out) {
  CLI::App app{"神楽 (Kagura): a samurai and a shrine maiden fight youkai for 120 days."};
  app.name(ProgramName());
  app.footer("Without a display it plays only with --headless. Paths are relative to the current folder.");
  app.allow_extras();
  TypedOptions t;
  app.add_flag("--headless", out.headless, "Run without a window or sound, frames back to back");
  app.add_option("--data-dir", t.dataDir, "Folder of the save file (default: the per-user data folder)")
      ->type_name("DIR");
  app.add_option("--seed", t.seed, "Random seed: the same seed and inputs give the same run")->type_name("N");
  app.add_option("--seconds", t.seconds, "Stop after this many seconds of real time")->type_name("SECONDS");
  app.add_option("--frames", t.frames,
                 "Stop after this many frames (30 a second of game time): the same seed "
                 "and frames give the same save")
      ->type_name("N");
  app.add_flag("--autoplay", out.autoplay, "A bot plays on from the save, one line per finished day");
  app.add_option("--scene", t.scene, "Start in the hub (Map) or go straight into the saved day's battle (Battle)")
      ->type_name("Map|Battle");
  app.add_option("--until", t.until,
                 "Stop once the ending is through (ending), story day N is reached (day:N) or day N of the "
                 "extreme run (extreme:N)")
      ->type_name("ending|day:N|extreme:N");
  app.add_option("--report", t.report, "Draw the run at its end: days, levels, money, magatama (.svg)")
      ->type_name("FILE");
  app.add_option("--screenshot", t.screenshot, "Save the last frame as a picture (.png, .jpg or .jpeg)")
      ->type_name("FILE");
  auto* shotsOpt =
      app.add_option("--shots", t.shots, "Save numbered pictures of the run into this folder, one per story line")
          ->type_name("DIR");
  app.add_option("--every", t.every, "With --shots, also a picture every N frames")->type_name("N")->needs(shotsOpt);
  app.add_option("--width", t.width, "Window width in pixels, 120 to 8192 (default 540)")->type_name("PIXELS");
  app.add_option("--height", t.height, "Window height in pixels, 120 to 8192 (default 960)")->type_name("PIXELS");
  app.add_option("--safe-area", t.safeArea, "Safe-area insets in pixels, e.g. 0,80,0,60 for a notch")
      ->type_name("L,B,R,T");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return RefuseLine(e.what());
  }
  if (!app.remaining().empty()) return Refuse("", app.remaining().front(), "not an option of the game");
  return CheckOptions(app, t, out);
}

int RunGame(const AppOptions& o, RunTotals* totals) {
  std::optional<StartPiece> teardown;  // made at the run's end, it ends once the world is gone
  std::optional<StartPiece> worldPiece(std::in_place, "world, storage");
  World world;
  world.random.Seed(o.seed ? *o.seed : std::random_device{}());
  // A folder asked for must be usable; the default one may fail, and the game then plays without saving.
  if (auto problem = world.services.storage->UseDataDir(o.dataDir)) {
    std::cerr << "kagura: " << *problem << "\n";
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
  worldPiece.reset();
  StopSignals signals;
  WebRun web(world);
  const auto wallStart = std::chrono::steady_clock::now();
  if (!o.headless) {
    StartPiece piece("audio device");
    UseWindowServices(world);
  }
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
    StartPiece::ShutDown();
    if (log) {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      log->PrintSummary(wall);
      if (totals) *totals = log->totals();
      if (!o.report.empty() && !WriteRunReport(o.report, *log, wall)) {
        std::cerr << "kagura: cannot write the report " << Quoted(o.report) << "\n";
        code = 1;
      }
    }
    if (o.headless) std::cout << Summary(world) << std::endl;
    teardown.emplace("world teardown");
    return code;
  };
  // The page's window never returns here: it tells the run's end instead.
  host.ended = [&finish](int code) { finish(code); };
  return finish(o.headless ? RunHeadless(world, host, afterFrame) : RunWindow(world, host, afterFrame));
}

}  // namespace kagura
