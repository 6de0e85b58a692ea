#pragma once
// How a figure stands at a moment of its animation: the whole picture shifted,
// leaned and squashed, and its parts turned about their joints. Pure arithmetic,
// so headless tests read what the window shows.
#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Animator.h"
#include "platform/Color.h"

namespace kagura {

// The groups of a figure drawing that a pose moves.
enum class FigurePart { Legs, Body, Head, ArmFront, ArmBack, Prop, Fx, Count };
constexpr size_t kFigureParts = size_t(FigurePart::Count);

// One part's turn about its joint (the hip, the neck, a shoulder): degrees, positive
// turning its top the way the figure faces; and its height share about the ground.
struct PartPose {
  float angle = 0.f;
  float squash = 1.f;
};

struct FigurePose {
  glm::vec3 offset{0.f};  // in figure heights, along its own axes: x right, y up, z forward
  float lean = 0.f;       // degrees in the picture plane about the feet; positive leans the way it faces
  glm::vec2 scale{1.f};   // about the feet
  Color tint{1, 1, 1, 1};
  std::array<PartPose, kFigureParts> parts{};

  PartPose& part(FigurePart p) { return parts[size_t(p)]; }
  const PartPose& part(FigurePart p) const { return parts[size_t(p)]; }
  // Every part at its rest: the whole drawing shows the pose as well as its parts would.
  bool PartsAtRest() const;
  // The height a figure drawn whole takes for this pose: folded legs lower it by about
  // the share of its height they take.
  glm::vec2 WholeScale() const;
};

// The seconds over which one state's pose gives way to the next.
constexpr float kPoseBlendSeconds = 0.12f;

// 0..1 through one play: a looping state wraps, another stops at its end.
float MotionPhase(const AnimatorState& state, float normalizedTime);
FigurePose MotionPose(FigureMotion motion, float phase);
FigurePose Mix(const FigurePose& a, const FigurePose& b, float t);
// The animator's pose now, eased from the state it just left.
FigurePose PoseOf(const Animator& animator);

}  // namespace kagura
