#include "content/BladeGlow.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/AnimatorPose.h"
#include "platform/Camera.h"
#include "platform/World.h"

namespace kagura::battlescene {

namespace {

// The blade's guard end and tip in the samurai's drawing (its sword-arm group).
constexpr glm::vec2 kBladeBase{371.f, 267.f}, kBladeTip{486.f, 64.f};

// Clockwise on screen, in the drawing's units (y down), as the figure painter turns.
glm::vec2 Turn(glm::vec2 v, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.f, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

const FigureLayout* BladeGlowFollow::Layout(std::string_view svg) {
  if (svgRead_ != svg.data()) {
    svgRead_ = svg.data();
    layout_ = ParseFigureLayout(svg);
  }
  return layout_ ? &*layout_ : nullptr;
}

void BladeGlowFollow::Update() {
  auto fig = figure.lock();
  const Camera* cam = MainCamera(world());
  if (!fig || !cam) return;
  // The picture's plane at the feet: the billboard is drawn in it, at the feet's depth.
  const glm::vec3 right = cam->transform().right(), up = cam->transform().up();
  glm::vec2 size{1.8f, 1.8f};
  const FigureLayout* layout = nullptr;
  if (auto* art = fig->GetComponent<SpriteRenderer>()) {
    const glm::vec3 s = fig->transform.lossyScale();
    size = {art->size.x * std::abs(s.x), art->size.y * std::abs(s.y)};
    if (art->sprite && !art->sprite->svg.empty()) layout = Layout(art->sprite->svg);
  }
  glm::vec3 feet = fig->transform.position();
  FigurePose pose;
  float facing = 1.f;
  if (auto* animator = fig->GetComponent<Animator>(); animator && animator->enabled) {
    pose = PoseOf(*animator);
    feet += fig->transform.rotation() * (pose.offset * size.y);
    facing = glm::dot(fig->transform.forward(), right) < -1e-3f ? -1.f : 1.f;
  }
  const float side = layout ? layout->side : 512.f;
  // Where the figure draws a point of its sword arm: the arm's pose, then the whole lean about
  // the feet (the bottom middle of the drawing's box), then the box on the stage.
  int arm = -1;
  if (layout)
    for (size_t i = 0; i < layout->parts.size(); ++i)
      if (layout->parts[i].part == FigurePart::ArmFront) arm = int(i);
  const std::vector<PartPlace> places = arm >= 0 ? PlaceParts(*layout, pose, facing) : std::vector<PartPlace>{};
  auto drawn = [&](glm::vec2 p) {
    if (arm >= 0) {
      const PartPlace& at = places[size_t(arm)];
      const FigurePartArt& part = layout->parts[size_t(arm)];
      const float g = layout->ground;
      auto squash = [&](glm::vec2 v) { return glm::vec2{v.x, g + (v.y - g) * at.squash}; };
      p = at.pivot + Turn(squash(p) - squash(part.pivot), at.angle);
    }
    const glm::vec2 f{side * 0.5f, side};
    p = f + Turn(p - f, pose.lean * facing);
    return glm::vec2{(p.x - f.x) / side * size.x * pose.scale.x, (f.y - p.y) / side * size.y * pose.scale.y};
  };
  const glm::vec2 base = drawn(kBladeBase), tip = drawn(kBladeTip);
  // Its sparkle at the hilt, its pieces along the blade.
  transform().SetPosition(feet + right * base.x + up * base.y);
  std::vector<SpriteRenderer*> pieces;
  gameObject().GetComponentsInChildren(pieces, true);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const glm::vec2 q = base + (tip - base) * ((float(i) + 0.5f) / float(pieces.size()));
    pieces[i]->transform().SetPosition(feet + right * q.x + up * q.y - cam->transform().forward() * 0.05f);
  }
}

}  // namespace kagura::battlescene
