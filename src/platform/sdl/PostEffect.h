#pragma once
// The post-processing look, drawn over the world layer before the UI: a soft
// dark vignette toward the corners with a faint warm light in the middle, and a
// gentle bloom-like glow around each bright thing. Every part is a small texture
// made once and stretched with linear filtering, and no pixel is computed on
// the CPU while the game runs. The vignette lies over the scenery; the actors
// in front of it are shaded as a whole by its value where they stand, so that
// the scenery with its vignette can be kept from frame to frame.
#include <SDL.h>

#include <vector>

#include "platform/Color.h"

namespace kagura {

struct GlowSpot {
  SDL_FRect rect;
  Color color;
};

class PostEffect {
 public:
  explicit PostEffect(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~PostEffect();
  PostEffect(const PostEffect&) = delete;
  PostEffect& operator=(const PostEffect&) = delete;

  // The vignette and the warm light over a stage of w × h; weight 0..1 scales them.
  void ApplyLook(int w, int h, float weight);
  // The soft light around each bright thing.
  void ApplyGlow(float weight, const std::vector<GlowSpot>& spots);
  // What the vignette leaves of a colour at a point of a w × h stage: the tint for an actor there.
  static float LookShade(SDL_FPoint at, int w, int h, float weight);

  // The look's colour and opacity at a distance d from the middle (1 at the edges' middles).
  static Color LookAt(float d);
  // Where a bright thing's glow is drawn: a soft spot a little larger than the thing.
  static SDL_FRect GlowRect(const GlowSpot& spot);

 private:
  SDL_Texture* MakeRadial(bool look);
  void Stamp(SDL_Texture* t, const SDL_FRect& rect, Color color, float alpha);

  SDL_Renderer* renderer_;
  SDL_Texture* look_ = nullptr;
  SDL_Texture* glow_ = nullptr;
};

}  // namespace kagura
