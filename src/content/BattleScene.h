#pragma once
// The battle scene's content: the stage with its rings, lights, props and
// backdrops, the effect pools, the two heroes, the youkai templates
// ("Enemy/<Kind>") and the battle interface.
#include <string>

#include "platform/Sprite.h"
#include "platform/World.h"

namespace kagura {

class BattleController;

// Builds the scene "Battle" (registered by RegisterScenes).
void BuildBattleScene(World& w);
// The youkai templates "Enemy/<Kind>", one for each row of the kinds table, once per world.
void RegisterBattleResources(World& w);
// The picture of a figure ("Samurai", "Miko", a youkai kind, a villager…) in colour
// variant 0..2: its drawing, or a plain shape with a glyph while it has none.
SpriteRef FigureSprite(const std::string& figure, int variant = 0);
// A backdrop ("Forest", "SnowField", "Village", "RiverBridge", "AllBlack").
SpriteRef BackdropSprite(const std::string& name);

namespace battlescene {

// The interface under the scene's content panel, wired to the controller.
void BuildInterface(World& w, GameObject* root, BattleController* battle);
// The two heroes under the hero container.
void BuildHeroes(World& w, GameObject* playerBox);
// A looping or one-shot burst of one colour, hidden until played.
GameObject* Effect(World& w, GameObject* parent, const std::string& name, Color color, float size, bool loop = false);

}  // namespace battlescene

}  // namespace kagura
