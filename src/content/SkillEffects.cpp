/*
 * Builds the look of the heroes' skill effects from plain shapes and particles, driven by two
 * tables of styles. DressSkillEffects prepares a hidden object per table row; a component on it
 * fades the shapes while the particles play and hides it after a single play. DressSamurai and
 * DressMiko add what the heroes carry and tie the rows that play on a hero to that hero. They find
 * those objects by path, so the effect box has to be dressed first. Existing children are reused,
 * so dressing again adds no second set.
 */
#include "content/SkillEffects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/UiKit.h"
#include "platform/Camera.h"
#include "platform/Presentation.h"

namespace kagura {

namespace {

// The look of an effect: a cut is a long thin streak, a bolt a tall one, ice a few crystals,
// a seal a ring with its character, an aura a wide glow at the feet, a burst a round flash.
enum class Look { Cut, Cross, Flurry, Bolt, Crystal, Seal, Aura, Burst };
// Where an effect that nobody places plays: over the enemies' line, or on a hero (who it follows).
enum class At { Enemies, Samurai, Miko };

// One row of the tables below. The name becomes the name of the scene object and Anchor finds the
// object by it again, so names must be unique within a box.
struct EffectStyle {
  const char* name;
  Look look;
  Color color;
  // Scales the whole effect: Shapes takes its lengths as fractions of it and DressBox gives the
  // particles 0.6 of it, so 4.5 means particles of size 2.7.
  float size;
  At at = At::Enemies;
  // Empty means no character; it must not be null, because Shapes reads its first char.
  const char* glyph = "";
  bool loop = false;
};

// The status-up bursts and the sword glows use these too, so a colour changed here changes there
// as well.
constexpr Color kSteel{0.90f, 0.95f, 1.f, 1}, kFrost{0.62f, 0.86f, 1.f, 1}, kGold{0.98f, 0.82f, 0.35f, 1},
    kCrimson{0.90f, 0.16f, 0.18f, 1}, kWind{0.45f, 0.92f, 0.72f, 1}, kStorm{0.68f, 0.42f, 0.98f, 1},
    kShadow{0.55f, 0.35f, 0.80f, 1}, kCalm{0.42f, 0.88f, 0.52f, 1}, kEmber{1.f, 0.55f, 0.18f, 1},
    kFire{1.f, 0.32f, 0.10f, 1}, kThunder{1.f, 0.93f, 0.30f, 1}, kSpirit{0.62f, 0.50f, 0.95f, 1},
    kSoul{0.70f, 0.95f, 0.98f, 1}, kPaper{0.97f, 0.94f, 0.86f, 1}, kVermilion{0.86f, 0.22f, 0.17f, 1};

// Rows that leave out the last fields play once over the enemies' line without a character.
// EffIaiStance is the one row that loops, so the fade never hides it.
const EffectStyle kSamuraiEffects[] = {
    {"EffSaSlash", Look::Cut, kSteel, 1.4f},
    {"EffSenzin", Look::Cut, kFrost, 1.8f},
    {"EffIssen", Look::Cut, kGold, 4.5f},
    {"EffHituretusen", Look::Cross, kCrimson, 2.f},
    {"EffMidareSenpuzin", Look::Flurry, kWind, 2.2f},
    {"EffHissenranzan", Look::Flurry, kStorm, 4.8f},
    {"EffShuneizin", Look::Cut, kWind, 1.9f},
    {"EffMikiri", Look::Burst, kSteel, 1.6f, At::Samurai},
    {"EffRoueizinnear", Look::Burst, kShadow, 1.8f, At::Samurai},
    {"EffRoueizin", Look::Cross, kShadow, 2.f},
    {"EffGeneinoTati", Look::Flurry, kShadow, 2.4f},
    {"EffMeisou", Look::Aura, kCalm, 1.8f, At::Samurai},
    {"EffIaiStance", Look::Aura, kGold, 2.f, At::Samurai, "", true},
    {"EffIai", Look::Cut, kSteel, 2.f},
    {"EffIaiHou", Look::Cross, kEmber, 2.2f},
    {"EffIaiGeki", Look::Cross, kCrimson, 2.4f},
    {"EffIaiGekiAll", Look::Flurry, kCrimson, 4.8f},
    {"EffIaiMakoto", Look::Cross, kPaper, 3.f},
};

const EffectStyle kMikoEffects[] = {
    {"EffMiNATK", Look::Seal, kPaper, 1.3f, At::Enemies, "符"},
    {"EffShinkouYaarashi", Look::Bolt, kGold, 4.5f},
    {"EffTumuziKaze", Look::Flurry, kWind, 2.2f},
    {"EffYataGarasu", Look::Burst, kEmber, 4.8f, At::Enemies, "烏"},
    {"EffKamiNoSabaki", Look::Bolt, kPaper, 5.f, At::Enemies, "神"},
    {"EffOnigouka", Look::Burst, kFire, 2.6f, At::Enemies, "炎"},
    {"EffShouKon", Look::Seal, kSpirit, 1.8f, At::Enemies, "魂"},
    {"EffYuukonRanbu", Look::Burst, kSpirit, 4.5f},
    {"EffTamashiOkuri", Look::Seal, kSoul, 2.f, At::Enemies, "送"},
    {"EffAratamaShourai", Look::Bolt, kThunder, 2.4f, At::Enemies, "雷"},
    {"EffAratamaShouraiNear", Look::Burst, kThunder, 1.4f, At::Miko},
    {"EffKooriGeshiki", Look::Crystal, kFrost, 4.8f, At::Enemies, "氷"},
    {"EffExplodeRen", Look::Burst, kEmber, 2.2f},
    {"EffKouBounoZin", Look::Seal, kVermilion, 2.6f, At::Miko, "陣"},
    {"EffShuurei", Look::Aura, kGold, 2.f, At::Miko},
    {"EffSintakunoGi", Look::Seal, kSoul, 2.6f, At::Miko, "託"},
    {"EffRaisengeki", Look::Bolt, kThunder, 2.6f, At::Enemies, "閃"},
};

// Relative to the box's holder, since DressBox writes it as a local position.
constexpr glm::vec3 kEnemyLine{0.f, 1.f, 1.5f};
using ui::kInk;

// Fades an effect's shapes over its particles' play and hides it once a single play is over;
// an effect that plays on a hero keeps to him.
class SkillEffectShow : public Component {
 public:
  // Left unset for effects at the enemies' line and for those parented to a hero, which then keep
  // their local position.
  Ref<GameObject> anchor;
  glm::vec3 lift{0.f, 0.9f, 0.f};

