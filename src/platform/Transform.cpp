/*
 * Converts between an object's local placement and world space by walking up its chain of parents.
 * Only local values are stored, so each world getter recomputes from the current ancestors, and
 * each world setter undoes the parent's part before storing. Euler and ToEuler share one axis
 * order and must change together.
 */
#include "platform/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/GameObject.h"

namespace kagura {

glm::quat Transform::Euler(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(glm::quat q) {
  float y, x, z;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  // Brings negative angles into the positive range: -90 becomes 270.
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.f;
  return d;
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition);
  m *= glm::mat4_cast(localRotation);
  // Each call multiplies on the right, so a point is scaled first, then rotated, then moved.
  return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 m = LocalMatrix();
  for (GameObject* p = owner_.parent(); p; p = p->parent()) m = p->transform.LocalMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  GameObject* p = owner_.parent();
  if (!p) return localPosition;
  // The local position is already in the parent's space, so the object's own rotation and scale
  // play no part.
  return glm::vec3(p->transform.LocalToWorld() * glm::vec4(localPosition, 1.f));
}

void Transform::SetPosition(glm::vec3 world) {
  GameObject* p = owner_.parent();
  // The inverse exists only while no ancestor has a zero scale on an axis.
  localPosition = p ? glm::vec3(glm::inverse(p->transform.LocalToWorld()) * glm::vec4(world, 1.f)) : world;
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation;
  for (GameObject* p = owner_.parent(); p; p = p->parent()) q = p->transform.localRotation * q;
  return q;
}

void Transform::SetRotation(glm::quat world) {
  GameObject* p = owner_.parent();
  localRotation = p ? glm::inverse(p->transform.rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale;
  // Multiplied axis by axis, 2 over 3 giving 6. Rotations between the levels are ignored, so this
  // is exact only when the axes line up.
  for (GameObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform.localScale;
  return s;
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation = Euler(degrees); }

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Looking straight along the up axis has no defined roll; pick another up.
  if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = glm::vec3(0, 0, 1);
  // The left-handed form turns +Z toward dir, in line with forward().
  SetRotation(glm::quatLookAtLH(dir, worldUp));
}

}  // namespace kagura
