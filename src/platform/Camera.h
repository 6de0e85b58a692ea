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
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.f;
  Color background{0.05f, 0.05f, 0.1f, 1.f};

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

// A sprite in the world that always faces the camera.
class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  glm::vec2 size{1.f, 1.f};  // world units
  int sortingOrder = 0;      // ties of depth
};

}  // namespace kagura
