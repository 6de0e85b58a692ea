#include "content/SkillEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/BladeGlow.h"
#include "content/SkillEffectLooks.h"
#include "content/UiKit.h"
#include "platform/AnimatorPose.h"
#include "platform/Camera.h"
#include "platform/Presentation.h"

namespace kagura {

namespace {

using battlescene::At;
using battlescene::BladeGlowFollow;
using battlescene::EffectLook;
using battlescene::kStrikeGroups;
using ui::kInk;
using ui::ShapeSprite;

constexpr Color kCrimson{0.90f, 0.16f, 0.18f, 1}, kWind{0.45f, 0.92f, 0.72f, 1}, kSteel{0.90f, 0.95f, 1.f, 1},
    kEmber{1.f, 0.55f, 0.18f, 1}, kGold{0.98f, 0.82f, 0.35f, 1}, kPaper{0.97f, 0.94f, 0.86f, 1},
    kFire{1.f, 0.32f, 0.10f, 1}, kFrost{0.62f, 0.86f, 1.f, 1}, kThunder{1.f, 0.93f, 0.30f, 1};

constexpr glm::vec3 kEnemyLine{0.f, 1.f, 1.5f};
// A strike shows at the height of a blow, above the struck one's feet.
constexpr glm::vec3 kStrikeLift{0.f, 1.f, 0.f};
// How long one strike stays, and how long an effect takes to fade once its action is over.
constexpr float kStrikeSeconds = 0.4f, kFadeSeconds = 0.25f;
// A held effect whose action never ends it (its routine cut short) still goes in the end.
constexpr float kHeldAtMost = 6.f;

void SetAlpha(GameObject* o, float a) {
  std::vector<SpriteRenderer*> shapes;
  o->GetComponentsInChildren(shapes, true);
  for (SpriteRenderer* r : shapes) r->color.a = std::clamp(a, 0.f, 1.f);
}

// Shows an effect's shapes over its play: the lead shapes while it plays (held while its action
// strikes, else over its duration), one strike group wherever a blow of the action lands, and a
// short fade once it is stopped. A looping effect shows nothing once it is stopped.
class SkillEffectShow : public Component {
 public:
  Ref<GameObject> anchor;
  glm::vec3 lift{0.f, 0.9f, 0.f};
  std::vector<Ref<GameObject>> lead, strikes;

  // After the routines of the frame, so that a blow shows in the frame it lands.
  void LateUpdate() override {
    auto* ps = gameObject().GetComponent<ParticleSystem>();
    if (!ps) return;
    const float dt = world().time.deltaTime;
    if (ps->plays != plays_) Restart(ps->plays);
    if (auto a = anchor.lock()) transform().SetPosition(a->transform.position() + lift);
    TakeBursts(*ps);
    const bool striking = AgeStrikes(dt);
    if (ps->loop) {
      if (!ps->playing) return gameObject().SetActive(false);
      LeadAlpha(0.55f + 0.3f * std::sin(ps->playTime * 5.f));
      return;
    }
    if (ps->playing) {
      sinceBurst_ += dt;
      if (ps->hold && sinceBurst_ <= kHeldAtMost) {
        LeadAlpha(std::min(1.f, ps->playTime / 0.1f) * (0.8f + 0.2f * std::sin(ps->playTime * 9.f)));
        return;
      }
      const float d = std::max(ps->duration, 0.01f);
      if (!ps->hold && ps->playTime < d) {
        LeadAlpha(1.f - ps->playTime / d);
        return;
      }
      // A single play that ran its time has faded already; a held one left too long fades now.
      if (!ps->hold) fade_ = kFadeSeconds;
      ps->Stop();
    }
    fade_ += dt;
    LeadAlpha(0.8f * (1.f - fade_ / kFadeSeconds));
    if (fade_ >= kFadeSeconds && !striking) gameObject().SetActive(false);
  }

 private:
  void Restart(int plays) {
    plays_ = plays;
    fade_ = 0.f;
    sinceBurst_ = 0.f;
    for (auto& g : strikes)
      if (auto o = g.lock()) o->SetActive(false);
  }
  void TakeBursts(ParticleSystem& ps) {
    for (const glm::vec3& at : ps.emitted) {
      sinceBurst_ = 0.f;
      if (strikes.empty()) continue;
      const size_t i = next_++ % strikes.size();
      auto g = strikes[i].lock();
      if (!g) continue;
      g->SetActive(true);
      g->transform.SetPosition(at + kStrikeLift);
      age_[i] = 0.f;
      SetAlpha(g.get(), 1.f);
    }
    ps.emitted.clear();
  }
  // True while a strike still shows.
  bool AgeStrikes(float dt) {
    bool any = false;
    for (size_t i = 0; i < strikes.size(); ++i) {
      auto g = strikes[i].lock();
      if (!g || !g->activeSelf()) continue;
      age_[i] += dt;
      if (age_[i] >= kStrikeSeconds) {
        g->SetActive(false);
        continue;
      }
      SetAlpha(g.get(), 1.f - age_[i] / kStrikeSeconds);
      any = true;
    }
    return any;
  }
  void LeadAlpha(float a) {
    // An effect dressed elsewhere (a status-up burst, a glow) fades all its shapes.
    if (lead.empty() && strikes.empty()) {
      std::vector<SpriteRenderer*> shapes;
      gameObject().GetComponentsInChildren(shapes, true);
      for (SpriteRenderer* r : shapes) lead.push_back(r->gameObject().handle());
    }
    for (auto& r : lead)
      if (auto o = r.lock())
        if (auto* s = o->GetComponent<SpriteRenderer>()) s->color.a = std::clamp(a, 0.f, 1.f);
  }

