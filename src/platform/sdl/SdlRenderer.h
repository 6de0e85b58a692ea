#pragma once
// Draws a World into an SDL_Renderer at a given output size: clears to the main
// camera's background, draws the world layer through that camera, the
// post-processing look when it is on, then the UI canvases. Owns the fonts and
// the text textures of its renderer. DrawFrame also honours the game's
// resolution request: it draws at the requested size and scales the picture up.
#include <SDL.h>

#include "platform/sdl/FontCache.h"
#include "platform/sdl/PostEffect.h"
#include "platform/sdl/ShapePainter.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/UiPainter.h"
#include "platform/sdl/WorldPainter.h"

namespace kagura {

class World;

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Everything, at w × h of the current target.
  void Draw(World& world, int w, int h);
  // As Draw, at the requested resolution (when one is set) scaled up to w × h.
  void DrawFrame(World& world, int w, int h);

  FontCache& fonts() { return fonts_; }
  TextCache& texts() { return text_; }

 private:
  // The post-processing weight in effect, 0 when it is off.
  static float PostWeight(World& world);
  bool EnsureTarget(int w, int h);

  SDL_Renderer* renderer_;
  FontCache fonts_;
  TextCache text_;
  ShapePainter shapes_;
  WorldPainter world_;
  UiPainter ui_;
  PostEffect post_;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
};

}  // namespace kagura
