#pragma once
// Draws the game's described pictures at any size: a filled shape (rectangle,
// rounded rectangle, circle or diamond), its outline and a glyph on top, all
// multiplied by a tint. Also draws cached text textures.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Sprite.h"

namespace kagura {

class TextCache;
struct TextTexture;

Color Multiply(Color a, Color b);

class ShapePainter {
 public:
  ShapePainter(SDL_Renderer* renderer, TextCache& text);

  void DrawSprite(const Sprite& sprite, const SDL_FRect& rect, Color tint);
  void Fill(Sprite::Shape shape, const SDL_FRect& rect, Color color);
  void Stroke(Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color);
  void Line(SDL_FPoint a, SDL_FPoint b, float thickness, Color color);
  // A short text centred on the rectangle, pixel size glyph height.
  void DrawGlyph(const std::string& glyph, const SDL_FRect& rect, int size, Color color);
  void DrawText(const TextTexture& t, float x, float y, float alpha);

  // The shape's outline as a convex polygon, clockwise on screen.
  static std::vector<SDL_FPoint> Polygon(Sprite::Shape shape, const SDL_FRect& rect, int segments);
  static int SegmentsFor(const SDL_FRect& rect);

 private:
  void Triangles(const SDL_Vertex* v, int count, const int* indices, int indexCount);

  SDL_Renderer* renderer_;
  TextCache& text_;
  bool software_ = false;
};

}  // namespace kagura
