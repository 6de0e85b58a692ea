/*
 * Counts up a particle system's play time while it is playing.
 */
#include "platform/Presentation.h"

#include "platform/World.h"

namespace kagura {

void ParticleSystem::Update() {
  if (playing) playTime += world().time.deltaTime;
}

}  // namespace kagura
