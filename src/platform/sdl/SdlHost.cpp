#include "platform/sdl/SdlHost.h"

#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/StartTimes.h"
#include "platform/World.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlStore.h"
#include "platform/sdl/WindowFit.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebLoop.h"
#include "platform/web/WebScreen.h"
#endif

namespace kagura {

namespace {

constexpr Uint32 kVideo = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// The GL a window would draw through, from a bare context on a hidden window of its
// own: a whole GL renderer would first compile its shaders, which on a GL that runs
// on the CPU costs more than all the rest of the start-up. Empty without a GL.
std::string ProbeGlRenderer() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = probe ? SDL_GL_CreateContext(probe) : nullptr;
  std::string name;
  if (context) {
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    if (text) name = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(context);
  }
  if (probe) SDL_DestroyWindow(probe);
  return name;
}

// Whether the machine has no graphics device at all (no DRI node, no NVIDIA device): then
// any GL there is runs on the CPU, and loading it only to ask would cost a good part of the
// start-up.
bool NoGraphicsDevice() {
#if defined(__linux__)
  std::error_code error;
  if (std::filesystem::exists("/dev/dri", error) && !std::filesystem::is_empty("/dev/dri", error)) return false;
  return !std::filesystem::exists("/dev/nvidia0", error);
#else
  return false;
#endif
}

// On a GL that rasterizes on the CPU, every pixel of every draw goes through a
// general shader pipeline; SDL's software renderer, drawing straight into the
// window's shared picture with its own blitters, costs a fraction of that. A
// renderer the player chose (SDL_RENDER_DRIVER) is kept.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && (NoGraphicsDevice() || IsSoftwareGl(ProbeGlRenderer()))) {
    // The window's picture as plain shared memory, not itself a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
  }
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  return r ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

[[maybe_unused]] bool DrawsWithGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0;
}

// Falls back to 60 for zero or a negative target, so callers can divide by the result.
int FrameRate(const World& world) { return world.time.targetFrameRate > 0 ? world.time.targetFrameRate : 60; }

// The game's name of a key, or empty for keys it has no use for.
std::string KeyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
  switch (key) {
    case SDLK_SPACE:
      return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_TAB:
      return "Tab";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "Escape";  // Android's back button
    case SDLK_F11:
      return "F11";
    case SDLK_F12:
      return "F12";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    default:
      return {};
  }
}

// The first free "screenshot-NNNN.png" in the folder.
std::string NextScreenshotPath(const Storage& storage) {
  // Numbers start at 0001 and gaps are filled first. Past 9999 the name simply grows a digit, and
  // the buffer has room for any int.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "screenshot-%04d.png", n);
    std::string path = storage.dataDir() + "/" + name;
    if (!storage.Exists(path)) return path;
  }
}

// The window, its renderer and the loop that feeds the world events and frames.
class WindowHost {
 public:
  // The options are copied but the world is only referenced, so it must outlive the host.
  WindowHost(World& world, const HostOptions& o) : world_(world), options_(o) {}
  ~WindowHost();
  bool Open();
  void Run(const std::function<void()>& afterFrame);
  int outputWidth() const { return outW_; }
  int outputHeight() const { return outH_; }

