#pragma once
// What each of the heroes' skill effects looks like: the shapes it shows for as
// long as it plays (a seal, an aura, a storm cloud...) and the shapes of one
// strike, drawn where a blow lands (a cut, a bolt, an arrow, a flame). Every
// skill has its own look; the colour says the element.
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Color.h"
#include "platform/Sprite.h"

namespace kagura {

class GameObject;
class World;

namespace battlescene {

// Where an effect that nobody places plays: over the enemies' line, or on a hero (who it follows).
enum class At { Enemies, Samurai, Miko };

struct EffectLook;
using ShapeBuilder = void (*)(World& w, GameObject* parent, const EffectLook& look, int variant);

struct EffectLook {
  const char* name;
  Color color;
  Color accent;
  float size;
  ShapeBuilder lead;    // shown for the whole play; nullptr for none
  ShapeBuilder strike;  // one strike's shapes; nullptr when the effect shows no strikes
  At at = At::Enemies;
  const char* glyph = "";
  bool loop = false;
};

// The samurai's and the shrine maiden's effects, by object name.
const EffectLook* SamuraiLooks(size_t& count);
const EffectLook* MikoLooks(size_t& count);
// One flat shape of an effect, centred on its place among the effect's pieces.
void Piece(World& w, GameObject* parent, SpriteRef sprite, glm::vec2 size, glm::vec3 at = {0.f, 0.f, 0.f},
           int order = 20);
// A sword glow in an element's colour: a row of pieces laid along the drawn blade.
void BladeGlowShapes(World& w, GameObject* glow, Color color);

// The number of strike groups an effect keeps, reused in turn.
constexpr int kStrikeGroups = 6;

}  // namespace battlescene

}  // namespace kagura
