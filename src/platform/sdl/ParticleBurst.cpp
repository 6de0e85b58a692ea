/*
 * Turns a particle system's play time into the boxes and colours of a burst, keeping nothing
 * between calls.
 */
#include "platform/sdl/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Presentation.h"

namespace kagura {

namespace {

// A fixed pseudo-random share in 0..1 for dot i, so a burst looks the same every time.
float Jitter(int i, float salt) {
  float v = std::sin(float(i) * 12.9898f + salt) * 43758.547f;
  return v - std::floor(v);
}

}  // namespace

Burst ParticleBurst(const ParticleSystem& ps, SDL_FPoint centre, float radius) {
  float duration = std::max(ps.duration, 0.01f);
  // A looping or held system starts over after each duration; any other stays at 1, fully spread
  // with a fifth of its alpha.
  float t =
      ps.loop || ps.hold ? std::fmod(ps.playTime, duration) / duration : std::clamp(ps.playTime / duration, 0.f, 1.f);
  Color c = ps.color;
  c.a *= 1.f - 0.8f * t;
  float spread = radius * (0.15f + 0.85f * t);
  float dot = std::max(2.f, radius * 0.12f);
  Burst burst;
  const int n = int(burst.dots.size());
  for (int i = 0; i < n; ++i) {
    // A dot strays less than 0.6 of its 30-degree slot, so neighbours keep their order.
    float angle = 2.f * std::numbers::pi_v<float> * (float(i) + Jitter(i, 1.f) * 0.6f) / float(n);
    float r = spread * (0.6f + 0.4f * Jitter(i, 7.f));
    burst.dots[size_t(i)] = {
        {centre.x + r * std::cos(angle) - dot * 0.5f, centre.y + r * std::sin(angle) - dot * 0.5f, dot, dot}, c};
  }
  // Dot middles stay within spread, so half a dot more per side holds them: radius 100 at t = 0
  // gives 30 + 12 = 42.
  const float d = spread * 2.f + dot;
  burst.ring = {centre.x - d * 0.5f, centre.y - d * 0.5f, d, d};
  burst.color = c;
  return burst;
}

}  // namespace kagura
