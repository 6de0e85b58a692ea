/*
 * Turns world points into screen pixels and screen points back into world rays, then finds the
 * nearest collider on such a ray. Projection and picking share one view matrix and one widened
 * field of view, so a point drawn at a pixel is hit through that pixel. A screen pick goes from
 * the main camera to a ray, then through every shown collider.
 */
#include "platform/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

bool Shown(const Component& c) {
  if (!c.enabled || !c.gameObject().activeInHierarchy()) return false;
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (o->destroying()) return false;
  return true;
}

glm::mat4 Camera::View() const {
  glm::vec3 eye = transform().position();
  return glm::lookAtLH(eye, eye + transform().forward(), transform().up());
}

float Camera::VerticalFieldOfView(float aspect) const {
  constexpr float reference = kReferenceSize.x / kReferenceSize.y;
  // Written as a negation so that NaN is caught along with zero, which FocalPixels passes for a
  // screen without height.
  if (!(aspect > 0.f) || aspect >= reference) return fieldOfView;
  // The same half-width tangent as at the reference aspect.
  const float halfHeight = std::tan(glm::radians(fieldOfView * 0.5f)) * reference / aspect;
  // At half the reference aspect the tangent doubles: 60 degrees gives 0.577 * 2 = 1.155, so about
  // 98 degrees.
  return glm::degrees(2.f * std::atan(halfHeight));
}

float Camera::FocalPixels(int w, int h) const {
  const float aspect = h > 0 ? float(w) / float(h) : 0.f;
  return float(h) * 0.5f / std::tan(glm::radians(VerticalFieldOfView(aspect) * 0.5f));
}

glm::mat4 Camera::Projection(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(aspect)), aspect, nearClip, farClip);
}

std::optional<glm::vec3> Camera::WorldToScreen(glm::vec3 p, int w, int h) const {
  if (w <= 0 || h <= 0) return std::nullopt;
  glm::vec4 view = View() * glm::vec4(p, 1.f);
  // Must come before the divide by clip.w, which equals this depth and would be zero or negative
  // at or behind the eye.
  if (view.z <= nearClip * 0.5f) return std::nullopt;
  glm::vec4 clip = Projection(float(w) / float(h)) * view;
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return glm::vec3((ndc.x * 0.5f + 0.5f) * float(w), (0.5f - ndc.y * 0.5f) * float(h), view.z);
}

Ray Camera::ScreenPointToRay(glm::vec2 s, int w, int h) const {
  if (w <= 0 || h <= 0) return {transform().position(), transform().forward()};
  glm::vec2 ndc((s.x / float(w)) * 2.f - 1.f, 1.f - (s.y / float(h)) * 2.f);
  glm::mat4 inv = glm::inverse(Projection(float(w) / float(h)) * View());
  // Depths -1 and 1 are the near and far planes of the NO projection; changing that convention
  // means changing these too.
  glm::vec4 nearPt = inv * glm::vec4(ndc, -1.f, 1.f);
  glm::vec4 farPt = inv * glm::vec4(ndc, 1.f, 1.f);
  glm::vec3 a = glm::vec3(nearPt) / nearPt.w, b = glm::vec3(farPt) / farPt.w;
  return {transform().position(), glm::normalize(b - a)};
}

std::optional<float> Collider::Intersect(const Ray& ray) const {
  glm::vec3 scale = transform().lossyScale();
  glm::vec3 c = transform().position() + transform().rotation() * (center * scale);
  if (shape == Shape::Sphere) {
    float r = radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    glm::vec3 oc = ray.origin - c;
    // The quadratic has no leading coefficient, so the direction must be unit length. A sphere of
    // radius 1 centred 5 ahead gives b = -5, disc = 1 and t = 4.
    float b = glm::dot(oc, ray.direction);
    float disc = b * b - (glm::dot(oc, oc) - r * r);
    if (disc < 0) return std::nullopt;
    float sq = std::sqrt(disc);
    float t = -b - sq;
    // A negative near root means the ray starts inside or past the sphere; the far root tells
    // which.
    if (t < 0) t = -b + sq;
    return t >= 0 ? std::optional<float>(t) : std::nullopt;
  }
  // Boxes are axis-aligned in world space: the game's colliders never turn.
  glm::vec3 half = glm::abs(size * scale) * 0.5f;
  // Starting at 0 makes a ray from inside the box hit at distance 0 and rejects a box wholly
  // behind it.
  float tmin = 0.f, tmax = 1e30f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(ray.direction[i]) < 1e-8f) {
      if (ray.origin[i] < c[i] - half[i] || ray.origin[i] > c[i] + half[i]) return std::nullopt;
      continue;
    }
    float t1 = (c[i] - half[i] - ray.origin[i]) / ray.direction[i];
    float t2 = (c[i] + half[i] - ray.origin[i]) / ray.direction[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float maxDistance) {
  std::optional<RaycastHit> best;
  for (auto* c : world.FindComponents<Collider>()) {
    if (!Shown(*c)) continue;  // a doomed enemy's collider sits below the object being destroyed
    auto t = c->Intersect(ray);
    // On equal distances the collider found first stays.
    if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
    best = RaycastHit{c, *t, ray.origin + ray.direction * *t};
  }
  return best;
}

Camera* MainCamera(World& world) {
  if (GameObject* tagged = world.FindWithTag("MainCamera"))
    if (auto* c = tagged->GetComponent<Camera>(); c && Shown(*c)) return c;
  for (auto* c : world.FindComponents<Camera>())
    if (Shown(*c)) return c;
  return nullptr;
}

std::optional<RaycastHit> RaycastFromScreen(World& world, glm::vec2 screen) {
  const Camera* camera = MainCamera(world);
  const Screen& s = *world.services.screen;
  if (!camera || s.width <= 0 || s.height <= 0) return std::nullopt;
  return Raycast(world, camera->ScreenPointToRay(screen, s.width, s.height));
}

}  // namespace kagura
