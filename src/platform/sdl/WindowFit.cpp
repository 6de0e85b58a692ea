// X's headers define None, Bool and more as macros: they stay in this file.
#include "platform/sdl/WindowFit.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#ifdef KAGURA_X11
#include <X11/Xlib.h>
#endif

namespace kagura {

WindowFit FitWindow(PixelSize output, PixelSize reported, std::optional<PixelSize> real) {
  if (!real || real->w <= 0 || real->h <= 0 || reported.w <= 0 || reported.h <= 0) return {output, reported};
  // Pixels per window unit, as SDL reports them (2 on a high-density display).
  const float sx = float(output.w) / float(reported.w), sy = float(output.h) / float(reported.h);
  const PixelSize shown{int(float(real->w) * sx), int(float(real->h) * sy)};
  return {{std::min(output.w, shown.w), std::min(output.h, shown.h)}, *real};
}

std::optional<PixelSize> RealWindowSize(SDL_Window* window) {
#ifdef KAGURA_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  ::Window root;
  int x, y;
  unsigned w, h, border, depth;
  if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
    return std::nullopt;
  return PixelSize{int(w), int(h)};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace kagura
