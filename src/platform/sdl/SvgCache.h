#pragma once
// Vector art as textures of one renderer: each sprite's SVG (with its colour
// swaps) rasterized by SDL2_image at the size it is drawn, kept while it is
// used and redone only when the drawn size changes notably. Linear filtering
// covers the small changes in between (breathing, a camera's glide). Past a
// budget of pixels the textures used least lately go, never one drawn this
// frame or the last: a screen whose art passes the budget keeps it all rather
// than rasterizing it anew every frame.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Sprite.h"
#include "platform/sdl/DrawCalls.h"

namespace kagura {

using SvgColorSwaps = std::vector<std::pair<std::string, std::string>>;

// What of a drawing rasterized shows: the share of its rectangle that holds every
// pixel not wholly clear (with a texel's margin for the filtering; empty when none
// is), and whether every pixel is opaque.
struct ArtCover {
  SDL_FRect part{0, 0, 1, 1};
  bool solid = false;
};

// The art with every "#rrggbb" of a swap's left side (any letter case) written as
// its right side, all in one pass, so a swap never feeds another.
std::string RecolorSvg(std::string_view svg, const SvgColorSwaps& swaps);
// The art rasterized to fit w × h pixels (a new surface the caller frees), or nullptr.
SDL_Surface* RasterizeSvg(std::string_view svg, int w, int h);

class SvgCache {
 public:
  explicit SvgCache(DrawCalls& draw, int64_t budgetPixels = kBudgetPixels) : draw_(draw), budget_(budgetPixels) {}
  ~SvgCache();
  SvgCache(const SvgCache&) = delete;
  SvgCache& operator=(const SvgCache&) = delete;

  // The sprite's art near w × h pixels; nullptr when it has none or it does not parse.
  SDL_Texture* Get(const Sprite& sprite, int w, int h);
  // What of that art shows; none when it has none or it does not parse.
  std::optional<ArtCover> Cover(const Sprite& sprite, int w, int h);
  // Draws the art into the rectangle, tinted, turned by angle degrees (clockwise) about
  // `pivot` (relative to the rectangle); false when the sprite has no art or it does not
  // parse, so the caller draws the shape instead. Only the part that shows is drawn,
  // and an opaque drawing in full colour is copied without blending.
  bool Draw(const Sprite& sprite, const SDL_FRect& rect, Color tint, double angle = 0.0, SDL_FPoint pivot = {0.f, 0.f});

  // Ends a frame: what it drew is kept through the next.
  void EndFrame() { ++frame_; }

  int rasterizations() const { return rasterizations_; }
  // Pixels of all the textures kept.
  int64_t pixels() const;

  static constexpr int kMaxSide = 2048;       // larger draws scale this up
  static constexpr float kTolerance = 0.12f;  // a size this close reuses the texture
  // 32 MB of textures: a battle draws about 20 MB of art and keeps the hub's besides.
  static constexpr int64_t kBudgetPixels = int64_t(8) << 20;

 private:
  struct Entry {
    const char* text = nullptr;
    size_t length = 0;
    std::string swaps;
    int askedW = 0, askedH = 0;  // the size asked for; the art keeps its own proportions
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;  // nullptr: the art did not parse
    uint64_t lastUse = 0;
    uint64_t lastFrame = 0;
    SDL_Rect shown{0, 0, 0, 0};  // the texels that show, with their margin
    bool solid = false;
  };
  Entry* Lookup(const Sprite& sprite, int w, int h);
  static std::string SwapKey(const SvgColorSwaps& swaps);
  Entry* Find(const Sprite& sprite, const std::string& swaps, int w, int h);
  Entry& Make(const Sprite& sprite, std::string swaps, int w, int h);
  SDL_Surface* Rasterize(const std::string& text, int w, int h);
  void Trim();

  DrawCalls& draw_;
  std::vector<Entry> entries_;
  int64_t budget_;
  uint64_t clock_ = 0;
  uint64_t frame_ = 0;
  int rasterizations_ = 0;
};

}  // namespace kagura
