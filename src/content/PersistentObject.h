#pragma once
#include "platform/World.h"

namespace kagura {

// The object kept for the whole run: save owner, game controller, tutorial,
// ads, the sound manager and the overlay canvas with the shared panels.
GameObject* BuildPersistentObject(World& world);

}  // namespace kagura
