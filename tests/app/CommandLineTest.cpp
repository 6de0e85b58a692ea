// What a player or a developer meets at the command line: the help, paths
// relative to their own folder, the deterministic --frames bound and the line a
// headless run ends with, Ctrl-C, screenshots, and a missing display, sound card
// or browser said in one plain line.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/OptionChecks.h"
#include "core/SaveData.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/World.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlStore.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nullptr) until the end of the scope.
class ScopedEnv {
 public:
  // The old value is copied, since setenv may invalidate the pointer getenv returned. An empty
  // optional means the variable was unset, which differs from being set to an empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers pass literals or
  // constants.
  const char* name_;
  std::optional<std::string> old_;
};

// Parses with both streams captured and hands back their text joined, standard output first. Each
// call replaces the contents of out, so a string reused over several calls describes the last one.
std::optional<int> Parse(std::vector<std::string> args, AppOptions& o, std::string* out = nullptr) {
  args.insert(args.begin(), "kagura");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto code = ParseArguments(int(argv.size()), argv.data(), o);
  std::string text = testing::internal::GetCapturedStdout();
  text += testing::internal::GetCapturedStderr();
  if (out) *out = text;
  return code;
}

// Returns at most n bytes. A shorter file gives just what was read and a file that cannot be
// opened gives an empty string, so a comparison with the expected start fails instead of matching
// padding.
std::string FileStart(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string head(n, '\0');
  in.read(head.data(), std::streamsize(n));
  return head.substr(0, size_t(in.gcount()));
}

// The common base of the runs here: no window, a fixed seed and a bound on frames, so that a run
// which misses its goal still ends. Tests add size, bot, goal or pictures on top.
AppOptions Headless(const std::string& dir, int frames) {
  AppOptions o;
  o.headless = true;
  o.frames = frames;
  o.seed = 1;
  o.dataDir = dir;
  return o;
}

// Runs the game and returns what it printed on standard output and standard error.
int RunCaptured(const AppOptions& o, std::string& out, std::string& err) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = RunGame(o);
  out = testing::internal::GetCapturedStdout();
  err = testing::internal::GetCapturedStderr();
  return code;
}

TEST(CommandLine, HelpNamesTheWayTheGameWasStartedWithPlainLabels) {
  for (const char* launcher : {"./run", "../kagura/run"}) {
    // The help takes its program name from this variable, although Parse passes "kagura" as the
    // first argument in each case.
    ScopedEnv program(kProgramVariable, launcher);
    AppOptions o;
    std::string help;
    EXPECT_EQ(Parse({"--help"}, o, &help), 0);
    EXPECT_NE(help.find(std::string("Usage: ") + launcher + " [OPTIONS]"), std::string::npos) << help;
    for (const char* label : {"--seconds SECONDS", "--frames N", "--data-dir DIR", "--screenshot FILE"})
      EXPECT_NE(help.find(label), std::string::npos) << label;
    // These are bare type words, which would tell a player nothing about what to type.
    for (const char* noise : {"FLOAT", "TEXT", "UINT", "INT:"}) EXPECT_EQ(help.find(noise), std::string::npos) << noise;
  }
  // Unsets the variable even if the tests themselves were started with it, so the plain name is
  // what the help must show.
  ScopedEnv program(kProgramVariable, nullptr);
  AppOptions o;
  std::string help;
  Parse({"--help"}, o, &help);
  EXPECT_NE(help.find("Usage: kagura [OPTIONS]"), std::string::npos) << help;
}

