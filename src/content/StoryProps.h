#pragma once
// The story's props on the battle stage: the resources "Event/OpeningBox",
// "Event/Noumin", "Event/StoneBasket" and "Event/TakibiBox", the parts the
// youkai templates carry for the scenes, the heroes' story effects and the
// event materials.
#include "platform/World.h"

namespace kagura {

class BattleController;
struct EnemyKindData;

// Registers the "Event/" resources (once per world), adds the heroes' story
// effects to the effect box and gives the battle its event materials.
void RegisterStoryResources(World& w, BattleController* battle);
// The children a youkai template carries for the story scenes (seal lights,
// ice, the tengu's seal), by its kind.
void DressStoryParts(World& w, GameObject* root, const EnemyKindData& kind);

}  // namespace kagura
