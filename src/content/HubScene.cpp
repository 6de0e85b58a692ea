// The hub scene's content: the courtyard stage with the resting heroes, the
// title bar, the top and bottom rows of the main interface, the panels over
// them and the list entry templates.
#include "content/HubScene.h"

#include <cmath>
#include <map>
#include <memory>

#include "battle/BPowerUpSlider.h"
#include "battle/UIImageAnimation.h"
#include "content/HubSceneKit.h"
#include "content/HubSceneRewards.h"
#include "hub/SelectSellButton.h"
#include "hub/SkillButtonData.h"
#include "hub/SkillItemButtonData.h"
#include "platform/Animator.h"
#include "platform/AnimatorPose.h"
#include "platform/Camera.h"
#include "platform/FigureParts.h"
#include "platform/Presentation.h"
#include "services/ResolutionChangePanel.h"

namespace kagura {

namespace {

using namespace ui;
using namespace hubscene;

// --- the stage

// A figure drawing in a held pose, as one picture: its parts set where the pose puts them,
// to the degree, with the groups `hidden` left out. Kept for the run (the art cache knows a
// drawing by where its text lies), a few dozen at most; nullptr past that or without parts.
SpriteRef PosedDrawing(const Sprite& whole, const std::vector<std::string>& hidden, FigurePose pose) {
  struct Posed {
    std::string text;
    SpriteRef sprite;
  };
  static std::map<std::string, std::unique_ptr<Posed>> drawings;
  constexpr size_t kMaxDrawings = 64;
  std::string key = whole.name;
  for (const std::string& id : hidden) key += "|" + id;
  for (PartPose& p : pose.parts) {
    p.angle = std::round(p.angle), p.squash = std::round(p.squash * 100.f) / 100.f;
    key += "|" + std::to_string(int(p.angle)) + "," + std::to_string(int(p.squash * 100.f));
  }
  if (auto it = drawings.find(key); it != drawings.end()) return it->second->sprite;
  if (drawings.size() >= kMaxDrawings || whole.svg.empty()) return nullptr;
  const std::string art = WithoutGroups(whole.svg, hidden);
  auto layout = ParseFigureLayout(art);
  if (!layout) return nullptr;
  auto posed = std::make_unique<Posed>();
  posed->text = PosedSvg(art, *layout, pose, 1.f);
  Sprite s = whole;
  s.svg = posed->text;
  posed->sprite = MakeSprite(s);
  return drawings.emplace(key, std::move(posed)).first->second->sprite;
}

// A hero drawn on the canvas in the pose of its animation state (sitting, here):
// its parts posed as the stage poses its figures, squashed and shifted about its feet.
class HubFigure : public Component {
 public:
  std::vector<std::string> hiddenGroups;  // groups of the drawing left out (the blade of a sheathed sword)

  void Start() override {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) base_ = rt->anchoredPosition;
    if (auto* img = gameObject().GetComponent<Image>()) whole_ = img->sprite;
  }
  void LateUpdate() override {
    auto* animator = gameObject().GetComponent<Animator>();
    auto* rt = gameObject().GetComponent<RectTransform>();
    auto* img = gameObject().GetComponent<Image>();
    if (!animator || !rt || !img || !whole_) return;
    const FigurePose pose = PoseOf(*animator);
    SpriteRef posed = PosedDrawing(*whole_, hiddenGroups, pose);
    img->sprite = posed ? posed : whole_;
    // A drawing without parts folds as a whole.
    const glm::vec2 scale = posed ? pose.scale : pose.WholeScale();
    transform().localScale = {scale.x, scale.y, 1.f};
    rt->anchoredPosition = base_ + glm::vec2(pose.offset.x, pose.offset.y) * rt->sizeDelta.y;
    img->color = pose.tint;
  }

