#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Camera.h"
#include "platform/World.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlStore.h"
#include "platform/sdl/WindowFit.h"
#include "support/TempDir.h"

namespace kagura {
namespace {

// Notes what the app was told about pausing and quitting.
struct Lifecycle : Component {
  // Kept in order of arrival, so a pause followed by a resume can be told from the reverse.
  std::vector<bool> pauses;
  int quits = 0;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
};

struct SdlHostTest : ::testing::Test {
  World w;
  TempDir dir;
  Lifecycle* life = nullptr;
  int clicks = 0;
  void SetUp() override {
    // No display or sound card in a test: SDL's stand-in drivers (the environment may say so too).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The hints are read when SDL starts its subsystems, so both must be set before a test calls a
    // host.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->background = {0, 0.5f, 0, 1};
    life = w.CreateObject("Life")->AddComponent<Lifecycle>();
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* button = w.CreateObject("Button", canvas);
    button->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {200, 200});
    button->AddComponent<Image>();
    button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
  }
  // Hints are global to the process. Resetting them also clears the override priority that the X
  // server test puts on the video driver.
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
};

TEST_F(SdlHostTest, HeadlessRunsFramesAndSavesTheLastOne) {
  HostOptions o;
  o.width = 270;
  o.height = 480;
  // One and a half frames of 1/30 s. The checks don't pin the count, only that at least one frame
  // ran and that the callback and the world counted alike.
  o.seconds = 0.05;
  o.screenshot = dir.path() + "/shot.png";
  o.safeAreaInset = {0, 10, 0, 20};
  int frames = 0;
  EXPECT_EQ(RunHeadless(w, o, [&] { ++frames; }), 0);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(w.time.frameCount, frames);
  EXPECT_EQ(w.services.screen->width, 270);
  // The insets 10 and 20 both come off the height: 480 - 10 - 20 = 450, starting at y = 10.
  EXPECT_EQ(w.services.screen->safeArea, (RectI{0, 10, 270, 450}));
  SDL_Surface* png = IMG_Load(o.screenshot.c_str());
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, 270);
  EXPECT_EQ(png->h, 480);
  SDL_FreeSurface(png);
  EXPECT_FALSE(SaveScreenshot(w, 10, 10, dir.path() + "/no/such/dir.png"));
}

TEST(SdlHost, KnowsTheGlsThatRasterizeOnTheCpu) {
  // Single words are no guide: the AMD name holds "LLVM" as llvmpipe's does, and "Mesa" occurs on
  // both sides. An empty name counts as hardware.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 Software Rasterizer", true},
      {"GDI Generic", true},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (auto [name, soft] : cases) EXPECT_EQ(IsSoftwareGl(name), soft) << name;
}

