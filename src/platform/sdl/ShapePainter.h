#pragma once
// Draws the game's described pictures at any size: a filled shape (rectangle,
// rounded rectangle, circle or diamond), its outline and a glyph on top, all
// multiplied by a tint. Also draws cached text textures and vector art.
//
// It can record instead of drawing: each call then becomes a step of a list,
// which the renderer compares with the last frame's to draw again only the
// places that changed, and replays there.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Sprite.h"
#include "platform/sdl/DrawCalls.h"
#include "platform/sdl/ShapeTextures.h"
#include "platform/sdl/SvgCache.h"

namespace kagura {

class TextCache;
struct TextTexture;

Color Multiply(Color a, Color b);
// The rectangle with its edges on whole pixels (as it was, when that would leave nothing):
// pictures stay crisp, and one that moves by less than a pixel is not drawn again.
SDL_FRect SnapToPixels(const SDL_FRect& r);
// Whether a drawing's place reaches into a rectangle of the output.
bool Overlaps(const SDL_FRect& a, const SDL_Rect& b);

// One recorded drawing step.
struct DrawOp {
  enum class Kind : unsigned char { Sprite, Art, Fill, Stroke, Line, Text, Clip };
  Kind kind = Kind::Fill;
  Sprite::Shape shape = Sprite::Shape::Rect;
  SDL_FRect rect{0, 0, 0, 0};   // the shape's box, the art's or the text's place
  SDL_FPoint a{0, 0}, b{0, 0};  // a line's ends; the art's pivot in b
  float thickness = 0;          // a stroke's or a line's; a sprite's outline cap; the art's angle
  Color color;                  // the colour or tint; a text's alpha in color.a
  SpriteRef sprite;             // held, so that what is compared stays what was drawn
  // A text step's texture, drawn through `text` and compared by `textSerial`: a list kept
  // from an earlier frame may name a texture since let go, whose address a newer one can take.
  const TextTexture* text = nullptr;
  unsigned long long textSerial = 0;
  void SetText(const TextTexture& t);
  SDL_Rect clip{0, 0, -1, -1};  // a clip step's rectangle; w < 0 lifts the clip
  SDL_FRect part{0, 0, 1, 1};   // the share of the art's rectangle that shows
  bool operator==(const DrawOp& o) const;
  // Every pixel the step may touch, before any clip.
  SDL_FRect Bounds() const;
};

// A step that draws a shape (a fill, a stroke, a sprite's shape or a text's box) in a rectangle.
DrawOp ShapeOp(DrawOp::Kind kind, Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color);
// A step that draws a line.
DrawOp LineOp(SDL_FPoint a, SDL_FPoint b, float thickness, Color color);

class ShapePainter {
 public:
  ShapePainter(DrawCalls& draw, TextCache& text);

  // While a list is given, the drawing calls below append to it and draw nothing.
  void RecordInto(std::vector<DrawOp>* list) { record_ = list; }
  // Draws one recorded step; `within`, when given, bounds every clip it sets.
  void Replay(const DrawOp& op, const SDL_Rect* within = nullptr);

  // maxOutline > 0 caps the outline's thickness (pixels), so a large panel keeps a fine edge.
  void DrawSprite(const Sprite& sprite, const SDL_FRect& rect, Color tint, float maxOutline = 0.f);
  void DrawSprite(const SpriteRef& sprite, const SDL_FRect& rect, Color tint, float maxOutline = 0.f);
  // The sprite's vector art in the rectangle, turned by angle degrees about pivot (relative
  // to the rectangle); false when it has none or it does not parse.
  bool DrawArt(const Sprite& sprite, const SDL_FRect& rect, Color tint, double angle = 0.0,
               SDL_FPoint pivot = {0.f, 0.f});
  void Fill(Sprite::Shape shape, const SDL_FRect& rect, Color color);
  void Stroke(Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color);
  void Line(SDL_FPoint a, SDL_FPoint b, float thickness, Color color);
  // A short text centred on the rectangle, pixel size glyph height.
  void DrawGlyph(const std::string& glyph, const SDL_FRect& rect, int size, Color color);
  // At whole pixels, one texture pixel to one screen pixel.
  void DrawText(const TextTexture& t, float x, float y, float alpha);
  // Narrows drawing to the rectangle, or lifts the narrowing for nullptr.
  void Clip(const SDL_Rect* clip);

  // Rounded boxes round their corners by a quarter of their shorter side, at most this (pixels).
  static constexpr float kMaxCornerRadius = 14.f;
  // The shape's outline as a convex polygon, clockwise on screen.
  static std::vector<SDL_FPoint> Polygon(Sprite::Shape shape, const SDL_FRect& rect, int segments);
  static int SegmentsFor(const SDL_FRect& rect);
  // Sprites with vector art are drawn from here.
  SvgCache& svg() { return svg_; }
  // Where every step is sent.
  DrawCalls& draw() { return draw_; }
  // Lets go of round shapes no frame drew for a while; once a frame.
  void EndFrame() {
    round_.EndFrame();
    svg_.EndFrame();
  }

 private:
  void Triangles(const SDL_Vertex* v, int count, const int* indices, int indexCount);
  // A circle or rounded box from the round textures; false for other shapes or when none could be made.
  bool Rounded(Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color);
  void Record(DrawOp op) { record_->push_back(std::move(op)); }
  void PaintSprite(const Sprite& sprite, const SDL_FRect& rect, Color tint, float maxOutline);

  SDL_Renderer* renderer_;
  DrawCalls& draw_;
  TextCache& text_;
  SvgCache svg_;
  ShapeTextures round_;
  std::vector<DrawOp>* record_ = nullptr;
};

}  // namespace kagura
