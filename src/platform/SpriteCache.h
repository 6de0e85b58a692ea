#pragma once
// Sprites made once per key and shared, as a figure's picture is: past its limit
// the one asked for least lately is let go. Whatever still shows it keeps it, and
// a later ask makes it again, alike, so the renderer finds its art again by the
// text it lies in.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/Sprite.h"

namespace kagura {

class SpriteCache {
 public:
  // Well past the figures and their colour variants a run shows.
  static constexpr size_t kMaxSprites = 128;

  explicit SpriteCache(size_t limit = kMaxSprites) : limit_(limit > 0 ? limit : 1) {}

  // The sprite kept under key, or the one `make` gives (kept from now on).
  template <class Make>
  SpriteRef Get(const std::string& key, Make&& make) {
    if (SpriteRef kept = Find(key)) return kept;
    SpriteRef made = make();
    Keep(key, made);
    return made;
  }
  size_t size() const { return entries_.size(); }
  size_t limit() const { return limit_; }
  // Sprites made so far, those made again after they were let go included.
  long long made() const { return made_; }

 private:
  struct Entry {
    SpriteRef sprite;
    unsigned long long lastAsked = 0;
  };
  SpriteRef Find(const std::string& key);
  void Keep(const std::string& key, SpriteRef sprite);

  size_t limit_;
  std::unordered_map<std::string, Entry> entries_;
  unsigned long long clock_ = 0;
  long long made_ = 0;
};

}  // namespace kagura
