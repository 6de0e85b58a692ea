// The figures of the battle: their pictures (the drawings under data/art, or a
// plain stand-in shape), the youkai templates and the two heroes.
#include <map>
#include <regex>
#include <utility>

#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "content/BattleScene.h"
#include "content/EmbeddedData.h"
#include "content/EnemyEffects.h"
#include "content/SkillEffects.h"
#include "content/StoryProps.h"
#include "content/UiKit.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/SpriteCache.h"
#include "platform/Ui.h"

namespace kagura {

namespace {

// The drawing's colour pairs for variant n, read from its data-<part> and data-variant<n>-<part> attributes.
std::vector<std::pair<std::string, std::string>> VariantColors(std::string_view svg, int variant) {
  std::vector<std::pair<std::string, std::string>> swaps;
  if (variant <= 0) return swaps;
  // Only the text before the first '>' is searched, so the colour attributes must sit on the
  // drawing's very first tag. An XML declaration ahead of the svg tag would end the search early
  // and yield no colours. With no '>' at all, the whole text is searched.
  const std::string head(svg.substr(0, svg.find('>')));
  // A part name is lowercase letters and digits without a hyphen. That keeps "data-variant1-hair"
  // out of the base colours, since the match stops at the second hyphen instead of finding the
  // equals sign.
  static const std::regex attribute(R"re(data-([a-z0-9]+)="(#[0-9a-fA-F]{6})")re");
  std::map<std::string, std::string> base;
  for (auto it = std::sregex_iterator(head.begin(), head.end(), attribute); it != std::sregex_iterator(); ++it)
    base[(*it)[1]] = (*it)[2];
  // The variant number is part of the pattern, so this expression is built on each call, unlike
  // the static one above. For variant 2 it matches attributes that begin "data-variant2-".
  const std::regex variantAttr("data-variant" + std::to_string(variant) + R"re(-([a-z0-9]+)="(#[0-9a-fA-F]{6})")re");
  // Each swap pairs the base colour with its replacement: data-hair="#112233" and
  // data-variant1-hair="#445566" give the pair (#112233, #445566). A variant colour whose part has
  // no base colour is skipped, and a part the variant leaves out keeps its own colour.
  for (auto it = std::sregex_iterator(head.begin(), head.end(), variantAttr); it != std::sregex_iterator(); ++it)
    if (auto b = base.find((*it)[1]); b != base.end()) swaps.emplace_back(b->second, (*it)[2]);
  return swaps;
}

// A stand-in while a figure has no drawing: a coloured round shape with the first letter of its name.
SpriteRef PlainFigure(const std::string& figure) {
  // The glyph is the first byte of the name, "S" for "Samurai". The variant is not passed in, so
  // all variants of an undrawn figure look alike.
  Sprite s;
  s.name = figure;
  s.shape = Sprite::Shape::RoundRect;
  s.fill = {0.42f, 0.39f, 0.44f, 1};
  s.outline = ui::kInk;
  s.glyph = figure.substr(0, 1);
  s.glyphColor = {0.95f, 0.92f, 0.85f, 1};
  return MakeSprite(s);
}

// Turns a drawing into a sprite with no shape of its own. Variant 0 produces no colour pairs, so
// the drawing then keeps the colours it was written with.
SpriteRef SvgSprite(const std::string& name, std::string_view svg, int variant) {
  Sprite s;
  s.name = name;
  s.shape = Sprite::Shape::None;
  s.svg = svg;
  s.svgColors = VariantColors(svg, variant);
  return MakeSprite(s);
}

// Shows the youkai's colour variant: its picture follows EnemyColor.
class FigureVariant : public Component {
 public:
  void Update() override {
    // EnemyTemplate adds this component before the controller, so both lookups are made on each
    // update and a missing one just skips the frame. The sprite is fetched again only when the
    // colour number changes.
    auto* e = gameObject().GetComponent<BEnemyContoroller>();
    auto* r = gameObject().GetComponent<SpriteRenderer>();
    if (!e || !r || e->EnemyColor == shown_) return;
    shown_ = e->EnemyColor;
    // The object's name is the figure's name here, so a youkai must keep its kind's name; a
    // renamed one would be given another figure or the plain shape.
    r->sprite = FigureSprite(gameObject().name, shown_);
  }

 private:
  // Starts at 0 because EnemyTemplate gives the youkai the picture of variant 0; the first update
  // then has nothing to swap.
  int shown_ = 0;
};

// A bar over a youkai's head: its fill follows the slider on the same object.
class WorldGauge : public Component {
 public:
  // Width of the full bar in world units. It has to equal the width that EnemyTemplate gives the
  // "Fill" picture.
  float width = 1.f;
  void Update() override {
    auto* slider = gameObject().GetComponent<Slider>();
    GameObject* fill = gameObject().Find("Fill");
    auto* r = fill ? fill->GetComponent<SpriteRenderer>() : nullptr;
    if (!slider || !r) return;
    // The fill's pivot is its centre, so a shorter fill must also move left by half of what it
    // lost. With width 0.9 and a value of 0.5, w is 0.45 and the shift is -0.225, which leaves the
    // left edge at -0.45, just where the full bar has it.
    const float w = width * std::clamp(slider->normalizedValue(), 0.f, 1.f);
    r->size.x = w;
    // Left-aligned on screen whichever way the youkai turns.
    fill->transform.SetPosition(transform().position() + glm::vec3(-(width - w) * 0.5f, 0.f, 0.f));
  }
};

using ui::ShapeSprite;

// The default pivot is the middle of the bottom edge, so a figure stands on its object's position;
// markers and bars pass the centre instead. The renderer is returned so that callers can set its
// sorting order.
SpriteRenderer* Picture(GameObject* o, SpriteRef sprite, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.f}) {
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->pivot = pivot;
  return r;
}

// Builds one youkai from its row. Body, collider, canvas and the two looping effects are all
// placed in proportion to, or just above, kind.height, so a new height needs no other change here.
GameObject* EnemyTemplate(World& w, GameObject* parent, const EnemyKindData& kind) {
  const float h = kind.height;
  auto* root = w.CreateObject(kind.name, parent);
  Picture(root, FigureSprite(kind.name, 0), {h, h});
  root->AddComponent<Animator>();
  root->AddComponent<FigureVariant>();
  // The tap ray hits the body; the youkai is the hit collider's grandparent.
  auto* hit = w.CreateObject("Hit", w.CreateObject("Body", root));
  auto* collider = hit->AddComponent<Collider>();
  // For a height of 2 the radius is 0.76 around a centre at 0.9, which covers the body from about
  // 0.14 to 1.66.
  collider->radius = h * 0.38f;
  collider->center = {0.f, h * 0.45f, 0.f};
  auto* canvas = w.CreateObject("ECanvas", root);
  canvas->transform.localPosition = {0.f, h + 0.15f, 0.f};
  auto* marker = w.CreateObject("TargetImage", canvas);
  marker->transform.localPosition = {0.f, 0.35f, 0.f};
  Picture(marker, ShapeSprite(Sprite::Shape::Diamond, {0.95f, 0.80f, 0.42f, 1}, ui::kInk), {0.32f, 0.42f}, {0.5f, 0.5f})
      ->sortingOrder = 3;
  auto* bar = w.CreateObject("BreakSlider", canvas);
  // The slider only holds the value that WorldGauge reads; it takes no input. The track is 0.96
  // wide against a fill of 0.9, which leaves a rim of 0.03 at each end, and sorting orders 1, 2
  // and 3 put track, fill and marker on top of one another.
  bar->AddComponent<Slider>()->interactable = false;
  bar->AddComponent<WorldGauge>()->width = 0.9f;
  Picture(bar, ShapeSprite(Sprite::Shape::RoundRect, {0.1f, 0.08f, 0.14f, 0.85f}), {0.96f, 0.14f}, {0.5f, 0.5f})
      ->sortingOrder = 1;
  auto* fill = w.CreateObject("Fill", bar);
  Picture(fill, ShapeSprite(Sprite::Shape::RoundRect, {0.45f, 0.75f, 0.95f, 1}), {0.9f, 0.09f}, {0.5f, 0.5f})
      ->sortingOrder = 2;
  battlescene::Effect(w, root, "AllwaysHinoko", {1.f, 0.45f, 0.15f, 0.9f}, h * 0.7f, true)->transform.localPosition = {
      0.f, h * 0.5f, 0.f};
  battlescene::Effect(w, root, "EffTame", {0.85f, 0.3f, 0.9f, 0.9f}, h * 0.8f, true)->transform.localPosition = {
      0.f, h * 0.5f, 0.f};
  // Attached once the canvas, the gauge and the two looping effects exist, and before
  // BuildEnemyEffects and DressStoryParts add theirs to the finished root.
  root->AddComponent<BEnemyContoroller>();
  BuildEnemyEffects(w, root, kind);
  DressStoryParts(w, root, kind);
  return root;
}

// The six status effects a hero shows on itself.
void NearEffects(World& w, GameObject* hero) {
  auto* near = w.CreateObject("NearEffBox", hero);
  near->transform.localPosition = {0.f, 0.9f, 0.f};
  const std::pair<const char*, Color> effects[] = {
      {"EffLvUp", {0.95f, 0.80f, 0.42f, 1}},  {"EffATKUp", {0.90f, 0.25f, 0.20f, 1}},
      {"EffDEFUp", {0.35f, 0.55f, 0.95f, 1}}, {"EffSPDUp", {0.40f, 0.90f, 0.55f, 1}},
      {"EffDodgeUp", {0.80f, 0.90f, 1.f, 1}}, {"EffCriUp", {1.f, 0.65f, 0.2f, 1}},
  };
  // The loop argument is left out, so each of these is a one-shot burst.
  for (auto& [name, color] : effects) battlescene::Effect(w, near, name, color, 1.2f);
}

}  // namespace

SpriteRef FigureSprite(const std::string& figure, int variant) {
  // One cache serves the whole program, whichever world asks. The variant is part of the key, as
  // in "1:Miko", so the variants of a figure do not replace each other.
  static SpriteCache cache;
  return cache.Get(std::to_string(variant) + ':' + figure, [&] {
    auto svg = EmbeddedFile("art/figures/" + figure + ".svg");
    return svg ? SvgSprite(figure, *svg, variant) : PlainFigure(figure);
  });
}

// Makes a new sprite on each call, with no cache in between. A name without a drawing gives a dark
// rectangle.
SpriteRef BackdropSprite(const std::string& name) {
  auto svg = EmbeddedFile("art/backdrops/" + name + ".svg");
  if (svg) return SvgSprite(name, *svg, 0);
  return ShapeSprite(Sprite::Shape::Rect, {0.12f, 0.10f, 0.2f, 1});
}

void RegisterBattleResources(World& w) {
  // Each template reads its row in the kinds table, which lives as long as the program.
  for (const EnemyKindData& kind : BEnemyContoroller::Kinds()) {
    const std::string resource = std::string("Enemy/") + kind.name;
    // Skipping known names lets this be called again for the same world without registering a
    // template twice.
    if (w.HasResource(resource)) continue;
    w.RegisterResource(resource,
                       [&kind](World& world, GameObject* parent) { return EnemyTemplate(world, parent, kind); });
  }
}

namespace battlescene {

GameObject* Effect(World& w, GameObject* parent, const std::string& name, Color color, float size, bool loop) {
  auto* o = w.CreateObject(name, parent);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->color = color;
  ps->size = size;
  ps->loop = loop;
  // One pass lasts 1.2 seconds for a looping effect and 0.6 for a single burst.
  ps->duration = loop ? 1.2f : 0.6f;
  o->SetActive(false);
  return o;
}

void BuildHeroes(World& w, GameObject* playerBox) {
  // The samurai: his figure is the child "Samurai", which hides when he vanishes.
  auto* sa = w.CreateObject("Samurai", playerBox);
  sa->transform.localPosition = {-1.1f, 0.f, -4.f};
  // The trail, the status effects and the sword glows hang on the outer object, beside this figure
  // and not under it, so hiding the figure leaves them able to show.
  auto* model = w.CreateObject("Samurai", sa);
  Picture(model, FigureSprite("Samurai"), {1.8f, 1.8f});
  model->AddComponent<Animator>();
  auto* trail = battlescene::Effect(w, sa, "SmokeTrail", {0.6f, 0.55f, 0.7f, 0.7f}, 1.f, true);
  trail->transform.localPosition = {0.f, 0.6f, 0.f};
  NearEffects(w, sa);
  auto* hand = w.CreateObject("KatanaRightArm", sa);
  hand->transform.localPosition = {0.35f, 0.9f, 0.f};
  w.CreateObject("KatanaHip", sa)->transform.localPosition = {-0.2f, 0.8f, 0.f};
  const std::pair<const char*, Color> glows[] = {{"FireSword", {1.f, 0.4f, 0.15f, 0.9f}},
                                                 {"IceSword", {0.6f, 0.85f, 1.f, 0.9f}},
                                                 {"LightningSword", {1.f, 0.95f, 0.4f, 0.9f}},
                                                 {"HolySword", {1.f, 1.f, 0.92f, 0.9f}}};
  for (auto& [name, color] : glows) battlescene::Effect(w, hand, name, color, 0.6f, true);
  DressSamurai(w, sa);
  // Attached last, when the figure, effects, sword glows and dressing are all in place; the shrine
  // maiden's controller follows the same order.
  sa->AddComponent<BSamuraiController>();
  // The shrine maiden casts from where she stands.
  auto* mi = w.CreateObject("Miko", playerBox);
  mi->transform.localPosition = {1.1f, 0.f, -4.f};
  auto* body = w.CreateObject("Body", mi);
  Picture(body, FigureSprite("Miko"), {1.75f, 1.75f});
  body->AddComponent<Animator>();
  NearEffects(w, mi);
  // The three props start as the same disc in the same spot, and exist before DressMiko runs.
  for (const char* prop : {"DangoObj", "SackObj", "HazyatouSaya"}) {
    auto* p = w.CreateObject(prop, mi);
    p->transform.localPosition = {0.3f, 0.7f, -0.1f};
    Picture(p, ShapeSprite(Sprite::Shape::Circle, {0.85f, 0.75f, 0.55f, 1}, ui::kInk), {0.25f, 0.25f});
  }
  DressMiko(w, mi);
  mi->AddComponent<BMikoController>();
}

}  // namespace battlescene

}  // namespace kagura
