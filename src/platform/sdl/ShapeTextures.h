#pragma once
// Round shapes as small white textures, their edges smoothed, tinted as they are
// drawn: a round shape costs the renderer two triangles instead of dozens (on a
// software GL every triangle costs about as much as a thousand pixels). A rounded
// box is drawn as four corner pieces around flat rectangles; a disc or ring whole.
// Textures not used for a while are let go.
#include <SDL.h>

#include <map>
#include <tuple>

#include "platform/Color.h"
#include "platform/sdl/DrawCalls.h"

namespace kagura {

class ShapeTextures {
 public:
  explicit ShapeTextures(DrawCalls& draw) : draw_(draw), renderer_(draw.renderer()) {}
  ~ShapeTextures();
  ShapeTextures(const ShapeTextures&) = delete;
  ShapeTextures& operator=(const ShapeTextures&) = delete;

  // An ellipse filling the rectangle, or its outline `thickness` pixels wide (0: filled).
  bool Ellipse(const SDL_FRect& rect, float thickness, Color color);
  // A box with corners rounded by `radius` pixels, or its outline (thickness 0: filled).
  bool RoundBox(const SDL_FRect& rect, float radius, float thickness, Color color);
  // Lets go of what no frame used for a while; call once a frame.
  void EndFrame();

 private:
  // What a texture shows: the whole ellipse w × h, or one corner's quarter of a disc of radius w.
  enum class Piece { Whole, TopLeft, TopRight, BottomLeft, BottomRight };
  // The piece, its size and ring: the outline's width in quarter pixels, 0 when filled.
  using Key = std::tuple<Piece, int, int, int>;
  struct Entry {
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
  };
  SDL_Texture* Get(Piece piece, int w, int h, int ring);
  SDL_Texture* Make(Piece piece, int w, int h, float thickness) const;
  void Tint(SDL_Texture* t, Color color) const;
  void FlatRect(const SDL_FRect& r, Color color) const;

  DrawCalls& draw_;
  SDL_Renderer* renderer_;
  std::map<Key, Entry> entries_;
  long long frame_ = 0;
};

}  // namespace kagura
