#pragma once
// The hub's reward panels (rebirth, offerings, red treasure, extreme battles,
// special box), their list entry templates and icon sets, and the special
// box's contents, which the battle scene builds too.
#include "content/HubSceneKit.h"

namespace kagura::hubscene {

void BuildRewardPanels(World& w, GameObject* root, const Map& map);
// Opened from the top row over any panel, so it is built after all of them.
void BuildHubSpecialBoxPanel(World& w, GameObject* root);
// "Other/RibirthContent" and "Other/SelectDayButton".
void RegisterRewardTemplates(World& w);
// "Sprite/RibirthIconSet", "Sprite/RedTresureIconSet" and "Sprite/SpecialBoxIcon".
void RegisterRewardArt(World& w);
// The two offers and the take and close buttons inside a special-box frame of
// 900 × 820 units; the panel object carries the SpecialBox that they call.
void BuildSpecialBoxContents(World& w, GameObject* frame, GameObject* panel);

}  // namespace kagura::hubscene
