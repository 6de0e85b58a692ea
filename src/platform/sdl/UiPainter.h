#pragma once
// The UI layer: every root canvas in sort order (lower first, equal orders in
// root order), each subtree in sibling order so later siblings cover earlier
// ones. Draws images, texts, sliders, toggles and pressed buttons; rectangle
// masks and scroll views clip their subtrees. Canvas y points up, screen y down.
#include <SDL.h>

#include <vector>

#include "platform/Ui.h"

namespace kagura {

class GameObject;
class ShapePainter;
class TextCache;
class World;

class UiPainter {
 public:
  UiPainter(SDL_Renderer* renderer, ShapePainter& shapes, TextCache& text)
      : renderer_(renderer), shapes_(shapes), text_(text) {}

  void Draw(World& world, int w, int h);

 private:
  void DrawNode(const GameObject& o);
  void DrawGraphics(const GameObject& o, const SDL_FRect& rect);
  void DrawImage(const Image& image, const SDL_FRect& rect);
  void DrawText(const Text& text, const SDL_FRect& rect);
  void DrawSlider(const Slider& slider, const SDL_FRect& rect);
  void DrawToggle(const Toggle& toggle, const SDL_FRect& rect);
  SDL_FRect ToScreen(const Rect& r) const;
  // Narrows the clip to the rectangle; false (and nothing pushed) when nothing is left.
  bool PushClip(const SDL_FRect& r);
  void PopClip();

  SDL_Renderer* renderer_;
  ShapePainter& shapes_;
  TextCache& text_;
  std::vector<SDL_Rect> clips_;
  float scale_ = 1.f;
  int height_ = 0;
};

}  // namespace kagura
