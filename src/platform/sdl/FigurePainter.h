#pragma once
// Figures drawn by their parts: each part group of a figure drawing rasterized
// on its own (the same drawing with the other parts left out, cached per size
// by the art cache like any drawing) and laid in the drawing's order, turned
// about its joint as the pose says. A figure at rest, or one whose drawing has
// no parts, is drawn whole: one picture instead of seven.
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/AnimatorPose.h"
#include "platform/FigureParts.h"
#include "platform/Sprite.h"

namespace kagura {

class ShapePainter;

class FigurePainter {
 public:
  explicit FigurePainter(ShapePainter& shapes) : shapes_(shapes) {}

  // Draws the figure's art posed in `rect` (the whole figure's rectangle, its feet on the
  // bottom edge's centre), leaned by `lean` degrees (clockwise) about the feet, with the
  // groups `hidden` left out. False when the sprite has no art or it does not parse.
  bool Draw(const Sprite& sprite, const std::vector<std::string>& hidden, const SDL_FRect& rect, Color tint, float lean,
            const FigurePose& pose, float facing);
  // Draws by parts even at rest (to compare the parts with the whole drawing).
  bool partsAlways = false;

  // Different drawings split so far; past kMaxArts more are drawn whole.
  size_t arts() const { return arts_.size(); }
  static constexpr size_t kMaxArts = 256;

 private:
  // One drawing with some groups left out: the whole text and its parts. The texts stay
  // for the whole run, as the art cache knows a drawing by where its text lies.
  struct Art {
    std::string whole;
    std::optional<FigureLayout> layout;
    std::vector<std::string> parts;
  };
  const Art* Split(const Sprite& sprite, const std::vector<std::string>& hidden);

  ShapePainter& shapes_;
  std::map<std::tuple<const char*, size_t, std::string>, std::unique_ptr<Art>> arts_;
};

}  // namespace kagura