  void Update() override {
    auto* ps = gameObject().GetComponent<ParticleSystem>();
    if (!ps) return;
    // The effect hangs under the effect box, not under the hero, so its world position is set
    // again on each update. Once the hero is gone the lock fails and the effect stays where it
    // was.
    if (auto a = anchor.lock()) transform().SetPosition(a->transform.position() + lift);
    // Keeps the division below from meeting a zero duration.
    const float d = std::max(ps->duration, 0.01f);
    // A loop swings t between 0 and 1 about every 1.26 seconds (2 pi / 5), which gives an alpha
    // from 0.45 to 0.75. A single play runs t from 0 to 1: with a duration of 0.7, at 0.35 seconds
    // both t and the alpha are 0.5.
    const float t = ps->loop ? 0.5f + 0.5f * std::sin(ps->playTime * 5.f) : std::clamp(ps->playTime / d, 0.f, 1.f);
    std::vector<SpriteRenderer*> shapes;
    gameObject().GetComponentsInChildren(shapes, true);
    // Overwrites the renderer's alpha; the translucency chosen through Clear sits in the sprite's
    // own colours and is not touched here.
    for (SpriteRenderer* r : shapes) r->color.a = ps->loop ? 0.45f + 0.3f * t : 1.f - t;
    if (!ps->loop && ps->playTime >= d) gameObject().SetActive(false);
  }
};

using ui::ShapeSprite;

// The pieces share one sorting order, so Shapes sets overlapping ones apart by small negative
// steps in z.
void Piece(World& w, GameObject* parent, SpriteRef sprite, glm::vec2 size, glm::vec3 at = {0, 0, 0}) {
  auto* o = w.CreateObject("Shape", parent);
  o->transform.localPosition = at;
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->pivot = {0.5f, 0.5f};
  r->sortingOrder = 20;
}

Color Clear(Color c, float a) { return {c.r, c.g, c.b, a}; }

void Shapes(World& w, GameObject* e, const EffectStyle& s) {
  const float k = s.size;
  switch (s.look) {
    case Look::Cut:
      Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, s.color), {k, k * 0.08f});
      break;
    case Look::Cross:
      Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, s.color), {k, k * 0.08f}, {0, k * 0.12f, 0});
      Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, s.color), {k * 0.08f, k}, {0, 0, -0.01f});
      break;
    case Look::Flurry:
      // Four streaks growing from 0.6 to 0.9 of the size and spaced evenly around the middle: for
      // size 1 their heights are -0.27, -0.09, 0.09 and 0.27.
      for (int i = 0; i < 4; ++i)
        Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, s.color), {k * (0.6f + 0.1f * float(i)), k * 0.05f},
              {k * 0.08f * float(i - 2), k * (0.18f * float(i) - 0.27f), -0.01f * float(i)});
      break;
    case Look::Bolt:
      Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, s.color), {k * 0.12f, k}, {0, k * 0.3f, 0});
      Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, Clear(s.color, 0.8f)), {k * 0.08f, k * 0.6f},
            {k * 0.15f, k * 0.25f, -0.01f});
      break;
    case Look::Crystal:
      // Five crystals spread from -0.36 to 0.36 of the size, the second and fourth raised a little
      // so the row is not level.
      for (int i = 0; i < 5; ++i)
        Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, s.color, kInk), {k * 0.1f, k * 0.22f},
              {k * 0.18f * float(i - 2), k * 0.05f * float(i % 2), -0.01f * float(i)});
      break;
    case Look::Seal:
      Piece(w, e, ShapeSprite(Sprite::Shape::Circle, Clear(s.color, 0.35f), s.color, s.glyph, s.color), {k, k});
      break;
    case Look::Aura:
      // The auras in the tables are lifted 0.9 above a hero, so -0.85 puts the flat circle 0.05
      // above the hero's origin, whatever the size.
      Piece(w, e, ShapeSprite(Sprite::Shape::Circle, Clear(s.color, 0.4f), s.color), {k, k * 0.3f},
            {0, -0.85f, 0});
      break;
    case Look::Burst:
      Piece(w, e, ShapeSprite(Sprite::Shape::Circle, Clear(s.color, 0.55f), {0, 0, 0, 0}, s.glyph, kPaper),
            {k * 0.5f, k * 0.5f});
      break;
  }
  // Seals and bursts already carry the character in their circle; for the other looks it gets a
  // sprite of its own without a shape.
  if (s.look != Look::Seal && s.look != Look::Burst && *s.glyph)
    Piece(w, e, ShapeSprite(Sprite::Shape::None, {0, 0, 0, 0}, {0, 0, 0, 0}, s.glyph, s.color), {k * 0.4f, k * 0.4f},
          {0, k * 0.1f, -0.02f});
}

