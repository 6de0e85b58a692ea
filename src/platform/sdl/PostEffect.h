#pragma once
// The post-processing look, drawn over the world layer before the UI: a soft
// dark vignette toward the corners with a faint warm light in the middle, and a
// gentle bloom-like glow around each bright thing. Every part is a small texture
// made once and stretched with linear filtering, and no pixel is computed on
// the CPU while the game runs. The vignette, which covers the whole stage, is
// stretched once into a texture of the stage's size and copied one to one from
// there: a stretched, filtered and blended copy of the whole stage is the
// costliest step a frame could take. The vignette lies over the scenery; the actors
// in front of it are shaded as a whole by its value where they stand, so that
// the scenery with its vignette can be kept from frame to frame.
#include <SDL.h>

#include <vector>

#include "platform/Color.h"
#include "platform/sdl/DrawCalls.h"

namespace kagura {

struct GlowSpot {
  SDL_FRect rect;
  Color color;
};

class PostEffect {
 public:
  explicit PostEffect(DrawCalls& draw);
  ~PostEffect();
  PostEffect(const PostEffect&) = delete;
  PostEffect& operator=(const PostEffect&) = delete;

  // Makes the look's texture for a stage of w × h, unless it is at hand; call it
  // before a frame draws, as it draws into a texture of its own.
  void PrepareLook(int w, int h);
  // The vignette and the warm light over a stage of w × h; weight 0..1 scales them.
  void ApplyLook(int w, int h, float weight);
  // The soft light around each bright thing; with `within`, only the spots that reach into it.
  void ApplyGlow(float weight, const std::vector<GlowSpot>& spots, const SDL_Rect* within = nullptr);
  // What the vignette leaves of a colour at a point of a w × h stage: the tint for an actor there.
  static float LookShade(SDL_FPoint at, int w, int h, float weight);

  // The look's colour and opacity at a distance d from the middle (1 at the edges' middles).
  static Color LookAt(float d);
  // Where a bright thing's glow is drawn: a soft spot a little larger than the thing.
  static SDL_FRect GlowRect(const GlowSpot& spot);
  // How far out from its middle, as a share of the spot's half size, a glow of that
  // weight still adds a shade to the picture: past it the glow rounds away to nothing.
  static float GlowReach(const GlowSpot& spot, float weight);
  // The box around that reach: where the glow changes any pixel (empty when nowhere).
  static SDL_FRect GlowBox(const GlowSpot& spot, float weight);

 private:
  SDL_Texture* MakeRadial(bool look);
  void Stamp(SDL_Texture* t, const SDL_FRect& rect, Color color, float alpha, const SDL_Rect* part = nullptr);
  // The glow over `rect` on SDL's software renderer, only as far as its reach.
  void StampReach(const SDL_FRect& rect, Color color, float alpha, float reach);
  // The glow texture over `rect`, drawn only inside the circle of the given reach.
  void StampRound(const SDL_FRect& rect, Color color, float alpha, float reach);

  DrawCalls& draw_;
  SDL_Renderer* renderer_;
  bool software_ = false;
  SDL_Texture* look_ = nullptr;
  SDL_Texture* lookFull_ = nullptr;  // look_ stretched to lookW_ × lookH_
  int lookW_ = 0, lookH_ = 0;
  SDL_Texture* glow_ = nullptr;
};

}  // namespace kagura