  int plays_ = -1;
  float fade_ = 0.f, sinceBurst_ = 0.f;
  size_t next_ = 0;
  std::array<float, kStrikeGroups> age_{};
};

Color Clear(Color c, float a) { return {c.r, c.g, c.b, a}; }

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

// The lead shapes on the effect itself, and the strike groups as its children "Strike0"...
void Dress(World& w, GameObject* e, const EffectLook& look) {
  auto* show = e->GetComponent<SkillEffectShow>();
  if (!show || !show->lead.empty() || !show->strikes.empty()) return;
  for (const auto& old : std::vector<std::shared_ptr<GameObject>>(e->children()))
    if (old->name == "Shape") w.Destroy(old.get());
  if (look.lead) {
    auto* holder = w.CreateObject("Lead", e);
    look.lead(w, holder, look, 0);
    std::vector<SpriteRenderer*> shapes;
    holder->GetComponentsInChildren(shapes, true);
    for (SpriteRenderer* r : shapes) show->lead.push_back(r->gameObject().handle());
  }
  if (look.strike)
    for (int i = 0; i < kStrikeGroups; ++i) {
      auto* g = w.CreateObject("Strike" + std::to_string(i), e);
      look.strike(w, g, look, i);
      g->SetActive(false);
      show->strikes.push_back(g->handle());
    }
}

void DressBox(World& w, GameObject* effectBox, const char* box, const EffectLook* looks, size_t count) {
  GameObject* holder = ChildOrNew(w, effectBox, box);
  for (size_t i = 0; i < count; ++i) {
    const EffectLook& s = looks[i];
    GameObject* e = Effect(w, holder, s.name, s.color, s.size * 0.6f, s.loop);
    Dress(w, e, s);
    if (s.at == At::Enemies) e->transform.localPosition = kEnemyLine;
  }
}

// The effects of a box that play on the hero keep to him.
void Anchor(World& w, GameObject* hero, const char* box, const EffectLook* looks, size_t count, At at) {
  GameObject* holder = w.Find(std::string("EffectBox/") + box);
  if (!holder) return;
  for (size_t i = 0; i < count; ++i) {
    if (looks[i].at != at) continue;
    GameObject* e = holder->Find(looks[i].name);
    auto* show = e ? e->GetComponent<SkillEffectShow>() : nullptr;
    if (show) show->anchor = hero->handle();
  }
}

// The six bursts a hero shows on itself: level up and the five stat ups, each its stat's colour.
void NearEffects(World& w, GameObject* hero) {
  GameObject* near = ChildOrNew(w, hero, "NearEffBox");
  near->transform.localPosition = {0.f, 0.9f, 0.f};
  struct Up {
    const char* name;
    Color color;
    const char* glyph;
  };
  const Up ups[] = {
      {"EffLvUp", kGold, "昇"},  {"EffATKUp", kCrimson, "攻"}, {"EffDEFUp", {0.35f, 0.55f, 0.95f, 1}, "守"},
      {"EffSPDUp", kWind, "速"}, {"EffDodgeUp", kSteel, "避"}, {"EffCriUp", kEmber, "会"}};
  for (const Up& u : ups) {
    GameObject* e = Effect(w, near, u.name, u.color, 1.2f, false);
    if (!e->Find("Shape")) {
      battlescene::Piece(w, e, ShapeSprite(Sprite::Shape::Diamond, Clear(u.color, 0.8f), kInk, u.glyph, kPaper),
                         {0.45f, 0.45f}, {0, 0.7f, 0});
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
  size_t n = 0;
  const EffectLook* sa = battlescene::SamuraiLooks(n);
  DressBox(w, effectBox, "EffSaBox", sa, n);
  const EffectLook* mi = battlescene::MikoLooks(n);
  DressBox(w, effectBox, "EffMiBox", mi, n);
}

void DressSamurai(World& w, GameObject* samurai) {
  if (!samurai) return;
  if (!samurai->Find("Samurai")) {
    auto* model = w.CreateObject("Samurai", samurai);
    Sword(model, {0.6f, 1.7f}, {0.16f, 0.2f, 0.38f, 1});
  }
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
  GameObject* model = samurai->Find("Samurai");
  for (const Glow& g : {Glow{"FireSword", kFire}, Glow{"IceSword", kFrost}, Glow{"LightningSword", kThunder},
                        Glow{"HolySword", kPaper}}) {
    GameObject* e = Effect(w, hand, g.name, Clear(g.color, 0.9f), 0.6f, true);
    if (!e->Find("Shape")) battlescene::BladeGlowShapes(w, e, g.color);
    auto* follow = e->GetComponent<BladeGlowFollow>();
    if (!follow) follow = e->AddComponent<BladeGlowFollow>();
    if (model) follow->figure = model->handle();
    // Its particles only sparkle about the hilt; the pieces carry the glow.
    e->GetComponent<ParticleSystem>()->size = 0.3f;
  }
  size_t n = 0;
  const EffectLook* looks = battlescene::SamuraiLooks(n);
  Anchor(w, samurai, "EffSaBox", looks, n, At::Samurai);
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
    r->sprite = ShapeSprite(p.shape, p.color, kInk);
    r->size = p.size;
    r->pivot = {0.5f, 0.f};
    o->SetActive(false);
  }
  size_t n = 0;
  const EffectLook* looks = battlescene::MikoLooks(n);
  Anchor(w, miko, "EffMiBox", looks, n, At::Miko);
}

}  // namespace battlescene

}  // namespace kagura
