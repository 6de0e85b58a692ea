#pragma once
// The game's one typeface: a Japanese font found through fontconfig, opened
// once per pixel size (and weight) on demand. Each open size holds a few hundred
// kB of the font engine's, and a text that grows or shrinks on screen passes
// through dozens of sizes: past kMaxFonts, the sizes used least lately are
// closed at the end of a frame (never during one, while a layout holds them).
// Every size reads the file mapped into memory: read through the file, each new
// glyph would cost a seek and a read of the disk cache, a few dozen a frame.
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace kagura {

struct FontFile {
  std::string path;
  int index = 0;  // face inside a .ttc collection
};

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  static constexpr size_t kMaxFonts = 12;

  // The font at a pixel size, or nullptr when no Japanese font is installed; valid
  // until the frame ends.
  TTF_Font* Get(int pixelSize, bool bold = false);
  // Ends a frame: closes the least used sizes beyond kMaxFonts.
  void EndFrame();
  size_t size() const { return fonts_.size(); }
  // Sizes opened so far (a size closed and asked for again counts again).
  long long opens() const { return opens_; }
  bool available() const { return file_.has_value(); }
  const std::optional<FontFile>& file() const { return file_; }

  // Noto Sans CJK JP, else IPAex Gothic, else any font covering Japanese; looked up once.
  static const std::optional<FontFile>& FindJapaneseFont();

 private:
  // Maps the font file once; false where it cannot be mapped (then each size reads the file).
  bool Map();

  bool ttf_ = false;
  std::optional<FontFile> file_;
  void* mapped_ = nullptr;
  size_t mappedSize_ = 0;
  bool mapTried_ = false;
  struct Open {
    TTF_Font* font = nullptr;
    long long lastUsed = 0;
  };
  std::map<std::pair<int, bool>, Open> fonts_;
  long long frame_ = 0;
  long long opens_ = 0;
};

}  // namespace kagura
