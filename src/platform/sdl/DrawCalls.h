#pragma once
// The one way drawing reaches an SDL renderer: fills, copies and triangles in
// the clip set here, and the textures made, drawn into and let go, counted. On
// SDL's software renderer a copy that is tinted by a colour or alpha or
// stretched takes a slow general path, up to ten times the cost of a plain one
// and often through a picture made for the one copy. There a texture drawn the
// same way (part, size, tint) in two frames in a row is drawn from a copy made
// once, tinted, at the size it is drawn; a part of a few pixels (a rounded box's
// corner) is drawn the slow way, cheaper than its copy. Making a copy switches the render
// target, so copies are kept while frames draw them now and then (a figure that
// breathes comes back to its sizes), within kCopyBudgetPixels, the least used
// going first. A turned texture is turned unfiltered, as turning with filtering
// costs five times as much, from a copy tinted at its own size when its tint is
// held. Textures drawn into (render targets) are always drawn as they are.
#include <SDL.h>

#include <compare>
#include <cstdint>
#include <map>

namespace kagura {

class DrawCalls {
 public:
  explicit DrawCalls(SDL_Renderer* renderer);
  ~DrawCalls();
  DrawCalls(const DrawCalls&) = delete;
  DrawCalls& operator=(const DrawCalls&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  bool software() const { return software_; }
  // Narrows the steps after it to the rectangle of the current target; nullptr lifts it.
  void SetClip(const SDL_Rect* clip);
  const SDL_Rect* clip() const { return clipped_ ? &clip_ : nullptr; }

  // In the renderer's draw colour and blend mode.
  void FillRect(const SDL_FRect& rect);
  // As SDL_RenderCopyExF: the texture's part (all of it for nullptr) into dst, turned by
  // angle degrees clockwise about center (relative to dst; its middle for nullptr).
  void Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle = 0.0,
            const SDL_FPoint* center = nullptr, SDL_RendererFlip flip = SDL_FLIP_NONE);
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
  // A new ARGB texture of that access and size (for an opaque picture, in the output's
  // format where that is cheaper to copy), or the surface's picture as a texture.
  SDL_Texture* MakeTexture(int access, int w, int h, bool opaque = false);
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  // Destroys a texture drawn through here, with what was made from it.
  void Destroy(SDL_Texture* texture);
  // Draws into the texture from now on (the output for nullptr).
  void SetTarget(SDL_Texture* target);
  // Lets go of the tinted copies no frame asked for lately; once a frame.
  void EndFrame();
  // The ways of drawing kept: tinted copies, and those asked for once, waiting for a second.
  size_t copies() const { return copies_.size(); }
  // Copies made so far; draws that asked for a copy, and those that found one made.
  long long made() const { return made_; }
  long long asked() const { return asked_; }
  long long hits() const { return hits_; }
  int64_t pixels() const { return pixels_; }
  // Textures made and destroyed so far, copies among them; times the target changed.
  long long created() const { return created_; }
  long long destroyed() const { return destroyed_; }
  long long targetSwitches() const { return targetSwitches_; }

  // A copy not drawn for this many frames goes; all together hold at most this many pixels.
  static constexpr long long kKeepCopyFrames = 300;
  // The kept ways of drawing are looked over once in this many frames.
  static constexpr long long kSweepFrames = 32;
  static constexpr int64_t kCopyBudgetPixels = int64_t(4) << 20;  // 16 MB

 private:
  // How a texture is drawn: its part, the size it is drawn at (in whole pixels, as
  // SDL's software renderer places it), its colour and alpha.
  struct CopyKey {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    int outW = 0, outH = 0;
    Uint32 tint = 0;
    auto operator<=>(const CopyKey&) const = default;
  };
  // The copy to draw instead of the texture, or nullptr to draw the texture as it is.
  // At the texture's own size (its part's) for ownSize, else at dst's; untinted, where
  // given, may get a copy without the tint, which the draw lays on (and is told so).
  SDL_Texture* Prepared(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, bool ownSize, bool* untinted);
  SDL_Texture* Ask(const CopyKey& key, bool& found);
  // Gives the copy the texture's tint, or none for nullptr.
  static void TintLike(SDL_Texture* copy, SDL_Texture* texture);
  // A turned copy, unfiltered.
  void CopyTurned(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                  const SDL_FPoint* center, SDL_RendererFlip flip);
  SDL_Texture* MakeCopy(const CopyKey& key);
  static int64_t Pixels(const CopyKey& key) { return int64_t(key.outW) * key.outH; }

  struct TintedCopy {
    SDL_Texture* texture = nullptr;
    long long firstAsked = 0, lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  bool software_ = false;
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
  bool clipped_ = false;
  SDL_Rect clip_{0, 0, 0, 0};
  std::map<CopyKey, TintedCopy>::iterator Drop(std::map<CopyKey, TintedCopy>::iterator it);
  void Forget(const CopyKey& key, TintedCopy& copy);
  std::map<CopyKey, TintedCopy> copies_;
  long long frame_ = 1;
  long long made_ = 0, asked_ = 0, hits_ = 0;
  long long created_ = 0, destroyed_ = 0, targetSwitches_ = 0;
  int64_t pixels_ = 0;
};

}  // namespace kagura
