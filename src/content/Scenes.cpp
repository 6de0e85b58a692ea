#include "content/Scenes.h"

#include "battle/BattleController.h"
#include "content/EmbeddedData.h"
#include "content/PersistentObject.h"
#include "content/UiKit.h"
#include "core/GameController.h"
#include "hub/MapController.h"
#include "platform/Camera.h"
#include "services/ResolutionChangePanel.h"

namespace kagura {

namespace {

using namespace ui;

// The scene canvas and the panel that holds every screen's content.
GameObject* SceneRoot(World& w) {
  auto* canvas = MakeCanvas(w, nullptr, "Canvas", "Canvas", 0);
  auto* root = Stretched(w, canvas, "ResolutionChangePanelObj");
  root->AddComponent<ResolutionChangePanel>();
  return root;
}

void MainCamera(World& w, Color background) {
  auto* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 1.6f, -8};
  cam->AddComponent<Camera>()->background = background;
}

// The backdrop fills the whole screen, notch and rounded corners included: it
// sits on the canvas behind the safe-area panel that holds the scene's content.
void Backdrop(World& w, GameObject* root, Color top, Color bottom) {
  GameObject* canvas = root->parent();
  auto* back = Stretched(w, canvas, "Backdrop");
  back->SetAsFirstSibling();
  auto* sky = Stretched(w, back, "Sky");
  sky->GetComponent<RectTransform>()->anchorMin = {0.f, 0.53f};
  sky->AddComponent<Image>()->color = top;
  auto* ground = Stretched(w, back, "Ground");
  ground->GetComponent<RectTransform>()->anchorMax = {1.f, 0.53f};
  ground->AddComponent<Image>()->color = bottom;
  for (auto* o : {sky, ground}) o->GetComponent<Image>()->raycastTarget = false;
}

Text* Counter(World& w, GameObject* parent, const std::string& name, float x, const char* glyph, Color c) {
  auto* box = Box(w, parent, name + "Box", {x, 1.f}, {440, 100}, {1, 1, 1, 1}, {0, -170});
  box->GetComponent<Image>()->sprite = RoundPanel(kPanel);
  box->GetComponent<Image>()->raycastTarget = false;
  Label(w, box, "Icon", glyph, 48, {0.f, 0.5f}, {90, 90}, {60, 0}, TextAnchor::MiddleCenter, c);
  return Label(w, box, name, "0", 44, {1.f, 0.5f}, {320, 90}, {-180, 0}, TextAnchor::MiddleRight);
}

void BuildMap(World& w) {
  MainCamera(w, {0.05f, 0.04f, 0.08f, 1});
  auto* root = SceneRoot(w);
  Backdrop(w, root, {0.16f, 0.12f, 0.24f, 1}, {0.10f, 0.16f, 0.12f, 1});
  Label(w, root, "TitleTx", "神楽", 200, {0.5f, 0.68f}, {900, 280}, {0, 0}, TextAnchor::MiddleCenter, kGold);
  Label(w, root, "SubTitleTx", "侍と巫女、百二十日の妖退治", 44, {0.5f, 0.68f}, {1000, 80}, {0, -190});
  auto* mc = w.CreateObject("MapController");
  mc->tag = "MapController";
  auto* map = mc->AddComponent<MapController>();
  map->MoneyTx = RefTo(Counter(w, root, "MoneyTx", 0.27f, "銭", kGold));
  map->MagaTx = RefTo(Counter(w, root, "MagaTx", 0.73f, "玉", {0.55f, 0.85f, 0.75f, 1}));
  MakeButton(w, root, "BattleButton", "出陣", {0.5f, 0.f}, {520, 170}, {0, 420}, [map] { map->BattleButton(); });
  MakeButton(w, root, "ConfigButton", "設定", {1.f, 1.f}, {200, 100}, {-130, -60},
             [map] { map->ConfigPanelOpen(); }, {0.25f, 0.22f, 0.3f, 1});
}

void BuildBattle(World& w) {
  MainCamera(w, {0.04f, 0.05f, 0.10f, 1});
  auto* root = SceneRoot(w);
  Backdrop(w, root, {0.10f, 0.12f, 0.26f, 1}, {0.08f, 0.12f, 0.10f, 1});
  w.CreateObject("Global Volume")->AddComponent<PostProcessVolume>();
  auto* bc = w.CreateObject("BattleController");
  bc->tag = "BattleController";
  auto* battle = bc->AddComponent<BattleController>();
  auto* ui = Node(w, root, "BattleUIBox");
  ui->GetComponent<RectTransform>()->Stretch();
  Label(w, ui, "NowDayTx", "", 56, {0.5f, 1.f}, {600, 100}, {0, -170}, TextAnchor::MiddleCenter, kGold);
  MakeButton(w, ui, "RestButton", "休む", {0.5f, 0.f}, {480, 160}, {0, 420}, [battle] { battle->RestButton(); });
  MakeButton(w, ui, "ConfigButton", "設定", {1.f, 1.f}, {200, 100}, {-130, -60},
             [battle] { battle->ConfigPanelOpen(); }, {0.25f, 0.22f, 0.3f, 1});
}

}  // namespace

void RegisterScenes(World& w) {
  w.RegisterScene("Map", BuildMap);
  w.RegisterScene("Battle", BuildBattle);
}

void BootGame(World& w) {
  for (auto& [path, text] : EmbeddedFiles()) w.textAssets.emplace(path, text);
  RegisterScenes(w);
  BuildPersistentObject(w);
  w.LoadSceneNow("Map");
}

}  // namespace kagura
