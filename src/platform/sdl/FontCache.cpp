/*
 * Finds one Japanese font file for the whole process and hands out a regular and a bold face of it
 * at the pixel size asked for. The constructor looks for the file only once SDL_ttf has started;
 * without a file, Get gives nullptr. Get opens a face on first use through Open, which reads the
 * memory Map provides or else the path, and later calls resize that same face. Both faces read one
 * mapping, so it must outlive them.
 */
#include "platform/sdl/FontCache.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebFont.h"
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "platform/StartTimes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAGURA_ADDRESS_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KAGURA_ADDRESS_SANITIZER 1
#endif
#if defined(KAGURA_ADDRESS_SANITIZER)
// Fontconfig's configuration parser loses a few bytes once per process; that
// is the library's, not ours, and must not fail a sanitized run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

#if defined(__unix__) || defined(__APPLE__)
#define KAGURA_MAP_FONT 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define KAGURA_MAP_FONT 0
#endif

namespace kagura {

namespace {

#ifdef __EMSCRIPTEN__
// The page carries its font; there is no fontconfig to ask.
std::optional<FontFile> Search() { return FontFile{kWebFontPath, 0}; }
#else
// The regular-weight face among the fonts matching the pattern.
std::optional<FontFile> BestOf(FcPattern* pattern) {
  FcObjectSet* props = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, props);
  FcObjectSetDestroy(props);
  std::optional<FontFile> best;
  int bestDistance = 1 << 30;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
    int distance = std::abs(weight - FC_WEIGHT_REGULAR);
    // A face that states no weight counts as regular, and on a tie the first listed stays. With
    // regular at 80, weights 50 and 100 lie 30 and 20 away, so the second wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      // The file string belongs to the set destroyed below, so the result must hold its own copy.
      best = FontFile{reinterpret_cast<const char*>(file), index};
    }
  }
  if (set) FcFontSetDestroy(set);
  return best;
}

std::optional<FontFile> ByFamily(const char* family) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  auto found = BestOf(p);
  FcPatternDestroy(p);
  return found;
}

std::optional<FontFile> ByLanguage(const char* lang) {
  FcPattern* p = FcPatternCreate();
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddLangSet(p, FC_LANG, langs);
  FcLangSetDestroy(langs);
  auto found = BestOf(p);
  FcPatternDestroy(p);
  return found;
}

std::optional<FontFile> Search() {
  if (!FcInit()) return std::nullopt;
  for (const char* family : {"Noto Sans CJK JP", "IPAexGothic", "IPAex Gothic"})
    if (auto f = ByFamily(family)) return f;
  return ByLanguage("ja");
}
#endif

}  // namespace

const std::optional<FontFile>& FontCache::FindJapaneseFont() {
  StartPiece piece("font search");
  static const std::optional<FontFile> found = Search();
  return found;
}

FontCache::FontCache() {
  ttf_ = TTF_Init() == 0;
  if (ttf_) file_ = FindJapaneseFont();
}

FontCache::~FontCache() {
  // Open fonts still read the mapping and need SDL_ttf running, so they close before both go.
  for (Face& face : faces_)
    if (face.font) TTF_CloseFont(face.font);
#if KAGURA_MAP_FONT
  if (mapped_) munmap(mapped_, mappedSize_);
#endif
  // TTF_Init counts its callers, so this ends only our share.
  if (ttf_) TTF_Quit();
}

TTF_Font* FontCache::Open(int pixelSize) {
  StartPiece piece("font open");
  TTF_Font* font = nullptr;
  if (Map()) {
    SDL_RWops* rw = SDL_RWFromConstMem(mapped_, int(mappedSize_));
    // The 1 gives the stream to SDL_ttf to close; the mapped bytes stay ours.
    font = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, file_->index) : nullptr;
  }
  if (!font) font = TTF_OpenFontIndex(file_->path.c_str(), pixelSize, file_->index);
  ++opens_;
  return font;
}

// The pointer is shared by all sizes of a style: after Get(20, false), Get(32, false) returns the
// same font and turns the earlier one to 32 as well.
TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  if (!file_ || pixelSize <= 0) return nullptr;
  Face& face = faces_[bold ? 1 : 0];
  // A face that failed to open once is not tried again, at whatever size.
  if (!face.font && !face.failed) {
    face.font = Open(pixelSize);
    face.failed = !face.font;
    face.size = pixelSize;
    if (face.font && bold) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
  }
  if (!face.font) return nullptr;
  if (face.size != pixelSize) {
    // On failure the recorded size stays, so the next call tries again.
    if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
    face.size = pixelSize;
  }
  return face.font;
}

bool FontCache::Map() {
#if KAGURA_MAP_FONT
  if (!mapTried_) {
    mapTried_ = true;
    const int fd = open(file_->path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    // An empty file cannot be mapped, and Open passes the size as an int, so it must stay below
    // 2^31.
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1ll << 31)) {
      void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) mapped_ = p, mappedSize_ = size_t(st.st_size);
    }
    // The mapping outlasts its descriptor.
    if (fd >= 0) close(fd);
  }
#endif
  return mapped_ != nullptr;
}

}  // namespace kagura
