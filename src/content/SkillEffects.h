#pragma once
// The heroes' skill effects as the battle shows them: cuts, flashes, ice, fire,
// thunder, seals and the stance aura under "EffectBox", each in the one colour
// of its element, with the shapes that say what it is; the sword in hand and at
// the hip with its four glows, the status-up bursts and the shrine maiden's props.
#include "platform/World.h"

namespace kagura {

class GameObject;

namespace battlescene {

// Gives every effect of "EffSaBox" and "EffMiBox" under the stage's effect box its colour,
// shapes and fade, making any that is missing.
void DressSkillEffects(World& w, GameObject* effectBox);
// The samurai's sword (in hand and sheathed), its glows, smoke trail and status-up bursts,
// made where missing; the effects that play on him follow him.
void DressSamurai(World& w, GameObject* samurai);
// The shrine maiden's status-up bursts and her three story props; her own effects follow her.
void DressMiko(World& w, GameObject* miko);

}  // namespace battlescene

}  // namespace kagura