GameObject* ChildOrNew(World& w, GameObject* parent, const std::string& name) {
  GameObject* o = parent->Find(name);
  return o ? o : w.CreateObject(name, parent);
}

// An effect object with its particles, hidden until played.
GameObject* Effect(World& w, GameObject* parent, const std::string& name, Color color, float size, bool loop) {
  GameObject* e = ChildOrNew(w, parent, name);
  auto* ps = e->GetComponent<ParticleSystem>();
  if (!ps) ps = e->AddComponent<ParticleSystem>();
  // Written again even on a reused object, so the values passed in replace what it had before.
  ps->color = color;
  ps->size = size;
  ps->loop = loop;
  ps->duration = loop ? 1.2f : 0.7f;
  if (!e->GetComponent<SkillEffectShow>()) e->AddComponent<SkillEffectShow>();
  e->SetActive(false);
  return e;
}

// The count must be the length of the array, since the pointer does not carry it.
void DressBox(World& w, GameObject* effectBox, const char* box, const EffectStyle* styles, size_t count) {
  GameObject* holder = ChildOrNew(w, effectBox, box);
  for (size_t i = 0; i < count; ++i) {
    const EffectStyle& s = styles[i];
    GameObject* e = Effect(w, holder, s.name, s.color, s.size * 0.6f, s.loop);
    // An object that already has a piece keeps its shapes; for it, a changed style reaches only
    // the particles.
    if (!e->Find("Shape")) Shapes(w, e, s);
    if (s.at == At::Enemies) e->transform.localPosition = kEnemyLine;
  }
}

// The effects of a box that play on the hero keep to him.
void Anchor(World& w, GameObject* hero, const char* box, const EffectStyle* styles, size_t count, At at) {
  // Looked up by path from the world, so the box must already be dressed and its parent must be
  // named EffectBox; otherwise nothing is tied.
  GameObject* holder = w.Find(std::string("EffectBox/") + box);
  if (!holder) return;
  for (size_t i = 0; i < count; ++i) {
    if (styles[i].at != at) continue;
    GameObject* e = holder->Find(styles[i].name);
    auto* show = e ? e->GetComponent<SkillEffectShow>() : nullptr;
    if (show) show->anchor = hero->handle();
  }
}

// The six bursts a hero shows on itself: level up and the five stat ups, each its stat's colour.
void NearEffects(World& w, GameObject* hero) {
  // As children of the hero these move along without an anchor; the height matches the lift of the
  // anchored effects.
  GameObject* near = ChildOrNew(w, hero, "NearEffBox");
  near->transform.localPosition = {0.f, 0.9f, 0.f};
  struct Up {
    const char* name;
    Color color;
    const char* glyph;
  };
  const Up ups[] = {{"EffLvUp", kGold, "昇"},    {"EffATKUp", kCrimson, "攻"}, {"EffDEFUp", {0.35f, 0.55f, 0.95f, 1}, "守"},
                    {"EffSPDUp", kWind, "速"},    {"EffDodgeUp", kSteel, "避"}, {"EffCriUp", kEmber, "会"}};
  for (const Up& u : ups) {
    GameObject* e = Effect(w, near, u.name, u.color, 1.2f, false);
    if (!e->Find("Shape")) {
      // 0.7 above a box that is itself 0.9 up puts the mark 1.6 above the hero's origin.
      Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, Clear(u.color, 0.8f), kInk, u.glyph, kPaper), {0.45f, 0.45f},
            {0, 0.7f, 0});
    }
  }
}

