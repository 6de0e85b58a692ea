#pragma once
// The hub scene ("Map"): the shrine courtyard at dusk where the two heroes
// rest between battles, with its counters, menus and panels, and the list
// entry templates ("Other/ItemButton", "Other/SelectSellButton",
// "Other/SkillButton", "Other/None").
#include "platform/World.h"

namespace kagura {

void BuildHubScene(World& world);
// The list entry templates the hub's lists are built from.
void RegisterHubTemplates(World& world);

}  // namespace kagura
