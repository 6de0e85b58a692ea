#pragma once
// How a figure stands at a moment of its animation: the whole picture shifted,
// leaned and squashed. Pure arithmetic, so headless tests read what the window shows.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/Animator.h"
#include "platform/Color.h"

namespace kagura {

struct FigurePose {
  glm::vec3 offset{0.f};  // in figure heights, along its own axes: x right, y up, z forward
  float lean = 0.f;       // degrees in the picture plane about the feet; positive leans the way it faces
  glm::vec2 scale{1.f};   // about the feet
  Color tint{1, 1, 1, 1};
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
