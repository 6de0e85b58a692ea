#include "platform/sdl/SdlRenderer.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr int kMaxTarget = 4096;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      text_(renderer, fonts_),
      shapes_(renderer, text_),
      world_(shapes_),
      ui_(renderer, shapes_, text_),
      post_(renderer) {}

SdlRenderer::~SdlRenderer() {
  if (target_) SDL_DestroyTexture(target_);
}

float SdlRenderer::PostWeight(World& world) {
  if (!world.services.postProcessing) return 0.f;
  for (auto* v : world.FindComponents<PostProcessVolume>())
    if (Shown(*v)) return v->weight;
  return 0.f;
}

void SdlRenderer::Draw(World& world, int w, int h) {
  const Camera* camera = WorldPainter::MainCamera(world);
  Color bg = camera ? camera->background : Color{0, 0, 0, 1};
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.R8(), bg.G8(), bg.B8(), 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  std::vector<GlowSpot> glow;
  if (camera) glow = world_.Draw(world, *camera, w, h);
  if (float weight = PostWeight(world); weight > 0.f) post_.Apply(w, h, weight, glow);
  ui_.Draw(world, w, h);
  text_.EndFrame();
}

bool SdlRenderer::EnsureTarget(int w, int h) {
  if (target_ && targetW_ == w && targetH_ == h) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  targetW_ = w;
  targetH_ = h;
  if (!target_) return false;
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  return true;
}

void SdlRenderer::DrawFrame(World& world, int w, int h) {
  const Screen& screen = *world.services.screen;
  int rw = std::min(screen.resolutionWidth, kMaxTarget), rh = std::min(screen.resolutionHeight, kMaxTarget);
  bool scaled = rw > 0 && rh > 0 && (rw != w || rh != h);
  if (!scaled || !SDL_RenderTargetSupported(renderer_) || !EnsureTarget(rw, rh)) {
    Draw(world, w, h);
    return;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  Draw(world, rw, rh);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
}

}  // namespace kagura
