#pragma once
// Glides the battle camera to a pose in a number of fixed steps: its position, and
// the way it looks (kept as it is, or turned toward a point).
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

  // Moves the camera, keeping the way it looks.
  void CameraMoveStartFunc(glm::vec3 LastPosition, int MoveTime);
  // Moves the camera and turns it, over the same steps, to look at a point from there.
  void CameraMoveStartFunc(glm::vec3 LastPosition, glm::vec3 LooksAt, int MoveTime);
  // Glides back to the battle's pose.
  void CameraReturnFunc(int MoveTime);
  // The battle's pose at once, any glide dropped.
  void CameraReset();
  // Whether the camera stands in the battle's pose (a glide back may still be under way).
  bool AtBattlePose() const;

  Ref<GameObject> MainCamera;
  glm::vec3 FirstCameraPosition{0.f};
  glm::quat FirstCameraRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 FirstMoveCameraPosition{0.f}, LastMoveCameraPosition{0.f};
  glm::quat FirstMoveCameraRotation{1.f, 0.f, 0.f, 0.f}, LastMoveCameraRotation{1.f, 0.f, 0.f, 0.f};
  bool CameraMoveEnable = false;
  int MoveTimes = 0, NowMoveTimes = 0;
  Ref<BattleController> BattleControllerScript;

 private:
  void Glide(glm::vec3 to, glm::quat turn, int moveTime);
};

}  // namespace kagura
