#include "platform/Presentation.h"

#include <algorithm>
#include <vector>

#include "platform/Camera.h"
#include "platform/World.h"

namespace kagura {

void ParticleSystem::Update() {
  if (playing) playTime += world().time.deltaTime;
}

namespace {

// Sibling indices from the root down: the order a walk of the tree meets objects in.
std::vector<int> TreePlace(const GameObject& o) {
  std::vector<int> place;
  for (const GameObject* at = &o; at; at = at->parent()) place.push_back(at->GetSiblingIndex());
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

// The world keeps its lights, so no walk of the tree a frame. They are summed in the tree's
// order, as a walk would meet them: with more than two, another order may change the last bit.
Color LightTint(World& world) {
  std::vector<const Light*> shown;
  for (const Ref<Light>& ref : world.lights())
    if (auto l = ref.lock(); l && Shown(*l)) shown.push_back(l.get());
  if (shown.empty()) return {1, 1, 1, 1};
  if (shown.size() > 2)
    std::stable_sort(shown.begin(), shown.end(), [](const Light* a, const Light* b) {
      return TreePlace(a->gameObject()) < TreePlace(b->gameObject());
    });
  Color sum{0, 0, 0, 1};
  auto against = [](float c, float n) { return n > 0.f ? c / n : 1.f; };
  for (const Light* l : shown) {
    sum.r += against(l->color.r, l->neutral.r);
    sum.g += against(l->color.g, l->neutral.g);
    sum.b += against(l->color.b, l->neutral.b);
  }
  const float n = float(shown.size());
  return {std::min(1.f, sum.r / n), std::min(1.f, sum.g / n), std::min(1.f, sum.b / n), 1.f};
}

}  // namespace kagura
