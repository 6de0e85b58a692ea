/*
 * MoveStartFunc records a path and FixedUpdate walks it in equal steps, one per tick, then
 * restores the starting rotation and switches itself off; a new start replaces a move still under
 * way.
 */
#include "battle/ObjectMove.h"

#include "platform/World.h"

namespace kagura {

void ObjectMove::MoveStartFunc(GameObject* moveobj, glm::vec3 LastPosition, int MoveTime, float moveratio,
                               bool rotate) {
  if (!moveobj) return;
  MoveObj = moveobj->handle();
  FirstMovePosition = moveobj->transform.position();
  FirstAngle = moveobj->transform.localRotation;
  LastMovePosition = LastPosition;
  MoveTimes = MoveTime;
  MoveRatio = moveratio;
  Rotate = rotate;
  NowMoveTimes = 0;
  MoveEnable = true;
}

void ObjectMove::FixedUpdate() {
  if (!MoveEnable) return;
  auto obj = MoveObj.lock();
  if (!obj || MoveTimes <= 0) {
    MoveEnable = false;
    return;
  }
  // With 40 steps and a ratio of 0.5 the object takes 20 and stops halfway, since the step length
  // still comes from all 40.
  if (float(NowMoveTimes) < float(MoveTimes) * MoveRatio) {
    glm::vec3 stepDelta = (LastMovePosition - FirstMovePosition) / float(MoveTimes);
    obj->transform.SetPosition(obj->transform.position() + stepDelta);
    if (Rotate) {
      float degrees = 100000.f * world().time.fixedDeltaTime;
      obj->transform.localRotation *= glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    }
    ++NowMoveTimes;
    return;
  }
  obj->transform.localRotation = FirstAngle;
  MoveEnable = false;
}

}  // namespace kagura