 private:
  // One frame: events, the world's step, drawing; false once the app is to quit.
  bool Frame(float delta, const std::function<void()>& afterFrame, bool draw = true);
  // One turn of the loop: a frame and, in the window, the wait for the next; false once the
  // run is over.
  bool Turn(const std::function<void()>& afterFrame, bool draw = true);
  void Finish();
  bool PollEvents();  // false once the app is to quit
  void Handle(const SDL_Event& e);
  void HandleWindow(const SDL_WindowEvent& e);
  void HandleFinger(const SDL_TouchFingerEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void ToggleFullscreen();
  void SaveShot();
  void Pointer(Uint32 type, float x, float y);
  SDL_FPoint FromWindow(int x, int y) const;
  // asked: whether the window system is asked for the window's real size too.
  void UpdateScreen(bool asked = true);
  static double Since(Uint64 counter);  // seconds

  World& world_;
  HostOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> painter_;
  int outW_ = 0, outH_ = 0;
  PixelSize windowUnits_;  // the window in pointer units
  PixelSize windowed_;     // the size to go back to when fullscreen ends
  bool quit_ = false;
  bool shown_ = false;  // the first frame is on screen
  int frames_ = 0;
  Uint64 start_ = 0;
  float delta_ = 0;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  std::optional<PixelSize> real_;  // the window's real size, as last asked
  int sinceAsked_ = 0;             // frames since
};

// A question to the X server waits for its answer, a good part of a frame's time: a
// window that changes size without an event is followed within this many frames.
constexpr int kAskRealSizeFrames = 10;

// Taken down in the reverse order of Open, since the painter uses the renderer and the renderer
// draws into the window. The checks also cover an Open that failed halfway.
WindowHost::~WindowHost() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool WindowHost::Open() {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  {
    StartPiece piece("window");
    window_ = SDL_CreateWindow("Kagura", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
  }
  if (!window_) return false;
  {
    StartPiece piece("renderer");
    renderer_ = CreateRenderer(window_);
  }
  if (!renderer_) return false;
  {
    StartPiece piece("painter, font search");
    painter_ = std::make_unique<SdlRenderer>(renderer_);
  }
  StartPiece piece("picture probe");
  // Where the window keeps its picture between presents, a frame draws only what changed.
  // A browser clears WebGL's picture once it has shown it, later than a probe can see.
#ifdef __EMSCRIPTEN__
  if (!DrawsWithGl(renderer_))
#endif
    painter_->ProbeKeepsPicture();
  UpdateScreen();
  return true;
}

// Asked of SDL each frame and after every window event, of the window system after
// every window event and every kAskRealSizeFrames frames.
void WindowHost::UpdateScreen(bool asked) {
  PixelSize output, reported;
  SDL_GetRendererOutputSize(renderer_, &output.w, &output.h);
  SDL_GetWindowSize(window_, &reported.w, &reported.h);
  if (asked || ++sinceAsked_ >= kAskRealSizeFrames) {
    real_ = RealWindowSize(window_);
    sinceAsked_ = 0;
  }
  const WindowFit fit = FitWindow(output, reported, real_);
  outW_ = fit.frame.w;
  outH_ = fit.frame.h;
  windowUnits_ = fit.window;
#ifdef __EMSCRIPTEN__
  // A phone that turned has its notch elsewhere.
  if (int in[4]; WebSafeAreaInsets(in)) options_.safeAreaInset = {in[0], in[1], in[2], in[3]};
#endif
  ApplyScreenSize(*world_.services.screen, outW_, outH_, options_.safeAreaInset);
  if (world_.application.screenNeverSleeps)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

SDL_FPoint WindowHost::FromWindow(int x, int y) const {
  const int ww = std::max(windowUnits_.w, 1), wh = std::max(windowUnits_.h, 1);
  return {float(x) * float(outW_) / float(ww), float(y) * float(outH_) / float(wh)};
}

// Expects output pixels; mouse and finger events of the same kind end in the same call.
void WindowHost::Pointer(Uint32 type, float x, float y) {
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) world_.input.PointerDown(x, y);
  if (type == SDL_MOUSEBUTTONUP || type == SDL_FINGERUP) world_.input.PointerUp(x, y);
  if (type == SDL_MOUSEMOTION || type == SDL_FINGERMOTION) world_.input.PointerMove(x, y);
}

// One finger at a time acts as the pointer; the others are ignored until it lifts.
void WindowHost::HandleFinger(const SDL_TouchFingerEvent& e) {
  // While one finger is held, a second one's touch falls to the branch below and is dropped
  // because its id differs.
  if (e.type == SDL_FINGERDOWN && !fingerDown_) {
    fingerDown_ = true;
    finger_ = e.fingerId;
  } else if (!fingerDown_ || e.fingerId != finger_) {
    return;
  }
  if (e.type == SDL_FINGERUP) fingerDown_ = false;
  // SDL gives touch positions as shares of the window from 0 to 1, so 0.5 on an output 1080 wide
  // is 540.
  Pointer(e.type, e.x * float(outW_), e.y * float(outH_));
}

// Keys go to the game by name; F11 and F12 are also the host's own.
void WindowHost::HandleKey(const SDL_KeyboardEvent& e) {
  // Without this, holding F11 would flip the window back and forth, and holding F12 would write
  // picture after picture.
  if (e.repeat) return;
  std::string name = KeyName(e.keysym.sym);
  if (name.empty()) return;
  world_.input.KeyDown(name);
  if (name == "F11") ToggleFullscreen();
  if (name == "F12") SaveShot();
}

// Leaving fullscreen asks for the windowed size again: without a window manager, nothing
// else would give SDL back the size the window kept.
void WindowHost::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!full) windowed_ = windowUnits_;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && windowed_.w > 0 && windowed_.h > 0) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  painter_->Invalidate();
  UpdateScreen();
}

