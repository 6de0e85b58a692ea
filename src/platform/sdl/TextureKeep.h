#pragma once
// Textures made on demand (texts, round shapes) are kept while frames still draw
// them; one that no frame drew for kKeepTextureFrames frames is let go.
// Works on any map with std::erase_if, the caller's container header bringing it.
#include <SDL.h>

#include "platform/sdl/DrawCalls.h"

namespace kagura {

constexpr long long kKeepTextureFrames = 300;

// Drops from a map of entries with `texture` and `lastUsed` the ones not used since
// frame - kKeepTextureFrames, telling `draw` and destroying their textures; returns
// how many went.
template <class Map>
long long DropUnusedTextures(Map& entries, long long frame, DrawCalls& draw) {
  return static_cast<long long>(std::erase_if(entries, [&](auto& kv) {
    if (frame - kv.second.lastUsed <= kKeepTextureFrames) return false;
    if (kv.second.texture) draw.Destroy(kv.second.texture);
    return true;
  }));
}

}  // namespace kagura
