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

// The figures' states plus the youkai's own attacks: "Harai" (a sweep),
// "DTatakituke" (a slam) and "TameATK" (a charged lunge).
std::shared_ptr<const AnimatorController> YoukaiController();

// Adds the kind's effects under `root` (a youkai `height` tall, named after its
// kind), gives its animator the youkai's states and fills its colour materials.
void BuildEnemyEffects(World& w, GameObject* root, float height);

// The kinds named by the youkai's own effects, charge glows and heights: each must be a
// registered kind, or its row would silently never apply.
std::vector<std::string> KindsNamedByLooks();

}  // namespace kagura