void Sword(GameObject* o, glm::vec2 size, Color blade) {
  // An object that already has a renderer keeps its own look.
  if (o->GetComponent<SpriteRenderer>()) return;
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = ShapeSprite(Sprite::Shape::RoundRect, blade, kInk);
  r->size = size;
  // The pivot is at the lower edge, so the blade stands up from the object's origin.
  r->pivot = {0.5f, 0.f};
  r->sortingOrder = 2;
}

}  // namespace

namespace battlescene {

void DressSkillEffects(World& w, GameObject* effectBox) {
  if (!effectBox) return;
  DressBox(w, effectBox, "EffSaBox", kSamuraiEffects, std::size(kSamuraiEffects));
  DressBox(w, effectBox, "EffMiBox", kMikoEffects, std::size(kMikoEffects));
}

void DressSamurai(World& w, GameObject* samurai) {
  if (!samurai) return;
  if (!samurai->Find("Samurai")) {
    auto* model = w.CreateObject("Samurai", samurai);
    Sword(model, {0.6f, 1.7f}, {0.16f, 0.2f, 0.38f, 1});
  }
  // An existing trail is left wholly as it is, unlike the glows and bursts, whose particle
  // settings are written again.
  if (!samurai->Find("SmokeTrail")) {
    Effect(w, samurai, "SmokeTrail", {0.6f, 0.55f, 0.7f, 0.7f}, 1.f, true)->transform.localPosition = {0.f, 0.6f, 0.f};
  }
  NearEffects(w, samurai);
  // The drawn sword at his right hand and the sheathed one at his hip: his figure draws the blades,
  // these carry the glows.
  GameObject* hand = ChildOrNew(w, samurai, "KatanaRightArm");
  hand->transform.localPosition = {0.35f, 0.9f, -0.05f};
  ChildOrNew(w, samurai, "KatanaHip")->transform.localPosition = {-0.25f, 0.55f, -0.05f};
  struct Glow {
    const char* name;
    Color color;
  };
  for (const Glow& g : {Glow{"FireSword", kFire}, Glow{"IceSword", kFrost}, Glow{"LightningSword", kThunder},
                        Glow{"HolySword", kPaper}}) {
    GameObject* e = Effect(w, hand, g.name, Clear(g.color, 0.9f), 0.6f, true);
    e->transform.localPosition = {0.f, 0.45f, -0.01f};
    // Centred 0.45 above the hand, a glow 0.95 high reaches from just below it (-0.025) to 0.925.
    if (!e->Find("Shape")) Piece(w, e, ShapeSprite(Sprite::Shape::RoundRect, Clear(g.color, 0.6f)), {0.2f, 0.95f});
  }
  Anchor(w, samurai, "EffSaBox", kSamuraiEffects, std::size(kSamuraiEffects), At::Samurai);
}

void DressMiko(World& w, GameObject* miko) {
  if (!miko) return;
  NearEffects(w, miko);
  // Story props she holds when a scene shows them: a skewer of dango, a rice sack, a sword's sheath.
  struct PropLook {
    const char* name;
    Sprite::Shape shape;
    Color color;
    glm::vec2 size;
  };
  const PropLook props[] = {{"DangoObj", Sprite::Shape::Circle, {0.95f, 0.78f, 0.82f, 1}, {0.22f, 0.22f}},
                            {"SackObj", Sprite::Shape::RoundRect, {0.78f, 0.66f, 0.45f, 1}, {0.4f, 0.45f}},
                            {"HazyatouSaya", Sprite::Shape::RoundRect, {0.18f, 0.12f, 0.1f, 1}, {0.08f, 0.8f}}};
  for (const PropLook& p : props) {
    GameObject* o = ChildOrNew(w, miko, p.name);
    o->transform.localPosition = {0.3f, 0.7f, -0.1f};
    auto* r = o->GetComponent<SpriteRenderer>();
    if (!r) r = o->AddComponent<SpriteRenderer>();
    // Unlike Sword, this replaces the sprite and size of a renderer that was already there.
    r->sprite = ShapeSprite(p.shape, p.color, kInk);
    r->size = p.size;
    r->pivot = {0.5f, 0.f};
    // Dressing leaves the props hidden, even one that was showing.
    o->SetActive(false);
  }
  Anchor(w, miko, "EffMiBox", kMikoEffects, std::size(kMikoEffects), At::Miko);
}

}  // namespace battlescene

}  // namespace kagura
