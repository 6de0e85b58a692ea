#pragma once
// The post-processing look, drawn over the world layer before the UI: a soft
// dark vignette toward the corners with a faint warm light in the middle, and a
// gentle bloom-like glow around each bright thing. Every part is a small texture
// made once and stretched with linear filtering: the whole look costs one
// blended pass over the stage plus a soft spot per bright thing, and no pixel
// is computed on the CPU while the game runs.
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

  // weight 0..1 scales the whole effect; the spots may be left out to save their cost.
  void Apply(int w, int h, float weight, const std::vector<GlowSpot>& spots);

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
