#include "platform/AnimatorPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kagura {

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

float Ease(float u) {
  u = std::clamp(u, 0.f, 1.f);
  return u * u * (3.f - 2.f * u);
}

// Share of the way from a to b of p, clamped to 0..1.
float Span(float p, float a, float b) { return std::clamp((p - a) / (b - a), 0.f, 1.f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

using P = FigurePart;

// The arms swing against each other and the legs step, twice a cycle.
void Stride(FigurePose& pose, float p, float reach) {
  float s = std::sin(kTau * p);
  pose.part(P::Legs).angle = 9.f * reach * s;
  pose.part(P::ArmFront).angle = -16.f * reach * s;
  pose.part(P::ArmBack).angle = 16.f * reach * s;
}

// The chest rises and falls: the height alone, by about a pixel at a time, so that a
// standing figure is drawn again only a few times a breath.
FigurePose Breathe(float p) {
  FigurePose pose;
  pose.scale = {1.f, 1.f + 0.01f * std::sin(kTau * p)};
  return pose;
}

// Two steps a cycle: a hop off the ground and a squash on landing.
FigurePose Hop(float p, float forward, float lean) {
  FigurePose pose;
  float hop = std::abs(std::sin(kTau * p));
  pose.offset = {0.f, 0.035f * hop, forward};
  pose.lean = lean * 0.5f;
  pose.scale = {1.f + 0.02f * (1.f - hop), 1.f - 0.03f * (1.f - hop)};
  Stride(pose, p, lean > 0.f ? 1.f : 0.6f);
  pose.part(P::Body).angle = lean * 0.5f;
  return pose;
}

// Draws back, lunges, then settles where it started.
FigurePose Strike(float p) {
  FigurePose pose;
  float back = Ease(Span(p, 0.f, 0.25f)), lunge = Ease(Span(p, 0.25f, 0.45f)), settle = Ease(Span(p, 0.45f, 1.f));
  float reach = (-0.06f * back + 0.36f * lunge) * (1.f - settle);
  float k = 1.f - settle;
  pose.offset.z = reach;
  pose.lean = (-3.f * back + 8.f * lunge) * k;
  pose.scale = {1.f + 0.06f * lunge * k, 1.f - 0.04f * back * (1.f - lunge)};
  // The weapon arm is raised back, then brought through the cut; the body follows it from the hips.
  pose.part(P::ArmFront).angle = (-40.f * back + 110.f * lunge) * k;
  pose.part(P::ArmBack).angle = (10.f * back - 25.f * lunge) * k;
  pose.part(P::Body).angle = (-4.f * back + 12.f * lunge) * k;
  pose.part(P::Head).angle = 4.f * lunge * k;
  return pose;
}

// Knocked back at once, reddened, then easing home.
FigurePose Recoil(float p) {
  FigurePose pose;
  float k = p < 0.15f ? Span(p, 0.f, 0.15f) : 1.f - Ease(Span(p, 0.15f, 1.f));
  pose.offset = {0.02f * std::sin(40.f * p) * k, 0.f, -0.14f * k};
  pose.lean = -3.f * k;
  // Thrown back from the hips up, the arms flung, the legs where they stood.
  pose.part(P::Body).angle = -14.f * k;
  pose.part(P::Head).angle = -10.f * k;
  pose.part(P::ArmFront).angle = -22.f * k;
  pose.part(P::ArmBack).angle = -28.f * k;
  pose.tint = {1.f, 1.f - 0.45f * k, 1.f - 0.45f * k, 1.f};
  return pose;
}

// Topples backward, faster as it goes, and lies there.
FigurePose Fall(float p) {
  FigurePose pose;
  float u = Span(p, 0.f, 1.f);
  u *= u;
  pose.lean = -85.f * u;
  pose.part(P::ArmFront).angle = -35.f * u;
  pose.part(P::ArmBack).angle = -45.f * u;
  pose.part(P::Head).angle = -12.f * u;
  pose.tint = {1.f - 0.25f * u, 1.f - 0.25f * u, 1.f - 0.2f * u, 1.f};
  return pose;
}

// Reels from side to side, crouched and dimmed, while broken.
FigurePose Stagger(float p) {
  FigurePose pose;
  float s = std::sin(kTau * p);
  pose.lean = 6.f * s;
  pose.offset.x = 0.04f * s;
  // The head lolls, the body sways over the legs, the arms hang.
  pose.part(P::Head).angle = 14.f * std::sin(kTau * p + 0.8f);
  pose.part(P::Body).angle = 6.f * s;
  pose.part(P::ArmFront).angle = 12.f - 6.f * s;
  pose.part(P::ArmBack).angle = -12.f - 6.f * s;
  pose.scale = {1.02f, 0.94f + 0.02f * std::cos(2.f * kTau * p)};
  pose.tint = {0.85f, 0.85f, 1.f, 1.f};
  return pose;
}

// Kneeling: the legs folded under, the body set down on them, the hands on the knees.
FigurePose Sit(float p) {
  FigurePose pose;
  // A slow breath, a pixel or so at a time: each step draws the figure again.
  pose.scale = {1.f, 1.f + 0.005f * std::sin(kTau * p)};
  pose.part(P::Legs).squash = 0.42f;
  pose.part(P::ArmFront).angle = 22.f;
  pose.part(P::ArmBack).angle = -18.f;
  pose.part(P::Head).angle = 5.f;
  return pose;
}

// A nod or two as it speaks.
FigurePose Talk(float p) {
  FigurePose pose;
  pose.lean = 1.5f * std::sin(kTau * p) * (1.f - p);
  pose.scale = {1.f, 1.f + 0.03f * std::sin(std::numbers::pi_v<float> * p)};
  pose.offset.y = 0.01f * std::abs(std::sin(2.f * kTau * p));
  // The head turns to the one spoken to and nods; the hand goes with the words.
  pose.part(P::Head).angle = 6.f + 8.f * std::sin(kTau * p) * (1.f - p);
  pose.part(P::ArmFront).angle = -18.f * std::sin(std::numbers::pi_v<float> * p);
  return pose;
}

// Low and drawn back, ready to cut.
FigurePose Stance(float p) {
  FigurePose pose;
  pose.scale = {1.04f, 0.9f + 0.01f * std::sin(kTau * p)};
  pose.offset.z = -0.04f;
  pose.lean = 2.f;
  // Bent over the legs, the hand at the hilt, the other arm forward.
  pose.part(P::Body).angle = 8.f;
  pose.part(P::ArmFront).angle = 30.f;
  pose.part(P::ArmBack).angle = -10.f;
  pose.part(P::Head).angle = -4.f;
  return pose;
}

// Winds back to one side, then swings across the other way with a step in.
FigurePose Sweep(float p) {
  FigurePose pose;
  float wind = Ease(Span(p, 0.f, 0.4f)), swing = Ease(Span(p, 0.4f, 0.62f)), settle = Ease(Span(p, 0.62f, 1.f));
  float k = 1.f - settle;
  pose.offset = {(-0.08f * wind + 0.2f * swing) * k, 0.f, 0.18f * swing * k};
  pose.lean = (-6.f * wind + 12.f * swing) * k;
  pose.scale = {1.f + 0.1f * swing * k, 1.f - 0.03f * wind * (1.f - swing)};
  pose.part(P::ArmFront).angle = (-55.f * wind + 125.f * swing) * k;
  pose.part(P::ArmBack).angle = (-20.f * wind + 35.f * swing) * k;
  pose.part(P::Body).angle = (-10.f * wind + 20.f * swing) * k;
  return pose;
}

// Rises tall, then crashes down onto the ground, squashed, and stands up again.
FigurePose Slam(float p) {
  FigurePose pose;
  float rise = Ease(Span(p, 0.f, 0.38f)), drop = Span(p, 0.38f, 0.5f), settle = Ease(Span(p, 0.6f, 1.f));
  drop *= drop;
  float up = rise * (1.f - drop), squash = drop * (1.f - settle);
  pose.offset = {0.f, 0.22f * up, 0.12f * squash};
  pose.lean = -3.f * up + 8.f * squash;
  pose.scale = {1.f - 0.04f * up + 0.16f * squash, 1.f + 0.1f * up - 0.2f * squash};
  // Both arms raised high, then brought down with the blow.
  pose.part(P::ArmFront).angle = -70.f * up + 60.f * squash;
  pose.part(P::ArmBack).angle = -50.f * up + 40.f * squash;
  pose.part(P::Body).angle = -6.f * up + 14.f * squash;
  return pose;
}

// Crouches, trembling and glowing with gathered power, then lets it all out in one great lunge.
FigurePose Charged(float p) {
  FigurePose pose;
  float gather = Ease(Span(p, 0.f, 0.3f)), lunge = Ease(Span(p, 0.75f, 0.85f)), settle = Ease(Span(p, 0.85f, 1.f));
  float hold = gather * (1.f - lunge), k = 1.f - settle;
  pose.offset = {0.025f * std::sin(70.f * p) * hold, 0.f, -0.06f * hold + 0.45f * lunge * k};
  pose.lean = -2.f * hold + 10.f * lunge * k;
  pose.scale = {1.f + 0.05f * hold + 0.1f * lunge * k, 1.f - 0.1f * hold + 0.06f * lunge * k};
  // The weapon held high and shaking while power gathers, then the one great blow.
  pose.part(P::ArmFront).angle = (-50.f + 3.f * std::sin(70.f * p)) * hold + 110.f * lunge * k;
  pose.part(P::ArmBack).angle = -20.f * hold - 20.f * lunge * k;
  pose.part(P::Body).angle = -4.f * hold + 16.f * lunge * k;
  pose.part(P::Head).angle = -6.f * hold;
  float glow = hold + lunge * k;
  pose.tint = {1.f, 1.f - 0.2f * glow, 1.f - 0.35f * glow, 1.f};
  return pose;
}

}  // namespace

float MotionPhase(const AnimatorState& state, float normalizedTime) {
  if (!state.loop) return std::clamp(normalizedTime, 0.f, 1.f);
  float whole = std::floor(normalizedTime);
  return std::clamp(normalizedTime - whole, 0.f, 1.f);
}

FigurePose MotionPose(FigureMotion motion, float p) {
  switch (motion) {
    case FigureMotion::Run:
      return Hop(p, 0.08f, 10.f);
    case FigureMotion::Strike:
      return Strike(p);
    case FigureMotion::Recoil:
      return Recoil(p);
    case FigureMotion::Fall:
      return Fall(p);
    case FigureMotion::Stagger:
      return Stagger(p);
    case FigureMotion::Retreat:
      return Hop(p, -0.05f, -6.f);
    case FigureMotion::Sit:
      return Sit(p);
    case FigureMotion::Talk:
      return Talk(p);
    case FigureMotion::Stance:
      return Stance(p);
    case FigureMotion::Sweep:
      return Sweep(p);
    case FigureMotion::Slam:
      return Slam(p);
    case FigureMotion::Charged:
      return Charged(p);
    case FigureMotion::Idle:
      break;
  }
  return Breathe(p);
}

bool FigurePose::PartsAtRest() const {
  for (const PartPose& p : parts)
    if (p.angle != 0.f || p.squash != 1.f) return false;
  return true;
}

glm::vec2 FigurePose::WholeScale() const {
  constexpr float kLegsShare = 0.45f;
  return {scale.x, scale.y * (1.f - (1.f - part(P::Legs).squash) * kLegsShare)};
}

FigurePose Mix(const FigurePose& a, const FigurePose& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  FigurePose out;
  out.offset = a.offset + (b.offset - a.offset) * t;
  out.lean = Lerp(a.lean, b.lean, t);
  out.scale = a.scale + (b.scale - a.scale) * t;
  out.tint = {Lerp(a.tint.r, b.tint.r, t), Lerp(a.tint.g, b.tint.g, t), Lerp(a.tint.b, b.tint.b, t),
              Lerp(a.tint.a, b.tint.a, t)};
  for (size_t i = 0; i < kFigureParts; ++i)
    out.parts[i] = {Lerp(a.parts[i].angle, b.parts[i].angle, t), Lerp(a.parts[i].squash, b.parts[i].squash, t)};
  return out;
}

FigurePose PoseOf(const Animator& a) {
  const AnimatorState& now = a.currentStateInfo();
  FigurePose pose = MotionPose(now.motion, MotionPhase(now, a.normalizedTime()));
  if (a.secondsInState() >= kPoseBlendSeconds) return pose;
  const AnimatorState& before = a.previousStateInfo();
  FigurePose from = MotionPose(before.motion, MotionPhase(before, a.previousNormalizedTime()));
  return Mix(from, pose, a.secondsInState() / kPoseBlendSeconds);
}

}  // namespace kagura
