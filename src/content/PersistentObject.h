#pragma once
#include "platform/World.h"

namespace kagura {

// The object kept for the whole run: save owner, game controller, tutorial,
// ads, the sound manager and the overlay canvas with the shared panels.
GameObject* BuildPersistentObject(World& world);

inline constexpr int kItemKinds = 7;
// The picture of an item kind (0 sword … 6 sandals), the one every list, slot and
// offer of that kind shows.
SpriteRef ItemIconArt(int kind);

}  // namespace kagura
