#pragma once
// Position, rotation and scale of an object, local to its parent. Forward is
// +Z, up is +Y; Euler angles are degrees applied Z, then X, then Y.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace kagura {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 lossyScale() const;

  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  // Turns forward toward target; nothing happens when it is at the position itself.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
  void Translate(glm::vec3 delta) { localPosition += delta; }

  static glm::quat Euler(glm::vec3 degrees);
  static glm::vec3 ToEuler(glm::quat q);

 private:
  GameObject& owner_;
};

}  // namespace kagura
