#include "platform/Random.h"

#include <algorithm>

namespace kagura {

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  state_ = seed;
}

// splitmix64: small, fast and the same on every platform, so a seed replays a run anywhere.
uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  if (!ints_.empty()) {
    int v = ints_.front();
    ints_.pop_front();
    return std::clamp(v, a, b - 1);
  }
  uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  return int(int64_t(a) + int64_t(Next() % span));
}

float Random::Range(float a, float b) {
  if (!floats_.empty()) {
    float v = floats_.front();
    floats_.pop_front();
    return std::clamp(v, std::min(a, b), std::max(a, b));
  }
  // 24 random bits over 2^24 - 1 reach both ends exactly.
  float u = float(Next() >> 40) / 16777215.0f;
  return a + (b - a) * u;
}

}  // namespace kagura
