#pragma once
// Drawings rasterized for comparison: the tests of the art ask whether two
// pictures differ, not what they show.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/sdl/SvgCache.h"

namespace kagura {

using PicturePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The drawing at w × h in 32-bit ARGB, or empty when it does not parse.
inline PicturePtr Rasterized(std::string_view svg, int w, int h) {
  SDL_Surface* raw = RasterizeSvg(svg, w, h);
  if (!raw) return {nullptr, &SDL_FreeSurface};
  PicturePtr out(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0), &SDL_FreeSurface);
  SDL_FreeSurface(raw);
  return out;
}

// Pixels of two pictures of one size whose colours differ plainly (in any channel, alpha included).
inline int DifferingPixels(const SDL_Surface& a, const SDL_Surface& b, int by = 48) {
  int n = 0;
  for (int y = 0; y < std::min(a.h, b.h); ++y)
    for (int x = 0; x < std::min(a.w, b.w); ++x) {
      Uint32 p = static_cast<const Uint32*>(a.pixels)[y * (a.pitch / 4) + x];
      Uint32 q = static_cast<const Uint32*>(b.pixels)[y * (b.pitch / 4) + x];
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > by) {
          ++n;
          break;
        }
    }
  return n;
}

}  // namespace kagura
