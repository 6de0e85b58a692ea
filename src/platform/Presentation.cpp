#include "platform/Presentation.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/World.h"

namespace kagura {

void ParticleSystem::Update() {
  if (playing) playTime += world().time.deltaTime;
}

Color LightTint(World& world) {
  Color sum{0, 0, 0, 1};
  int lights = 0;
  for (const Light* l : world.FindComponents<Light>()) {
    if (!Shown(*l)) continue;
    auto against = [](float c, float n) { return n > 0.f ? c / n : 1.f; };
    sum.r += against(l->color.r, l->neutral.r);
    sum.g += against(l->color.g, l->neutral.g);
    sum.b += against(l->color.b, l->neutral.b);
    ++lights;
  }
  if (lights == 0) return {1, 1, 1, 1};
  const float n = float(lights);
  return {std::min(1.f, sum.r / n), std::min(1.f, sum.g / n), std::min(1.f, sum.b / n), 1.f};
}

}  // namespace kagura
