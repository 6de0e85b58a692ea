#include "platform/sdl/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Presentation.h"
#include "platform/World.h"
#include "platform/sdl/ShapePainter.h"

namespace kagura {

namespace {

constexpr int kDots = 12;
// Half a figure's body width as a share of its picture's (the art stands in the middle fifth or so).
constexpr float kBodyHalfWidth = 0.12f;

// A fixed pseudo-random share in 0..1 for dot i, so a burst looks the same every time.
float Jitter(int i, float salt) {
  float v = std::sin(float(i) * 12.9898f + salt) * 43758.547f;
  return v - std::floor(v);
}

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
    if (!Shown(*ps) || !ps->isPlaying()) continue;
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
  Color tint = Multiply(s.color, pose.tint);
  if (!s.sprite->svg.empty()) {
    // Turned about the feet, a figure's near side would sink into the ground: it rests on its side.
    SDL_FRect lifted = rect;
    lifted.y -= kBodyHalfWidth * w * std::abs(std::sin(angle * std::numbers::pi_v<float> / 180.f));
    if (shapes_.DrawArt(*s.sprite, lifted, tint, angle, {w * 0.5f, h})) return;
  }
  if (std::abs(angle) > 45.f) rect = {angle > 0.f ? feet.x - w * 0.5f : feet.x + w * 0.5f - h, feet.y - w, h, w};
  shapes_.DrawSprite(*s.sprite, rect, tint);
  if (s.sprite->shape != Sprite::Shape::None) glow.push_back({rect, Multiply(s.sprite->fill, tint)});
}

void WorldPainter::DrawParticles(const Item& item, std::vector<GlowSpot>& glow) {
  const ParticleSystem& ps = *item.particles;
  float duration = std::max(ps.duration, 0.01f);
  float t = ps.loop ? std::fmod(ps.playTime, duration) / duration : std::clamp(ps.playTime / duration, 0.f, 1.f);
  Color c = ps.color;
  c.a *= 1.f - 0.8f * t;
  float spread = ps.size * (0.15f + 0.85f * t) * item.pixelsPerUnit;
  float dot = std::max(2.f, ps.size * 0.12f * item.pixelsPerUnit);
  for (int i = 0; i < kDots; ++i) {
    float angle = 2.f * std::numbers::pi_v<float> * (float(i) + Jitter(i, 1.f) * 0.6f) / kDots;
    float r = spread * (0.6f + 0.4f * Jitter(i, 7.f));
    SDL_FRect rect{item.centre.x + r * std::cos(angle) - dot * 0.5f, item.centre.y + r * std::sin(angle) - dot * 0.5f,
                   dot, dot};
    shapes_.Fill(Sprite::Shape::Circle, rect, c);
  }
  float d = spread * 2.f + dot;
  glow.push_back({{item.centre.x - d * 0.5f, item.centre.y - d * 0.5f, d, d}, c});
}

}  // namespace kagura
