#pragma once
#include "platform/World.h"

namespace kagura {

// Registers the scenes "Map" (the hub, scene 0) and "Battle" (scene 1).
void RegisterScenes(World& world);
// Everything the game needs before its first frame: scenes, the persistent
// object, then the first scene.
void BootGame(World& world);

}  // namespace kagura
