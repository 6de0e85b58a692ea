#pragma once
// The post-processing look, drawn over the world layer before the UI: a soft
// dark vignette toward the corners and a gentle bloom-like glow, an additive
// soft light around each bright thing and a faint warm light in the middle.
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

  // weight 0..1 scales the whole effect.
  void Apply(int w, int h, float weight, const std::vector<GlowSpot>& spots);

 private:
  SDL_Texture* MakeRadial(bool vignette);
  void Stamp(SDL_Texture* t, const SDL_FRect& rect, Color color, float alpha);

  SDL_Renderer* renderer_;
  SDL_Texture* vignette_ = nullptr;
  SDL_Texture* glow_ = nullptr;
};

}  // namespace kagura
