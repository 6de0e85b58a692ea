#include "content/EnemyEffects.h"

#include <glm/vec3.hpp>
#include <string>

#include "battle/BEnemyContoroller.h"
#include "content/BattleScene.h"
#include "platform/Presentation.h"

namespace kagura {

namespace {

// Where a kind's effect waits on the youkai (in its own frame: +z towards the heroes)
// until a routine places it at a hero or, for the effects that are only found, plays
// it there. The heroes stand about 5.5 in front of a boss.
constexpr glm::vec3 kOnTheHeroes{0.f, 0.5f, 5.5f};
constexpr glm::vec3 kAtItsBody{0.f, 1.f, 0.f};

// Variants 0..2 are drawn in their own colours, so the materials leave the picture as it is.
constexpr int kColorVariants = 3;

}  // namespace

std::shared_ptr<const AnimatorController> YoukaiController() {
  static const auto shared = [] {
    using M = FigureMotion;
    auto c = std::make_shared<AnimatorController>(*FigureController());
    c->AddState({"Harai", 1.2f, false, "Idle", M::Sweep})
        .AddState({"DTatakituke", 1.f, false, "Idle", M::Slam})
        .AddState({"TameATK", 2.f, false, "Idle", M::Charged});
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return shared;
}

void BuildEnemyEffects(World& w, GameObject* root, const EnemyKindData& kind) {
  const float height = kind.height;
  for (const EnemyEffectLook& e : kind.effects) {
    GameObject* o = battlescene::Effect(w, root, e.name, e.color, e.size);
    o->transform.localPosition = (e.overTheHeroes ? kOnTheHeroes : kAtItsBody) * glm::vec3(1.f, height / 2.f, 1.f);
    if (auto* p = o->GetComponent<ParticleSystem>()) p->duration = e.duration;
  }
  if (kind.chargeGlow)
    if (GameObject* tame = root->Find("EffTame"))
      if (auto* p = tame->GetComponent<ParticleSystem>()) {
        p->color = *kind.chargeGlow;
        p->size = height;
      }
  if (auto* animator = root->GetComponent<Animator>()) animator->SetController(YoukaiController());
  if (auto* enemy = root->GetComponent<BEnemyContoroller>())
    for (int i = 0; i < kColorVariants; ++i)
      enemy->EColorMaterials.push_back(std::make_shared<Material>("EnemyColor" + std::to_string(i)));
}

}  // namespace kagura
