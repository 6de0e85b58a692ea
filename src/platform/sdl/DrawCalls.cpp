#include "platform/sdl/DrawCalls.h"

#include <iterator>

namespace kagura {

namespace {

// A copy no frame asked for in this many frames goes.
constexpr long long kKeepCopyFrames = 2;

}  // namespace

DrawCalls::DrawCalls(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

DrawCalls::~DrawCalls() {
  for (auto& [key, copy] : copies_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

void DrawCalls::SetClip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
  SDL_RenderSetClipRect(renderer_, clip);
}

void DrawCalls::FillRect(const SDL_FRect& rect) { SDL_RenderFillRectF(renderer_, &rect); }

void DrawCalls::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                     const SDL_FPoint* center, SDL_RendererFlip flip) {
  if (software_) texture = Plain(texture, angle != 0.0);
  SDL_RenderCopyExF(renderer_, texture, src, &dst, angle, center, flip);
}

void DrawCalls::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int indexCount) {
  SDL_RenderGeometry(renderer_, texture, vertices, count, indices, indexCount);
}

// A tint seen for the first time is drawn the slow way: many tints last a frame
// (a fade, a flash), and a copy for each would cost more than it saves.
SDL_Texture* DrawCalls::Plain(SDL_Texture* texture, bool turned) {
  if (!texture) return texture;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(texture, &mode);
  const bool nearest = turned && mode != SDL_ScaleModeNearest;
  if ((r & g & b & a) == 255 && !nearest) return texture;
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return texture;
  const Uint32 tint = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
  TintedCopy& c = copies_[CopyKey{texture, w, h, tint, nearest}];
  if (!c.texture && c.firstAsked == 0) c.firstAsked = frame_;
  if (!c.texture && c.firstAsked < frame_) c.texture = MakeCopy(texture, w, h, nearest);
  c.lastUsed = frame_;
  return c.texture ? c.texture : texture;
}

// The texture copied unblended, tint and all, over a clear texture of its size: the
// copy drawn plain adds (or blends) just what the tinted texture would.
SDL_Texture* DrawCalls::MakeCopy(SDL_Texture* texture, int w, int h, bool nearest) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND, drawBlend = SDL_BLENDMODE_BLEND;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  Uint8 dr = 0, dg = 0, db = 0, da = 0;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureScaleMode(texture, &mode);
  SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
  SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetTextureScaleMode(t, nearest ? SDL_ScaleModeNearest : mode);

  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
  SDL_SetTextureBlendMode(texture, blend);
  // Back on the target drawn before, which has lost its clip if it is a texture.
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
  SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
  SDL_RenderSetClipRect(renderer_, clip());
  return t;
}

void DrawCalls::Destroy(SDL_Texture* texture) {
  if (!texture) return;
  for (auto it = copies_.lower_bound(CopyKey{texture, 0, 0, 0, false});
       it != copies_.end() && std::get<0>(it->first) == texture;) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = copies_.erase(it);
  }
  SDL_DestroyTexture(texture);
}

void DrawCalls::EndFrame() {
  std::erase_if(copies_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed < kKeepCopyFrames) return false;
    if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
    return true;
  });
  ++frame_;
}

}  // namespace kagura
