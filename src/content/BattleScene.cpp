// The battle stage: camera, lights, the backdrop and the two rings of ground
// pieces, the story props (hidden), the effect pools, the combatants'
// containers and the controller with its helpers.
#include "content/BattleScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "battle/BCameraMove.h"
#include "battle/BEAppear.h"
#include "battle/BTxAnimation.h"
#include "battle/BVanishFunk.h"
#include "battle/BattleController.h"
#include "battle/ObjectMove.h"
#include "content/BackdropLight.h"
#include "content/SkillEffects.h"
#include "content/StoryProps.h"
#include "content/UiKit.h"
#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "services/ResolutionChangePanel.h"
#include "story/BEventSystem.h"

namespace kagura {

namespace {

using ui::ShapeSprite;

using battlescene::Effect;

// A high camera behind the heroes, looking down on the field: the youkai stand above the heroes on screen.
constexpr glm::vec3 kCameraPosition{0.f, 3.8f, -10.5f};
constexpr glm::vec3 kCameraLooksAt{0.f, 1.f, 0.f};
constexpr float kFieldOfView = 55.f;
// The backdrop: how far beyond the camera, how many screens tall, and where its horizon lies
// (from its top) and should lie on screen (from the screen's top).
constexpr float kBackdropDistance = 40.f, kBackdropScreens = 2.1f, kBackdropHorizon = 0.6f, kScreenHorizon = 0.27f;
constexpr glm::vec3 kStageCentre{0.f, 0.f, -1.f};
constexpr float kRing1Radius = 5.5f, kRing2Radius = 8.f;

// Tints of the nine background materials: 0 all black, then the fields' rings and grounds.
// The ground pieces are soft patches, so the tints are half clear.
constexpr std::array<Color, BattleController::kBackGroundMaterials> kMaterialTints = {{
    {0.f, 0.f, 0.f, 1},
    {0.10f, 0.20f, 0.14f, 0.35f},
    {0.16f, 0.28f, 0.18f, 0.4f},
    {0.14f, 0.16f, 0.12f, 0.35f},
    {0.85f, 0.92f, 0.98f, 0.4f},
    {0.90f, 0.95f, 1.f, 0.35f},
    {0.40f, 0.32f, 0.22f, 0.4f},
    {0.22f, 0.30f, 0.40f, 0.4f},
    {0.16f, 0.18f, 0.24f, 0.4f},
}};

// Treasure boxes by item kind 0..6; 7 the red box; 8 spare.
constexpr std::array<Color, BattleController::kBackGroundMaterials> kTreasureTints = {{
    {0.75f, 0.75f, 0.80f, 1},
    {0.55f, 0.70f, 0.95f, 1},
    {0.60f, 0.85f, 0.60f, 1},
    {0.95f, 0.85f, 0.45f, 1},
    {0.95f, 0.70f, 0.85f, 1},
    {0.70f, 0.60f, 0.95f, 1},
    {0.95f, 0.95f, 0.95f, 1},
    {0.86f, 0.20f, 0.16f, 1},
    {1.f, 1.f, 1.f, 1},
}};

MaterialRef Tinted(const std::string& name, Color c) {
  auto m = std::make_shared<Material>(name);
  m->SetFloat("_ColorR", c.r);
  m->SetFloat("_ColorG", c.g);
  m->SetFloat("_ColorB", c.b);
  m->SetFloat("_ColorA", c.a);
  return m;
}

GameObject* Prop(World& w, GameObject* parent, const std::string& name, SpriteRef sprite, glm::vec3 at, float h) {
  auto* o = w.CreateObject(name, parent);
  o->transform.localPosition = at;
  if (sprite) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->size = {h, h};
    r->pivot = {0.5f, 0.f};
  }
  return o;
}

void BuildCamera(World& w) {
  auto* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = kCameraPosition;
  cam->transform.LookAt(kCameraLooksAt);
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = kFieldOfView;
  camera->background = {0.118f, 0.102f, 0.2f, 1};
  cam->AddComponent<BCameraMove>();
  auto* ui = w.CreateObject("UI Camera");
  ui->tag = "UICamera";
  ui->AddComponent<Camera>()->enabled = false;
}

void BuildLights(World& w) {
  for (const char* name : {"Light0", "Light1"}) {
    auto* l = w.CreateObject(name);
    l->tag = "Light";
    l->AddComponent<Light>();
  }
  w.CreateObject("Global Volume")->AddComponent<PostProcessVolume>();
}

// Places the three copies of the backdrop for a screen of this aspect, before the camera
// where it stands and the way it turns (a story scene moves it), at the battle camera's
// tilt, so that a camera looking level sees more of the sky. The
// picture is sized for the portrait layout; a narrower screen sees more above and below (the
// camera keeps the layout's width in view), so the picture grows about its horizon to cover it.
void FitBackdrops(World& w, GameObject* back, float aspect) {
  const Camera* camera = MainCamera(w);
  if (!back || !camera) return;
  const glm::vec3 eye = camera->transform().position();
  const glm::vec3 look = camera->transform().forward(), battle = kCameraLooksAt - kCameraPosition;
  const float turn = std::atan2(look.x, look.z) - std::atan2(battle.x, battle.z);
  const glm::vec3 forward =
      glm::normalize(glm::vec3(glm::rotate(glm::mat4(1.f), turn, glm::vec3(0, 1, 0)) * glm::vec4(battle, 0.f)));
  const glm::vec3 up = glm::normalize(glm::cross(glm::cross(forward, glm::vec3(0, 1, 0)), forward));
  const glm::vec3 right = glm::normalize(glm::cross(forward, up));
  const float view = 2.f * kBackdropDistance * std::tan(glm::radians(kFieldOfView * 0.5f));
  const float seen = kBackdropDistance * std::tan(glm::radians(camera->VerticalFieldOfView(aspect) * 0.5f));
  // The horizon stays where the field's meets it; the picture's lower part reaches past the view.
  const float horizon = view * (0.5f - kScreenHorizon);
  const float height = std::max(view * kBackdropScreens, (horizon + seen * 1.05f) / (1.f - kBackdropHorizon));
  const float top = horizon + height * kBackdropHorizon;
  // Copies either side fill a window wider than the picture.
  const float width = height * 540.f / 960.f;
  for (int side : {0, -1, 1}) {
    GameObject* backdrop = back->Find(side == 0 ? "Backdrop" : side < 0 ? "BackdropLeft" : "BackdropRight");
    auto* r = backdrop ? backdrop->GetComponent<SpriteRenderer>() : nullptr;
    if (!r) continue;
    backdrop->transform.localPosition = eye + forward * kBackdropDistance + up * top + right * (width * float(side));
    r->size = {width, height};
  }
}

// Keeps the backdrop covering the view when the window changes shape or the camera moves.
class BackdropFit : public Component {
 public:
  void LateUpdate() override {
    const Screen& screen = *world().services.screen;
    const float aspect = screen.height > 0 ? float(screen.width) / float(screen.height) : 0.f;
    const Camera* camera = MainCamera(world());
    const glm::vec3 at = camera ? camera->transform().position() : glm::vec3(0.f);
    const glm::quat turn = camera ? camera->transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    if (aspect == aspect_ && at == at_ && turn == turn_) return;
    aspect_ = aspect;
    at_ = at;
    turn_ = turn;
    FitBackdrops(world(), &gameObject(), aspect);
  }

