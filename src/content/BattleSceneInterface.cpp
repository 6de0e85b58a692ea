// The battle interface: day, skill points, speed and auto switches at the top;
// the heroes' panels and attack boxes at the bottom; damage numbers, banners,
// the rest, all-down and special-box panels above the stage.
#include <algorithm>
#include <array>

#include "battle/BPowerUpSlider.h"
#include "battle/BTxAnimation.h"
#include "battle/BVanishFunk.h"
#include "battle/BattleController.h"
#include "battle/UIImageAnimation.h"
#include "content/BattleScene.h"
#include "content/EmbeddedData.h"
#include "content/HubSceneRewards.h"
#include "content/UiKit.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"

namespace kagura {

namespace {

using namespace ui;

const Color kHp{0.45f, 0.78f, 0.48f, 1};
const Color kSpecial{0.95f, 0.72f, 0.25f, 1};
const Color kOff{0.30f, 0.28f, 0.34f, 1};
// BuildInterface creates this many labels in advance, named "DamageTx0" to "DamageTx15".
constexpr int kDamageTexts = 16;

// A gauge drawn as a filled bar: its fill follows the slider on the same object,
// which itself is not drawn (it is a display, not a control).
class SliderGauge : public Component {
 public:
  // Copies the slider's value to the fill on every update, without asking whether the slider is
  // enabled, because Gauge switches it off. The fill is found by its name, so the child must stay
  // "Fill"; if it or the slider is missing, nothing happens.
  void Update() override {
    auto* slider = gameObject().GetComponent<Slider>();
    GameObject* fill = gameObject().Find("Fill");
    auto* img = fill ? fill->GetComponent<Image>() : nullptr;
    if (slider && img) img->fillAmount = std::clamp(slider->normalizedValue(), 0.f, 1.f);
  }
};

GameObject* Panel(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                  glm::vec2 position, Color fill = kPanel) {
  auto* o = Box(w, parent, name, anchor, size, {1, 1, 1, 1}, position);
  // The colour goes into the rounded sprite while the image's own colour stays white.
  o->GetComponent<Image>()->sprite = RoundPanel(fill);
  return o;
}

// A black layer stretched over its parent, with alpha setting how dark it is. RestPanel, DeadPanel
// and SpecialBoxParts put their contents under it, so switching this one object hides the whole
// panel.
GameObject* Dimmer(World& w, GameObject* parent, const std::string& name, float alpha) {
  auto* o = Stretched(w, parent, name);
  o->AddComponent<Image>()->color = {0, 0, 0, alpha};
  return o;
}

GameObject* Gauge(World& w, GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                  Color color) {
  auto* g = Box(w, parent, name, {0.f, 1.f}, size, {1, 1, 1, 1}, position);
  g->GetComponent<Image>()->sprite = RoundPanel({0.05f, 0.04f, 0.07f, 1}, {0.4f, 0.35f, 0.3f, 1});
  g->GetComponent<Image>()->raycastTarget = false;
  auto* slider = g->AddComponent<Slider>();
  // The slider is kept only as a place for the value: it takes no input and is disabled. It starts
  // full, and the value is set without notifying so that no listener takes this for a change.
  slider->interactable = false;
  slider->enabled = false;
  slider->SetValueWithoutNotify(1.f);
  g->AddComponent<SliderGauge>();
  auto* fill = Stretched(w, g, "Fill");
  // An inset of 4 on each side lets the dark track show as a rim: the 360 by 36 health bar has a
  // fill of 352 by 28.
  fill->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
  auto* img = fill->AddComponent<Image>();
  img->sprite = RoundPanel(color, {0, 0, 0, 0});
  img->raycastTarget = false;
  return g;
}

// anchorX is a fraction of the 1060 wide "CharacterBox". At 0.25 and 0.75 the centres lie at 265
// and 795, so the two 515 wide panels leave 15 between them. "HpTx" is empty until it is written
// to.
void HeroPanel(World& w, GameObject* box, const std::string& name, const std::string& heroName, float anchorX) {
  auto* p = Panel(w, box, name, {anchorX, 0.5f}, {515, 236}, {0, 0});
  p->GetComponent<Image>()->raycastTarget = false;
  Label(w, p, "NameTx", heroName, 38, {0.f, 1.f}, {300, 60}, {175, -42}, TextAnchor::MiddleLeft, kGold);
  Label(w, p, "HpLabel", "体力", 28, {0.f, 1.f}, {90, 40}, {70, -100}, TextAnchor::MiddleLeft);
  Label(w, p, "HpTx", "", 38, {1.f, 1.f}, {220, 60}, {-130, -42}, TextAnchor::MiddleRight);
  Gauge(w, p, "HpSlider", {360, 36}, {310, -100}, kHp);
  Label(w, p, "SpecialLabel", "奥義", 28, {0.f, 1.f}, {90, 40}, {70, -160}, TextAnchor::MiddleLeft);
  Gauge(w, p, "SpecialSlider", {360, 26}, {310, -160}, kSpecial);
}

// One hero's attack box: the normal attack and the five skill slots.
GameObject* AttackBox(World& w, GameObject* ui, const std::string& name, const std::string& turnText,
                      std::function<void()> attack, std::function<void(int)> skill) {
  // Both heroes' boxes get this same size and place, so they cover each other if shown together;
  // BuildInterface hides both at the start.
  auto* box = Panel(w, ui, name, {0.5f, 0.f}, {1060, 440}, {0, 500});
  Label(w, box, "TurnTx", turnText, 32, {0.5f, 1.f}, {600, 46}, {0, -30}, TextAnchor::MiddleCenter, kGold);
  // The attack callback has a single listener and can be moved into it, while the skill callback
  // is copied into each of the five slots below.
  MakeButton(w, box, "AttackButton", "攻撃", {0.f, 0.5f}, {290, 350}, {165, -20}, std::move(attack));
  auto* view = Node(w, box, "Scroll View");
  view->GetComponent<RectTransform>()->Place({1.f, 0.5f}, {720, 370}, {-380, -20});
  auto* viewport = Stretched(w, view, "Viewport");
  // The mask on the viewport cuts off whatever part of the content lies outside the 720 by 370
  // view.
  viewport->AddComponent<RectMask>();
  auto* content = Stretched(w, viewport, "Content");
  for (int i = 0; i < 5; ++i) {
    // The rows are 74 apart and 68 high, so 6 stays free between them. Their centres run from -36
    // to -332, and the last row ends at 366, just inside the view's height of 370. The fifth slot
    // differs only in its colour.
    auto* b = Panel(w, content, "Button" + std::to_string(i), {0.5f, 1.f}, {710, 68}, {0, -36.f - 74.f * float(i)},
                    i == 4 ? Color{0.42f, 0.14f, 0.30f, 1} : Color{0.20f, 0.16f, 0.26f, 1});
    // The callback and the index are captured by value, since both the parameter and the loop
    // variable are gone by the time a button is pressed. The index, 0 to 4, is what the controller
    // receives.
    b->AddComponent<Button>()->onClick.AddListener([skill, i] { skill(i); });
    Label(w, b, "Name", "", 32, {0.f, 0.5f}, {400, 64}, {225, 0}, TextAnchor::MiddleLeft);
    Label(w, b, "CoolTime", "", 22, {1.f, 0.5f}, {230, 30}, {-125, 15}, TextAnchor::MiddleRight, kGold);
    Label(w, b, "SkillCost", "", 22, {1.f, 0.5f}, {230, 30}, {-125, -15}, TextAnchor::MiddleRight, kGold);
    // The shade over a skill, with room for the remaining cooldown. It is no raycast target, so a
    // press on a shaded row still reaches the button and calls skill(i); the shade only shows a
    // state and blocks nothing. It starts hidden.
    auto* cover = Stretched(w, b, "HideImage");
    auto* img = cover->AddComponent<Image>();
    img->sprite = RoundPanel({0.05f, 0.05f, 0.06f, 0.72f}, {0, 0, 0, 0});
    img->raycastTarget = false;
    Label(w, cover, "RemainCool", "", 34, {0.5f, 0.5f}, {300, 70}, {0, 0}, TextAnchor::MiddleCenter, kText);
    cover->SetActive(false);
  }
  return box;
}

// A switch at the top: its picture tells on from off.
Image* Switch(World& w, GameObject* ui, const std::string& name, const std::string& caption, float x,
              std::function<void()> press) {
  // x is the switch's centre, measured from the left edge. With the speed button at 145 and the
  // switches at 410 and 675, the three span 25 to 265, 285 to 535 and 550 to 800, so widening one
  // means moving its neighbours. The image is returned for the caller to set the starting picture.
  auto* o = Box(w, ui, name, {0.f, 1.f}, {250, 84}, {1, 1, 1, 1}, {x, -200});
  o->AddComponent<Button>()->onClick.AddListener(std::move(press));
  Label(w, o, "Text", caption, 32, {0.5f, 0.5f}, {250, 84});
  return o->GetComponent<Image>();
}

// The buttons here capture the controller as a plain pointer, so it must live as long as they can
// be pressed.
void TopBar(World& w, GameObject* ui, BattleController* battle) {
  // The panel and the day's text are siblings with the same anchor, size and position, not parent
  // and child. Moving one means moving the other.
  Panel(w, ui, "DayPanel", {0.5f, 1.f}, {420, 96}, {0, -85})->GetComponent<Image>()->raycastTarget = false;
  Label(w, ui, "NowDayTx", "", 56, {0.5f, 1.f}, {420, 96}, {0, -85}, TextAnchor::MiddleCenter, kGold);
  auto* waza = Panel(w, ui, "WazaBox", {0.f, 1.f}, {260, 96}, {150, -85});
  waza->GetComponent<Image>()->raycastTarget = false;
  Label(w, waza, "WazaLabel", "霊力", 30, {0.f, 0.5f}, {90, 60}, {60, 0}, TextAnchor::MiddleLeft, kGold);
  Label(w, waza, "WazaTx", "0", 46, {1.f, 0.5f}, {150, 80}, {-90, 0}, TextAnchor::MiddleRight);
  MakeButton(w, ui, "ConfigButton", "設定", {1.f, 1.f}, {180, 96}, {-115, -85}, [battle] { battle->ConfigPanelOpen(); },
             {0.25f, 0.22f, 0.3f, 1});
  auto* speed = Box(w, ui, "SpeedButton", {0.f, 1.f}, {240, 84}, {1, 1, 1, 1}, {145, -200});
  speed->GetComponent<Image>()->sprite = RoundPanel({0.25f, 0.22f, 0.3f, 1}, kGold);
  speed->AddComponent<Button>()->onClick.AddListener([battle] { battle->BTimeSpeedChange(); });
  Label(w, speed, "Text", "速度", 30, {0.f, 0.5f}, {90, 60}, {55, 0});
  // Three arrows, "Speed0" to "Speed2", at 125, 163 and 201 from the button's left edge. All three
  // are created visible.
  for (int i = 0; i < 3; ++i)
    Label(w, speed, "Speed" + std::to_string(i), "▶", 34, {0.f, 0.5f}, {40, 60}, {125.f + 38.f * float(i), 0},
          TextAnchor::MiddleCenter, kGold);
  // In both lists entry 0 is the lit picture and entry 1 the dull one. They must be filled before
  // the switches are made below, because each switch takes its starting picture from entry 1.
  battle->AutoBattleSprite = {RoundPanel(kButton, kGold), RoundPanel(kOff)};
  battle->AutoDaySprite = {RoundPanel(kButton, kGold), RoundPanel(kOff)};
  Switch(w, ui, "AutoBattleButton", "自動戦闘", 410, [battle] { battle->AutoBattleButton(); })->sprite =
      battle->AutoBattleSprite[1];
  Switch(w, ui, "AutoDayButton", "自動進行", 675, [battle] { battle->AutoDayButton(); })->sprite =
      battle->AutoDaySprite[1];
}

// A store's icon: its drawing, or its letter on a plain badge while it has none.
SpriteRef StoreIconSprite(const char* file, const char* glyph) {
  Sprite s;
  // The sprite's name is also the path used to look up the drawing: "StoreAttack.svg" becomes
  // "art/icons/StoreAttack.svg".
  s.name = std::string("art/icons/") + file;
  if (auto svg = EmbeddedFile(s.name)) {
    s.shape = Sprite::Shape::None;
    s.svg = *svg;
  } else {
    s.shape = Sprite::Shape::RoundRect;
    s.fill = {0.118f, 0.102f, 0.2f, 1};
    s.outline = kGold;
    s.glyph = glyph;
    s.glyphColor = kGold;
  }
  return MakeSprite(s);
}

// The power-up bar under the switches: its track and fill, the catch area (its top third),
// the handle riding the fill's end and the stop button beside it.
BPowerUpSlider* PowerUpSliderBar(World& w, GameObject* ui) {
  auto* bar = Box(w, ui, "PowerUpSlider", {0.f, 1.f}, {700, 60}, {1, 1, 1, 1}, {380, -300});
  auto* track = bar->GetComponent<Image>();
  track->sprite = RoundPanel({0.08f, 0.06f, 0.10f, 0.9f});
  track->raycastTarget = false;
  auto* fill = Stretched(w, bar, "Fill");
  fill->GetComponent<RectTransform>()->Stretch(6, 10, 6, 10);
  auto* img = fill->AddComponent<Image>();
  // The bar starts empty, with the handle anchored at its left end to match.
  img->fillAmount = 0.f;
  img->raycastTarget = false;
  // A third of the bar, 231 of its 700, with the centre moved left by half of that so it ends
  // flush with the bar's right edge and covers 469 to 700. The 700 repeats the bar's width and
  // must change along with it.
  auto* good = Box(w, bar, "GoodArea", {1.f, 0.5f}, {0.33f * 700.f, 60}, {0.95f, 0.8f, 0.42f, 0.22f},
                   {-0.33f * 700.f * 0.5f, 0});
  good->GetComponent<Image>()->raycastTarget = false;
  auto* catchEffect = Stretched(w, good, "EffSliderStop");
  catchEffect->AddComponent<ParticleSystem>()->duration = 0.6f;
  Node(w, catchEffect, "Light");
  auto* handle = Node(w, bar, "Handle");
  handle->GetComponent<RectTransform>()->Place({0.f, 0.5f}, {36, 76});
  auto* knob = Stretched(w, handle, "HandleImage");
  auto* knobImg = knob->AddComponent<Image>();
  knobImg->sprite = RoundPanel({1, 1, 1, 1}, kInk);
  knobImg->raycastTarget = false;
  // Added once the fill, the catch area and the handle exist, yet before the stop button, whose
  // listener needs a reference to it.
  auto* slider = bar->AddComponent<BPowerUpSlider>();
  // The reference does not keep the slider alive. Listeners lock it on each press and do nothing
  // once the slider is gone.
  Ref<BPowerUpSlider> ref = RefTo(slider);
  // Anchored to the bar's right edge: a centre at 175 and a width of 290 leave a gap of 30 after
  // the bar.
  auto* stop = MakeButton(w, bar, "SliderStopButton", "霊力を集める", {1.f, 0.5f}, {290, 96}, {175, 0}, [ref] {
    if (auto s = ref.lock()) s->SliderStopButtonFunk();
  });
  // Changes the font size of the label that MakeButton has just created inside the button.
  stop->gameObject().GetComponentInChildren<Text>(true)->fontSize = 34;
  Stretched(w, &stop->gameObject(), "EffSliderStopButton")->AddComponent<ParticleSystem>();
  return slider;
}

// The four stores under the bar: each icon is swiped up onto the samurai or down onto the
// shrine maiden; its number sits on it, and a frame marks the one the arrow keys swipe.
void PowerUpStores(World& w, GameObject* ui, BPowerUpSlider* slider) {
  auto* power = Panel(w, ui, "PowerUpBox", {1.f, 1.f}, {500, 140}, {-270, -425});
  power->GetComponent<Image>()->raycastTarget = false;
  // The position in this table is the store's number: it goes into the object names and is handed
  // to the slider on release. The order therefore has to agree with the slider's, and the table
  // needs at least kStores entries because the loop indexes it directly.
  const std::pair<const char*, const char*> stores[] = {{"StoreAttack.svg", "攻"},
                                                        {"StoreDefence.svg", "守"},
                                                        {"StoreHealing.svg", "癒"},
                                                        {"StoreSkillPoints.svg", "技"}};
  Ref<BPowerUpSlider> ref = RefTo(slider);
  for (int i = 0; i < BPowerUpSlider::kStores; ++i) {
    // The centres lie at 70, 190, 310 and 430. Icons 112 wide leave 8 between them, and the last
    // ends at 486 inside the 500 wide panel.
    const glm::vec2 at{70.f + 120.f * float(i), 0.f};
    auto* icon = Box(w, power, "PowerUpIcon" + std::to_string(i), {0.f, 0.5f}, {112, 112}, {1, 1, 1, 1}, at);
    SpriteRef sprite = StoreIconSprite(stores[i].first, stores[i].second);
    icon->GetComponent<Image>()->sprite = sprite;
    // Added in store order, so entry i is the picture of icon i. Building the stores twice for one
    // slider would append a second set.
    slider->StopButtonSpriteList.push_back(sprite);
    auto* swipe = icon->AddComponent<EventTrigger>();
    // A swipe is a press and a release. Both positions are converted from canvas to screen
    // coordinates, so the slider can compare them in one space; only the release says which store
    // was meant.
    swipe->onPointerDown.AddListener([ref](PointerEvent& e) {
      if (auto s = ref.lock()) s->SwipeButtonTouch(s->world().input.CanvasToScreen(e.position));
    });
    swipe->onPointerUp.AddListener([ref, i](PointerEvent& e) {
      if (auto s = ref.lock()) s->SwipeButtonReleace(i, s->world().input.CanvasToScreen(e.position));
    });
    // The number is a sibling of its icon, not a child, so it repeats the icon's position and sits
    // 34 lower. Moving an icon does not carry its number along.
    auto* tx =
        Label(w, power, "PowerUpTx" + std::to_string(i), "0", 35, {0.f, 0.5f}, {112, 50}, at + glm::vec2(0.f, -34.f));
    tx->bold = true;
    tx->outline = kInk;
    tx->gameObject().AddComponent<BTxAnimation>()->AnimationType = BTxAnimation::AniType::PowerUpTx;
  }
  // Starts around the first store, centred at 70 like its icon, with a margin of 6 on each side.
  // The fill is transparent, and the frame is no raycast target, so the icon beneath can still be
  // touched.
  auto* frame = Box(w, power, "PowerUpSelect", {0.f, 0.5f}, {124, 124}, {1, 1, 1, 1}, {70.f, 0.f});
  frame->GetComponent<Image>()->sprite = RoundPanel({0, 0, 0, 0}, kGold);
  frame->GetComponent<Image>()->raycastTarget = false;
}

void Banners(World& w, GameObject* ui) {
  auto* panel = Stretched(w, ui, "BStartFinishPanel");
  const std::pair<const char*, const char*> banners[] = {{"EffBattleStart", "いざ、出陣"}, {"EffVictory", "勝利"}};
  for (auto [name, text] : banners) {
    auto* t = Label(w, panel, name, text, 120, {0.5f, 0.62f}, {1000, 200}, {0, 0}, TextAnchor::MiddleCenter, kGold);
    t->bold = true;
    t->outline = kInk;
    // The banner's way of vanishing is chosen before the object is switched off, so it is already
    // set when the banner is first shown.
    t->gameObject().AddComponent<BVanishFunk>()->VanishType = BVanishFunk::Type::DeathParticle;
    t->gameObject().SetActive(false);
  }
}

// The day's text starts empty. The two buttons, 360 wide at -200 and 200, leave 40 between them,
// and both hand over to the controller without closing the panel themselves.
void RestPanel(World& w, GameObject* ui, BattleController* battle) {
  auto* panel = Dimmer(w, ui, "GoRestPanel", 0.5f);
  auto* box = Panel(w, panel, "RestBox", {0.5f, 0.5f}, {900, 560}, {0, 60});
  Label(w, box, "TitleTx", "本日の戦い、勝利", 44, {0.5f, 1.f}, {800, 80}, {0, -80}, TextAnchor::MiddleCenter, kGold);
  Label(w, box, "BattleDayTx", "", 48, {0.5f, 0.5f}, {820, 120}, {0, 40});
  MakeButton(w, box, "GoNextDayButton", "進む", {0.5f, 0.f}, {360, 130}, {-200, 110},
             [battle] { battle->IntersticialGoNextDayButton(); });
  MakeButton(w, box, "RestButton", "休む", {0.5f, 0.f}, {360, 130}, {200, 110},
             [battle] { battle->IntersticialRestButton(); }, {0.25f, 0.22f, 0.3f, 1});
}

// This panel has no button and so needs no controller: whatever shows it must also take it away.
void DeadPanel(World& w, GameObject* ui) {
  auto* panel = Dimmer(w, ui, "DeadAllPanel", 0.65f);
  auto* t = Label(w, panel, "EffDeadAll", "全滅", 150, {0.5f, 0.58f}, {900, 220}, {0, 0}, TextAnchor::MiddleCenter,
                  {0.86f, 0.25f, 0.2f, 1});
  t->bold = true;
  t->outline = kInk;
  Label(w, panel, "EffDeadAllChara", "二人は力尽きた……", 48, {0.5f, 0.48f}, {900, 100});
}

void SpecialBoxParts(World& w, GameObject* ui, BattleController* battle) {
  auto* button = Panel(w, ui, "SpecialBoxButton", {1.f, 0.5f}, {190, 190}, {-120, 330}, {0.55f, 0.12f, 0.12f, 1});
  // The button does not open the panel directly but asks the controller to, so any conditions for
  // showing it belong there.
  button->AddComponent<Button>()->onClick.AddListener([battle] { battle->SpecialBoxPanelAppear(); });
  button->AddComponent<UIImageAnimation>();
  Label(w, button, "Text", "特別な\n宝箱", 34, {0.5f, 0.5f}, {180, 150}, {0, 0}, TextAnchor::MiddleCenter, kGold);
  auto* panel = Dimmer(w, ui, "SpecialBoxPanel", 0.6f);
  auto* box = Panel(w, panel, "SpecialBoxBox", {0.5f, 0.5f}, {900, 820}, {0, 40});
  // The reward art is registered first, so that it is present by the time the contents are built.
  hubscene::RegisterRewardArt(w);
  hubscene::BuildSpecialBoxContents(w, box, panel);
}

}  // namespace

namespace battlescene {

void BuildInterface(World& w, GameObject* root, BattleController* battle) {
  auto* ui = Stretched(w, root, "BattleUIBox");
  TopBar(w, ui, battle);
  // The bar is built first because the stores need its slider, both for their swipe listeners and
  // to hand over their pictures.
  PowerUpStores(w, ui, PowerUpSliderBar(w, ui));
  auto* characters = Node(w, ui, "CharacterBox");
  characters->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {1060, 240}, {0, 150});
  HeroPanel(w, characters, "SamuraiImage", "厳士郎", 0.25f);
  HeroPanel(w, characters, "MikoImage", "天舞音", 0.75f);
  AttackBox(
      w, ui, "SaAttackButtonBox", "厳士郎の番", [battle] { battle->SaNATKButton(); },
      [battle](int i) { battle->SaSkillButton(i); });
  AttackBox(
      w, ui, "MiAttackButtonBox", "天舞音の番", [battle] { battle->MiNATKButton(); },
      [battle](int i) { battle->MiSkillButton(i); });
  auto* damage = Stretched(w, ui, "DamageTxBox");
  for (int i = 0; i < kDamageTexts; ++i) {
    // Anchored to the lower left corner, so a label's position is its distance from that corner of
    // the stretched box. The texts start empty, and each carries both an animation and a way to
    // vanish.
    auto* t = Label(w, damage, "DamageTx" + std::to_string(i), "", 60, {0.f, 0.f}, {400, 100}, {0, 0},
                    TextAnchor::MiddleCenter);
    t->bold = true;
    t->outline = kInk;
    t->gameObject().AddComponent<BTxAnimation>()->AnimationType = BTxAnimation::AniType::DamageTx;
    t->gameObject().AddComponent<BVanishFunk>()->VanishType = BVanishFunk::Type::DMText;
  }
  Banners(w, ui);
  SpecialBoxParts(w, ui, battle);
  RestPanel(w, ui, battle);
  DeadPanel(w, ui);
  // Panels that wait for their moment.
  for (const char* name : {"SpecialBoxButton", "SpecialBoxPanel", "GoRestPanel", "DeadAllPanel"})
    ui->Find(name)->SetActive(false);
  // The results of Find are used without a check, here and in the loop above, so a panel renamed
  // where it is built must be renamed in these lists too. Hiding comes last because the objects
  // have to exist by then.
  for (const char* name : {"SaAttackButtonBox", "MiAttackButtonBox"}) ui->Find(name)->SetActive(false);
}

}  // namespace battlescene

}  // namespace kagura
