#include "platform/sdl/ShapeTextures.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/TextureKeep.h"

namespace kagura {

namespace {

constexpr int kMaxSide = 1024;
// Samples a pixel is split into along each axis to smooth the edges.
constexpr int kSamples = 4;

}  // namespace

ShapeTextures::~ShapeTextures() {
  for (auto& [key, e] : entries_) draw_.Destroy(e.texture);
}

void ShapeTextures::EndFrame() {
  ++frame_;
  DropUnusedTextures(entries_, frame_, draw_);
}

// Coverage of each pixel by the shape, sampled kSamples² times: an ellipse of
// w × h (or, for a corner, a disc of radius w centred on the texture's corner
// that lies inside the box), less the same shape inset by the thickness.
SDL_Texture* ShapeTextures::Make(Piece piece, int w, int h, float thickness) const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const bool corner = piece != Piece::Whole;
  const bool left = piece == Piece::TopLeft || piece == Piece::BottomLeft;
  const bool top = piece == Piece::TopLeft || piece == Piece::TopRight;
  const float cx = corner ? (left ? float(w) : 0.f) : float(w) * 0.5f;
  const float cy = corner ? (top ? float(h) : 0.f) : float(h) * 0.5f;
  const float rx = corner ? float(w) : float(w) * 0.5f, ry = corner ? float(h) : float(h) * 0.5f;
  const float irx = rx - thickness, iry = ry - thickness;
  auto inside = [](float dx, float dy, float ax, float ay) {
    return ax > 0.f && ay > 0.f && (dx * dx) / (ax * ax) + (dy * dy) / (ay * ay) <= 1.f;
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float dx = float(x) + (float(sx) + 0.5f) / kSamples - cx;
          const float dy = float(y) + (float(sy) + 0.5f) / kSamples - cy;
          if (inside(dx, dy, rx, ry) && (thickness <= 0.f || !inside(dx, dy, irx, iry))) ++hits;
        }
      const Uint32 a = Uint32((hits * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
      row[x] = (a << 24) | 0xFFFFFFu;
    }
  }
  SDL_Texture* t = draw_.MakeTexture(s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A corner piece is drawn one to one at whole pixels: unfiltered, which a GL on the CPU
  // samples at a fraction of a filtered sample's cost, for the same picture.
  SDL_SetTextureScaleMode(t, piece == Piece::Whole ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

SDL_Texture* ShapeTextures::Get(Piece piece, int w, int h, int ring) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  Entry& e = entries_[Key{piece, w, h, ring}];
  if (!e.texture) e.texture = Make(piece, w, h, float(ring) / 4.f);
  e.lastUsed = frame_;
  return e.texture;
}

void ShapeTextures::Tint(SDL_Texture* t, Color color) const {
  SDL_SetTextureColorMod(t, color.R8(), color.G8(), color.B8());
  SDL_SetTextureAlphaMod(t, color.A8());
}

void ShapeTextures::FlatRect(const SDL_FRect& r, Color color) const {
  if (r.w <= 0.f || r.h <= 0.f) return;
  SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
  draw_.FillRect(r);
}

bool ShapeTextures::Ellipse(const SDL_FRect& rect, float thickness, Color color) {
  const int w = int(std::ceil(rect.w)), h = int(std::ceil(rect.h));
  SDL_Texture* t = Get(Piece::Whole, w, h, int(std::lround(thickness * 4.f)));
  if (!t) return false;
  Tint(t, color);
  draw_.Copy(t, nullptr, rect);
  return true;
}

// Four corner pieces, then flat rectangles between them that never overlap them
// or each other, so that a see-through colour is laid on every pixel once.
// On whole pixels: SDL's software renderer rounds a fill's edges and a copy's
// differently, which would part the corner pieces from the sides between them.
bool ShapeTextures::RoundBox(const SDL_FRect& box, float radius, float thickness, Color color) {
  const float x0 = std::round(box.x), y0 = std::round(box.y);
  const SDL_FRect r{x0, y0, std::round(box.x + box.w) - x0, std::round(box.y + box.h) - y0};
  const int q = std::max(1, int(std::lround(radius)));
  const float k = float(q);
  // An outline wider than the corners are round is left to the polygons.
  if (2.f * k > r.w || 2.f * k > r.h || thickness > k) return false;
  // A piece of its own for each corner, as a flipped copy takes a slow path there.
  const int ring = int(std::lround(thickness * 4.f));
  const Piece pieces[4] = {Piece::TopLeft, Piece::TopRight, Piece::BottomLeft, Piece::BottomRight};
  const SDL_FRect corners[4] = {
      {r.x, r.y, k, k}, {r.x + r.w - k, r.y, k, k}, {r.x, r.y + r.h - k, k, k}, {r.x + r.w - k, r.y + r.h - k, k, k}};
  SDL_Texture* ts[4];
  for (int i = 0; i < 4; ++i)
    if (!(ts[i] = Get(pieces[i], q, q, ring))) return false;
  for (int i = 0; i < 4; ++i) {
    Tint(ts[i], color);
    draw_.Copy(ts[i], nullptr, corners[i]);
  }
  if (thickness <= 0.f) {
    FlatRect({r.x + k, r.y, r.w - 2.f * k, r.h}, color);
    FlatRect({r.x, r.y + k, k, r.h - 2.f * k}, color);
    FlatRect({r.x + r.w - k, r.y + k, k, r.h - 2.f * k}, color);
    return true;
  }
  FlatRect({r.x + k, r.y, r.w - 2.f * k, thickness}, color);
  FlatRect({r.x + k, r.y + r.h - thickness, r.w - 2.f * k, thickness}, color);
  FlatRect({r.x, r.y + k, thickness, r.h - 2.f * k}, color);
  FlatRect({r.x + r.w - thickness, r.y + k, thickness, r.h - 2.f * k}, color);
  return true;
}

}  // namespace kagura
