#include "platform/sdl/SvgCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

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
  for (auto& e : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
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
  Entry e{sprite.svg.data(), sprite.svg.size(), std::move(swaps), w, h, 0, 0, nullptr, clock_};
  if (SDL_Surface* surface = Rasterize(text, w, h)) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.w = surface->w;
    e.h = surface->h;
    SDL_FreeSurface(surface);
  }
  if (e.texture) {
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  }
  entries_.push_back(std::move(e));
  return entries_.back();
}

// Drops the longest unused textures while the kept ones exceed the budget; the newest stays.
void SvgCache::Trim() {
  auto pixels = [&] {
    int64_t sum = 0;
    for (auto& e : entries_) sum += int64_t(e.w) * e.h;
    return sum;
  };
  while (entries_.size() > 1 && pixels() > kBudgetPixels) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    if (oldest->texture) SDL_DestroyTexture(oldest->texture);
    entries_.erase(oldest);
  }
}

SDL_Texture* SvgCache::Get(const Sprite& sprite, int w, int h) {
  if (sprite.svg.empty() || w <= 0 || h <= 0) return nullptr;
  w = std::min(w, kMaxSide);
  h = std::min(h, kMaxSide);
  ++clock_;
  std::string swaps = SwapKey(sprite.svgColors);
  if (Entry* e = Find(sprite, swaps, w, h)) {
    e->lastUse = clock_;
    return e->texture;
  }
  SDL_Texture* texture = Make(sprite, std::move(swaps), w, h).texture;
  Trim();
  return texture;
}

bool SvgCache::Draw(const Sprite& sprite, const SDL_FRect& rect, Color tint, double angle, SDL_FPoint pivot) {
  if (rect.w < 1.f || rect.h < 1.f || tint.a <= 0.f) return !sprite.svg.empty();
  SDL_Texture* texture = Get(sprite, int(std::ceil(rect.w)), int(std::ceil(rect.h)));
  if (!texture) return false;
  SDL_SetTextureColorMod(texture, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(texture, tint.A8());
  SDL_RenderCopyExF(renderer_, texture, nullptr, &rect, angle, &pivot, SDL_FLIP_NONE);
  return true;
}

}  // namespace kagura
