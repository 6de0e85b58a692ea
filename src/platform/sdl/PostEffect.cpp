#include "platform/sdl/PostEffect.h"

#include <algorithm>
#include <cmath>

namespace kagura {

namespace {

constexpr int kSide = 64;

// Alpha of the radial textures at distance d from the centre (1 at the edge middles).
float VignetteAlpha(float d) { return 0.65f * std::pow(std::clamp((d - 0.5f) / 0.9f, 0.f, 1.f), 1.5f); }
float GlowAlpha(float d) { return std::pow(std::clamp(1.f - d, 0.f, 1.f), 2.f); }

}  // namespace

PostEffect::~PostEffect() {
  if (vignette_) SDL_DestroyTexture(vignette_);
  if (glow_) SDL_DestroyTexture(glow_);
}

SDL_Texture* PostEffect::MakeRadial(bool vignette) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  Uint32 rgb = vignette ? 0x000000u : 0xFFFFFFu;
  for (int y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kSide; ++x) {
      float u = (float(x) + 0.5f) / kSide * 2.f - 1.f, v = (float(y) + 0.5f) / kSide * 2.f - 1.f;
      float d = std::sqrt(u * u + v * v);
      float a = vignette ? VignetteAlpha(d) : GlowAlpha(d);
      row[x] = (Uint32(a * 255.f + 0.5f) << 24) | rgb;
    }
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, vignette ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void PostEffect::Stamp(SDL_Texture* t, const SDL_FRect& rect, Color color, float alpha) {
  if (!t) return;
  SDL_SetTextureColorMod(t, color.R8(), color.G8(), color.B8());
  SDL_SetTextureAlphaMod(t, Color{1, 1, 1, alpha}.A8());
  SDL_RenderCopyF(renderer_, t, nullptr, &rect);
}

void PostEffect::Apply(int w, int h, float weight, const std::vector<GlowSpot>& spots) {
  weight = std::clamp(weight, 0.f, 1.f);
  if (weight <= 0.f) return;
  if (!vignette_) vignette_ = MakeRadial(true);
  if (!glow_) glow_ = MakeRadial(false);
  SDL_FRect screen{0, 0, float(w), float(h)};
  for (auto& s : spots) {
    float gw = s.rect.w * 1.8f, gh = s.rect.h * 1.8f;
    SDL_FRect r{s.rect.x + (s.rect.w - gw) * 0.5f, s.rect.y + (s.rect.h - gh) * 0.5f, gw, gh};
    Stamp(glow_, r, s.color, 0.3f * weight * s.color.a);
  }
  Stamp(glow_, screen, {1.f, 0.92f, 0.8f, 1.f}, 0.08f * weight);
  Stamp(vignette_, screen, {1, 1, 1, 1}, weight);
}

}  // namespace kagura
