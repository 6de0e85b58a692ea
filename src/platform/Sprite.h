#pragma once
// A picture described rather than loaded: a shape, its colours and a glyph
// (a kanji or a symbol) drawn on top. The backend draws it at any size.
#include <memory>
#include <string>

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
};
using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef MakeSprite(Sprite s) { return std::make_shared<const Sprite>(std::move(s)); }

}  // namespace kagura
