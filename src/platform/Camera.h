#pragma once
// The world view: a perspective camera, billboard sprites, and colliders that
// a ray from a screen point can hit.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace kagura {

class World;

struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};
};

class Camera : public Component {
 public:
  // Vertical, degrees, on a screen at least as wide as the portrait reference layout.
  float fieldOfView = 60.f;
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Color background{0.05f, 0.05f, 0.1f, 1.f};

  // The vertical field of view on a screen of this aspect (width / height). A narrower
  // screen than the reference layout widens it until the reference width is in view again,
  // so the stage's sides stay on screen; a wider one keeps it and sees more sideways.
  float VerticalFieldOfView(float aspect) const;
  // Pixels per world unit at one unit ahead of the camera, on a screen of w × h.
  float FocalPixels(int screenW, int screenH) const;
  glm::mat4 View() const;
  glm::mat4 Projection(float aspect) const;
  // Screen pixels (origin top-left) and depth along the view; nullopt behind the camera.
  std::optional<glm::vec3> WorldToScreen(glm::vec3 p, int screenW, int screenH) const;
  Ray ScreenPointToRay(glm::vec2 screen, int screenW, int screenH) const;
};

class Collider : public Component {
 public:
  enum class Shape { Sphere, Box };
  Shape shape = Shape::Sphere;
  glm::vec3 center{0.f};
  float radius = 0.5f;
  glm::vec3 size{1.f};
  // Distance along the ray to the surface, or nullopt.
  std::optional<float> Intersect(const Ray& ray) const;
};

struct RaycastHit {
  Collider* collider = nullptr;
  float distance = 0.f;
  glm::vec3 point{0.f};
};

// The nearest active collider the ray hits within maxDistance.
std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float maxDistance = 1e6f);

// Enabled, on an active object, and neither it nor a parent is being destroyed.
bool Shown(const Component& c);
// The shown camera tagged "MainCamera", else the first shown camera; nullptr if none.
Camera* MainCamera(World& world);
// The ray from the main camera through a screen point (pixels, origin top-left) of
// the screen the UI uses, onto the colliders; nullopt without a camera or a hit.
std::optional<RaycastHit> RaycastFromScreen(World& world, glm::vec2 screen);

// A sprite in the world that always faces the camera.
class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  glm::vec2 size{1.f, 1.f};  // world units
  glm::vec2 pivot{0.5f};     // the point of the picture at the object's position; (0.5, 0) the feet
  int sortingOrder = 0;      // ties of depth
};

}  // namespace kagura
