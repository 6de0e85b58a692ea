#include "content/StoryProps.h"

#include <array>
#include <string>
#include <utility>

#include "battle/BEnemyContoroller.h"
#include "battle/BattleController.h"
#include "content/BattleScene.h"
#include "content/EmbeddedData.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/Sprite.h"

namespace kagura {

namespace {

using battlescene::Effect;

// The right forearm of a figure's rig, where the scenes find what it holds.
constexpr const char* kForearm[] = {"Armature",   "BMain",      "BMainSub",   "Hips",       "Spine",         "Chest",
                                    "UpperChest", "Shoulder.R", "UpperArm.R", "LowerArm.R", "LowerArm.001.R"};

// Seal light, last light, ice and the tengu's seal: one colour each, the element's.
constexpr Color kSeal{0.5882353f, 0.8156863f, 1.f, 0.7f};
constexpr Color kLast{0.95f, 0.97f, 1.f, 0.8f};
constexpr Color kIce{0.75f, 0.9f, 1.f, 0.9f};
constexpr Color kSpark{1.f, 0.75f, 0.3f, 1.f};

// The event materials: the villager's clothes, the frozen snow child, the snow woman's two looks.
constexpr std::array<Color, 4> kEventTints = {{
    {0.72f, 0.62f, 0.5f, 1.f},
    {0.7f, 0.86f, 1.f, 1.f},
    {0.92f, 0.95f, 1.f, 1.f},
    {0.75f, 0.8f, 0.95f, 1.f},
}};

SpriteRef PropSprite(const std::string& name) {
  Sprite s;
  s.name = name;
  if (auto svg = EmbeddedFile("art/props/" + name + ".svg")) {
    s.shape = Sprite::Shape::None;
    s.svg = *svg;
  } else {
    s.shape = Sprite::Shape::RoundRect;
    s.fill = {0.42f, 0.39f, 0.44f, 1};
    s.outline = {0.106f, 0.078f, 0.125f, 1};
  }
  return MakeSprite(s);
}

GameObject* Picture(World& w, GameObject* parent, const std::string& name, SpriteRef sprite, float h) {
  auto* o = w.CreateObject(name, parent);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = {h, h};
  r->pivot = {0.5f, 0.f};
  return o;
}

// A standing figure that the scenes animate.
GameObject* Figure(World& w, GameObject* parent, const std::string& name, const std::string& drawing, glm::vec3 at,
                   float h) {
  auto* o = Picture(w, parent, name, FigureSprite(drawing), h);
  o->transform.localPosition = at;
  o->AddComponent<Animator>();
  return o;
}

// The chain of rig bones down to the right forearm, under a figure.
GameObject* Forearm(World& w, GameObject* figure, float h) {
  GameObject* bone = figure;
  for (const char* name : kForearm) bone = w.CreateObject(name, bone);
  bone->transform.SetPosition(figure->transform.position() + glm::vec3(0.3f, h * 0.5f, 0.f));
  return bone;
}

// The shrine at night, the stray samurai with his sword, the child and the two kappa.
GameObject* OpeningBox(World& w, GameObject* parent) {
  auto* box = w.CreateObject("OpeningBox", parent);
  Picture(w, box, "ZinzyaBox", PropSprite("Zinzya"), 4.f)->transform.localPosition = {-1.5f, 0.f, 2.5f};
  auto* rounin = Figure(w, box, "Rounin", "Ronin", {0.5f, 0.f, 1.2f}, 1.8f);
  auto* sword = Picture(w, Forearm(w, rounin, 1.8f), "SakuraYukiTou", PropSprite("Katana"), 0.9f);
  sword->transform.localPosition = {0.f, 0.f, 0.f};
  // The blade the samurai strikes from his hand, over the one he holds.
  Picture(w, rounin, "Katana", PropSprite("Katana"), 0.9f)->transform.localPosition = {0.3f, 0.9f, -0.01f};
  Effect(w, rounin, "EffHibana", kSpark, 1.f)->transform.localPosition = {0.3f, 1.f, -0.3f};
  Figure(w, box, "Kodomo", "Child", {0.f, 0.f, 0.8f}, 1.1f);
  Figure(w, box, "Kappa", "Kappahumanoid", {0.f, 0.f, 0.8f}, 1.8f);
  Figure(w, box, "Kappa2", "Kappahumanoid", {1.4f, 0.f, 1.f}, 1.8f);
  Effect(w, box, "EffRoueizin2", {0.6f, 0.5f, 0.9f, 0.9f}, 1.6f);
  return box;
}

// Two villagers: the first one is the root's child "Noumin", the second "Noumin2".
GameObject* Noumin(World& w, GameObject* parent) {
  auto* root = w.CreateObject("Noumin", parent);
  Figure(w, root, "Noumin", "Villager", {0.f, 0.f, 0.f}, 1.75f);
  Figure(w, root, "Noumin2", "Villager", {0.9f, 0.f, 0.4f}, 1.7f);
  return root;
}

GameObject* StoneBasket(World& w, GameObject* parent) {
  auto* o = Picture(w, parent, "StoneBasket", PropSprite("StoneBasket"), 1.1f);
  o->transform.localPosition = {1.8f, 0.f, 0.8f};
  return o;
}

GameObject* TakibiBox(World& w, GameObject* parent) {
  auto* box = w.CreateObject("TakibiBox", parent);
  box->transform.localPosition = {0.9f, 0.f, -3.2f};
  Picture(w, box, "Takibi", PropSprite("Takibi"), 1.f);
  Effect(w, box, "Hinoko", {1.f, 0.55f, 0.2f, 0.9f}, 1.2f, true)->SetActive(true);
  return box;
}

}  // namespace

void RegisterStoryResources(World& w, BattleController* battle) {
  const std::pair<const char*, World::ResourceBuilder> resources[] = {
      {"Event/OpeningBox", OpeningBox},
      {"Event/Noumin", Noumin},
      {"Event/StoneBasket", StoneBasket},
      {"Event/TakibiBox", TakibiBox},
  };
  for (auto& [path, build] : resources)
    if (!w.HasResource(path)) w.RegisterResource(path, build);
  // The heroes' story effects sit with their battle effects.
  if (GameObject* sa = w.Find("EffectBox/EffSaBox")) Effect(w, sa, "EffSanZokusei", {1.f, 1.f, 0.92f, 0.9f}, 2.f, true);
  if (GameObject* mi = w.Find("EffectBox/EffMiBox")) {
    Effect(w, mi, "EffHuuin", kSeal, 2.2f, true);
    Effect(w, mi, "EffPapleSmoke", {0.6f, 0.4f, 0.8f, 0.8f}, 1.6f, true);
  }
  // The statue's hat sits on its head.
  if (GameObject* zizou = w.Find("BackGroundBox/Zizou")) {
    if (auto* r = zizou->GetComponent<SpriteRenderer>()) r->sprite = PropSprite("Zizou");
    if (GameObject* kasa = w.Find("BackGroundBox/kasa")) {
      kasa->SetParent(zizou, false);
      kasa->transform.localPosition = {0.f, 0.55f, -0.02f};
      if (auto* r = kasa->GetComponent<SpriteRenderer>()) {
        r->sprite = PropSprite("Kasa");
        r->size = {0.8f, 0.8f};
      }
    }
  }
  // Field 3's bridge spans the river behind the youkai, not the middle of the stage.
  if (GameObject* bridge = w.Find("BackGroundBox/Bridge")) {
    bridge->transform.localPosition = {0.f, -0.2f, 11.f};
    if (auto* r = bridge->GetComponent<SpriteRenderer>()) {
      r->sprite = PropSprite("Bridge");
      r->size = {7.f, 7.f};
      r->sortingOrder = -6;
    }
  }
  // The snowbound farmhouse of the snow woman's scenes stands far back, behind the youkai.
  if (GameObject* house = w.Find("BackGroundBox/OldHouse")) {
    house->transform.localPosition = {-3.8f, 0.f, 9.5f};
    if (auto* r = house->GetComponent<SpriteRenderer>()) {
      r->sprite = PropSprite("OldHouse");
      r->size = {4.5f, 4.5f};
      r->sortingOrder = -6;
    }
  }
  if (!battle) return;
  battle->EventMaterial.clear();
  for (size_t i = 0; i < kEventTints.size(); ++i) {
    auto m = std::make_shared<Material>("EventMaterial" + std::to_string(i));
    m->SetFloat("_ColorR", kEventTints[i].r);
    m->SetFloat("_ColorG", kEventTints[i].g);
    m->SetFloat("_ColorB", kEventTints[i].b);
    m->SetFloat("_ColorA", kEventTints[i].a);
    battle->EventMaterial.push_back(m);
  }
}

void DressStoryParts(World& w, GameObject* root, const EnemyKindData& kind) {
  // The story's kinds by their rows: a name that is no kind throws as the first template is built.
  auto is = [&kind](const char* name) { return &kind == &BEnemyContoroller::KindNamed(name); };
  const float height = kind.height;
  const glm::vec3 chest{0.f, height * 0.5f, -0.2f};
  if (is("Oni")) {
    Effect(w, root, "HuuinLight", kSeal, height, true)->transform.localPosition = chest;
    Effect(w, root, "LastLight", kLast, height * 1.2f)->transform.localPosition = chest;
  }
  if (is("Yukinko")) Effect(w, root, "EffIceObj", kIce, 1.8f, true)->transform.localPosition = chest;
  if (is("Yukionna")) {
    Effect(w, root, "EffIceATK", kIce, 2.f)->transform.localPosition = chest;
    if (!root->Find("EffKooriGeshiki")) Effect(w, root, "EffKooriGeshiki", kIce, 3.4f);
    Effect(w, Forearm(w, root, height), "EffIceZigai", kIce, 1.2f);
  }
  if (is("UsiwakaTengu")) Effect(w, root, "EffHuuin", kSeal, height, true)->transform.localPosition = chest;
}

}  // namespace kagura
