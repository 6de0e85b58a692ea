#pragma once
// The size a window's frame is drawn at. SDL reports the size it asked for: after a
// fullscreen request that no window manager carries out, a display-sized window that the
// screen does not show. The frame follows the window's real size, so that nothing is drawn
// where the window is not.
#include <optional>

struct SDL_Window;

namespace kagura {

struct PixelSize {
  int w = 0, h = 0;
  bool operator==(const PixelSize&) const = default;
};

struct WindowFit {
  PixelSize frame;   // drawn from the output's top-left corner, in output pixels
  PixelSize window;  // the window in the units of its pointer events
};

// output: the renderer's size in pixels; reported: the window's size as SDL reports it;
// real: the size the window system gives the window, where it can be asked.
WindowFit FitWindow(PixelSize output, PixelSize reported, std::optional<PixelSize> real);
// The window's size as the window system has it, where it can be asked (under X, the X
// server's); nothing elsewhere.
std::optional<PixelSize> RealWindowSize(SDL_Window* window);

}  // namespace kagura
