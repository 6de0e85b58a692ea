#include "platform/sdl/SvgCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "platform/StartTimes.h"

namespace kagura {

namespace {

bool IsHexColor(std::string_view s, size_t at) {
  if (at + 7 > s.size() || s[at] != '#') return false;
  for (size_t i = at + 1; i < at + 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  // "#abcdef0" is some other token, not a colour.
  return at + 7 == s.size() || !std::isxdigit(static_cast<unsigned char>(s[at + 7]));
}

bool SameColor(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The root tag gives the drawing a size. SDL_image 2.6 keeps a little memory of each
// drawing that has none, so such text never reaches it.
bool HasSizedRoot(std::string_view svg) {
  size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return false;
  size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return false;
  std::string_view root = svg.substr(open, close - open);
  return root.find("viewBox") != std::string_view::npos || root.find("width") != std::string_view::npos;
}

// The texels not wholly clear, a texel wider each way (as far as the surface goes),
// and whether every texel is opaque. A surface without alpha is opaque throughout.
std::pair<SDL_Rect, bool> ShownPart(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Amask == 0) return {{0, 0, s->w, s->h}, f->Amask == 0};
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {{0, 0, s->w, s->h}, false};
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  bool solid = true;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 a = (row[x] & f->Amask) >> f->Ashift;
      solid = solid && a == (f->Amask >> f->Ashift);
      if (a == 0) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (x1 < 0) return {{0, 0, 0, 0}, false};
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  x1 = std::min(s->w, x1 + 2), y1 = std::min(s->h, y1 + 2);
  return {{x0, y0, x1 - x0, y1 - y0}, solid};
}

bool Near(int have, int want) { return std::abs(have - want) <= int(std::ceil(float(want) * SvgCache::kTolerance)); }

}  // namespace

std::string RecolorSvg(std::string_view svg, const SvgColorSwaps& swaps) {
  std::string out;
  out.reserve(svg.size());
  for (size_t i = 0; i < svg.size();) {
    if (IsHexColor(svg, i)) {
      std::string_view color = svg.substr(i, 7);
      auto swap = std::find_if(swaps.begin(), swaps.end(), [&](const auto& s) { return SameColor(s.first, color); });
      out += swap != swaps.end() ? std::string_view(swap->second) : color;
      i += 7;
    } else {
      out += svg[i++];
    }
  }
  return out;
}

SDL_Surface* RasterizeSvg(std::string_view svg, int w, int h) {
  if (w <= 0 || h <= 0 || !HasSizedRoot(svg)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return surface;
}

SvgCache::~SvgCache() {
  for (auto& e : entries_) draw_.Destroy(e.texture);
}

std::string SvgCache::SwapKey(const SvgColorSwaps& swaps) {
  std::string key;
  for (const auto& [from, to] : swaps) key += from + ">" + to + ";";
  return key;
}

SvgCache::Entry* SvgCache::Find(const Sprite& sprite, const std::string& swaps, int w, int h) {
  Entry* best = nullptr;
  for (auto& e : entries_) {
    if (e.text != sprite.svg.data() || e.length != sprite.svg.size() || e.swaps != swaps) continue;
    if (!e.texture) return &e;  // art that does not parse fails at every size
    if (!Near(e.askedW, w) || !Near(e.askedH, h)) continue;
    if (!best || std::abs(e.askedW - w) < std::abs(best->askedW - w)) best = &e;
  }
  return best;
}

// The art keeps its proportions; drawn into a rectangle of others it is stretched, so it is
// rasterized large enough to cover the rectangle on both sides and shrunk on one.
SDL_Surface* SvgCache::Rasterize(const std::string& text, int w, int h) {
  StartPiece piece("svg rasterize");
  SDL_Surface* surface = RasterizeSvg(text, w, h);
  ++rasterizations_;
  if (!surface || (surface->w >= w && surface->h >= h)) return surface;
  float grow = std::max(float(w) / float(surface->w), float(h) / float(surface->h));
  int cw = std::min(int(std::ceil(float(surface->w) * grow)), kMaxSide);
  int ch = std::min(int(std::ceil(float(surface->h) * grow)), kMaxSide);
  SDL_FreeSurface(surface);
  ++rasterizations_;
  return RasterizeSvg(text, cw, ch);
}

SvgCache::Entry& SvgCache::Make(const Sprite& sprite, std::string swaps, int w, int h) {
  std::string text = sprite.svgColors.empty() ? std::string(sprite.svg) : RecolorSvg(sprite.svg, sprite.svgColors);
  Entry e{sprite.svg.data(), sprite.svg.size(), std::move(swaps), w, h, 0, 0, nullptr, clock_, frame_};
  if (SDL_Surface* surface = Rasterize(text, w, h)) {
    e.texture = draw_.MakeTexture(surface);
    e.w = surface->w;
    e.h = surface->h;
    std::tie(e.shown, e.solid) = ShownPart(surface);
    SDL_FreeSurface(surface);
  }
  if (e.texture) {
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  entries_.push_back(std::move(e));
  return entries_.back();
}

int64_t SvgCache::pixels() const {
  int64_t sum = 0;
  for (auto& e : entries_) sum += int64_t(e.w) * e.h;
  return sum;
}

// Drops the longest unused textures while the kept ones exceed the budget; those drawn this
// frame or the last stay.
void SvgCache::Trim() {
  int64_t kept = pixels();
  while (kept > budget_) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    if (oldest == entries_.end() || oldest->lastFrame + 1 >= frame_) return;
    kept -= int64_t(oldest->w) * oldest->h;
    draw_.Destroy(oldest->texture);
    entries_.erase(oldest);
  }
}

// The entry stays valid until the next lookup, which may trim the cache.
SvgCache::Entry* SvgCache::Lookup(const Sprite& sprite, int w, int h) {
  if (sprite.svg.empty() || w <= 0 || h <= 0) return nullptr;
  w = std::min(w, kMaxSide);
  h = std::min(h, kMaxSide);
  ++clock_;
  std::string swaps = SwapKey(sprite.svgColors);
  if (Entry* e = Find(sprite, swaps, w, h)) {
    e->lastUse = clock_;
    e->lastFrame = frame_;
    return e;
  }
  Make(sprite, std::move(swaps), w, h);
  Trim();
  // The newest entry survives the trim, and it is the one with the latest use.
  return &*std::max_element(entries_.begin(), entries_.end(),
                            [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
}

SDL_Texture* SvgCache::Get(const Sprite& sprite, int w, int h) {
  Entry* e = Lookup(sprite, w, h);
  return e ? e->texture : nullptr;
}

std::optional<ArtCover> SvgCache::Cover(const Sprite& sprite, int w, int h) {
  Entry* e = Lookup(sprite, w, h);
  if (!e || !e->texture) return std::nullopt;
  const float tw = float(e->w), th = float(e->h);
  return ArtCover{{float(e->shown.x) / tw, float(e->shown.y) / th, float(e->shown.w) / tw, float(e->shown.h) / th},
                  e->solid};
}

bool SvgCache::Draw(const Sprite& sprite, const SDL_FRect& rect, Color tint, double angle, SDL_FPoint pivot) {
  if (rect.w < 1.f || rect.h < 1.f || tint.a <= 0.f) return !sprite.svg.empty();
  Entry* e = Lookup(sprite, int(std::ceil(rect.w)), int(std::ceil(rect.h)));
  if (!e || !e->texture) return false;
  const SDL_Rect& src = e->shown;
  if (src.w <= 0 || src.h <= 0) return true;
  // The part keeps the whole's scale and turns about the same point.
  const float kx = rect.w / float(e->w), ky = rect.h / float(e->h);
  const SDL_FRect dst{rect.x + float(src.x) * kx, rect.y + float(src.y) * ky, float(src.w) * kx, float(src.h) * ky};
  const SDL_FPoint about{pivot.x - (dst.x - rect.x), pivot.y - (dst.y - rect.y)};
  const bool opaque = e->solid && tint.A8() == 255 && angle == 0.0;
  SDL_SetTextureBlendMode(e->texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(e->texture, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(e->texture, tint.A8());
  draw_.Copy(e->texture, &src, dst, angle, &about);
  return true;
}

}  // namespace kagura
