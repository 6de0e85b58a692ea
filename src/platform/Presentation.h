#pragma once
// State holders for what the backend shows: animation, particles, lights,
// materials and the post-processing switch. They keep state; they draw nothing.
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Color.h"
#include "platform/Component.h"

namespace kagura {

class World;

class Material {
 public:
  explicit Material(std::string n = {}) : name(std::move(n)) {}
  std::string name;
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }
  float GetFloat(const std::string& property, float fallback = 0.f) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
  }
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }

 private:
  std::map<std::string, float> floats_;
};
using MaterialRef = std::shared_ptr<Material>;

class ParticleSystem : public Component {
 public:
  void Play() {
    playing = true;
    ++plays;
    playTime = 0;
    emitted.clear();
  }
  void Stop() {
    playing = false;
    hold = false;
  }
  // One burst of the effect at a world point, on top of its play: a cut where a blow lands.
  void Emit(glm::vec3 at) {
    emitted.push_back(at);
    ++emits;
  }
  void Update() override;
  bool isPlaying() const { return playing && (loop || hold || playTime < duration); }

  bool playing = false;
  bool loop = false;
  // A single play that lasts past its duration until it is stopped (while its action strikes).
  bool hold = false;
  float duration = 1.f;
  float playTime = 0;
  int plays = 0;
  // Bursts asked for since their shower took them, and the count of all so far.
  std::vector<glm::vec3> emitted;
  int emits = 0;
  Color color{1, 1, 1, 1};
  float size = 1.f;
};

// How a figure carries its sword: drawn in hand, or sheathed at the hip. The figure's
// owner keeps it; the renderer draws the figure's art to match.
class SwordCarry : public Component {
 public:
  bool drawn = true;
};

class Light : public Component {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1.f;
  // The light under which the pictures show as drawn: the scene's usual one. Another
  // colour tints them by how it differs from this one.
  Color neutral{1, 1, 1, 1};
};

// The tint the shown lights lay on the world's pictures: their colours against their
// neutral ones, averaged, each channel at most 1; white without a light.
Color LightTint(World& world);

// The post-processing volume of a scene; on only while both it and the world switch are on.
class PostProcessVolume : public Component {
 public:
  float weight = 1.f;
};

}  // namespace kagura
