#pragma once
// Text drawn once into a texture and reused while it stays the same: keyed by
// the text, pixel size, colour, box width and style. The colour's alpha is not
// baked in (the caller applies it), so a fading label keeps one texture.
// Entries unused for a few hundred frames are dropped. Text is rendered at the
// pixel size it is shown at, so it is never scaled when drawn.
#include <SDL.h>

#include <string>
#include <unordered_map>

#include "platform/Color.h"
#include "platform/Ui.h"
#include "platform/sdl/TextureKeep.h"

namespace kagura {

class FontCache;
struct LaidText;
struct TextPiece;

struct TextStyle {
  int size = 36;      // font size in the text's units, as are <size=N> tags
  float scale = 1.f;  // pixels per unit
  Color color{1, 1, 1, 1};
  float boxWidth = 0;  // pixels; 0 never wraps
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.f;
  bool bold = false;
  Color outline{0, 0, 0, 0};
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  int pad = 0;  // margin around the layout box taken by the outline
  // Which texture this is: never given twice by one cache, as an address may be.
  unsigned long long serial = 0;
  long long lastUsed = 0;
};

class TextCache {
 public:
  // A text no frame drew for this long is surely let go.
  static constexpr long long kKeepFrames = kKeepTextureFrames + kSweepTextureFrames;

  TextCache(DrawCalls& draw, FontCache& fonts) : draw_(draw), fonts_(fonts) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text's texture; nullptr when there is nothing to draw.
  const TextTexture* Get(const std::string& text, const TextStyle& style);
  // Ends a frame: drops what has not been used lately.
  void EndFrame();
  size_t size() const { return entries_.size(); }
  // Texts rendered so far (each a new texture).
  int renders() const { return renders_; }
  // Texts dropped so far: a text's address may since have been given to another.
  long long drops() const { return drops_; }

 private:
  TextTexture Render(const std::string& text, const TextStyle& style);
  SDL_Surface* Compose(const LaidText& laid, const TextStyle& style, int pad);
  void DrawPiece(SDL_Surface* surface, const TextPiece& piece, const TextStyle& style, int pad, bool outline);

  DrawCalls& draw_;
  FontCache& fonts_;
  std::unordered_map<std::string, TextTexture> entries_;
  long long frame_ = 0;
  int renders_ = 0;
  unsigned long long serials_ = 0;
  long long drops_ = 0;
};

}  // namespace kagura
