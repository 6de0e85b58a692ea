/*
 * Moves the camera in equal shares, one per fixed step. Start finds the camera and links this
 * component with the battle controller; CameraMoveStartFunc then arms a glide, and FixedUpdate
 * carries it out until the count is reached.
 */
#include "battle/BCameraMove.h"

#include "battle/BattleController.h"
#include "platform/World.h"

namespace kagura {

void BCameraMove::Start() {
  // 1. The camera's pose at battle start, and registration with the battle.
  if (GameObject* cam = world().FindWithTag("MainCamera")) {
    MainCamera = cam->handle();
    FirstCameraPosition = cam->transform.position();
    FirstCameraRotation = cam->transform.localRotation;
  }
  if (GameObject* b = world().FindWithTag("BattleController"))
    if (auto* bc = b->GetComponent<BattleController>()) {
      BattleControllerScript = RefTo(bc);
      bc->BCameraMoveScript = RefTo(this);
    }
}

void BCameraMove::CameraMoveStartFunc(glm::vec3 LastPosition, int MoveTime) {
  auto cam = MainCamera.lock();
  if (!cam) return;
  // A call during a glide starts afresh from where the camera is now.
  FirstMoveCameraPosition = cam->transform.position();
  LastMoveCameraPosition = LastPosition;
  NowMoveTimes = 0;
  MoveTimes = MoveTime;
  CameraMoveEnable = true;
}

void BCameraMove::FixedUpdate() {
  if (!CameraMoveEnable) return;
  auto cam = MainCamera.lock();
  // Tested before the division below, so a MoveTime of 0 ends without a move.
  if (!cam || NowMoveTimes >= MoveTimes) {
    CameraMoveEnable = false;
    return;
  }
  glm::vec3 stepDelta = (LastMoveCameraPosition - FirstMoveCameraPosition) / float(MoveTimes);
  cam->transform.SetPosition(cam->transform.position() + stepDelta);
  ++NowMoveTimes;
}

}  // namespace kagura
