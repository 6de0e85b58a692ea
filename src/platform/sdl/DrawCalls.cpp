#include "platform/sdl/DrawCalls.h"

#include <climits>

namespace kagura {

namespace {

// A way of drawing asked for once and not again in this many frames is forgotten.
constexpr long long kKeepAskFrames = 2;
constexpr Uint32 kWhite = 0xFFFFFFFFu;
// A copy of at most this many pixels (a rounded box's corner, a dot) saves less than the
// texture and the two target switches it takes: such a part is drawn the slow way.
constexpr int64_t kLeastCopyPixels = 16 * 16;

}  // namespace

DrawCalls::DrawCalls(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // A window's picture often has no alpha; an opaque texture in its format is copied
  // onto it row by row, where another format is converted pixel by pixel.
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : SDL_PIXELFORMAT_UNKNOWN;
  if (software_ && (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888)) opaqueFormat_ = format;
}

DrawCalls::~DrawCalls() {
  for (auto& [key, copy] : copies_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

SDL_Texture* DrawCalls::MakeTexture(int access, int w, int h, bool opaque) {
  SDL_Texture* t = nullptr;
  if (opaque && opaqueFormat_ != SDL_PIXELFORMAT_ARGB8888)
    t = SDL_CreateTexture(renderer_, opaqueFormat_, access, w, h);
  if (!t) t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, w, h);
  if (t) ++created_;
  return t;
}

SDL_Texture* DrawCalls::MakeTexture(SDL_Surface* surface) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  if (t) ++created_;
  return t;
}

void DrawCalls::SetTarget(SDL_Texture* target) {
  if (SDL_GetRenderTarget(renderer_) == target) return;
  SDL_SetRenderTarget(renderer_, target);
  ++targetSwitches_;
}

void DrawCalls::SetClip(const SDL_Rect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
  SDL_RenderSetClipRect(renderer_, clip);
}

void DrawCalls::FillRect(const SDL_FRect& rect) { SDL_RenderFillRectF(renderer_, &rect); }

void DrawCalls::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                     const SDL_FPoint* center, SDL_RendererFlip flip) {
  if (software_ && texture && angle != 0.0) return CopyTurned(texture, src, dst, angle, center, flip);
  bool untinted = false;
  SDL_Texture* copy = software_ && texture ? Prepared(texture, src, dst, false, &untinted) : nullptr;
  if (copy) TintLike(copy, untinted ? texture : nullptr);
  SDL_RenderCopyExF(renderer_, copy ? copy : texture, copy ? nullptr : src, &dst, angle, center, flip);
}

void DrawCalls::TintLike(SDL_Texture* copy, SDL_Texture* texture) {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  if (texture) SDL_GetTextureColorMod(texture, &r, &g, &b), SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureColorMod(copy, r, g, b);
  SDL_SetTextureAlphaMod(copy, a);
}

// A figure that swings changes its angle and its size from frame to frame, but its
// tint (the light where it stands) seldom: it turns a tinted copy at the texture's own
// size, as a tinted turn takes a slower path still. SDL's software renderer reads the
// scale mode when it runs the queued step, so the step runs before the mode is put back.
void DrawCalls::CopyTurned(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                           const SDL_FPoint* center, SDL_RendererFlip flip) {
  SDL_Texture* copy = Prepared(texture, src, dst, true, nullptr);
  if (copy) TintLike(copy, nullptr);
  SDL_Texture* source = copy ? copy : texture;
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(source, &mode);
  if (mode != SDL_ScaleModeNearest) SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
  SDL_RenderCopyExF(renderer_, source, copy ? nullptr : src, &dst, angle, center, flip);
  if (mode == SDL_ScaleModeNearest) return;
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(source, mode);
}

void DrawCalls::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                         int indexCount) {
  SDL_RenderGeometry(renderer_, texture, vertices, count, indices, indexCount);
}

// A way of drawing seen for the first time goes the slow way: many last a frame
// (a fade, a flash), and a copy for each would cost about what it saves. One asked
// for again within kKeepAskFrames gets its copy; one not asked for longer counts
// as new, and a copy not drawn for kKeepCopyFrames is made again, whenever the
// sweep lets them go. A stretch whose tint changes from frame to frame (a spark
// fading) is drawn from a copy of the stretch alone, tinted as it is drawn (the
// tinted copy of an unstretched texture is the slow way itself): *untinted says so.
SDL_Texture* DrawCalls::Prepared(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, bool ownSize,
                                 bool* untinted) {
  int tw = 0, th = 0, access = 0;
  // What is drawn into changes under the same texture: a copy of it would go stale.
  if (SDL_QueryTexture(texture, nullptr, &access, &tw, &th) != 0 || access == SDL_TEXTUREACCESS_TARGET) return nullptr;
  CopyKey key{texture, 0, 0, tw, th, int(dst.w), int(dst.h)};
  if (src) key.x = src->x, key.y = src->y, key.w = src->w, key.h = src->h;
  if (ownSize) key.outW = key.w, key.outH = key.h;
  if (key.outW <= 0 || key.outH <= 0 || key.w <= 0 || key.h <= 0) return nullptr;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  key.tint = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
  const bool stretched = key.outW != key.w || key.outH != key.h;
  if (key.tint == kWhite && !stretched) return nullptr;
  if (Pixels(key) <= kLeastCopyPixels) return nullptr;
  ++asked_;
  bool found = false;
  SDL_Texture* copy = Ask(key, found);
  if (!copy && stretched && key.tint != kWhite && untinted) {
    CopyKey plain = key;
    plain.tint = kWhite;
    copy = Ask(plain, found);
    *untinted = copy != nullptr;
  }
  if (found) ++hits_;
  return copy;
}

