#pragma once
// The world layer: every shown sprite renderer as a billboard facing the
// camera, sized by perspective and drawn far to near, and every playing
// particle system as a small burst of dots that spreads and fades with its
// play time (the same picture for the same time), unless it belongs to the
// interface, which draws it about its rectangle. A billboard whose object has
// an animator is a figure: it is drawn in the pose of its animation state,
// shifted, leaned about its feet and squashed, its parts turned about their joints.
#include <SDL.h>

#include <vector>

#include "platform/AnimatorPose.h"
#include "platform/Camera.h"
#include "platform/sdl/FigurePainter.h"
#include "platform/sdl/PostEffect.h"

namespace kagura {

class ParticleSystem;
class ShapePainter;
class World;

class WorldPainter {
 public:
  explicit WorldPainter(ShapePainter& shapes) : shapes_(shapes), figures_(shapes) {}

  // The active camera tagged "MainCamera", else the first active camera.
  static const Camera* MainCamera(World& world);
  // Draws what the camera sees at w × h; returns where the bright things are.
  std::vector<GlowSpot> Draw(World& world, const Camera& camera, int w, int h);

 private:
  struct Item {
    float depth = 0;
    int order = 0;
    SDL_FPoint centre{0, 0};  // where the object's position (its sprite's pivot) is drawn
    float pixelsPerUnit = 0;
    const SpriteRenderer* sprite = nullptr;
    const ParticleSystem* particles = nullptr;
    FigurePose pose;
    float facing = 1.f;  // +1 when the figure faces right on screen, -1 left
  };
  std::vector<Item> Collect(World& world, const Camera& camera, int w, int h) const;
  void DrawSprite(const Item& item, std::vector<GlowSpot>& glow);
  void DrawParticles(const Item& item, std::vector<GlowSpot>& glow);

  ShapePainter& shapes_;
  Color light_{1, 1, 1, 1};  // the stage's light on its pictures, for this frame
  FigurePainter figures_;

 public:
  FigurePainter& figures() { return figures_; }
};

}  // namespace kagura
