/*
 * Remembers the camera's pose at battle start and moves the camera between poses in fixed steps.
 * The two start functions and the return all go through Glide, which stores both ends of the move;
 * FixedUpdate then advances it one step at a time. Start has to find the camera first, as without
 * it no glide begins.
 */
#include "battle/BCameraMove.h"

#include <cmath>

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

void BCameraMove::Glide(glm::vec3 to, glm::quat turn, int moveTime) {
  auto cam = MainCamera.lock();
  if (!cam) return;
  // The glide begins at the camera's current pose, so a call during another glide replaces it from
  // there without a jump.
  FirstMoveCameraPosition = cam->transform.position();
  FirstMoveCameraRotation = cam->transform.localRotation;
  LastMoveCameraPosition = to;
  LastMoveCameraRotation = turn;
  NowMoveTimes = 0;
  MoveTimes = moveTime;
  CameraMoveEnable = true;
}

void BCameraMove::CameraMoveStartFunc(glm::vec3 LastPosition, int MoveTime) {
  auto cam = MainCamera.lock();
  if (cam) Glide(LastPosition, cam->transform.localRotation, MoveTime);
}

void BCameraMove::CameraMoveStartFunc(glm::vec3 LastPosition, glm::vec3 LooksAt, int MoveTime) {
  glm::vec3 dir = LooksAt - LastPosition;
  // A point at the camera's own target place gives no direction to normalize, so the camera keeps
  // its rotation.
  if (glm::length(dir) < 1e-6f) return CameraMoveStartFunc(LastPosition, MoveTime);
  Glide(LastPosition, glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0)), MoveTime);
}

void BCameraMove::CameraReturnFunc(int MoveTime) { Glide(FirstCameraPosition, FirstCameraRotation, MoveTime); }

void BCameraMove::CameraReset() {
  CameraMoveEnable = false;
  if (auto cam = MainCamera.lock()) {
    cam->transform.SetPosition(FirstCameraPosition);
    cam->transform.localRotation = FirstCameraRotation;
  }
}

bool BCameraMove::AtBattlePose() const {
  auto cam = MainCamera.lock();
  if (!cam) return false;
  // A quaternion and its negative are the same rotation, hence the absolute value.
  const float turned = 1.f - std::abs(glm::dot(cam->transform.localRotation, FirstCameraRotation));
  return glm::length(cam->transform.position() - FirstCameraPosition) < 1e-3f && turned < 1e-5f;
}

void BCameraMove::FixedUpdate() {
  if (!CameraMoveEnable) return;
  auto cam = MainCamera.lock();
  // Ends the glide one update after its last step, and keeps a MoveTimes of zero away from the
  // division below.
  if (!cam || NowMoveTimes >= MoveTimes) {
    CameraMoveEnable = false;
    return;
  }
  // From x 0 to 10 in 5 steps, each update adds 2 while the turn goes to 0.2, 0.4 and so on up to
  // 1.
  glm::vec3 stepDelta = (LastMoveCameraPosition - FirstMoveCameraPosition) / float(MoveTimes);
  cam->transform.SetPosition(cam->transform.position() + stepDelta);
  ++NowMoveTimes;
  // The turn follows the same steps, so both arrive together.
  const float done = float(NowMoveTimes) / float(MoveTimes);
  cam->transform.localRotation = glm::slerp(FirstMoveCameraRotation, LastMoveCameraRotation, done);
}

}  // namespace kagura
