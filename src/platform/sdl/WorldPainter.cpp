#include "platform/sdl/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/ParticleBurst.h"
#include "platform/sdl/ShapePainter.h"

namespace kagura {

namespace {

// Half a figure's body width as a share of its picture's (the art stands in the middle fifth or so).
constexpr float kBodyHalfWidth = 0.12f;

// -1 when the object's forward points left on screen, else +1 (also when it points at the camera).
float FacingOnScreen(const Camera& camera, const Transform& t, glm::vec3 at, int w, int h) {
  auto a = camera.WorldToScreen(at, w, h), b = camera.WorldToScreen(at + t.forward(), w, h);
  return a && b && b->x < a->x - 1e-3f ? -1.f : 1.f;
}

// The pose's shift, from figure heights along the object's axes to the world.
glm::vec3 PoseShift(const SpriteRenderer& s, const FigurePose& pose) {
  float height = s.size.y * std::abs(s.transform().lossyScale().y);
  return s.transform().rotation() * (pose.offset * height);
}

}  // namespace

const Camera* WorldPainter::MainCamera(World& world) { return kagura::MainCamera(world); }

std::vector<WorldPainter::Item> WorldPainter::Collect(World& world, const Camera& camera, int w, int h) const {
  float focal = camera.FocalPixels(w, h);
  std::vector<Item> items;
  auto add = [&](glm::vec3 at, Item item) {
    auto p = camera.WorldToScreen(at, w, h);
    if (!p || p->z > camera.farClip) return;
    item.depth = p->z;
    item.centre = {p->x, p->y};
    item.pixelsPerUnit = focal / p->z;
    items.push_back(item);
  };
  for (auto* s : world.FindComponents<SpriteRenderer>()) {
    if (!Shown(*s) || !s->sprite) continue;
    Item item;
    item.order = s->sortingOrder;
    item.sprite = s;
    glm::vec3 at = s->transform().position();
    if (auto* animator = s->gameObject().GetComponent<Animator>(); animator && animator->enabled) {
      item.pose = PoseOf(*animator);
      item.facing = FacingOnScreen(camera, s->transform(), at, w, h);
      at += PoseShift(*s, item.pose);
    }
    add(at, item);
  }
  for (auto* ps : world.FindComponents<ParticleSystem>()) {
    // One in the interface is drawn there, about its rectangle.
    if (!Shown(*ps) || !ps->isPlaying() || ps->gameObject().GetComponent<RectTransform>()) continue;
    Item item;
    item.particles = ps;
    add(ps->transform().position(), item);
  }
  // Far to near; at equal depth the higher sorting order on top.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  return items;
}

std::vector<GlowSpot> WorldPainter::Draw(World& world, const Camera& camera, int w, int h) {
  std::vector<GlowSpot> glow;
  light_ = LightTint(world);
  for (const Item& item : Collect(world, camera, w, h)) {
    if (item.sprite) DrawSprite(item, glow);
    if (item.particles) DrawParticles(item, glow);
  }
  return glow;
}

// The picture is placed by its pivot, then squashed and leaned about its feet (the bottom
// centre). Vector art turns freely; a drawn shape cannot, so past 45 degrees it lies down.
void WorldPainter::DrawSprite(const Item& item, std::vector<GlowSpot>& glow) {
  const SpriteRenderer& s = *item.sprite;
  const FigurePose& pose = item.pose;
  glm::vec3 scale = s.transform().lossyScale();
  float pw = s.size.x * std::abs(scale.x) * item.pixelsPerUnit;
  float ph = s.size.y * std::abs(scale.y) * item.pixelsPerUnit;
  SDL_FPoint feet{item.centre.x + pw * (0.5f - s.pivot.x), item.centre.y + ph * s.pivot.y};
  float w = pw * pose.scale.x, h = ph * pose.scale.y;
  SDL_FRect rect{feet.x - w * 0.5f, feet.y - h, w, h};
  float angle = pose.lean * item.facing;
  Color tint = Multiply(Multiply(s.color, pose.tint), light_);
  if (!s.sprite->svg.empty()) {
    // A sword in hand leaves the scabbard at the hip without its hilt; a sheathed one leaves the hand empty.
    static const std::vector<std::string> kDrawn{"hilt"}, kSheathed{"blade"}, kNone;
    const auto* sword = s.gameObject().GetComponent<SwordCarry>();
    const std::vector<std::string>& hidden = sword && sword->enabled ? (sword->drawn ? kDrawn : kSheathed) : kNone;
    // Turned about the feet, a figure's near side would sink into the ground: it rests on its side.
    SDL_FRect lifted = rect;
    lifted.y -= kBodyHalfWidth * w * std::abs(std::sin(angle * std::numbers::pi_v<float> / 180.f));
    if (figures_.Draw(*s.sprite, hidden, lifted, tint, angle, pose, item.facing)) return;
  }
  // A drawn shape has no parts: folded legs lower it as a whole.
  const float seated = pose.WholeScale().y / pose.scale.y;
  rect.y += rect.h * (1.f - seated), rect.h *= seated;
  if (std::abs(angle) > 45.f) rect = {angle > 0.f ? feet.x - w * 0.5f : feet.x + w * 0.5f - h, feet.y - w, h, w};
  shapes_.DrawSprite(*s.sprite, rect, tint);
  if (s.sprite->shape != Sprite::Shape::None) glow.push_back({rect, Multiply(s.sprite->fill, tint)});
}

// The burst glows as a whole, a flash that fills its ring: the glow spreads past the
// thing it is around, so the bright thing is taken as the ring's middle part.
void WorldPainter::DrawParticles(const Item& item, std::vector<GlowSpot>& glow) {
  const Burst burst = ParticleBurst(*item.particles, item.centre, item.particles->size * item.pixelsPerUnit);
  for (const BurstDot& dot : burst.dots) shapes_.Fill(Sprite::Shape::Circle, dot.rect, dot.color);
  constexpr float kLit = 0.55f;
  const SDL_FRect& r = burst.ring;
  glow.push_back(
      {{r.x + r.w * (1.f - kLit) * 0.5f, r.y + r.h * (1.f - kLit) * 0.5f, r.w * kLit, r.h * kLit}, burst.color});
}

}  // namespace kagura
