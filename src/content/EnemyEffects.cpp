#include "content/EnemyEffects.h"

#include <glm/vec3.hpp>
#include <string>

#include "battle/BEnemyContoroller.h"
#include "content/BattleScene.h"
#include "platform/Presentation.h"

namespace kagura {

namespace {

// Elements by their one colour.
constexpr Color kThunder{1.f, 0.9f, 0.3f, 1.f};
constexpr Color kBlood{0.85f, 0.16f, 0.22f, 1.f};
constexpr Color kSoul{0.55f, 0.75f, 1.f, 0.95f};
constexpr Color kIce{0.72f, 0.92f, 1.f, 0.95f};
constexpr Color kFire{1.f, 0.38f, 0.12f, 1.f};
constexpr Color kWind{0.45f, 0.92f, 0.58f, 0.95f};
constexpr Color kHaze{0.62f, 0.34f, 0.86f, 0.9f};

// One effect of a kind: its colour, size (world units), seconds of one play, and where
// it waits on the youkai (in its own frame: +z towards the heroes) until a routine
// places it at a hero or, for the effects that are only found, plays it there.
struct KindEffect {
  const char* kind;
  const char* name;
  Color color;
  float size;
  float duration;
  glm::vec3 at;
};

// The heroes stand about 5.5 in front of a boss.
constexpr glm::vec3 kOnTheHeroes{0.f, 0.5f, 5.5f};
constexpr glm::vec3 kAtItsBody{0.f, 1.f, 0.f};

constexpr KindEffect kEffects[] = {
    {"Inugami", "Sander", kThunder, 1.4f, 0.5f, kAtItsBody},
    {"Tesso", "EffShouKon", kBlood, 1.1f, 0.5f, kAtItsBody},
    {"Youko", "EffTamashiOkuri", kSoul, 1.3f, 1.3f, kAtItsBody},
    {"Yukinko", "EffIce", kIce, 1.3f, 0.6f, kAtItsBody},
    {"Yukionna", "EffIce3", kIce, 1.7f, 0.8f, kAtItsBody},
    {"Yukionna", "EffKooriGeshiki", kIce, 3.4f, 1.6f, kOnTheHeroes},
    {"Oni", "EffOnigouka", kFire, 2.f, 1.8f, kAtItsBody},
    {"Raizyuu", "EffRaisengeki", kThunder, 2.f, 1.6f, kAtItsBody},
    {"UsiwakaTengu", "EffTameATK", kWind, 3.4f, 0.8f, kOnTheHeroes},
    {"Baku", "EffMoyaPaple", kHaze, 1.7f, 0.7f, kAtItsBody},
};

// A charging boss glows in the colour of the blow it is gathering.
struct KindGlow {
  const char* kind;
  Color color;
};
constexpr KindGlow kChargeGlows[] = {
    {"Oni", kFire}, {"Yukionna", kIce}, {"Raizyuu", kThunder}, {"UsiwakaTengu", kWind}};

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

void BuildEnemyEffects(World& w, GameObject* root, float height) {
  const std::string& kind = root->name;
  for (const KindEffect& e : kEffects) {
    if (kind != e.kind) continue;
    GameObject* o = battlescene::Effect(w, root, e.name, e.color, e.size);
    o->transform.localPosition = e.at * glm::vec3(1.f, height / 2.f, 1.f);
    if (auto* p = o->GetComponent<ParticleSystem>()) p->duration = e.duration;
  }
  for (const KindGlow& g : kChargeGlows)
    if (kind == g.kind)
      if (GameObject* tame = root->Find("EffTame"))
        if (auto* p = tame->GetComponent<ParticleSystem>()) {
          p->color = g.color;
          p->size = height;
        }
  if (auto* animator = root->GetComponent<Animator>()) animator->SetController(YoukaiController());
  if (auto* enemy = root->GetComponent<BEnemyContoroller>())
    for (int i = 0; i < kColorVariants; ++i)
      enemy->EColorMaterials.push_back(std::make_shared<Material>("EnemyColor" + std::to_string(i)));
}

std::vector<std::string> KindsNamedByLooks() {
  std::vector<std::string> names;
  for (const KindEffect& e : kEffects) names.push_back(e.kind);
  for (const KindGlow& g : kChargeGlows) names.push_back(g.kind);
  for (const std::string& kind : TallKinds()) names.push_back(kind);
  return names;
}

}  // namespace kagura