 private:
  glm::vec2 base_{0.f};
  SpriteRef whole_;
};

// The courtyard at dusk fills the interface's own area; beside it, on screens of another
// shape, the sky and the ground go on in their own colours.
void BuildStage(World& w, GameObject* canvas, GameObject* root) {
  auto* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->background = kDusk;
  auto* bands = Stretched(w, canvas, "Backdrop");
  bands->SetAsFirstSibling();
  auto* sky = Stretched(w, bands, "Sky");
  sky->GetComponent<RectTransform>()->anchorMin = {0.f, 0.4f};
  auto* ground = Stretched(w, bands, "Ground");
  ground->GetComponent<RectTransform>()->anchorMax = {1.f, 0.4f};
  sky->AddComponent<Image>()->color = kDusk;
  ground->AddComponent<Image>()->color = Color::Rgb255(90, 80, 96);
  auto* courtyard = Stretched(w, root, "Courtyard");
  courtyard->AddComponent<Image>()->sprite = Art("art/backdrops/Hub.svg");
  for (auto* o : {sky, ground, courtyard}) o->GetComponent<Image>()->raycastTarget = false;
  // The heroes rest on the courtyard's stones, between the two rows of buttons.
  auto* box = Stretched(w, root, "CharacterBox");
  box->tag = "CharacterBox";
  auto* players = Stretched(w, box, "PlayerBox");
  const std::pair<const char*, float> heroes[] = {{"Samurai", 300.f}, {"Miko", 780.f}};
  for (auto [name, x] : heroes) {
    auto* hero = w.CreateObject(name, players);
    hero->AddComponent<RectTransform>()->Place({0.f, 1.f}, {620, 620}, {x, -1262.f}, {0.5f, 12.f / 512.f});
    auto* img = hero->AddComponent<Image>();
    img->sprite = Art(std::string("art/figures/") + name + ".svg", name[0] == 'S' ? "侍" : "巫");
    img->raycastTarget = false;
    hero->AddComponent<Animator>();
    // The sword rests sheathed at his hip.
    if (name[0] == 'S')
      hero->AddComponent<HubFigure>()->hiddenGroups = {"blade"};
    else
      hero->AddComponent<HubFigure>();
  }
}

void BuildTitleBar(World& w, GameObject* root, const Map& map) {
  auto* bar = Area(w, root, "TitleBar", 0, 0, 1080, kTitleBarH);
  bar->AddComponent<Image>()->color = Color::Rgb255(30, 26, 51);
  // The texts are children of the root and not of the bar, so they have to be created after it to
  // be drawn on top.
  Tx(w, root, "TitleTx", "神楽", 80, 48, 6, 240, 100, TextAnchor::MiddleLeft, kGold);
  Tx(w, root, "NowDayTx", "", 44, 300, 6, 300, 100, TextAnchor::MiddleLeft);
  Tx(w, root, "PlaceTx", "社の境内", 32, 600, 6, 290, 100, TextAnchor::MiddleRight, {0.8f, 0.75f, 0.7f, 1});
  Btn(w, root, "ConfigButton", "設定", 910, 8, 150, 96, Call(map, &MapController::ConfigPanelAppear), kQuiet);
}

void BuildUpUi(World& w, GameObject* root, const Map& map) {
  auto* up = Area(w, root, "UpUiBox", 0, kUpUiY, 1080, 110);
  Counter(w, up, "MoneyTx", "銭", 24, 0, 430, "Money");
  Counter(w, up, "MagaTx", "玉", 466, 0, 320, "Magatama");
  // The red treasure boxes and the special box, each opening its panel.
  auto* red = Btn(w, up, "RedTresureBoxButton", "", 806, -4, 116, 116,
                  Call(map, &MapController::RedTresureBoxPanelAppear), {1, 1, 1, 0});
  Picture(w, &red->gameObject(), "Image", Art("art/icons/TreasureRed.svg", "箱"), 8, 4, 100);
  Tx(w, &red->gameObject(), "BoxCountTx", "×0", 32, 30, 70, 90, 46, TextAnchor::MiddleRight, kGold)->outline = kInk;
  auto* special = Btn(w, up, "SpecialBoxButton", "", 940, -4, 116, 116,
                      Call(map, &MapController::SpecialBoxPanelAppear), {1, 1, 1, 0});
  special->gameObject().AddComponent<UIImageAnimation>();
  Picture(w, &special->gameObject(), "Image", Art("art/icons/SpecialBox.svg", "特"), 8, 4, 100);
}

// The battle's bar is driven by the same component, and both builders give its parts the same
// names and nesting; a part renamed here should be renamed there too. Only the sizes differ, and
// the hub has no stores under its bar.
void BuildPowerUpBar(World& w, GameObject* root) {
  // The bar's own rectangle is its track; the stop button sits to its right.
  auto* bar = Area(w, root, "PowerUpSlider", 24, kBarY + 12, 770, 60);
  auto* track = bar->AddComponent<Image>();
  track->sprite = RoundPanel({0.08f, 0.06f, 0.10f, 0.9f});
  track->raycastTarget = false;
  // The same insets as in battle, 6 at the sides and 10 above and below, leave 758 by 40 of the
  // 770 by 60 track.
  auto* fill = Area(w, bar, "Fill", 6, 10, 758, 40);
  auto* img = fill->AddComponent<Image>();
  img->fillAmount = 0.f;
  img->raycastTarget = false;
  // The top third, where a tap catches the power.
  auto* good = Area(w, bar, "GoodArea", 0.67f * 770.f, 0, 0.33f * 770.f, 60);
  good->AddComponent<Image>()->color = {0.95f, 0.8f, 0.42f, 0.22f};
  good->GetComponent<Image>()->raycastTarget = false;
  // Its width is the catch area's, 0.33 of 770 or about 254, written out as a number; it has to
  // follow if the bar's width changes.
  auto* stop = Area(w, good, "EffSliderStop", 0, 0, 254, 60);
  stop->AddComponent<ParticleSystem>()->duration = 0.6f;
  Area(w, stop, "Light", 0, 0, 10, 10);
  // The handle rides the end of the fill.
  auto* handle = w.CreateObject("Handle", bar);
  // Taller than the bar by 8 on each side, and anchored at its left end, where the empty fill
  // starts.
  handle->AddComponent<RectTransform>()->Place({0.f, 0.5f}, {36, 76});
  auto* knob = w.CreateObject("HandleImage", handle);
  knob->AddComponent<RectTransform>()->Stretch();
  auto* knobImg = knob->AddComponent<Image>();
  knobImg->sprite = RoundPanel({1, 1, 1, 1}, kInk);
  knobImg->raycastTarget = false;
  auto* slider = bar->AddComponent<BPowerUpSlider>();
  Ref<BPowerUpSlider> ref = RefTo(slider);
  // Placed in the bar's own coordinates: 790 is 20 past its right end, and -12 centres a height of
  // 84 on the bar's 60. On the screen it ends at 1056, which leaves the same margin of 24 as on
  // the left.
  auto* button = Btn(w, bar, "SliderStopButton", "霊力を集める", 790, -12, 242, 84, [ref] {
    if (auto s = ref.lock()) s->SliderStopButtonFunk();
  });
  button->gameObject().GetComponentInChildren<Text>(true)->fontSize = 32;
  Area(w, &button->gameObject(), "EffSliderStopButton", 0, 0, 242, 84)->AddComponent<ParticleSystem>();
}

void MenuButton(World& w, GameObject* parent, const std::string& name, const std::string& caption, const char* icon,
                float x, float y, std::function<void()> onClick) {
  // Must be asked before the function is moved into the button, as its content cannot be relied on
  // afterwards. An empty function gives a quiet-coloured button that cannot be pressed.
  const bool opens = bool(onClick);
  auto* b = Btn(w, parent, name, "", x, y, 330, 120, std::move(onClick), opens ? kButton : kQuiet);
  b->interactable = opens;
  // The button brings a centred text of its own, left empty here. It is hidden in favour of the
  // icon and of a caption set to the icon's right.
  b->gameObject().Find("Text")->SetActive(false);
  // The first three bytes of the caption go along as the icon's sign. In UTF-8 that is exactly one
  // kana or kanji, よ for よろず屋; a caption starting with a shorter or longer character would be cut
  // wrongly.
  Picture(w, &b->gameObject(), "Icon", Art(std::string("art/icons/") + icon + ".svg", caption.substr(0, 3)), 14, 12,
          96);
  Tx(w, &b->gameObject(), "Caption", caption, 40, 118, 0, 200, 120, TextAnchor::MiddleCenter);
}

void BuildDownUi(World& w, GameObject* root, const Map& map) {
  auto* down = w.CreateObject("DownUiBox", root);
  down->AddComponent<RectTransform>()->Place({0.5f, 0.f}, {1080, 640}, {0, 0}, {0.5f, 0.f});
  MenuButton(w, down, "ShopMenuButton", "よろず屋", "Money", 24, 0, Call(map, &MapController::ShopPanelAppear));
  MenuButton(w, down, "EquipMenuButton", "装備", "Equip", 375, 0, Call(map, &MapController::EquipPanelAppear));
  MenuButton(w, down, "SkillMenuButton", "技", "SkillScroll", 726, 0, Call(map, &MapController::SkillPanelAppear));
  MenuButton(w, down, "ItemBoxMenuButton", "持ち物", "ItemBox", 24, 136, Call(map, &MapController::ItemBoxPanelAppear));
  MenuButton(w, down, "ReiMenuButton", "奉納", "Offering", 375, 136, Call(map, &MapController::ReiPanelAppear));
  MenuButton(w, down, "RibirthMenuButton", "転生", "Rebirth", 726, 136, Call(map, &MapController::RibirthPanelAppear));
  auto* count = Panel(w, down, "HaveCountBox", 24, 290, 330, 100);
  count->GetComponent<Image>()->raycastTarget = false;
  Tx(w, count, "HaveCountCaption", "持ち物", 30, 20, 0, 130, 100);
  Tx(w, count, "HaveCountTx", "", 36, 130, 0, 180, 100, TextAnchor::MiddleRight, kGold);
  auto* battle =
      Btn(w, down, "BattleButton", "出　陣", 290, 420, 500, 190, Call(map, &MapController::BattlePanelAppear));
  battle->gameObject().GetComponentInChildren<Text>(true)->fontSize = 72;
  // The extreme battles open after the story.
  Btn(w, down, "ExBattleButton", "極", 830, 440, 200, 150, Call(map, &MapController::KiwamiBattlePanelAppear), kTab);
}

void BuildInterface(World& w, const Map& map) {
  auto* canvas = MakeCanvas(w, nullptr, "Canvas", "Canvas", 0);
  auto* root = Stretched(w, canvas, "ResolutionChangePanelObj");
  root->AddComponent<ResolutionChangePanel>();
  BuildStage(w, canvas, root);
  BuildTitleBar(w, root, map);
  BuildUpUi(w, root, map);
  BuildPowerUpBar(w, root);
  BuildDownUi(w, root, map);
  // Under every open panel, below the counters and the bar, which stay in reach.
  auto* shade = Stretched(w, root, "PanelShade");
  shade->GetComponent<RectTransform>()->Stretch(0, 0, 0, kPanelY);
  shade->AddComponent<Image>()->color = {0.03f, 0.02f, 0.05f, 0.6f};
  shade->SetActive(false);
  BuildEquipPanel(w, root, map);
  BuildSkillPanel(w, root, map);
  BuildShopPanel(w, root, map);
  BuildLaterPanels(w, root, map);
  BuildItemBoxPanel(w, root, map);
  BuildBattlePanel(w, root, map);
  BuildHubSpecialBoxPanel(w, root);
  // Why an action was refused, over everything for a moment; it never takes a tap.
  auto* notice = Panel(w, root, "NoticeBox", 90, kListY + kListH - 150, 900, 130, {0.12f, 0.05f, 0.06f, 0.95f});
  notice->GetComponent<Image>()->raycastTarget = false;
  Tx(w, notice, "NoticeTx", "", 38, 20, 0, 860, 130, TextAnchor::MiddleCenter)->raycastTarget = false;
  notice->SetActive(false);
}

// --- list entry templates

GameObject* ItemEntry(World& w, GameObject* parent) {
  // Builds one row under the given parent and returns it. The icon has no picture yet and the
  // texts are empty, so a row means nothing until it has been filled in.
  auto* o = w.CreateObject("ItemButton", parent);
  o->AddComponent<RectTransform>()->Place({0.5f, 1.f}, {1000, kEntryHeight});
  auto* img = o->AddComponent<Image>();
  img->sprite = RoundPanel({1, 1, 1, 1}, {0.85f, 0.75f, 0.55f, 1});
  auto* entry = o->AddComponent<SkillItemButtonData>();
  entry->ButtonImage = RefTo(img);
  Picture(w, o, "EquipImage", nullptr, 16, 15, 120);
  Tx(w, o, "Name", "", 40, 156, 14, 600, 70);
  Tx(w, o, "Lv", "", 34, 156, 82, 300, 56);
  // Built hidden, like the "E" mark below; both exist in every row, so showing one is only a
  // matter of switching it on.
  Picture(w, o, "Lock", Badge("鍵", {0.55f, 0.42f, 0.16f, 1}), 800, 40, 70)->gameObject().SetActive(false);
  auto* mark = Tx(w, o, "E", "E", 60, 890, 20, 90, 110, TextAnchor::MiddleCenter);
  mark->bold = true;
  mark->outline = kInk;
  mark->gameObject().SetActive(false);
  // The handlers sit on the row's own trigger and lock this reference at each event, so an event
  // that comes after the entry has gone is ignored.
  Ref<SkillItemButtonData> ref = RefTo(entry);
  auto* trigger = o->AddComponent<EventTrigger>();
  trigger->onPointerDown.AddListener([ref](PointerEvent&) {
    if (auto e = ref.lock()) e->ItemButtonTouchFunk();
  });
  // Leaving the row counts as letting go. Without the exit signal, a finger that slides off before
  // lifting would leave the entry still touched.
  for (auto* signal : {&trigger->onPointerUp, &trigger->onPointerExit})
    signal->AddListener([ref](PointerEvent&) {
      if (auto e = ref.lock()) e->ItemButtonReleaseFunk();
    });
  trigger->onPointerEnter.AddListener([ref](PointerEvent&) {
    if (auto e = ref.lock()) e->ItemButtonEnter();
  });
  return o;
}

GameObject* SelectSellEntry(World& w, GameObject* parent) {
  // Made without a handler, because the handler needs the SelectSellButton component, which can
  // only be added once the button's object exists.
  Button* b = MakeButton(w, parent, "SelectSellButton", "", {0.5f, 1.f}, {280, 110}, {0, 0}, {}, kTab);
  GameObject& o = b->gameObject();
  // The renaming has to come before the lookup of "Tx" two lines down, which would otherwise not
  // find the text.
  o.Find("Text")->name = "Tx";
  auto* entry = o.AddComponent<SelectSellButton>();
  entry->SelectSellTx = RefTo(o.Find("Tx")->GetComponent<Text>());
  Ref<SelectSellButton> ref = RefTo(entry);
  b->onClick.AddListener([ref] {
    if (auto e = ref.lock()) e->SelectSellButtonFunk();
  });
  // `o` is a reference to the object in the world, so its address stays good after the return.
  return &o;
}

GameObject* SkillEntry(World& w, GameObject* parent) {
  auto* o = w.CreateObject("SkillButton", parent);
  o->AddComponent<RectTransform>()->Place({0.5f, 1.f}, {1000, kEntryHeight});
  auto* img = o->AddComponent<Image>();
  img->sprite = RoundPanel({1, 1, 1, 1}, {0.85f, 0.75f, 0.55f, 1});
  auto* entry = o->AddComponent<SkillButtonData>();
  entry->ButtonImage = RefTo(img);
  Tx(w, o, "Name", "", 42, 40, 0, 760, kEntryHeight);
  auto* mark = Tx(w, o, "E", "E", 60, 890, 20, 90, 110, TextAnchor::MiddleCenter);
  mark->bold = true;
  mark->outline = kInk;
  mark->gameObject().SetActive(false);
  Ref<SkillButtonData> ref = RefTo(entry);
  // A plain click is enough here, while the item rows follow press, release, enter and exit one by
  // one.
  o->AddComponent<Button>()->onClick.AddListener([ref] {
    if (auto e = ref.lock()) e->SkillButtonTouchFunk();
  });
  return o;
}

// Stands in a list that has no skill to offer. It has the height of a normal row but no button, so
// it cannot be chosen.
GameObject* NoneEntry(World& w, GameObject* parent) {
  auto* o = w.CreateObject("None", parent);
  o->AddComponent<RectTransform>()->Place({0.5f, 1.f}, {1000, kEntryHeight});
  Tx(w, o, "Tx", "付けられる技がありません", 38, 0, 0, 1000, kEntryHeight, TextAnchor::MiddleCenter,
     {0.8f, 0.75f, 0.7f, 1});
  return o;
}

}  // namespace

// Ties each path to the function that builds its object under a given parent. The paths are plain
// strings, so whoever asks for a template must spell them exactly as here.
void RegisterHubTemplates(World& w) {
  w.RegisterResource("Other/ItemButton", ItemEntry);
  w.RegisterResource("Other/SelectSellButton", SelectSellEntry);
  w.RegisterResource("Other/SkillButton", SkillEntry);
  w.RegisterResource("Other/None", NoneEntry);
  RegisterRewardTemplates(w);
}

// The templates come first, so they are known before the controller exists. The controller comes
// before the interface, because the buttons are bound to a reference to it while they are built.
void BuildHubScene(World& w) {
  RegisterHubTemplates(w);
  auto* mc = w.CreateObject("MapController");
  mc->tag = "MapController";
  Map map = RefTo(mc->AddComponent<MapController>());
  BuildInterface(w, map);
}

}  // namespace kagura
