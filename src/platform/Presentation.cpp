#include "platform/Presentation.h"

#include "platform/World.h"

namespace kagura {

void Animator::Update() { stateTime += world().time.deltaTime * speed; }

void ParticleSystem::Update() {
  if (playing) playTime += world().time.deltaTime;
}

}  // namespace kagura
