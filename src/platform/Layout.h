#pragma once
// Layout groups: they place the shown children of their rectangle (the content
// of a scroll list) as rows or as a grid of cells, top-left first, and can grow
// the rectangle to hold them all, as a content size fitter does. Hidden children
// take no room. They lay out at the end of every frame, and whenever a scroll
// list needs its content's size.
#include <vector>

#include "platform/Ui.h"

namespace kagura {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the block sits when there is room
  bool fitHeight = true;                              // the rectangle grows or shrinks to its rows

  // Places the children now.
  virtual void Layout() = 0;
  void LateUpdate() override { Layout(); }

 protected:
  // The shown children with a rectangle, in sibling order.
  std::vector<RectTransform*> Children() const;
  // Sets the own height (whatever the anchors) to hold `needed`; returns the own size.
  glm::vec2 FitTo(float needed);
  // Puts a child at a point below and right of the own top-left corner, at a size.
  static void PlaceAt(RectTransform& child, glm::vec2 fromTopLeft, glm::vec2 size);
  // Left to right (0, 0.5, 1) and top to bottom shares of childAlignment.
  glm::vec2 AlignmentShare() const;
};

// Rows under each other, each as tall as it is; as wide as the inside when
// childControlWidth is on, else its own width, aligned by childAlignment.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  void Layout() override;
};

// Cells of one size, row after row; columns fixed by constraintCount, or as many
// as fit the inside width when it is 0.
class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.f, 100.f};
  glm::vec2 spacing{0.f, 0.f};
  int constraintCount = 0;
  int ColumnCount() const;
  void Layout() override;
};

}  // namespace kagura
