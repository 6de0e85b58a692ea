#include "platform/sdl/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/World.h"
#include "platform/sdl/ShapePainter.h"

namespace kagura {

namespace {

constexpr int kDots = 12;

// A fixed pseudo-random share in 0..1 for dot i, so a burst looks the same every time.
float Jitter(int i, float salt) {
  float v = std::sin(float(i) * 12.9898f + salt) * 43758.547f;
  return v - std::floor(v);
}

}  // namespace

bool Shown(const Component& c) {
  if (!c.enabled || !c.gameObject().activeInHierarchy()) return false;
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (o->destroying()) return false;
  return true;
}

const Camera* WorldPainter::MainCamera(World& world) {
  if (GameObject* tagged = world.FindWithTag("MainCamera"))
    if (auto* c = tagged->GetComponent<Camera>(); c && Shown(*c)) return c;
  for (auto* c : world.FindComponents<Camera>())
    if (Shown(*c)) return c;
  return nullptr;
}

std::vector<WorldPainter::Item> WorldPainter::Collect(World& world, const Camera& camera, int w, int h) const {
  float focal = float(h) * 0.5f / std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.f);
  std::vector<Item> items;
  auto add = [&](const Component& c, Item item) {
    auto p = camera.WorldToScreen(c.transform().position(), w, h);
    if (!p || p->z > camera.farClip) return;
    item.depth = p->z;
    item.centre = {p->x, p->y};
    item.pixelsPerUnit = focal / p->z;
    items.push_back(item);
  };
  for (auto* s : world.FindComponents<SpriteRenderer>())
    if (Shown(*s) && s->sprite) add(*s, {.order = s->sortingOrder, .sprite = s});
  for (auto* ps : world.FindComponents<ParticleSystem>())
    if (Shown(*ps) && ps->isPlaying()) add(*ps, {.particles = ps});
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

void WorldPainter::DrawSprite(const Item& item, std::vector<GlowSpot>& glow) {
  const SpriteRenderer& s = *item.sprite;
  glm::vec3 scale = s.transform().lossyScale();
  float pw = s.size.x * std::abs(scale.x) * item.pixelsPerUnit;
  float ph = s.size.y * std::abs(scale.y) * item.pixelsPerUnit;
  SDL_FRect rect{item.centre.x - pw * 0.5f, item.centre.y - ph * 0.5f, pw, ph};
  shapes_.DrawSprite(*s.sprite, rect, s.color);
  if (s.sprite->shape != Sprite::Shape::None) glow.push_back({rect, Multiply(s.sprite->fill, s.color)});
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