 private:
  float aspect_ = -1.f;
  glm::vec3 at_{0.f};
  glm::quat turn_{1.f, 0.f, 0.f, 0.f};
};

void BuildBackground(World& w) {
  auto* back = w.CreateObject("BackGroundBox");
  // The picture behind everything: a billboard far beyond the stage, swapped per field,
  // larger than the view so that its horizon meets the field's.
  for (const char* name : {"Backdrop", "BackdropLeft", "BackdropRight"}) {
    auto* backdrop = Prop(w, back, name, BackdropSprite("Forest"), {}, 1.f);
    backdrop->tag = "BattleBackdrop";
    auto* r = backdrop->GetComponent<SpriteRenderer>();
    r->pivot = {0.5f, 1.f};
    r->sortingOrder = -10;
  }
  back->AddComponent<BackdropFit>()->LateUpdate();
  back->AddComponent<BackdropLight>();
  // The ground under the youkai: a broad patch in the ground material.
  auto* ground = w.CreateObject("Ground", back);
  ground->transform.localPosition = {0.f, -0.5f, 1.8f};
  auto* floor = ground->AddComponent<SpriteRenderer>();
  floor->sprite = ShapeSprite(Sprite::Shape::Circle, {1.f, 1.f, 1.f, 1});
  floor->size = {9.f, 1.f};
  floor->pivot = {0.5f, 0.5f};
  floor->sortingOrder = -5;
  for (auto [name, radius] : {std::pair{"Circle1", kRing1Radius}, std::pair{"Circle2", kRing2Radius}}) {
    auto* ring = w.CreateObject(name, back);
    ring->transform.localPosition = kStageCentre;
    for (int i = 0; i < BattleController::kGroundPieces; ++i) {
      const float a = glm::radians(float(i * 45));
      auto* piece = w.CreateObject("forestCircle" + std::to_string(i * 45), ring);
      piece->transform.localPosition = {radius * std::sin(a), 0.f, radius * std::cos(a)};
      piece->transform.SetLocalEulerAngles({0.f, float(i * 45), 0.f});
      // A patch of the field's ground; its colour is the ring's material.
      auto* r = piece->AddComponent<SpriteRenderer>();
      r->sprite = ShapeSprite(Sprite::Shape::Circle, {1.f, 1.f, 1.f, 1});
      r->size = {1.8f, 0.3f};
      r->pivot = {0.5f, 0.5f};
      r->sortingOrder = -4;
    }
  }
  // Scenery and story props, all hidden until a field or a scene shows them.
  const Color ink = ui::kInk;
  Prop(w, back, "MoonBackSprite", ShapeSprite(Sprite::Shape::Circle, {0.96f, 0.88f, 0.62f, 1}), {3.5f, 5.5f, 14.f},
       3.f);
  Prop(w, back, "SaSprite", FigureSprite("Samurai"), {0.f, 0.f, -1.f}, 2.4f);
  auto* snow = Prop(w, back, "SnowBox", nullptr, {0.f, 4.f, 2.f}, 1.f);
  Effect(w, snow, "Snow", {0.92f, 0.96f, 1.f, 0.8f}, 9.f, true)->SetActive(true);
  Prop(w, back, "OldHouse", ShapeSprite(Sprite::Shape::Rect, {0.42f, 0.32f, 0.24f, 1}, ink), {-5.f, 0.f, 8.f}, 3.5f);
  Prop(w, back, "Bridge", ShapeSprite(Sprite::Shape::RoundRect, {0.55f, 0.30f, 0.20f, 1}, ink), {0.f, -0.6f, 7.f}, 2.f);
  Prop(w, back, "ZinzyaBox", ShapeSprite(Sprite::Shape::Rect, {0.72f, 0.18f, 0.14f, 1}, ink), {4.5f, 0.f, 9.f}, 3.f);
  Prop(w, back, "Zizou", ShapeSprite(Sprite::Shape::RoundRect, {0.55f, 0.55f, 0.58f, 1}, ink), {-3.5f, 0.f, 4.f}, 0.9f);
  const std::pair<const char*, const char*> figures[] = {
      {"Rounin", "Ronin"},       {"Kodomo", "Child"},      {"Kappa", "Kappahumanoid"}, {"Kappa2", "Kappahumanoid"},
      {"kasa", "KarakasaObake"}, {"Oni", "Oni"},           {"Noumin1", "Villager"},    {"Noumin2", "Villager"},
      {"Yukinko", "Yukinko"},    {"YukiOnna", "Yukionna"}, {"Raizyu", "Raizyuu"},      {"Baku", "Baku"},
      {"Tengu", "UsiwakaTengu"}};
  for (auto [slot, figure] : figures) Prop(w, back, slot, FigureSprite(figure), {0.f, 0.f, 3.f}, 2.f);
  Prop(w, back, "RKatanaRightArm", nullptr, {0.f, 1.f, 3.f}, 1.f);
  Prop(w, back, "Basket", ShapeSprite(Sprite::Shape::RoundRect, {0.70f, 0.55f, 0.30f, 1}, ink), {0.5f, 0.f, 2.f}, 0.5f);
  const std::pair<const char*, Color> glows[] = {{"EffRoueizin2", {0.6f, 0.5f, 0.9f, 0.9f}},
                                                 {"EffHeal", {0.4f, 0.9f, 0.5f, 0.9f}},
                                                 {"SmokeTrailPaple", {0.6f, 0.4f, 0.8f, 0.8f}},
                                                 {"TakibiBox", {1.f, 0.55f, 0.2f, 0.9f}},
                                                 {"HuuinLight", {0.95f, 0.9f, 0.6f, 0.9f}},
                                                 {"LastLight", {1.f, 1.f, 0.9f, 0.9f}},
                                                 {"Hibana", {1.f, 0.7f, 0.3f, 1.f}},
                                                 {"EffRevive", {0.95f, 0.9f, 0.6f, 0.9f}}};
  for (auto& [name, color] : glows) Effect(w, back, name, color, 2.f, true)->transform.localPosition = {0.f, 1.f, 1.f};
}

// A pool of bursts that hide themselves a second after each showing.
void Pool(World& w, GameObject* effects, const std::string& name, int count, Color color, float size) {
  auto* box = w.CreateObject(name, effects);
  for (int i = 0; i < count; ++i) {
    auto* e = Effect(w, box, name + std::to_string(i), color, size);
    e->AddComponent<BVanishFunk>()->VanishType = BVanishFunk::Type::DeathParticle;
  }
}

void BuildEffects(World& w) {
  auto* effects = w.CreateObject("EffectBox");
  Pool(w, effects, "EffDeathBox", 6, {0.75f, 0.55f, 0.95f, 1}, 1.6f);
  Pool(w, effects, "EffBreakBox", 4, {0.45f, 0.75f, 0.95f, 1}, 1.8f);
  Pool(w, effects, "EffDamageBox", 10, {1.f, 0.85f, 0.55f, 1}, 0.9f);
  Pool(w, effects, "EffAppearSmokeBox", 6, {0.70f, 0.68f, 0.75f, 0.9f}, 1.4f);
  // Treasure boxes: a small chest that glows ("Light") for the best items.
  auto* chests = w.CreateObject("EffTresureBox", effects);
  for (int i = 0; i < 6; ++i) {
    auto* chest = w.CreateObject("EffTresure" + std::to_string(i), chests);
    auto* r = chest->AddComponent<SpriteRenderer>();
    r->sprite = ShapeSprite(Sprite::Shape::RoundRect, {1.f, 1.f, 1.f, 1}, ui::kInk);
    r->size = {0.45f, 0.32f};
    r->pivot = {0.5f, 0.f};
    Effect(w, chest, "Light", {1.f, 0.9f, 0.5f, 0.9f}, 0.9f, true)->transform.localPosition = {0.f, 0.2f, 0.f};
    chest->AddComponent<BVanishFunk>()->VanishType = BVanishFunk::Type::DeathParticle;
    chest->SetActive(false);
  }
  const char* saEffects[] = {"EffSaSlash",      "EffSenzin",     "EffIssen",     "EffHituretusen",  "EffMidareSenpuzin",
                             "EffHissenranzan", "EffShuneizin",  "EffMikiri",    "EffRoueizinnear", "EffRoueizin",
                             "EffGeneinoTati",  "EffMeisou",     "EffIaiStance", "EffIai",          "EffIaiHou",
                             "EffIaiGeki",      "EffIaiGekiAll", "EffIaiMakoto"};
  auto* sa = w.CreateObject("EffSaBox", effects);
  for (const char* name : saEffects) Effect(w, sa, name, {0.85f, 0.92f, 1.f, 1}, 1.6f);
  const char* miEffects[] = {"EffMiNATK",         "EffShinkouYaarashi",    "EffTumuziKaze",
                             "EffYataGarasu",     "EffKamiNoSabaki",       "EffOnigouka",
                             "EffShouKon",        "EffYuukonRanbu",        "EffTamashiOkuri",
                             "EffAratamaShourai", "EffAratamaShouraiNear", "EffKooriGeshiki",
                             "EffExplodeRen",     "EffKouBounoZin",        "EffShuurei",
                             "EffSintakunoGi",    "EffRaisengeki"};
  auto* mi = w.CreateObject("EffMiBox", effects);
  for (const char* name : miEffects) Effect(w, mi, name, {0.98f, 0.85f, 0.55f, 1}, 1.6f);
  battlescene::DressSkillEffects(w, effects);
}

}  // namespace

