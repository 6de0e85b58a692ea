#pragma once
// The game's one typeface: a Japanese font found through fontconfig, opened
// once per pixel size (and weight) on demand and kept until the cache goes.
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

  // The font at a pixel size, or nullptr when no Japanese font is installed.
  TTF_Font* Get(int pixelSize, bool bold = false);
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
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace kagura