TEST(CommandLine, PathsAreRelativeToTheFolderTheCommandWasTypedIn) {
  {
    // The inner block ends the override of the caller's folder before the last part checks
    // behaviour without it.
    TempDir home;
    const std::string games = home.path() + "/games";
    fs::create_directories(games + "/runs");
    fs::create_directories(home.path() + "/shots");
    ScopedEnv caller(kCallerDirVariable, games.c_str());
    AppOptions o;
    ASSERT_FALSE(Parse({"--data-dir", "dd", "--screenshot", "../shots/x.png", "--report", "runs/r.svg"}, o));
    EXPECT_EQ(o.dataDir, games + "/dd");
    // The result is normalised: "../shots/x.png" typed in home/games becomes home/shots/x.png,
    // with no ".." left in it.
    EXPECT_EQ(o.screenshot, home.path() + "/shots/x.png");
    EXPECT_EQ(o.report, games + "/runs/r.svg");
    AppOptions absolute;
    // Absolute paths pass through unchanged even while the caller's folder is set.
    ASSERT_FALSE(Parse({"--data-dir", "/srv/k", "--screenshot", "/tmp/x.jpg"}, absolute));
    EXPECT_EQ(absolute.dataDir, "/srv/k");
    EXPECT_EQ(absolute.screenshot, "/tmp/x.jpg");
    AppOptions elsewhere;
    EXPECT_EQ(Parse({"--report", "no/r.svg"}, elsewhere), 2) << "checked in the caller's folder, which has no no/";
  }
  ScopedEnv none(kCallerDirVariable, nullptr);
  AppOptions o;
  ASSERT_FALSE(Parse({"--data-dir", "dd"}, o));
  EXPECT_EQ(o.dataDir, "dd") << "started directly, the current folder is the user's";
}

// The same seed and the same number of frames give the same save, byte for byte,
// and the run ends with one line on standard output.
TEST(CommandLine, FramesBoundGivesByteIdenticalSavesAndOneSummaryLine) {
  TempDir a, b;
  std::string outA, errA, outB, errB;
  ASSERT_EQ(RunCaptured(Headless(a.path(), 300), outA, errA), 0) << errA;
  ASSERT_EQ(RunCaptured(Headless(b.path(), 300), outB, errB), 0) << errB;
  auto fa = Storage(a.path()).ReadText(a.path() + "/savedata.json");
  auto fb = Storage(b.path()).ReadText(b.path() + "/savedata.json");
  ASSERT_TRUE(fa && fb);
  EXPECT_EQ(*fa, *fb);
  EXPECT_EQ(std::count(outA.begin(), outA.end(), '\n'), 1) << outA;
  // 300 frames are reported as 10.0 s, so a headless frame counts as 1/30 s of game time.
  for (const char* part : {"300 frames", "10.0 s of game time", "scene Map", "day ", "save written"})
    EXPECT_NE(outA.find(part), std::string::npos) << part << " in " << outA;
  EXPECT_EQ(errA.find("until stopped"), std::string::npos) << "a bounded run needs no hint";
}

// Ctrl-C or a plain kill ends a headless run as a quit: the run stops at the end of
// the frame, ends with its summary and exit status 0.
TEST(CommandLine, InterruptEndsTheRunAsAQuit) {
  for (int sig : {SIGINT, SIGTERM}) {
    TempDir dir;
    // The bound is far beyond what the run should reach before the signal, so a summary with the
    // full count would show that the signal was ignored.
    AppOptions o = Headless(dir.path(), 5'000'000);
    // Lets the waiting thread leave if the run ends without the lock file having been seen.
    std::atomic<bool> done = false;
    // Once the game holds its folder, its handlers are in place.
    std::thread killer([&] {
      while (!done && !fs::exists(dir.path() + "/" + Storage::kLockName))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // The game runs inside the test process, so the signal goes to that process. Sent before the
      // handlers are in place, it would end the test program itself.
      if (!done) ::kill(::getpid(), sig);
    });
    std::string out, err;
    int code = RunCaptured(o, out, err);
    // Must come before the join: if the run failed early, the thread could otherwise wait forever
    // for a lock file.
    done = true;
    killer.join();
    EXPECT_EQ(code, 0) << sig;
    EXPECT_EQ(out.find("5000000 frames"), std::string::npos) << "stopped early: " << out;
    EXPECT_NE(out.find(" frames, "), std::string::npos) << out;
  }
}

