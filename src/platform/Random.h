#pragma once
// The one uniform random source. Integer draws exclude the upper end, float
// draws include both ends. Tests can queue the next draws.
#include <cstdint>
#include <deque>
#include <initializer_list>

namespace kagura {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // In [a, b); a when b <= a.
  int Range(int a, int b);
  // In [a, b].
  float Range(float a, float b);

  // Scripted draws are used before the generator, in order, one per call of
  // the matching kind; a scripted value outside the asked range is clamped into it.
  void ScriptInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }
  void ScriptFloats(std::initializer_list<float> values) { floats_.insert(floats_.end(), values); }
  bool HasScripted() const { return !ints_.empty() || !floats_.empty(); }
  void ClearScript() {
    ints_.clear();
    floats_.clear();
  }

 private:
  uint64_t Next();
  uint64_t seed_ = 1;
  uint64_t state_ = 0;
  std::deque<int> ints_;
  std::deque<float> floats_;
};

}  // namespace kagura
