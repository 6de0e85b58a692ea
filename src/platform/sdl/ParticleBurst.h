#pragma once
// A playing particle system's picture: a ring of dots that spreads from its
// middle and fades with the play time, the same picture for the same time. The
// world draws it where the system stands, sized by perspective; the interface
// draws it about the system's rectangle.
#include <SDL.h>

#include <array>

#include "platform/Color.h"

namespace kagura {

class ParticleSystem;

struct BurstDot {
  SDL_FRect rect;  // a round dot's box
  Color color;
};

struct Burst {
  std::array<BurstDot, 12> dots;
  SDL_FRect ring;  // the box the ring has spread to, its dots included
  Color color;
};

// The burst about `centre`, its ring `radius` pixels out at its widest.
Burst ParticleBurst(const ParticleSystem& ps, SDL_FPoint centre, float radius);

}  // namespace kagura
