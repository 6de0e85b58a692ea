/*
 * Adds up frame time, then past VanishTime deactivates the object and zeroes the timer.
 */
#include "battle/BVanishFunk.h"

#include "platform/World.h"

namespace kagura {

void BVanishFunk::Update() {
  VanishTimer += world().time.deltaTime;
  if (VanishTimer <= VanishTime) return;
  gameObject().SetActive(false);
  VanishTimer = 0.f;
}

}  // namespace kagura
