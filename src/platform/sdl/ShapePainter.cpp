#include "platform/sdl/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/TextCache.h"

namespace kagura {

namespace {

SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

// Points on an elliptic arc around (cx, cy), from angle a0 over span radians.
void Arc(std::vector<SDL_FPoint>& out, float cx, float cy, float rx, float ry, float a0, float span, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + span * float(i) / float(steps);
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

std::vector<SDL_FPoint> RoundRect(const SDL_FRect& r, int segments) {
  // Corners stay small on big panels, so a dialog does not turn into a capsule.
  float radius = std::min(std::min(r.w, r.h) * 0.25f, 14.f);
  float half = std::numbers::pi_v<float> * 0.5f;
  int steps = std::max(2, segments / 4);
  float l = r.x + radius, t = r.y + radius, rt = r.x + r.w - radius, b = r.y + r.h - radius;
  std::vector<SDL_FPoint> pts;
  Arc(pts, rt, t, radius, radius, -half, half, steps);
  Arc(pts, rt, b, radius, radius, 0.f, half, steps);
  Arc(pts, l, b, radius, radius, half, half, steps);
  Arc(pts, l, t, radius, radius, 2.f * half, half, steps);
  return pts;
}

}  // namespace

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

ShapePainter::ShapePainter(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// SDL's software renderer takes two triangles in a row that share an edge for a
// rectangle, at times wrongly, and fills that instead; there each goes alone.
void ShapePainter::Triangles(const SDL_Vertex* v, int count, const int* indices, int indexCount) {
  if (!software_) {
    SDL_RenderGeometry(renderer_, nullptr, v, count, indices, indexCount);
    return;
  }
  for (int i = 0; i + 2 < indexCount; i += 3) SDL_RenderGeometry(renderer_, nullptr, v, count, indices + i, 3);
}

int ShapePainter::SegmentsFor(const SDL_FRect& rect) {
  return std::clamp(int(std::max(rect.w, rect.h) * 0.5f), 12, 64);
}

std::vector<SDL_FPoint> ShapePainter::Polygon(Sprite::Shape shape, const SDL_FRect& r, int segments) {
  float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  switch (shape) {
    case Sprite::Shape::Rect:
      return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    case Sprite::Shape::Diamond:
      return {{cx, r.y}, {r.x + r.w, cy}, {cx, r.y + r.h}, {r.x, cy}};
    case Sprite::Shape::RoundRect:
      return RoundRect(r, segments);
    case Sprite::Shape::Circle: {
      std::vector<SDL_FPoint> pts;
      Arc(pts, cx, cy, r.w * 0.5f, r.h * 0.5f, 0.f, 2.f * std::numbers::pi_v<float>, segments);
      pts.pop_back();  // the last point repeats the first
      return pts;
    }
    default:
      return {};
  }
}

void ShapePainter::Fill(Sprite::Shape shape, const SDL_FRect& rect, Color color) {
  if (color.a <= 0.f || rect.w <= 0 || rect.h <= 0) return;
  if (shape == Sprite::Shape::Rect) {
    SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  auto pts = Polygon(shape, rect, SegmentsFor(rect));
  if (pts.size() < 3) return;
  std::vector<SDL_Vertex> v{{{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}, ToSdl(color), {0, 0}}};
  for (auto& p : pts) v.push_back({p, ToSdl(color), {0, 0}});
  std::vector<int> idx;
  for (int i = 1; i < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1 < int(v.size()) ? i + 1 : 1});
  Triangles(v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// A band between the shape and the same shape inset by the thickness.
void ShapePainter::Stroke(Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color) {
  if (color.a <= 0.f || rect.w <= 2 * thickness || rect.h <= 2 * thickness) return;
  int segments = SegmentsFor(rect);
  SDL_FRect inner{rect.x + thickness, rect.y + thickness, rect.w - 2 * thickness, rect.h - 2 * thickness};
  auto outer = Polygon(shape, rect, segments), in = Polygon(shape, inner, segments);
  if (outer.size() < 3 || outer.size() != in.size()) return;
  std::vector<SDL_Vertex> v;
  for (size_t i = 0; i < outer.size(); ++i) {
    v.push_back({outer[i], ToSdl(color), {0, 0}});
    v.push_back({in[i], ToSdl(color), {0, 0}});
  }
  std::vector<int> idx;
  int n = int(v.size());
  for (int i = 0; i < n; i += 2) idx.insert(idx.end(), {i, (i + 2) % n, i + 1, i + 1, (i + 2) % n, (i + 3) % n});
  Triangles(v.data(), n, idx.data(), int(idx.size()));
}

void ShapePainter::Line(SDL_FPoint a, SDL_FPoint b, float thickness, Color color) {
  float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.f || color.a <= 0.f) return;
  float nx = -dy / len * thickness * 0.5f, ny = dx / len * thickness * 0.5f;
  SDL_Color c = ToSdl(color);
  SDL_Vertex v[4] = {{{a.x + nx, a.y + ny}, c, {0, 0}},
                     {{b.x + nx, b.y + ny}, c, {0, 0}},
                     {{b.x - nx, b.y - ny}, c, {0, 0}},
                     {{a.x - nx, a.y - ny}, c, {0, 0}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  Triangles(v, 4, idx, 6);
}

void ShapePainter::DrawSprite(const Sprite& sprite, const SDL_FRect& rect, Color tint) {
  Fill(sprite.shape, rect, Multiply(sprite.fill, tint));
  if (sprite.shape != Sprite::Shape::None && sprite.outline.a > 0.f)
    Stroke(sprite.shape, rect, std::max(1.f, std::min(rect.w, rect.h) * 0.04f), Multiply(sprite.outline, tint));
  if (!sprite.glyph.empty())
    DrawGlyph(sprite.glyph, rect, int(rect.h * sprite.glyphScale), Multiply(sprite.glyphColor, tint));
}

void ShapePainter::DrawGlyph(const std::string& glyph, const SDL_FRect& rect, int size, Color color) {
  if (color.a <= 0.f || size <= 0) return;
  TextStyle style;
  style.size = size;
  style.color = color;
  style.alignment = TextAnchor::MiddleCenter;
  const TextTexture* t = text_.Get(glyph, style);
  if (t) DrawText(*t, rect.x + (rect.w - float(t->w)) * 0.5f, rect.y + (rect.h - float(t->h)) * 0.5f, color.a);
}

void ShapePainter::DrawText(const TextTexture& t, float x, float y, float alpha) {
  SDL_SetTextureAlphaMod(t.texture, Color{1, 1, 1, alpha}.A8());
  SDL_FRect dst{x, y, float(t.w), float(t.h)};
  SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

}  // namespace kagura