// The copy kept for a way of drawing (found: made before), made if this is its second
// frame; nullptr while there is none.
SDL_Texture* DrawCalls::Ask(const CopyKey& key, bool& found) {
  TintedCopy& c = copies_[key];
  const long long idle = frame_ - c.lastUsed;
  if (c.texture && idle > kKeepCopyFrames + 1) Forget(key, c);
  if (!c.texture && (c.firstAsked == 0 || idle > kKeepAskFrames)) c.firstAsked = frame_;
  found = c.texture != nullptr;
  if (!c.texture && c.firstAsked < frame_) {
    c.texture = MakeCopy(key);
    if (c.texture) ++made_, pixels_ += Pixels(key);
  }
  c.lastUsed = frame_;
  return c.texture;
}

// The texture's part stretched unblended, tint and all, over a clear texture of the
// size it is drawn at: the copy drawn plain adds (or blends) just what the tinted
// texture would.
SDL_Texture* DrawCalls::MakeCopy(const CopyKey& key) {
  SDL_Texture* t = MakeTexture(SDL_TEXTUREACCESS_TARGET, key.outW, key.outH);
  if (!t) return nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  Uint8 dr = 0, dg = 0, db = 0, da = 0;
  SDL_GetTextureBlendMode(key.texture, &blend);
  SDL_GetTextureScaleMode(key.texture, &mode);
  SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetTextureScaleMode(t, mode);

  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SetTarget(t);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);  // a clear is never blended
  SDL_RenderClear(renderer_);
  // The key's tint is the one baked in.
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(key.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(key.texture, &a);
  SDL_SetTextureColorMod(key.texture, Uint8(key.tint >> 24), Uint8(key.tint >> 16), Uint8(key.tint >> 8));
  SDL_SetTextureAlphaMod(key.texture, Uint8(key.tint));
  SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
  const SDL_Rect part{key.x, key.y, key.w, key.h};
  SDL_RenderCopy(renderer_, key.texture, &part, nullptr);
  SDL_SetTextureBlendMode(key.texture, blend);
  SDL_SetTextureColorMod(key.texture, r, g, b);
  SDL_SetTextureAlphaMod(key.texture, a);
  // Back on the target drawn before, which has lost its clip if it is a texture.
  SetTarget(previous);
  SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
  SDL_RenderSetClipRect(renderer_, clip());
  return t;
}

void DrawCalls::Destroy(SDL_Texture* texture) {
  if (!texture) return;
  for (auto it = copies_.lower_bound(CopyKey{texture, INT_MIN, INT_MIN});
       it != copies_.end() && it->first.texture == texture;)
    it = Drop(it);
  SDL_DestroyTexture(texture);
  ++destroyed_;
}

void DrawCalls::Forget(const CopyKey& key, TintedCopy& copy) {
  SDL_DestroyTexture(copy.texture);
  ++destroyed_;
  pixels_ -= Pixels(key);
  copy.texture = nullptr;
}

std::map<DrawCalls::CopyKey, DrawCalls::TintedCopy>::iterator DrawCalls::Drop(
    std::map<CopyKey, TintedCopy>::iterator it) {
  if (it->second.texture) Forget(it->first, it->second);
  return copies_.erase(it);
}

// A figure that breathes or glides comes back to the sizes and shades it had: its copies
// are kept while they are drawn now and then, within a budget, the least used going first.
// Between sweeps Prepared treats what a sweep would have let go as gone.
void DrawCalls::EndFrame() {
  const bool sweep = frame_ % kSweepFrames == 0 || pixels_ > kCopyBudgetPixels;
  for (auto it = sweep ? copies_.begin() : copies_.end(); it != copies_.end();) {
    const long long idle = frame_ - it->second.lastUsed;
    const bool gone = it->second.texture ? idle > kKeepCopyFrames : idle >= kKeepAskFrames;
    it = gone ? Drop(it) : std::next(it);
  }
  while (pixels_ > kCopyBudgetPixels) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->second.texture && (oldest == copies_.end() || it->second.lastUsed < oldest->second.lastUsed)) oldest = it;
    // What this frame drew stays, whatever it costs.
    if (oldest == copies_.end() || oldest->second.lastUsed == frame_) break;
    Drop(oldest);
  }
  ++frame_;
}

}  // namespace kagura
