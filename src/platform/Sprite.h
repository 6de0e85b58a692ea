#pragma once
// A picture described rather than loaded: a shape, its colours and a glyph
// (a kanji or a symbol) drawn on top, or vector art (SVG text). The backend
// draws it at any size.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"

namespace kagura {

struct Sprite {
  enum class Shape { None, Rect, RoundRect, Circle, Diamond };
  std::string name;
  Shape shape = Shape::Rect;
  Color fill{1, 1, 1, 1};
  Color outline{0, 0, 0, 0};
  std::string glyph;
  Color glyphColor{0, 0, 0, 1};
  float glyphScale = 0.7f;  // glyph height as a share of the sprite's height
  // Vector art drawn instead of the shape when set: text that outlives every
  // sprite made from it (the files built into the game). Rasterized at the drawn size.
  std::string_view svg;
  // Colours swapped in the art before drawing, "#rrggbb" to "#rrggbb" (an enemy's variants).
  std::vector<std::pair<std::string, std::string>> svgColors;
};
using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef MakeSprite(Sprite s) { return std::make_shared<const Sprite>(std::move(s)); }

}  // namespace kagura
