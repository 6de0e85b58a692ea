#pragma once
// What a youkai's template carries for its own way of fighting: the effects its
// routines look up by name, the motions behind its attack triggers, and its
// colour materials.
#include <memory>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/World.h"

namespace kagura {

struct EnemyKindData;

// The figures' states plus the youkai's own attacks: "Harai" (a sweep),
// "DTatakituke" (a slam) and "TameATK" (a charged lunge).
std::shared_ptr<const AnimatorController> YoukaiController();

// Adds the effects and charge glow of the kind's row under `root` (its template),
// gives its animator the youkai's states and fills its colour materials.
void BuildEnemyEffects(World& w, GameObject* root, const EnemyKindData& kind);

}  // namespace kagura
