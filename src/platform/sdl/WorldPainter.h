#pragma once
// The world layer: every shown sprite renderer as a billboard facing the
// camera, sized by perspective and drawn far to near, and every playing
// particle system as a small burst of dots that spreads and fades with its
// play time (the same picture for the same time).
#include <SDL.h>

#include <vector>

#include "platform/sdl/PostEffect.h"

namespace kagura {

class Camera;
class Component;
class ParticleSystem;
class ShapePainter;
class SpriteRenderer;
class World;

// Enabled, on an active object, and neither it nor a parent is being destroyed.
bool Shown(const Component& c);

class WorldPainter {
 public:
  explicit WorldPainter(ShapePainter& shapes) : shapes_(shapes) {}

  // The active camera tagged "MainCamera", else the first active camera.
  static const Camera* MainCamera(World& world);
  // Draws what the camera sees at w × h; returns where the bright things are.
  std::vector<GlowSpot> Draw(World& world, const Camera& camera, int w, int h);

 private:
  struct Item {
    float depth = 0;
    int order = 0;
    SDL_FPoint centre{0, 0};
    float pixelsPerUnit = 0;
    const SpriteRenderer* sprite = nullptr;
    const ParticleSystem* particles = nullptr;
  };
  std::vector<Item> Collect(World& world, const Camera& camera, int w, int h) const;
  void DrawSprite(const Item& item, std::vector<GlowSpot>& glow);
  void DrawParticles(const Item& item, std::vector<GlowSpot>& glow);

  ShapePainter& shapes_;
};

}  // namespace kagura
