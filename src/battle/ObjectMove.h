#pragma once
// Glides any object along a straight line in fixed steps, optionally spinning
// it; a ratio below 1 stops short of the target.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace kagura {

class GameObject;

class ObjectMove : public Component {
 public:
  void FixedUpdate() override;

  void MoveStartFunc(GameObject* moveobj, glm::vec3 LastPosition, int MoveTime, float moveratio, bool rotate);

  Ref<GameObject> MoveObj;
  glm::vec3 FirstMovePosition{0.f}, LastMovePosition{0.f};
  glm::quat FirstAngle{1.f, 0.f, 0.f, 0.f};
  bool MoveEnable = false;
  bool Rotate = false;
  int MoveTimes = 0, NowMoveTimes = 0;
  float MoveRatio = 1.f;
};

}  // namespace kagura