void BuildBattleScene(World& w) {
  RegisterBattleResources(w);
  std::vector<SpriteRef> backdrops;
  for (const char* name : {"Forest", "SnowField", "Village", "RiverBridge", "AllBlack"})
    backdrops.push_back(BackdropSprite(name));
  w.spriteSets["Sprite/BattleBackdrop"] = backdrops;
  BuildCamera(w);
  BuildLights(w);
  BuildBackground(w);
  BuildEffects(w);
  auto* characters = w.CreateObject("CharacterBox");
  characters->tag = "CharacterBox";
  battlescene::BuildHeroes(w, w.CreateObject("PlayerBox", characters));
  w.CreateObject("EnemyBox", characters);
  // The controller and its helpers.
  auto* bc = w.CreateObject("BattleController");
  bc->tag = "BattleController";
  auto* battle = bc->AddComponent<BattleController>();
  bc->AddComponent<BEAppear>();
  battle->ObjectMoveScript = RefTo(bc->AddComponent<ObjectMove>());
  for (size_t i = 0; i < kMaterialTints.size(); ++i) {
    battle->BackGroundMaterial.push_back(Tinted("BackGround" + std::to_string(i), kMaterialTints[i]));
    battle->EffTresureMaterial.push_back(Tinted("Tresure" + std::to_string(i), kTreasureTints[i]));
  }
  RegisterStoryResources(w, battle);
  battle->BEventSystemScript = RefAs<DayEvents>(bc->AddComponent<BEventSystem>());
  // The interface on the scene canvas.
  auto* canvas = ui::MakeCanvas(w, nullptr, "Canvas", "Canvas", 0);
  auto* root = ui::Stretched(w, canvas, "ResolutionChangePanelObj");
  root->AddComponent<ResolutionChangePanel>();
  battlescene::BuildInterface(w, root, battle);
}

}  // namespace kagura