// An empty path stands for a data folder that could not be made, so that case and a failed save
// end in the same message.
void WindowHost::SaveShot() {
  const Storage& storage = *world_.services.storage;
  std::string path = storage.EnsureDataDir() ? NextScreenshotPath(storage) : std::string();
  if (!path.empty() && SaveScreenshot(world_, outW_, outH_, path))
    std::printf("kagura: screenshot saved to %s\n", path.c_str());
  else
    std::fprintf(stderr, "kagura: no screenshot: cannot write into %s\n", storage.dataDir().c_str());
  std::fflush(stdout);
}

void WindowHost::HandleWindow(const SDL_WindowEvent& e) {
  // Frames that would not change are not redrawn; an uncovered or resized window must be.
  if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
      e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN) {
    painter_->Invalidate();
    UpdateScreen();
  }
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST || e.event == SDL_WINDOWEVENT_MINIMIZED) world_.SendApplicationPause(true);
  if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.event == SDL_WINDOWEVENT_RESTORED)
    world_.SendApplicationPause(false);
}

void WindowHost::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      // Only marks the end: PollEvents then stops reading, and Frame returns before the world
      // takes another step.
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(e.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      world_.SendApplicationPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      world_.SendApplicationPause(false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; their mouse copies are dropped.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        SDL_FPoint p = FromWindow(e.button.x, e.button.y);
        Pointer(e.type, p.x, p.y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        SDL_FPoint p = FromWindow(e.motion.x, e.motion.y);
        Pointer(e.type, p.x, p.y);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        SDL_FPoint p = FromWindow(e.wheel.mouseX, e.wheel.mouseY);
        // A flipped wheel reports its direction reversed, so the sign is turned back: 1.5 becomes
        // -1.5. preciseY keeps the fractions that smooth wheels and touchpads send.
        float amount = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
        world_.input.Scroll(p.x, p.y, amount);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      HandleFinger(e.tfinger);
      break;
    case SDL_KEYDOWN:
      HandleKey(e.key);
      break;
    default:
      break;
  }
}

bool WindowHost::PollEvents() {
  SDL_Event e;
  while (!quit_ && SDL_PollEvent(&e)) Handle(e);
  return !quit_;
}

double WindowHost::Since(Uint64 t) {
  return double(SDL_GetPerformanceCounter() - t) / double(SDL_GetPerformanceFrequency());
}

bool WindowHost::Frame(float delta, const std::function<void()>& afterFrame, bool draw) {
  std::optional<StartPiece> piece(std::in_place, "frame: events");
  if (!PollEvents()) return false;
  UpdateScreen(false);
  piece.emplace("frame: step");
  world_.Step(delta);
  if (afterFrame) afterFrame();
  piece.emplace("frame: draw");
  const bool drawn = draw && painter_->DrawFrameIfChanged(world_, outW_, outH_);
  piece.emplace("frame: present");
  if (drawn) SDL_RenderPresent(renderer_);
  piece.reset();
  if (drawn) StartPiece::FirstPresent();
  if (!shown_)
    if (auto* audio = dynamic_cast<SdlAudio*>(world_.services.audio.get())) audio->FrameShown();
  shown_ = true;
  if (world_.application.quitRequested) quit_ = true;
  return !quit_;
}

bool WindowHost::Turn(const std::function<void()>& afterFrame, bool draw) {
  if (options_.frames >= 0 && frames_ >= options_.frames) return false;
  const Uint64 frameStart = SDL_GetPerformanceCounter();
  if (!Frame(delta_, afterFrame, draw)) return false;
  ++frames_;
  if (options_.seconds >= 0 && Since(start_) >= options_.seconds) return false;
#ifndef __EMSCRIPTEN__
  // The window sleeps out the rest of the frame; the next is given the real time this one took.
  double rest = 1.0 / FrameRate(world_) - Since(frameStart);
  if (rest > 0) SDL_Delay(Uint32(rest * 1000.0));
  delta_ = float(Since(frameStart));
#else
  // The page waits for the browser instead, and every frame is given the fixed 1/30 s, so the
  // page plays as a headless run does.
  (void)frameStart;
#endif
  return true;
}

void WindowHost::Finish() {
  if (quit_) world_.SendApplicationQuit();
}

// Frames at the target rate, each given the real time the one before took. The page runs the
// same turns from the browser's animation frames and returns to it at once (the caller's stack
// stays as it was); the run's end is told to options_.ended.
void WindowHost::Run(const std::function<void()>& afterFrame) {
  start_ = SDL_GetPerformanceCounter();
  delta_ = 1.f / float(FrameRate(world_));
#ifndef __EMSCRIPTEN__
  while (Turn(afterFrame)) {
  }
  Finish();
#else
  // A run bounded in frames plays them back to back, drawing one per animation frame.
  RunInAnimationFrames(
      FrameRate(world_), options_.frames >= 0, [this, afterFrame](bool draw) { return Turn(afterFrame, draw); },
      [this] {
        Finish();
        if (options_.ended) options_.ended(0);
      });
#endif
}

// A real display, not SDL's stand-in drivers (which a test or the user may still ask for by name).
bool DisplayFound() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_GetHint(SDL_HINT_VIDEODRIVER)) return driver != nullptr;
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool SaveScreenshotOrSay(World& world, int w, int h, const std::string& path) {
  if (SaveScreenshot(world, w, h, path)) return true;
  std::fprintf(stderr, "kagura: could not save the screenshot %s: %s\n", path.c_str(), SDL_GetError());
  return false;
}

}  // namespace

