/*
 * Turns styled text into textures and hands the same texture back while text and style stay alike.
 * A lookup builds a byte key; on a miss the markup is parsed into runs, laid out in pixels,
 * composed piece by piece on one ARGB surface and uploaded. The frame counter ties the two public
 * calls together: a lookup stamps its entry with it, and ending a frame advances it and sweeps out
 * entries whose stamp is too old.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Markup.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/TextLayout.h"

namespace kagura {

namespace {

// The text and every part of its style that changes its picture, the decimal ones to the
// precision that shows. Built every frame for every text, so raw bytes, not printed.
std::string Key(const std::string& text, const TextStyle& s) {
  // Colour alpha is absent because Get renders at full alpha, while the outline's alpha is baked
  // in and so belongs here. A scale of 1.5 is stored as 15000.
  const long parts[] = {
      s.size,
      std::lround(double(s.scale) * 1e4),
      long(s.color.R8()) << 16 | long(s.color.G8()) << 8 | long(s.color.B8()),
      std::lround(double(s.boxWidth) * 10.0),
      long(s.alignment),
      std::lround(double(s.lineSpacing) * 1e3),
      long(s.bold),
      long(s.outline.R8()) << 24 | long(s.outline.G8()) << 16 | long(s.outline.B8()) << 8 | long(s.outline.A8())};
  std::string key;
  key.reserve(text.size() + sizeof parts);
  // The numbers take a fixed length in front, so no text can be mistaken for part of them.
  key.append(reinterpret_cast<const char*>(parts), sizeof parts);
  key += text;
  return key;
}

// Straight-alpha "over" of one ARGB pixel on another.
Uint32 Over(Uint32 src, Uint32 dst) {
  float sa = float(src >> 24) / 255.f, da = float(dst >> 24) / 255.f;
  // Coverage adds up: 0.5 over 0.5 gives 0.75. Dividing by it below undoes the weighting, so a
  // pixel laid on a clear one keeps its own colour.
  float oa = sa + da * (1.f - sa);
  if (oa <= 0.f) return 0;
  Uint32 out = Uint32(oa * 255.f + 0.5f) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    float sc = float((src >> shift) & 0xFF), dc = float((dst >> shift) & 0xFF);
    out |= Uint32((sc * sa + dc * da * (1.f - sa)) / oa + 0.5f) << shift;
  }
  return out;
}

// src over dst at (x, y); both ARGB8888.
void BlendOnto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  // Source columns that land inside dst: with x = -3 the copy starts at column 3.
  int x0 = std::max(0, -x), x1 = std::min(src->w, dst->w - x);
  for (int sy = std::max(0, -y); sy < std::min(src->h, dst->h - y); ++sy) {
    auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + sy) * dst->pitch);
    for (int sx = x0; sx < x1; ++sx)
      if (s[sx] >> 24) d[x + sx] = Over(s[sx], d[x + sx]);
  }
}

int PixelSize(int size, float scale) { return std::max(1, int(std::lround(float(size) * scale))); }

// The caller frees the result, which is ARGB8888 as BlendOnto needs, or nullptr on failure.
SDL_Surface* RenderPiece(TTF_Font* font, const std::string& text, Color c) {
  SDL_Color color{c.R8(), c.G8(), c.B8(), c.A8()};
  SDL_Surface* raw = TTF_RenderUTF8_Blended(font, text.c_str(), color);
  if (!raw || raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return converted;
}

}  // namespace

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) draw_.Destroy(e.texture);
}

// The pointer holds until a sweep in EndFrame drops the entry. A failed render is stored too, so
// it is not tried again while it is still asked for.
const TextTexture* TextCache::Get(const std::string& text, const TextStyle& style) {
  if (text.empty() || style.size <= 0 || style.scale <= 0.f) return nullptr;
  TextStyle keyed = style;
  keyed.color.a = 1.f;
  std::string key = Key(text, keyed);
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(key, Render(text, keyed)).first;
  it->second.lastUsed = frame_;
  return it->second.texture ? &it->second : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  drops_ += DropUnusedTextures(entries_, frame_, draw_);
}

TextTexture TextCache::Render(const std::string& text, const TextStyle& style) {
  TextTexture out;
  out.serial = ++serials_;
  ++renders_;
  auto runs = ParseMarkup(text, style.color, style.size);
  // Layout measures in pixels, so <size=N> runs are scaled here; boxWidth already is in pixels.
  for (auto& run : runs) run.size = PixelSize(run.size, style.scale);
  LaidText laid = TextLayout(fonts_, style.bold).Lay(runs, style.boxWidth, style.alignment, style.lineSpacing);
  // A 36 pixel font gets 36 / 16 = 2 pixels, and small ones still get 1.
  int pad = style.outline.a > 0.f ? std::max(1, PixelSize(style.size, style.scale) / 16) : 0;
  SDL_Surface* surface = Compose(laid, style, pad);
  if (!surface) return out;
  out.texture = draw_.MakeTexture(surface);
  out.w = surface->w;
  out.h = surface->h;
  out.pad = pad;
  SDL_FreeSurface(surface);
  if (!out.texture) return out;
  SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  // Drawn one to one at whole pixels: sampled unfiltered, which a GL on the CPU does at
  // a fraction of a filtered sample's cost, for the same picture.
  SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeNearest);
  return out;
}

// Every piece of the layout on one transparent surface, the outline first.
SDL_Surface* TextCache::Compose(const LaidText& laid, const TextStyle& style, int pad) {
  // At least the box's width, so aligned pieces keep their place in it.
  int w = int(std::ceil(std::max(laid.width, style.boxWidth))) + 2 * pad;
  int h = int(std::ceil(laid.height)) + 2 * pad;
  if (laid.width <= 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0);
  // Two passes, or a later piece's outline would cover its neighbour's letters.
  for (bool outline : {true, false}) {
    if (outline && pad == 0) continue;
    for (auto& line : laid.lines)
      for (auto& piece : line.pieces) DrawPiece(surface, piece, style, pad, outline);
  }
  return surface;
}

void TextCache::DrawPiece(SDL_Surface* surface, const TextPiece& piece, const TextStyle& style, int pad, bool outline) {
  TTF_Font* font = fonts_.Get(piece.size, style.bold);
  SDL_Surface* s = font ? RenderPiece(font, piece.text, outline ? style.outline : piece.color) : nullptr;
  if (!s) return;
  int x = int(std::lround(piece.x)) + pad, y = int(std::lround(piece.y)) + pad;
  if (!outline) BlendOnto(surface, s, x, y);
  // Eight shifted copies ring the centre. The step is pad itself, so an outline pass with pad 0
  // would never end; Compose skips it.
  for (int dy = -pad; outline && dy <= pad; dy += pad)
    for (int dx = -pad; dx <= pad; dx += pad)
      if (dx || dy) BlendOnto(surface, s, x + dx, y + dy);
  SDL_FreeSurface(s);
}

}  // namespace kagura
