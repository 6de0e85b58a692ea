#pragma once
// Textures made on demand (texts, round shapes) are kept while frames still draw
// them; one that no frame drew for kKeepTextureFrames frames is let go at the
// next sweep, one every kSweepTextureFrames frames (a sweep looks at every entry).
// Works on any map with std::erase_if, the caller's container header bringing it.
#include <SDL.h>

#include "platform/sdl/DrawCalls.h"

namespace kagura {

constexpr long long kKeepTextureFrames = 300;
constexpr long long kSweepTextureFrames = 32;

// On a sweep's frame, drops from a map of entries with `texture` and `lastUsed` the
// ones not used since frame - kKeepTextureFrames, destroying them through `draw`;
// returns how many went.
template <class Map>
long long DropUnusedTextures(Map& entries, long long frame, DrawCalls& draw) {
  if (frame % kSweepTextureFrames != 0) return 0;
  return static_cast<long long>(std::erase_if(entries, [&](auto& kv) {
    if (frame - kv.second.lastUsed <= kKeepTextureFrames) return false;
    draw.Destroy(kv.second.texture);
    return true;
  }));
}

}  // namespace kagura
