#pragma once
// The game's sound effects: one recipe of synthesized tones per effect, in
// each list in the order the game plays them by index.
#include <string>
#include <vector>

#include "content/Synth.h"

namespace kagura::synth {

// By index: 0 tap or confirm, 1 refused, 2 item equipped, 3 coins, 4 reward
// granted, 5 special box shown.
std::vector<Tones> HubRecipes();
// By index, as the battle uses them: 0 and 1 a hero picked (samurai, shrine
// maiden), 2 a command given, 3 a deep cut, 4 a critical hit, 5 a puff of
// smoke, 6 a youkai vanishing, 7 level up, 8 a dodge, 9 the power bar caught,
// 10 a power-up, 11 healing, 12 a break, 13 a hero hurt, 14 a seal closing,
// 15 strength draining away, 16 a body falling, 17 both heroes down.
std::vector<Tones> BattleRecipes();
// By index: 0 sword cut, 1 burst of mist, 2 sharp slash, 3 dash, 4 blades
// clashing, 5 gathering speed, 6 flash of a draw, 7 sheathing, 8 cannon-like
// draw, 9 putting the sword away, 10 drawing, 11 sacred arrows, 12 fire, 13 a
// crow, 14 lightning, 15 crackling current, 16 a big explosion, 17 spirit
// gathering, 18 a spirit striking, 19 a quick tick of many hits, 20 paper
// charms, 21 a soul wisp, 22 ice forming, 23 ice shattering, 24 a protective
// barrier, 25 purification, 26 an oracle.
std::vector<Tones> CharacterRecipes();
// By index: 0 a blow landing, 1 a roar, 2 claws, 3 a charge building up.
std::vector<Tones> EnemyRecipes();

// One clip per recipe, named prefix + index, each with its own noise and
// brought to the same peak.
std::vector<ClipRef> EffectClips(const std::string& prefix, const std::vector<Tones>& recipes);
// One effect, its noise seeded by its name.
ClipRef EffectClip(std::string name, const Tones& tones);

}  // namespace kagura::synth