void ApplyScreenSize(Screen& screen, int w, int h, const SafeAreaInset& in) {
  screen.width = w;
  screen.height = h;
  // With 540 × 960, 20 kept clear at the bottom and 40 at the top, the area is {0, 20, 540, 900}.
  // Insets larger than the output give a size of zero, not a negative one.
  screen.safeArea = {in.left, in.bottom, std::max(0, w - in.left - in.right), std::max(0, h - in.bottom - in.top)};
}

void UseWindowServices(World& world) {
  if (!dynamic_cast<SdlAudio*>(world.services.audio.get())) world.services.audio = std::make_unique<SdlAudio>();
  if (!dynamic_cast<SdlStore*>(world.services.store.get())) world.services.store = std::make_unique<SdlStore>();
}

int RunWindow(World& world, const HostOptions& o, const std::function<void()>& afterFrame) {
  int init;
  {
    StartPiece piece("SDL video init");
    QuietStderr quiet;  // the display probes print their own failures
    init = SDL_InitSubSystem(kVideo);
  }
  if (init != 0) {
    std::fprintf(stderr, "kagura: cannot open a window (%s); --headless plays without one\n", SDL_GetError());
    return 1;
  }
  if (!DisplayFound()) {
    std::fprintf(stderr,
                 "kagura: cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are not set); "
                 "--headless plays without one\n");
    SDL_QuitSubSystem(kVideo);
    return 1;
  }
  UseWindowServices(world);
  if (auto* audio = dynamic_cast<SdlAudio*>(world.services.audio.get())) audio->HoldMusicUntilShown();
  int result = 1;
  {
    std::optional<StartPiece> closing;
    WindowHost host(world, o);
    if (host.Open()) {
      host.Run(afterFrame);
      result = 0;
      if (!o.screenshot.empty() && !SaveScreenshotOrSay(world, host.outputWidth(), host.outputHeight(), o.screenshot))
        result = 1;
    } else {
      std::fprintf(stderr, "kagura: cannot open a window: %s; --headless plays without one\n", SDL_GetError());
    }
    StartPiece::ShutDown();
    closing.emplace("window close");
  }
  StartPiece piece("SDL video quit");
  SDL_QuitSubSystem(kVideo);
  return result;
}