TEST(CommandLine, ScreenshotFormatFollowsTheNameAndAMissingFolderIsSaid) {
  TempDir dir;
  struct Case {
    const char* name;
    // The first bytes of the file show the real format, whatever its name says. The escape in
    // "\x89PNG" ends before the P, which is not a hexadecimal digit.
    std::string magic;
  };
  for (const Case& c :
       {Case{"shot.png", "\x89PNG"}, Case{"shot.jpg", "\xFF\xD8\xFF"}, Case{"shot.JPEG", "\xFF\xD8\xFF"}}) {
    // Two frames at a small size are enough, as only the file's format is examined.
    AppOptions o = Headless(dir.path() + "/data", 2);
    o.width = 270;
    o.height = 480;
    o.screenshot = dir.path() + "/" + c.name;
    std::string out, err;
    ASSERT_EQ(RunCaptured(o, out, err), 0) << c.name << ": " << err;
    EXPECT_EQ(FileStart(o.screenshot, c.magic.size()), c.magic) << c.name;
  }
  AppOptions o = Headless(dir.path() + "/data", 2);
  // Set directly in the options, this path bypasses ParseArguments, so the failure comes from
  // RunGame with status 1 and not from the parser with status 2.
  o.screenshot = dir.path() + "/no/such/folder/x.png";
  std::string out, err;
  EXPECT_EQ(RunCaptured(o, out, err), 1);
  EXPECT_NE(err.find(dir.path() + "/no/such/folder"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// --shots writes numbered pictures of a run: every N frames with --every, and one as each
// line of the opening is shown; a folder that cannot take them, or --every alone, is refused.
TEST(CommandLine, ShotsAreNumberedPicturesOfTheRunAtTheStorysLinesAndEveryNFrames) {
  TempDir dir;
  const std::string shots = dir.path() + "/shots";
  fs::create_directories(shots);
  AppOptions o = Headless(dir.path() + "/data", 420);
  o.width = 135;
  o.height = 240;
  o.autoplay = true;
  o.shots = shots;
  o.every = 100;
  std::string out, err;
  ASSERT_EQ(RunCaptured(o, out, err), 0) << err;
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(shots)) names.push_back(e.path().filename().string());
  // A directory is listed in no particular order; the five-digit prefix with leading zeros makes
  // sorting by name the same as sorting by number.
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front().substr(0, 6), "00000-");
  EXPECT_EQ(FileStart(shots + "/" + names.front(), 4), "\x89PNG");
  // Counting the frame's tag must give exactly one, so a frame that is taken twice or skipped
  // fails here.
  const auto framed = std::count_if(names.begin(), names.end(), [](auto& n) { return n.find("-f000100") != n.npos; });
  EXPECT_EQ(framed, 1) << "frame 100 of --every 100";
  EXPECT_NE(std::find_if(names.begin(), names.end(), [](auto& n) { return n.find("s00c01") != n.npos; }), names.end())
      << "the opening's first line";
  // The numbers run from 0 without gaps across both kinds of picture: "00007" at index 7 reads as
  // 7.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(std::stoul(names[i].substr(0, 5)), i) << names[i];
  AppOptions refused;
  std::string said;
  // Three separate refusals: an interval without a folder, an interval of zero, and a folder that
  // does not exist. The line count below covers the message of the last.
  EXPECT_EQ(Parse({"--every", "5"}, refused, &said), 2);
  EXPECT_EQ(Parse({"--shots", shots, "--every", "0"}, refused, &said), 2);
  EXPECT_EQ(Parse({"--shots", dir.path() + "/none"}, refused, &said), 2);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// --until stops a run as a quit once its goal is reached, --frames still bounds it, and
// --report draws the run when it ends; a report that could not be written is refused first.
TEST(CommandLine, UntilStopsAtTheGoalAndTheReportIsDrawn) {
  TempDir dir;
  // The 20000 frames are a ceiling for a bot that never gets to day 3; the check on the summary
  // below makes sure the goal ended the run first.
  AppOptions o = Headless(dir.path() + "/data", 20000);
  o.autoplay = true;
  // The goal is dereferenced unchecked, so the text here must be one that RunGoal::Parse accepts.
  o.until = *RunGoal::Parse("day:3");
  o.report = dir.path() + "/run.svg";
  std::string out, err;
  ASSERT_EQ(RunCaptured(o, out, err), 0) << err;
  EXPECT_NE(out.find("kagura: --until day:3 reached"), std::string::npos) << out;
  EXPECT_NE(out.find("run: story day 1 to 3, days fought "), std::string::npos) << out;
  EXPECT_EQ(out.find("20000 frames"), std::string::npos) << "stopped at the goal: " << out;
  auto saved = Storage(dir.path() + "/data").ReadText(dir.path() + "/data/savedata.json");
  ASSERT_TRUE(saved);
  EXPECT_EQ(ParseSaveData(*saved).value_or(SaveData{}).NowDay, 3) << "the day reached was saved";
  EXPECT_EQ(FileStart(o.report, 5), "<?xml");

  // The other way round: 300 frames, or 10 s of game time, are too few for the ending, so the
  // frame bound stops the run and no goal is announced.
  AppOptions bounded = Headless(dir.path() + "/data2", 300);
  bounded.autoplay = true;
  bounded.until = *RunGoal::Parse("ending");
  ASSERT_EQ(RunCaptured(bounded, out, err), 0) << err;
  EXPECT_NE(out.find("300 frames"), std::string::npos) << "the frames come first: " << out;
  EXPECT_EQ(out.find("reached"), std::string::npos) << out;

  AppOptions nowhere;
  // Here err receives what the parser printed on both streams, replacing the output of the run
  // before.
  EXPECT_EQ(Parse({"--headless", "--frames", "300", "--data-dir", dir.path() + "/data3", "--report",
                   dir.path() + "/no/such/folder/run.svg"},
                  nowhere, &err),
            2);
  EXPECT_NE(err.find("there is no folder"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(dir.path() + "/data3")) << "refused before the run";
}

// Nonsense on the command line is refused before anything runs: one line, status 2, quoting
// no more than the first 60 characters of the value.
TEST(CommandLine, BadCommandLinesAreRefusedInOneLineWithStatusTwo) {
  TempDir dir;
  const std::string data = dir.path() + "/data";
  fs::create_directory(dir.path() + "/taken.svg");
  // Far longer than any number type or sensible word, to exercise both range checks and the
  // clipping of quoted values.
  const std::string digits(1000, '9'), longWord(100000, 'x');
  // One hundred characters of three bytes each in UTF-8, 300 bytes in all, so that clipping by
  // bytes and clipping by characters give different results.
  std::string japanese;
  for (int i = 0; i < 100; ++i) japanese += "鬼";
  // Several numbers sit just past a type's range. 18446744073709551616 is 2^64, one above the
  // largest 64-bit unsigned value, and 2147483648 is one above the largest 32-bit int. 4294967836
  // is 2^32 + 540 and 4294967301 is 2^32 + 5: cut to 32 bits they would become an ordinary 540 and
  // 5, so they must be refused before any narrowing.
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--seed", digits},
      {"--seed", ""},
      {"--seed", "0x10"},
      {"--seed", "+5"},
      {"--seed", " 5"},
      {"--seed", "5 "},
      {"--seed", "1", "--seed", "2"},
      {"--seed"},
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--frames", "2147483648"},
      {"--frames", ""},
      {"--seconds", ""},
      {"--seconds", "-1"},
      {"--seconds", "1e400"},
      {"--seconds", longWord},
      {"--width", "10"},
      {"--height", "9000"},
      {"--width", "4294967836"},
      {"--safe-area", "4294967301,0,0,0"},
      {"--safe-area", "300,0,300,0"},
      {"--width", "200", "--safe-area", "50,0,50,0"},
      {"--safe-area", "0,0,0,0,0"},
      {"--safe-area", "0,,0,0"},
      {"--safe-area", ""},
      {"--data-dir", ""},
      {"--scene", longWord},
      {"--scene", japanese},
      {"--until", longWord},
      {"--report", dir.path() + "/taken.svg"},
      {"--report", dir.path() + "/missing/run.svg"},
      {"--report", "/proc/run.svg"},
      {"--report", ".svg"},
      {"--report", dir.path() + "/"},
      {"--report", longWord + ".svg"},
      {"--screenshot", std::string(300, 'p') + ".png"},
      {"--screenshot", ".png"},
      {"--screenshot", dir.path() + "/.jpg"},
      {"--screenshot", "/sys/shot.png"},
      {"--screenshot", "/dev/null"},
      {"--screenshot", dir.path() + "/missing/shot.png"},
      {"--screenshot", dir.path()},
      {"--no-such-option"},
      {"stray"},
      {longWord},
  };
  for (const auto& args : cases) {
    // The valid start names a data folder that does not exist yet, so its absence after the loop
    // shows that no case got as far as creating it.
    std::vector<std::string> line = {"--headless", "--data-dir", data};
    line.insert(line.end(), args.begin(), args.end());
    AppOptions o;
    std::string said;
    // Clipped for the failure messages too, or a failing case would print a word of 100000
    // letters.
    const std::string name = args[0] + " " + std::string(Clipped(args.size() > 1 ? args[1] : "", 20));
    EXPECT_EQ(Parse(line, o, &said), 2) << name;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << name << ": " << said;
    EXPECT_EQ(said.rfind("kagura: ", 0), 0u) << name << ": " << said;
    for (const auto& value : args)
      if (value.size() > kQuotedChars) {
        // The message must not contain even one byte more than the allowed quote. For the 100000
        // x's that is a run of 61; for the Japanese text it is the 180 bytes of 60 characters plus
        // the first byte of the next.
        const std::string_view quoted = Clipped(value, kQuotedChars);
        EXPECT_EQ(said.find(std::string(value.substr(0, quoted.size() + 1))), std::string::npos) << name;
        EXPECT_LT(said.size(), 300u) << name;
      }
  }
  EXPECT_FALSE(fs::exists(data)) << "nothing ran";
  // Quotes count characters, not bytes.
  EXPECT_EQ(Quoted(japanese), "\"" + japanese.substr(0, 3 * kQuotedChars) + "\"…");
  // A value within the limit is quoted whole, with no ellipsis.
  EXPECT_EQ(Quoted("day:7"), "\"day:7\"");
}

// A copy that found the folder taken plays without saving, and its summary says "not
// written" even while the copy holding the folder writes the file.
TEST(CommandLine, RefusedCopySaysNotWrittenWhileTheOtherCopyWrites) {
  TempDir dir;
  const std::string path = dir.path() + "/savedata.json";
  // Stands in for the other running copy: it claims the folder first and stays alive through the
  // run, so the game started below finds the folder taken.
  Storage holder(dir.path());
  ASSERT_EQ(holder.ClaimDataDir(), Storage::Claim::Ready);
  SkillItemData::FillAll();
  Random random(1);
  const std::string text = SerializeSaveData(SaveJson::FirstRunRecord(random));
  // Written once before the thread starts, so a complete save is there from the beginning of the
  // run.
  ASSERT_TRUE(holder.WriteTextAtomic(path, text));
  std::atomic<bool> done = false;
  // Keeps rewriting the same save every 2 ms or so. The file therefore exists and looks fresh
  // throughout, and the summary can be right only if it reports the run's own writes and not the
  // state of the file.
  std::thread other([&] {
    while (!done) {
      holder.WriteTextAtomic(path, text);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::string out, err;
  const int code = RunCaptured(Headless(dir.path(), 300), out, err);
  // The thread is stopped and joined before any check. Leaving the test with it still joinable
  // would terminate the whole program.
  done = true;
  other.join();
  EXPECT_EQ(code, 0);
  EXPECT_NE(err.find("already running"), std::string::npos) << err;
  EXPECT_NE(out.find("save not written"), std::string::npos) << out;
}

TEST(CommandLine, SceneBattleGoesFromTheHubStraightIntoTheSavedDay) {
  TempDir dir;
  AppOptions played = Headless(dir.path(), 20000);
  played.autoplay = true;
  // A first run with the bot leaves a save on day 2; both scenes below then start from that
  // folder.
  played.until = *RunGoal::Parse("day:2");
  std::string out, err;
  ASSERT_EQ(RunCaptured(played, out, err), 0) << err;
  for (const char* scene : {"Map", "Battle"}) {
    // No bot this time, and 90 frames are just 3 s of game time, so the summary must still show
    // day 2 in the scene asked for.
    AppOptions o = Headless(dir.path(), 90);
    o.scene = scene;
    ASSERT_EQ(RunCaptured(o, out, err), 0) << err;
    EXPECT_NE(out.find(std::string(", scene ") + scene + ", day 2,"), std::string::npos) << out;
    EXPECT_EQ(err.find("--scene"), std::string::npos) << err;
  }
}

// Without a display the window cannot open: said in one line with the way out.
TEST(CommandLine, NoDisplaySuggestsHeadless) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is there";
  // A driver chosen in the environment, such as SDL's dummy one, could open a window without a
  // display and hide the failure.
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  World w;
  HostOptions o;
  // If a window does open after all, the loop ends after one frame and the test fails instead of
  // hanging.
  o.frames = 1;
  testing::internal::CaptureStderr();
  int code = RunWindow(w, o);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("cannot open a window"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Without a sound device the game plays on in silence, and says so once, plainly.
TEST(CommandLine, NoSoundDeviceIsOneLine) {
  // SDL picks its audio driver when the subsystem starts, so the hint below would have no effect
  // on one already running.
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "sound is already open in this process";
  // Override priority makes the hint win over a driver named in the environment.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-sound-system", SDL_HINT_OVERRIDE);
  testing::internal::CaptureStderr();
  {
    // The inner block destroys the device before the capture ends, so anything printed while
    // closing would also break the exact comparison below.
    SdlAudio audio;
    EXPECT_FALSE(audio.open());
  }
  std::string err = testing::internal::GetCapturedStderr();
  // Later tests in this process get the normal choice of driver back.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_EQ(err, "kagura: no audio device: playing silently\n");
}

using PrivacyPolicy = GameFixture;

// Where no browser can show the privacy policy, a short message gives its address.
TEST_F(PrivacyPolicy, WithoutABrowserTheAddressIsShown) {
  BootAfterOpening();
  PlaySeconds(1.f);
  // The pass with a browser comes first because the message must be hidden there; nothing in the
  // loop closes it once the second pass has shown it.
  for (bool browser : {true, false}) {
    world->services.store->browserAvailable = browser;
    Tap(world->Find("Canvas/ResolutionChangePanelObj/ConfigButton"));
    Tap(Overlay("ConfigPanel/ConfigBox/PrivacyPolicyButton"));
    ASSERT_FALSE(world->services.store->openedUrls.empty());
    // The address is recorded in both passes: the game asks the store to open it even when no
    // browser is available, and the message follows from the failure.
    EXPECT_EQ(world->services.store->openedUrls.back(), gc().PrivacyPolicyUrl);
    EXPECT_EQ(Overlay("MessagePanel")->activeSelf(), !browser);
    if (!browser) {
      const std::string said = Overlay("MessagePanel/MessageBox/MessageTx")->GetComponent<Text>()->text;
      EXPECT_NE(said.find(gc().PrivacyPolicyUrl), std::string::npos) << said;
    }
  }
}

TEST(DesktopStore, NoBrowserWithoutADisplay) {
  // Both variables have to go, since either an X11 or a Wayland display would count as a place to
  // show a browser.
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  SdlStore store;
  store.OpenURL("https://example.com/");
  // One request gives one counted failure, which is how the store reports that nothing was opened.
  EXPECT_EQ(store.openFailures, 1);
}

}  // namespace
}  // namespace kagura
