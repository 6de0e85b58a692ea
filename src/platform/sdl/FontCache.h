#pragma once
// The game's one typeface: a Japanese font found through fontconfig, opened
// once per weight and set to the pixel size each text asks for. An open face of
// a CJK font holds one to three MB of the font engine's and costs a millisecond
// to open, and a text that grows or shrinks on screen passes through dozens of
// sizes; changing a face's size costs microseconds and draws the same glyphs an
// opening at that size would. Fonts are only asked for when a text is laid out
// and drawn anew, so the sizes change seldom. The face reads the file mapped
// into memory: read through the file, each new glyph would cost a seek and a
// read of the disk cache, a few dozen a frame.
#include <SDL_ttf.h>

#include <optional>
#include <string>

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

  // The font at a pixel size, or nullptr when no Japanese font is installed; at that
  // size until the next Get of the same weight, which may change it.
  TTF_Font* Get(int pixelSize, bool bold = false);
  // Faces open now: one for each weight asked for, at most two.
  size_t size() const { return size_t(faces_[0].font != nullptr) + size_t(faces_[1].font != nullptr); }
  // Faces opened so far.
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
  struct Face {
    TTF_Font* font = nullptr;
    int size = 0;
    bool failed = false;  // the file does not open: not tried again
  };
  TTF_Font* Open(int pixelSize);

  Face faces_[2];  // regular, bold
  long long opens_ = 0;
};

}  // namespace kagura