int RunHeadless(World& world, const HostOptions& o, const std::function<void()>& afterFrame) {
  using Clock = std::chrono::steady_clock;
  ApplyScreenSize(*world.services.screen, o.width, o.height, o.safeAreaInset);
  const auto start = Clock::now();
  // Each step advances the same game time however fast the machine is: at a rate of 60, 600 frames
  // are 10 seconds of play. The limit in seconds below counts real time instead.
  const float step = 1.f / float(FrameRate(world));
  for (int frames = 0; o.frames < 0 || frames < o.frames; ++frames) {
    world.Step(step);
    if (afterFrame) afterFrame();
    if (world.application.quitRequested) break;
    if (o.seconds >= 0 && std::chrono::duration<double>(Clock::now() - start).count() >= o.seconds) break;
  }
  // As in the window, the world hears of a quit only if it asked for one; the screenshot comes
  // after that call.
  if (world.application.quitRequested) world.SendApplicationQuit();
  if (!o.screenshot.empty() && !SaveScreenshotOrSay(world, o.width, o.height, o.screenshot)) return 1;
  return 0;
}

void SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

// Sizes below 1 are raised to 1, and the painter is given the surface's real size. Returns null if
// the surface or its renderer cannot be made.
SurfacePtr RenderToSurface(World& world, int w, int h) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) return nullptr;
  {
    SdlRenderer painter(renderer);
    painter.DrawFrame(world, surface->w, surface->h);
    // SDL queues draw calls, so this makes sure they have reached the surface's pixels. The
    // painter then goes before its renderer, and the renderer before the surface it draws into.
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

// Looks for the name anywhere in the string, as drivers add details around it. Case counts, and an
// empty string matches nothing, so a renderer that isn't GL is kept.
bool IsSoftwareGl(const std::string& glRenderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "GDI Generic"})
    if (glRenderer.find(soft) != std::string::npos) return true;
  return false;
}

std::optional<ImageFormat> ImageFormatFor(const std::string& path) {
  // ".png" alone is a hidden file's name, not a picture's.
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return ImageFormat::Png;
  if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
  return std::nullopt;
}

// The format is settled first, so a name with an unknown ending costs no rendering.
bool SaveScreenshot(World& world, int w, int h, const std::string& path) {
  auto format = ImageFormatFor(path);
  SurfacePtr surface = format ? RenderToSurface(world, w, h) : nullptr;
  if (!surface) return false;
  // The last argument is the JPEG quality, on a scale up to 100.
  if (*format == ImageFormat::Jpeg) return IMG_SaveJPG(surface.get(), path.c_str(), 92) == 0;
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

}  // namespace kagura
