#include "platform/sdl/PostEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/ShapePainter.h"

namespace kagura {

namespace {

constexpr int kCoarseSide = 64, kFineSide = 256;
constexpr Color kWarm{1.f, 0.92f, 0.8f, 1.f};
constexpr float kWarmShare = 0.08f;

float VignetteAlpha(float d) { return 0.65f * std::pow(std::clamp((d - 0.5f) / 0.9f, 0.f, 1.f), 1.5f); }
float GlowAlpha(float d) { return std::pow(std::clamp(1.f - d, 0.f, 1.f), 2.f); }
// A glow adding less than this (of a shade) rounds away; kept well below half a shade,
// as the filtering between the texture's pixels may lift it a little.
constexpr float kFaintest = 0.25f / 255.f;
// The filtering reaches this much (of the half size) past a texel of the glow texture.
constexpr float kFilterMargin = 0.05f;
constexpr int kRoundSides = 16;

}  // namespace

PostEffect::PostEffect(DrawCalls& draw) : draw_(draw), renderer_(draw.renderer()), software_(draw.software()) {}

PostEffect::~PostEffect() {
  draw_.Destroy(look_);
  draw_.Destroy(lookFull_);
  draw_.Destroy(glow_);
}

// Blending toward the warm light in the middle and toward black at the edges, in
// one texture: dark where the vignette is, a little warmer where the light is.
Color PostEffect::LookAt(float d) {
  float dark = VignetteAlpha(d), warm = kWarmShare * GlowAlpha(d);
  float a = std::min(1.f, dark + warm);
  if (a <= 0.f) return {0, 0, 0, 0};
  float k = warm / a;
  return {kWarm.r * k, kWarm.g * k, kWarm.b * k, a};
}

SDL_FRect PostEffect::GlowRect(const GlowSpot& s) {
  float gw = s.rect.w * 1.8f, gh = s.rect.h * 1.8f;
  return {s.rect.x + (s.rect.w - gw) * 0.5f, s.rect.y + (s.rect.h - gh) * 0.5f, gw, gh};
}

SDL_Texture* PostEffect::MakeRadial(bool look) {
  // SDL's software renderer stretches with filtering in a pass of its own, which costs
  // five times an unfiltered stretch: there the glow is finer and stretched unfiltered.
  const bool fine = software_ && !look;
  const int kSide = fine ? kFineSide : kCoarseSide;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kSide; ++x) {
      float u = (float(x) + 0.5f) / kSide * 2.f - 1.f, v = (float(y) + 0.5f) / kSide * 2.f - 1.f;
      float d = std::sqrt(u * u + v * v);
      Color c = look ? LookAt(d) : Color{1, 1, 1, GlowAlpha(d)};
      row[x] = (Uint32(c.A8()) << 24) | (Uint32(c.R8()) << 16) | (Uint32(c.G8()) << 8) | Uint32(c.B8());
    }
  }
  SDL_Texture* t = draw_.MakeTexture(s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, look ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
  SDL_SetTextureScaleMode(t, fine ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return t;
}

float PostEffect::GlowReach(const GlowSpot& s, float weight) {
  const float alpha = float(Color{1, 1, 1, 0.3f * std::clamp(weight, 0.f, 1.f) * s.color.a}.A8()) / 255.f;
  const float peak = alpha * float(std::max({s.color.R8(), s.color.G8(), s.color.B8()})) / 255.f;
  if (peak <= kFaintest) return 0.f;
  // GlowAlpha(d) * peak == kFaintest
  return std::min(1.f, 1.f - std::sqrt(kFaintest / peak) + kFilterMargin);
}

SDL_FRect PostEffect::GlowBox(const GlowSpot& s, float weight) {
  const SDL_FRect r = GlowRect(s);
  const float reach = GlowReach(s, weight);
  const float w = r.w * reach, h = r.h * reach;
  return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

// A polygon around the circle, its corners kept inside the rectangle, textured as the
// whole rectangle would be: inside the circle the picture is the rectangle's own.
// SDL's software renderer maps a texture onto triangles far more slowly than it
// copies one, so there a copy goes as far as the reach.
void PostEffect::StampRound(const SDL_FRect& rect, Color color, float alpha, float reach) {
  if (software_) return StampReach(rect, color, alpha, reach);
  if (reach >= 0.95f) return Stamp(glow_, rect, color, alpha);
  const SDL_Color c{color.R8(), color.G8(), color.B8(), Color{1, 1, 1, alpha}.A8()};
  const float out = reach / std::cos(std::numbers::pi_v<float> / kRoundSides);
  SDL_Vertex v[kRoundSides + 1];
  v[0] = {{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}, c, {0.5f, 0.5f}};
  int idx[kRoundSides * 3];
  for (int i = 0; i < kRoundSides; ++i) {
    const float a = 2.f * std::numbers::pi_v<float> * float(i) / kRoundSides;
    const float u = std::clamp(0.5f + 0.5f * out * std::cos(a), 0.f, 1.f);
    const float t = std::clamp(0.5f + 0.5f * out * std::sin(a), 0.f, 1.f);
    v[i + 1] = {{rect.x + rect.w * u, rect.y + rect.h * t}, c, {u, t}};
    idx[i * 3] = 0, idx[i * 3 + 1] = i + 1, idx[i * 3 + 2] = i + 1 < kRoundSides ? i + 2 : 1;
  }
  draw_.Geometry(glow_, v, kRoundSides + 1, idx, kRoundSides * 3);
}

void PostEffect::Stamp(SDL_Texture* t, const SDL_FRect& rect, Color color, float alpha, const SDL_Rect* part) {
  if (!t) return;
  SDL_SetTextureColorMod(t, color.R8(), color.G8(), color.B8());
  SDL_SetTextureAlphaMod(t, Color{1, 1, 1, alpha}.A8());
  draw_.Copy(t, part, rect);
}

// The middle of the fine glow texture out to the reach, over the same share of the
// rectangle: past the reach it adds nothing, yet an added copy costs every pixel.
void PostEffect::StampReach(const SDL_FRect& rect, Color color, float alpha, float reach) {
  const int side = std::clamp(int(std::ceil(float(kFineSide) * reach)) + 2, 2, kFineSide);
  const int from = (kFineSide - side) / 2;
  const SDL_Rect part{from, from, kFineSide - 2 * from, kFineSide - 2 * from};
  const float share = float(part.w) / float(kFineSide);
  const SDL_FRect box{rect.x + rect.w * (1.f - share) * 0.5f, rect.y + rect.h * (1.f - share) * 0.5f, rect.w * share,
                      rect.h * share};
  Stamp(glow_, box, color, alpha, &part);
}

// The stretch is drawn unblended, so the texture holds what the filtering gives
// and a blended copy of it makes the same picture as the stretched stamp.
void PostEffect::PrepareLook(int w, int h) {
  if (lookFull_ && lookW_ == w && lookH_ == h) return;
  draw_.Destroy(lookFull_);
  lookFull_ = nullptr;
  lookW_ = w;
  lookH_ = h;
  if (!look_) look_ = MakeRadial(true);
  if (!look_ || w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return;
  lookFull_ = draw_.MakeTexture(SDL_TEXTUREACCESS_TARGET, w, h);
  if (!lookFull_) return;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  const SDL_Rect* clipped = draw_.clip();
  const SDL_Rect clip = clipped ? *clipped : SDL_Rect{};
  draw_.SetTarget(lookFull_);
  draw_.SetClip(nullptr);
  SDL_SetTextureBlendMode(look_, SDL_BLENDMODE_NONE);
  Stamp(look_, {0, 0, float(w), float(h)}, {1, 1, 1, 1}, 1.f);
  SDL_SetTextureBlendMode(look_, SDL_BLENDMODE_BLEND);
  draw_.SetTarget(previous);
  draw_.SetClip(clipped ? &clip : nullptr);
  SDL_SetTextureBlendMode(lookFull_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(lookFull_, SDL_ScaleModeNearest);
}

void PostEffect::ApplyLook(int w, int h, float weight) {
  weight = std::clamp(weight, 0.f, 1.f);
  if (weight <= 0.f) return;
  if (!look_) look_ = MakeRadial(true);
  const bool ready = lookFull_ && lookW_ == w && lookH_ == h;
  Stamp(ready ? lookFull_ : look_, {0, 0, float(w), float(h)}, {1, 1, 1, 1}, weight);
}

void PostEffect::ApplyGlow(float weight, const std::vector<GlowSpot>& spots, const SDL_Rect* within) {
  weight = std::clamp(weight, 0.f, 1.f);
  if (weight <= 0.f || spots.empty()) return;
  if (!glow_) glow_ = MakeRadial(false);
  for (auto& s : spots) {
    const float reach = GlowReach(s, weight);
    // A spot outside the place drawn would be clipped away whole.
    if (reach <= 0.f || (within && !Overlaps(GlowBox(s, weight), *within))) continue;
    StampRound(GlowRect(s), s.color, 0.3f * weight * s.color.a, reach);
  }
}

float PostEffect::LookShade(SDL_FPoint at, int w, int h, float weight) {
  float u = at.x / float(std::max(w, 1)) * 2.f - 1.f, v = at.y / float(std::max(h, 1)) * 2.f - 1.f;
  // The vignette's darkening alone: the warm light is too faint to tint by.
  return 1.f - VignetteAlpha(std::sqrt(u * u + v * v)) * std::clamp(weight, 0.f, 1.f);
}

}  // namespace kagura
