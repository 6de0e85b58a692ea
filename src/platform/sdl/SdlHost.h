#pragma once
// Runs a World: in a window (drawing, pointer input, pause on losing focus,
// frame pacing) or headless (frames back to back), and renders frames offscreen
// for screenshots and tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Only the backend's sources see SDL itself; the app needs the surface by name alone.
struct SDL_Surface;

namespace kagura {

class Screen;
class World;

// Pixels kept clear of notches and rounded corners, from each edge.
struct SafeAreaInset {
  int left = 0, bottom = 0, right = 0, top = 0;
};

struct HostOptions {
  int width = 540, height = 960;
  double seconds = -1;     // stop after this much real time; negative runs until quit
  int frames = -1;         // stop after this many frames (the deterministic bound); negative: no bound
  std::string screenshot;  // PNG or JPEG of the last frame, when set
  bool headless = false;
  SafeAreaInset safeAreaInset;
  // The web page's window returns to the browser, never to RunWindow's caller: the run's end
  // (with its exit code) is told here instead.
  std::function<void(int code)> ended;
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Puts the window's audio and store into the world's services, once. A game is built after
// it, so nothing the world holds keeps the headless stand-ins; RunWindow calls it too.
void UseWindowServices(World& world);
int RunWindow(World& world, const HostOptions& o, const std::function<void()>& afterFrame = {});
int RunHeadless(World& world, const HostOptions& o, const std::function<void()>& afterFrame = {});
// Whether a GL renderer string names a GL that rasterizes on the CPU (Mesa's llvmpipe or
// softpipe, the old swrast, Microsoft's GDI emulation).
bool IsSoftwareGl(const std::string& glRenderer);
enum class ImageFormat { Png, Jpeg };
// The picture format a file name asks for: .png, or .jpg / .jpeg (any case); none for others.
std::optional<ImageFormat> ImageFormatFor(const std::string& path);
// Renders the world offscreen (no video driver) at w × h and saves it as the
// name's format; false, with SDL's error set, when it could not be written.
bool SaveScreenshot(World& world, int w, int h, const std::string& path);
// The world drawn by the software renderer into a new ARGB8888 surface.
SurfacePtr RenderToSurface(World& world, int w, int h);
// Sets the screen size and its safe area (origin bottom-left) from an output size.
void ApplyScreenSize(Screen& screen, int w, int h, const SafeAreaInset& inset);

}  // namespace kagura
