#pragma once
// A figure's drawing split into the parts a pose moves: its top-level groups
// `legs`, `body`, `head`, `arm_front`, `arm_back`, `prop` and `fx`, each with the
// point it turns about (`data-pivot`, in the drawing's units), in the order they
// are drawn. Each part is the same drawing with the other parts left out, so the
// parts laid on each other at rest are the whole. Pure text and arithmetic:
// tests read what the window draws.
#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AnimatorPose.h"

namespace kagura {

struct FigurePartArt {
  FigurePart part = FigurePart::Body;
  glm::vec2 pivot{0.f};
  size_t begin = 0, end = 0;               // the group's text, its closing tag included
  FigurePart follows = FigurePart::Count;  // the part it is carried by; Count: none (the legs)
};

struct FigureLayout {
  std::vector<FigurePartArt> parts;  // in drawing order
  float ground = 500.f;              // where the feet stand, in the drawing's units
  float side = 512.f;                // the drawing's square side (its viewBox)
};

// The parts of a figure drawing; nullopt unless it has a body and legs with their pivots,
// so anything else is drawn whole.
std::optional<FigureLayout> ParseFigureLayout(std::string_view svg);

// Where the group of this id lies in the drawing, its closing tag included; nullopt when none does.
std::optional<std::pair<size_t, size_t>> GroupSpan(std::string_view svg, std::string_view id);
// The drawing without the groups of these ids anywhere in it (a sheathed sword's blade).
std::string WithoutGroups(std::string_view svg, const std::vector<std::string>& ids);
// Only part `index` of the layout, the rest of the drawing (its head, styles) kept.
std::string PartOnly(std::string_view svg, const FigureLayout& layout, size_t index);

// Where a posed part goes: its pivot moved (drawing units, y down), the turn it takes
// (degrees, clockwise on screen) and its height share about the ground.
struct PartPlace {
  glm::vec2 pivot{0.f};
  float angle = 0.f;
  float squash = 1.f;
};
// Each part carried by the one it follows (legs, then the body, then what hangs on it),
// turned by the pose the way the figure faces (+1 right, -1 left on screen).
std::vector<PartPlace> PlaceParts(const FigureLayout& layout, const FigurePose& pose, float facing);
// The drawing with each part set where the pose puts it, as one picture (a pose held
// still, as the hub's seated heroes are, is rasterized once).
std::string PosedSvg(std::string_view svg, const FigureLayout& layout, const FigurePose& pose, float facing);

}  // namespace kagura
