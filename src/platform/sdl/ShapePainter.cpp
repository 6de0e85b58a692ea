/*
 * Turns sprites, shapes, lines, glyphs and texts into renderer calls, or into DrawOp steps while a
 * list is attached. The drawing calls drop what could not show, then record a step or draw at
 * once. Replay sends stored steps back through the same drawing code, so recording must be off by
 * then or the steps would be appended to the list again. Circles and rounded boxes try the round
 * textures first and fall back to triangles built from Polygon. Comparison and Bounds work on the
 * steps alone and draw nothing.
 */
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
  // Both ends are included, so steps + 1 points come out; steps must be above zero. With y
  // pointing down, growing angles run clockwise on screen.
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + span * float(i) / float(steps);
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

// Corners stay small on big panels, so a dialog does not turn into a capsule.
float CornerRadius(const SDL_FRect& r) { return std::min(std::min(r.w, r.h) * 0.25f, ShapePainter::kMaxCornerRadius); }

// Four quarter arcs, clockwise from the top right; the straight sides arise where one arc's end
// joins the next one's start. The number of points depends on segments alone (64 gives 4 × 17 =
// 68), which Stroke needs to pair an outer outline with an inner one.
std::vector<SDL_FPoint> RoundRect(const SDL_FRect& r, int segments) {
  float radius = CornerRadius(r);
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

// Exact, without tolerance: a shift by any fraction of a pixel makes two steps differ.
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Recording from a plain Sprite makes a new copy each time, so equal pictures often sit behind
// different pointers and their fields have to be compared. The vector art is compared by address
// and length, not by content; the same art stored elsewhere counts as different.
bool SameSprite(const SpriteRef& a, const SpriteRef& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->shape == b->shape && a->fill == b->fill && a->outline == b->outline && a->glyph == b->glyph &&
         a->glyphColor == b->glyphColor && a->glyphScale == b->glyphScale && a->svg.data() == b->svg.data() &&
         a->svg.size() == b->svg.size() && a->svgColors == b->svgColors && a->name == b->name;
}

// Where a sprite's glyph may reach: centred on its box, as wide as its characters at their height.
SDL_FRect GlyphBox(const SDL_FRect& r, const Sprite& sprite) {
  int chars = 0;
  // Counts UTF-8 characters, not bytes: continuation bytes (binary 10xxxxxx) are skipped, so a
  // two-byte letter counts once.
  for (unsigned char c : sprite.glyph) chars += (c & 0xC0) != 0x80;
  // An estimate on the generous side, with no font measured. In a 40 × 40 box at scale 0.5, two
  // characters give h = 30 and w = 60, so the result is 60 wide and starts 10 left of the box.
  float h = r.h * sprite.glyphScale * 1.5f, w = h * float(chars);
  float bw = std::max(r.w, w), bh = std::max(r.h, h);
  return {r.x + (r.w - bw) * 0.5f, r.y + (r.h - bh) * 0.5f, bw, bh};
}

// The corners of a rectangle turned by degrees about a point, boxed.
SDL_FRect Turned(const SDL_FRect& r, float degrees, SDL_FPoint about) {
  if (degrees == 0.f) return r;
  float c = std::cos(degrees * std::numbers::pi_v<float> / 180.f),
        s = std::sin(degrees * std::numbers::pi_v<float> / 180.f);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // The extremes of the four turned corners make the box. A 10 × 4 rectangle at the origin, turned
  // 90 degrees about it, gives x from -4 to 0 and y from 0 to 10.
  for (SDL_FPoint p : {SDL_FPoint{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}}) {
    float dx = p.x - about.x, dy = p.y - about.y;
    float x = about.x + dx * c - dy * s, y = about.y + dx * s + dy * c;
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

DrawOp ShapeOp(DrawOp::Kind kind, Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color) {
  DrawOp op;
  op.kind = kind;
  op.shape = shape;
  op.rect = rect;
  op.thickness = thickness;
  op.color = color;
  return op;
}

DrawOp LineOp(SDL_FPoint a, SDL_FPoint b, float thickness, Color color) {
  DrawOp op;
  op.kind = DrawOp::Kind::Line;
  op.a = a;
  op.b = b;
  op.thickness = thickness;
  op.color = color;
  return op;
}

SDL_FRect SnapToPixels(const SDL_FRect& r) {
  // Each edge is rounded by itself rather than the size, so boxes that share an edge still meet.
  // With x = 10.4 and w = 5.3 the edges become 10 and 16, a width of 6.
  float x0 = std::round(r.x), y0 = std::round(r.y), x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return r;
  return {x0, y0, x1 - x0, y1 - y0};
}

// Strict on all sides: a drawing that ends at x = 10 does not reach a rectangle that starts there.
bool Overlaps(const SDL_FRect& a, const SDL_Rect& b) {
  return a.x < float(b.x + b.w) && float(b.x) < a.x + a.w && a.y < float(b.y + b.h) && float(b.y) < a.y + a.h;
}

// Compares every field whatever the kind. The steps made here leave fields their kind does not use
// at the defaults, so those cause no false difference. A field added to DrawOp that affects the
// picture must be added here too, or its change would not be noticed.
bool DrawOp::operator==(const DrawOp& o) const {
  return kind == o.kind && shape == o.shape && SameRect(rect, o.rect) && a.x == o.a.x && a.y == o.a.y && b.x == o.b.x &&
         b.y == o.b.y && thickness == o.thickness && color == o.color && textSerial == o.textSerial &&
         clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h &&
         SameRect(part, o.part) && SameSprite(sprite, o.sprite);
}

void DrawOp::SetText(const TextTexture& t) {
  text = &t;
  textSerial = t.serial;
}

SDL_FRect DrawOp::Bounds() const {
  SDL_FRect r = rect;
  switch (kind) {
    case Kind::Line: {
      // Twice the half thickness that Line lays on either side, so slanted ends fit as well.
      float pad = thickness;
      r = {std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::abs(a.x - b.x) + 2 * pad,
           std::abs(a.y - b.y) + 2 * pad};
      break;
    }
    case Kind::Sprite:
      // A glyph can be wider or taller than the sprite's own box.
      if (sprite && !sprite->glyph.empty()) r = GlyphBox(r, *sprite);
      break;
    case Kind::Art: {
      // Only the showing share counts: a part from 0.25, 0.5 wide, of a box at x = 20 and 100
      // wide, covers 45 to 95. It is then turned about the pivot, which is relative to the whole
      // box.
      SDL_FRect shown{r.x + part.x * r.w, r.y + part.y * r.h, part.w * r.w, part.h * r.h};
      r = Turned(shown, thickness, {r.x + b.x, r.y + b.y});
      break;
    }
    case Kind::Clip:
      r = clip.w < 0 ? SDL_FRect{0, 0, 0, 0} : SDL_FRect{float(clip.x), float(clip.y), float(clip.w), float(clip.h)};
      break;
    // Fills, strokes and texts stay inside rect; a stroke's band runs inwards from the edge.
    default:
      break;
  }
  // Edges are smoothed a pixel beyond the shape.
  return {r.x - 1.f, r.y - 1.f, r.w + 2.f, r.h + 2.f};
}

// Both arguments are kept by reference and must outlive the painter.
ShapePainter::ShapePainter(DrawCalls& draw, TextCache& text)
    : renderer_(draw.renderer()), draw_(draw), text_(text), svg_(draw), round_(draw) {}

// SDL's software renderer takes two triangles in a row that share an edge for a
// rectangle, at times wrongly, and fills that instead; there each goes alone.
void ShapePainter::Triangles(const SDL_Vertex* v, int count, const int* indices, int indexCount) {
  if (!draw_.software()) {
    draw_.Geometry(nullptr, v, count, indices, indexCount);
    return;
  }
  for (int i = 0; i + 2 < indexCount; i += 3) draw_.Geometry(nullptr, v, count, indices + i, 3);
}

// One segment for every two pixels of the longer side, within limits: 50 pixels give 25, 10 give
// 12 and 200 give 64.
int ShapePainter::SegmentsFor(const SDL_FRect& rect) {
  return std::clamp(int(std::max(rect.w, rect.h) * 0.5f), 12, 64);
}

// Shapes without an outline give an empty list, which the callers must check for before building
// triangles.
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

void ShapePainter::Replay(const DrawOp& op, const SDL_Rect* within) {
  switch (op.kind) {
    case DrawOp::Kind::Sprite:
      // Goes past DrawSprite, as the rectangle was snapped when recorded. The sprite is not
      // checked for null here, because DrawSprite never records a null one.
      PaintSprite(*op.sprite, op.rect, op.color, op.thickness);
      break;
    case DrawOp::Kind::Art:
      svg_.Draw(*op.sprite, op.rect, op.color, op.thickness, op.b);
      break;
    case DrawOp::Kind::Fill:
      Fill(op.shape, op.rect, op.color);
      break;
    case DrawOp::Kind::Stroke:
      Stroke(op.shape, op.rect, op.thickness, op.color);
      break;
    case DrawOp::Kind::Line:
      Line(op.a, op.b, op.thickness, op.color);
      break;
    case DrawOp::Kind::Text:
      // The texture must still be alive. A list from an earlier frame may be compared, but not
      // replayed once its textures are gone.
      DrawText(*op.text, op.rect.x, op.rect.y, op.color.a);
      break;
    case DrawOp::Kind::Clip: {
      SDL_Rect clip = op.clip;
      if (clip.w < 0) {
        // Lifting the clip while one place is redrawn goes back to that place, not to the whole
        // target; otherwise later steps would paint outside it.
        draw_.SetClip(within);
      } else {
        // A clip that misses the place becomes an empty one, so that the steps under it do not
        // draw through a rectangle outside the place.
        if (within && !SDL_IntersectRect(&clip, within, &clip)) clip = {within->x, within->y, 0, 0};
        draw_.SetClip(&clip);
      }
      break;
    }
  }
}

void ShapePainter::Clip(const SDL_Rect* clip) {
  if (!record_) {
    draw_.SetClip(clip);
    return;
  }
  DrawOp op;
  op.kind = DrawOp::Kind::Clip;
  // For nullptr the default clip stays, whose negative width Replay reads as lifting.
  if (clip) op.clip = *clip;
  Record(std::move(op));
}

void ShapePainter::Fill(Sprite::Shape shape, const SDL_FRect& rect, Color color) {
  // Tested before recording, so that invisible shapes never enter the list or count as a change.
  if (color.a <= 0.f || rect.w <= 0 || rect.h <= 0) return;
  if (record_) return Record(ShapeOp(DrawOp::Kind::Fill, shape, rect, 0.f, color));
  if (shape == Sprite::Shape::Rect) {
    SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
    draw_.FillRect(rect);
    return;
  }
  if (Rounded(shape, rect, 0.f, color)) return;
  auto pts = Polygon(shape, rect, SegmentsFor(rect));
  if (pts.size() < 3) return;
  std::vector<SDL_Vertex> v{{{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}, ToSdl(color), {0, 0}}};
  for (auto& p : pts) v.push_back({p, ToSdl(color), {0, 0}});
  std::vector<int> idx;
  // A fan around the centre, vertex 0; the last triangle wraps to vertex 1. A diamond gives
  // (0,1,2), (0,2,3), (0,3,4), (0,4,1).
  for (int i = 1; i < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1 < int(v.size()) ? i + 1 : 1});
  Triangles(v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// Thickness 0 asks for the filled shape. On false nothing was drawn, and the caller goes on with
// triangles.
bool ShapePainter::Rounded(Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color) {
  if (shape == Sprite::Shape::Circle) return round_.Ellipse(rect, thickness, color);
  if (shape == Sprite::Shape::RoundRect) return round_.RoundBox(rect, CornerRadius(rect), thickness, color);
  return false;
}

// A band between the shape and the same shape inset by the thickness.
void ShapePainter::Stroke(Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color) {
  // At twice the thickness or less, the inset shape would have no size left.
  if (color.a <= 0.f || rect.w <= 2 * thickness || rect.h <= 2 * thickness) return;
  if (record_) return Record(ShapeOp(DrawOp::Kind::Stroke, shape, rect, thickness, color));
  if (Rounded(shape, rect, thickness, color)) return;
  int segments = SegmentsFor(rect);
  SDL_FRect inner{rect.x + thickness, rect.y + thickness, rect.w - 2 * thickness, rect.h - 2 * thickness};
  auto outer = Polygon(shape, rect, segments), in = Polygon(shape, inner, segments);
  if (outer.size() < 3 || outer.size() != in.size()) return;
  std::vector<SDL_Vertex> v;
  // Outer points land on even indices, inner ones on odd.
  for (size_t i = 0; i < outer.size(); ++i) {
    v.push_back({outer[i], ToSdl(color), {0, 0}});
    v.push_back({in[i], ToSdl(color), {0, 0}});
  }
  std::vector<int> idx;
  int n = int(v.size());
  // Two triangles for each side, the modulo closing the ring: for a diamond n is 8, and i = 6
  // gives (6,0,7) and (7,0,1).
  for (int i = 0; i < n; i += 2) idx.insert(idx.end(), {i, (i + 2) % n, i + 1, i + 1, (i + 2) % n, (i + 3) % n});
  Triangles(v.data(), n, idx.data(), int(idx.size()));
}

void ShapePainter::Line(SDL_FPoint a, SDL_FPoint b, float thickness, Color color) {
  float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  // Also keeps the division by len below from dividing by zero.
  if (len <= 0.f || color.a <= 0.f) return;
  if (record_) return Record(LineOp(a, b, thickness, color));
  // The line's normal, half the thickness long. A horizontal line of thickness 4 gets corners 2
  // above and 2 below it.
  float nx = -dy / len * thickness * 0.5f, ny = dx / len * thickness * 0.5f;
  SDL_Color c = ToSdl(color);
  SDL_Vertex v[4] = {{{a.x + nx, a.y + ny}, c, {0, 0}},
                     {{b.x + nx, b.y + ny}, c, {0, 0}},
                     {{b.x - nx, b.y - ny}, c, {0, 0}},
                     {{a.x - nx, a.y - ny}, c, {0, 0}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  Triangles(v, 4, idx, 6);
}

void ShapePainter::DrawSprite(const Sprite& sprite, const SDL_FRect& rect, Color tint, float maxOutline) {
  // The step may outlive the caller's sprite, so it holds a copy.
  if (record_) return DrawSprite(std::make_shared<const Sprite>(sprite), rect, tint, maxOutline);
  PaintSprite(sprite, rect, tint, maxOutline);
}

void ShapePainter::DrawSprite(const SpriteRef& sprite, const SDL_FRect& rect, Color tint, float maxOutline) {
  if (!sprite) return;
  if (!record_) return PaintSprite(*sprite, rect, tint, maxOutline);
  // Snapped only when recorded; drawn directly, the sprite keeps the rectangle it was given.
  DrawOp op = ShapeOp(DrawOp::Kind::Sprite, sprite->shape, SnapToPixels(rect), maxOutline, tint);
  op.sprite = sprite;
  Record(std::move(op));
}

bool ShapePainter::DrawArt(const Sprite& sprite, const SDL_FRect& rect, Color tint, double angle, SDL_FPoint pivot) {
  if (!record_) return svg_.Draw(sprite, rect, tint, angle, pivot);
  // As the cache decides when drawing: nothing shows, yet the art stands in for the shape.
  if (rect.w < 1.f || rect.h < 1.f || tint.a <= 0.f) return !sprite.svg.empty();
  auto cover = svg_.Cover(sprite, int(std::ceil(rect.w)), int(std::ceil(rect.h)));
  // Reported while recording already, so the caller can draw its fallback in the same frame.
  if (!cover) return false;
  DrawOp op;
  op.kind = DrawOp::Kind::Art;
  op.rect = SnapToPixels(rect);
  op.part = cover->part;
  // Upright art turns about nothing; a leaning one about its pivot to half a pixel.
  op.b =
      angle == 0.0 ? SDL_FPoint{0, 0} : SDL_FPoint{std::round(pivot.x * 2.f) * 0.5f, std::round(pivot.y * 2.f) * 0.5f};
  op.thickness = float(angle);
  op.color = tint;
  op.sprite = std::make_shared<const Sprite>(sprite);
  Record(std::move(op));
  return true;
}

void ShapePainter::PaintSprite(const Sprite& sprite, const SDL_FRect& rect, Color tint, float maxOutline) {
  // Art that draws replaces shape, outline and glyph together; the described shape is the
  // fallback.
  if (!sprite.svg.empty() && svg_.Draw(sprite, rect, tint)) return;
  Fill(sprite.shape, rect, Multiply(sprite.fill, tint));
  if (sprite.shape != Sprite::Shape::None && sprite.outline.a > 0.f) {
    // 4% of the shorter side, at least one pixel: a 400 × 300 panel gets 12, which a maxOutline of
    // 3 cuts to 3. A cap below one pixel still leaves one.
    float thickness = std::max(1.f, std::min(rect.w, rect.h) * 0.04f);
    if (maxOutline > 0.f) thickness = std::min(thickness, std::max(1.f, maxOutline));
    Stroke(sprite.shape, rect, thickness, Multiply(sprite.outline, tint));
  }
  if (!sprite.glyph.empty())
    DrawGlyph(sprite.glyph, rect, int(rect.h * sprite.glyphScale), Multiply(sprite.glyphColor, tint));
}

// Called directly while recording, this leaves a Text step. A sprite's glyph is looked up only
// when the sprite's step is replayed.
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
  // Rounded before recording too, so movement within the same pixel gives an equal step, and
  // rounding again on replay changes nothing.
  SDL_FRect dst{std::round(x), std::round(y), float(t.w), float(t.h)};
  if (record_) {
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.rect = dst;
    op.color = {1, 1, 1, alpha};
    op.SetText(t);
    return Record(std::move(op));
  }
  // The alpha stays set on the texture, which several draws may share, so it is set before every
  // copy.
  SDL_SetTextureAlphaMod(t.texture, Color{1, 1, 1, alpha}.A8());
  draw_.Copy(t.texture, nullptr, dst);
}

}  // namespace kagura
