/*
 * Orders sprites by a counter that advances on each hit and insert, so the smallest stamp marks
 * the entry to drop.
 */
#include "platform/SpriteCache.h"

#include <algorithm>
#include <utility>

namespace kagura {

SpriteRef SpriteCache::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastAsked = ++clock_;
  return it->second.sprite;
}

void SpriteCache::Keep(const std::string& key, SpriteRef sprite) {
  ++made_;
  // limit_ is at least 1, so a full map has an oldest entry.
  if (entries_.size() >= limit_) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
      return a.second.lastAsked < b.second.lastAsked;
    });
    entries_.erase(oldest);
  }
  entries_[key] = Entry{std::move(sprite), ++clock_};
}

}  // namespace kagura