// SDL_Event is a union, so the button fields are filled in for mouse buttons alone; for other
// types x and y are ignored.
void Push(Uint32 type, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

void PushWindow(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

TEST_F(SdlHostTest, WindowTakesClicksFocusAndQuit) {
  HostOptions o;
  o.width = 270;
  o.height = 480;
  o.seconds = 5;
  o.screenshot = dir.path() + "/window.png";
  int frame = 0;
  // One step per frame keeps the events apart. The first click lands on the centre of the 270 x
  // 480 window, where the button is, the second in a corner outside it.
  auto script = [&] {
    switch (++frame) {
      case 1:
        Push(SDL_MOUSEBUTTONDOWN, 135, 240), Push(SDL_MOUSEBUTTONUP, 135, 240);
        break;
      case 2:
        Push(SDL_MOUSEBUTTONDOWN, 5, 5), Push(SDL_MOUSEBUTTONUP, 5, 5);
        break;
      case 3:
        PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
      case 4:
        PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
      case 5:
        Push(SDL_QUIT);
        break;
      default:
        break;
    }
  };
  ASSERT_EQ(RunWindow(w, o, script), 0);
  EXPECT_EQ(clicks, 1) << "a click on the button, one beside it";
  EXPECT_EQ(life->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(life->quits, 1);
  // Tells an end by the quit event in frame 5 from one by the 5 second limit.
  EXPECT_LT(frame, 10) << "the quit event ends the loop";
  EXPECT_EQ(w.services.screen->width, 270);
  EXPECT_TRUE(dynamic_cast<SdlAudio*>(w.services.audio.get()));
  EXPECT_TRUE(dynamic_cast<SdlStore*>(w.services.store.get()));
  SDL_Surface* png = IMG_Load(o.screenshot.c_str());
  ASSERT_TRUE(png);
  SDL_FreeSurface(png);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
}

// The frame is never larger than the window the screen shows: SDL may report the size it
// asked for (a fullscreen one no window manager gave), and a window of another pixel density
// scales both alike.
TEST(WindowFit, TheFrameFollowsTheWindowsRealSize) {
  // The expected window is the real size where there is one, else the reported size. The expected
  // frame scales that by output / reported, but never beyond the output: 2560 / 1280 = 2 turns a
  // real 540 x 960 into 1080 x 1920, while a real 800 x 1000 with an output of 540 x 960 keeps 540
  // x 960.
  struct Case {
    const char* name;
    PixelSize output, reported;
    std::optional<PixelSize> real;
    PixelSize frame, window;
  };
  const Case cases[] = {
      {"as reported", {540, 960}, {540, 960}, PixelSize{540, 960}, {540, 960}, {540, 960}},
      {"nothing to ask", {1280, 1024}, {1280, 1024}, std::nullopt, {1280, 1024}, {1280, 1024}},
      {"fullscreen that no window manager gave",
       {1280, 1024},
       {1280, 1024},
       PixelSize{540, 960},
       {540, 960},
       {540, 960}},
      {"high density", {1080, 1920}, {540, 960}, PixelSize{540, 960}, {1080, 1920}, {540, 960}},
      {"high density, not fullscreen after all",
       {2560, 2048},
       {1280, 1024},
       PixelSize{540, 960},
       {1080, 1920},
       {540, 960}},
      {"the window larger than its picture", {540, 960}, {540, 960}, PixelSize{800, 1000}, {540, 960}, {800, 1000}},
  };
  for (const Case& c : cases) {
    const WindowFit fit = FitWindow(c.output, c.reported, c.real);
    EXPECT_EQ(fit.frame, c.frame) << c.name;
    EXPECT_EQ(fit.window, c.window) << c.name;
  }
}

// F11 and F11 again give the window its own size back, whatever the display (SDL's stand-in
// driver has no window manager either).
TEST_F(SdlHostTest, FullscreenAndBackGivesTheWindowItsSize) {
  HostOptions o;
  o.width = 270;
  o.height = 480;
  o.seconds = 5;
  int frame = 0;
  PixelSize full, back;
  // Sizes are read some frames after a key press, giving the switch time to take effect, and
  // before the next press is pushed. Four presses make two full rounds, so the run ends windowed.
  auto script = [&] {
    switch (++frame) {
      case 2:
        PushKey(SDLK_F11);
        break;
      case 5:
        full = {w.services.screen->width, w.services.screen->height};
        PushKey(SDLK_F11);
        break;
      case 8:
        back = {w.services.screen->width, w.services.screen->height};
        PushKey(SDLK_F11);
        break;
      case 10:
        PushKey(SDLK_F11);
        break;
      case 13:
        Push(SDL_QUIT);
        break;
      default:
        break;
    }
  };
  ASSERT_EQ(RunWindow(w, o, script), 0);
  EXPECT_NE(full, (PixelSize{270, 480})) << "the stand-in display is not the window's size";
  EXPECT_EQ(back, (PixelSize{270, 480}));
  EXPECT_EQ(w.services.screen->width, 270) << "and again after a second round";
  EXPECT_EQ(w.services.screen->height, 480);
}

// An X server of the test's own with no window manager, where Xvfb is installed: there a
// fullscreen request is never carried out, and the frame must stay the window's size.
class BareXServer {
 public:
  BareXServer() {
    if (::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    // Spreads test processes over displays 100 to 499: process 1234 gets 1234 % 400 + 100 = 134.
    display_ = ":" + std::to_string(100 + ::getpid() % 400);
    const std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
    // Another server's display, with who knows what window manager, is not this test's.
    if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + display_.substr(1) + "-lock")) {
      display_.clear();
      return;
    }
    pid_ = ::fork();
    // The child must never return into the test program. If the exec fails it exits at once, no
    // socket appears, and the parent gives up below.
    if (pid_ == 0) {
      ::execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Up once its socket is there.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) ::usleep(20'000);
    // After at most 100 waits of 20 ms, about 2 seconds. The pid is kept, so the destructor still
    // ends and reaps the child.
    if (!std::filesystem::exists(socket)) display_.clear();
  }
  ~BareXServer() {
    // The guard matters: kill with -1 would signal every process this one may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  // Empty means there is no server to use, which is what the test checks before going on.
  std::string display_;
  pid_t pid_ = -1;
};

TEST_F(SdlHostTest, FullscreenThatNoWindowManagerGivesKeepsTheFrameInTheWindow) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the X and D-Bus client libraries keep memory to the end; the normal build runs this";
#endif
#endif
  // Must outlive the run below, since its destructor stops the server.
  BareXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb to run a bare X server";
  ::setenv("DISPLAY", x.display().c_str(), 1);
  // Override priority is needed because a normal hint gives way to an SDL_VIDEODRIVER set in the
  // environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  HostOptions o;
  o.width = 270;
  o.height = 480;
  o.seconds = 10;
  int frame = 0;
  std::vector<PixelSize> sizes;
  auto script = [&] {
    ++frame;
    if (frame == 3 || frame == 20 || frame == 40) PushKey(SDLK_F11);
    // Starts with frame 4, the first after the key press, hence the i + 4 in the failure message.
    if (frame > 3) sizes.push_back({w.services.screen->width, w.services.screen->height});
    if (frame == 60) Push(SDL_QUIT);
  };
  // The result is held back so that DISPLAY is unset before the assertion, which leaves the test
  // on failure.
  const int code = RunWindow(w, o, script);
  ::unsetenv("DISPLAY");
  ASSERT_EQ(code, 0);
  // Without this the loop would pass on an empty list.
  ASSERT_FALSE(sizes.empty());
  for (size_t i = 0; i < sizes.size(); ++i)
    EXPECT_EQ(sizes[i], (PixelSize{270, 480})) << "frame " << i + 4 << ": never larger than the window";
}

TEST_F(SdlHostTest, WindowStopsAtTheGamesQuitRequest) {
  HostOptions o;
  o.width = 270;
  o.height = 480;
  o.seconds = 5;
  int frames = 0;
  auto quitOnThird = [&] {
    if (++frames == 3) w.application.quitRequested = true;
  };
  ASSERT_EQ(RunWindow(w, o, quitOnThird), 0);
  // The frame that makes the request is the last one, and the app is still told of the quit
  // exactly once.
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(life->quits, 1);
}

}  // namespace
}  // namespace kagura
