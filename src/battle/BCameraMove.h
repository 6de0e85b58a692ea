#pragma once
// Glides the battle camera to a point in a number of fixed steps.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/Component.h"

namespace kagura {

class BattleController;
class GameObject;

class BCameraMove : public Component {
 public:
  void Start() override;
  void FixedUpdate() override;

  void CameraMoveStartFunc(glm::vec3 LastPosition, int MoveTime);

  Ref<GameObject> MainCamera;
  glm::vec3 FirstCameraPosition{0.f};
  glm::quat FirstCameraRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 FirstMoveCameraPosition{0.f}, LastMoveCameraPosition{0.f};
  bool CameraMoveEnable = false;
  int MoveTimes = 0, NowMoveTimes = 0;
  Ref<BattleController> BattleControllerScript;
};

}  // namespace kagura
