/*
 * Places children as rows or grid cells, and scrolls content within a viewport. Each Layout adds
 * up the height it needs, lets FitTo adjust the rectangle, then hands PlaceAt positions that run
 * right and down from the top-left corner. ScrollRect lays its content out before measuring it, so
 * the range fits the current children. Drags, the wheel and the glide all move the content through
 * ScrollBy, which clamps it to that range.
 */
#include "platform/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace kagura {

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  // Asks activeSelf, not activeInHierarchy, so a list that is itself hidden can still be laid out
  // and measured.
  for (auto& child : gameObject().children())
    if (child->activeSelf() && !child->destroying())
      if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

glm::vec2 LayoutGroup::FitTo(float needed) {
  auto* self = gameObject().GetComponent<RectTransform>();
  if (!self) return {0.f, 0.f};
  // Adds the difference instead of setting the height, because sizeDelta comes on top of what the
  // anchors give: 300 high with 360 needed adds 60.
  if (fitHeight) self->sizeDelta.y += needed - self->LocalRect().size().y;
  return self->LocalRect().size();
}

void LayoutGroup::PlaceAt(RectTransform& child, glm::vec2 at, glm::vec2 size) {
  child.anchorMin = child.anchorMax = {0.f, 1.f};
  child.sizeDelta = size;
  // The position is that of the pivot, with y pointing up. A 100 by 40 child at (10, 20) with a
  // centred pivot gets (60, -40).
  child.anchoredPosition = {at.x + size.x * child.pivot.x, -(at.y + size.y * (1.f - child.pivot.y))};
}

glm::vec2 LayoutGroup::AlignmentShare() const {
  int a = int(childAlignment);
  // The value counts three columns to a row: 5 gives 1 across and 0.5 down.
  return {float(a % 3) * 0.5f, float(a / 3) * 0.5f};
}

void VerticalLayoutGroup::Layout() {
  if (!gameObject().GetComponent<RectTransform>()) return;
  auto rows = Children();
  float needed = padding.top + padding.bottom;
  for (auto* rt : rows) needed += rt->LocalRect().size().y;
  if (!rows.empty()) needed += spacing * float(rows.size() - 1);
  glm::vec2 size = FitTo(needed);
  glm::vec2 share = AlignmentShare();
  float inner = size.x - padding.left - padding.right;
  // Only spare height is shared out. When the rows need more than there is, they start at the top
  // padding and overflow downwards.
  float y = padding.top + std::max(0.f, size.y - needed) * share.y;
  for (auto* rt : rows) {
    glm::vec2 own = rt->LocalRect().size();
    float w = childControlWidth ? inner : own.x;
    PlaceAt(*rt, {padding.left + (inner - w) * share.x, y}, {w, own.y});
    y += own.y + spacing;
  }
}

int GridLayoutGroup::ColumnCount() const {
  if (constraintCount > 0) return constraintCount;
  auto* self = gameObject().GetComponent<RectTransform>();
  float step = cellSize.x + spacing.x;
  // Also keeps a zero step out of the division below.
  if (!self || step <= 0.f) return 1;
  float inner = self->LocalRect().size().x - padding.left - padding.right;
  // Columns have one gap fewer than cells, so one spacing is added first: 320 inside with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3.
  return std::max(1, int((inner + spacing.x) / step));
}

void GridLayoutGroup::Layout() {
  if (!gameObject().GetComponent<RectTransform>()) return;
  auto cells = Children();
  int n = int(cells.size()), cols = ColumnCount();
  // Rows round up: 7 cells in 3 columns make 3 rows. With fewer cells than columns, only the used
  // columns count when the block is aligned.
  int rows = (n + cols - 1) / cols, used = std::min(n, cols);
  float needed = padding.top + padding.bottom + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
  glm::vec2 size = FitTo(needed);
  glm::vec2 share = AlignmentShare();
  float inner = size.x - padding.left - padding.right;
  float block = float(used) * cellSize.x + float(std::max(0, used - 1)) * spacing.x;
  glm::vec2 origin{padding.left + (inner - block) * share.x, padding.top + std::max(0.f, size.y - needed) * share.y};
  for (int i = 0; i < n; ++i) {
    glm::vec2 at = origin + glm::vec2(float(i % cols), float(i / cols)) * (cellSize + spacing);
    PlaceAt(*cells[size_t(i)], at, cellSize);
  }
}

// --- ScrollRect: its range depends on the content's layout, so it lives beside it.

namespace {

// The content's rows placed and its size fitted, before anything measures it.
void LayOut(const RectTransform& content) {
  if (auto* group = content.gameObject().GetComponent<LayoutGroup>(); group && group->enabled) group->Layout();
}

}  // namespace

float ScrollRect::Range() const {
  auto c = content.lock();
  if (!c) return 0.f;
  LayOut(*c);
  // The viewport is the content's parent: the list itself, or a masked child of it.
  const GameObject* port = c->gameObject().parent();
  auto* view = port ? port->GetComponent<RectTransform>() : nullptr;
  if (!view) view = gameObject().GetComponent<RectTransform>();
  if (!view) return 0.f;
  return std::max(0.f, c->LocalRect().size().y - view->LocalRect().size().y);
}

float ScrollRect::verticalNormalizedPosition() const {
  auto c = content.lock();
  float range = Range();
  // Content that fits its viewport reports 1, the top.
  if (!c || range <= 0.f) return 1.f;
  // Offset y grows towards the bottom: 100 of a range of 400 gives 0.75.
  return 1.f - std::clamp(c->anchoredPosition.y / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  auto c = content.lock();
  if (!c) return;
  c->anchoredPosition.y = (1.f - std::clamp(v, 0.f, 1.f)) * Range();
  velocity_ = 0.f;
}

void ScrollRect::ScrollBy(float dy) {
  auto c = content.lock();
  if (!c) return;
  float range = Range();
  float before = c->anchoredPosition.y;
  c->anchoredPosition.y = std::clamp(before + dy, 0.f, range);
  // A glide that runs into an end stops there.
  if (c->anchoredPosition.y == before + dy) return;
  velocity_ = 0.f;
}

void ScrollRect::OnDrag(PointerEvent& e) {
  if (!e.dragging) return;  // a press still short of the threshold may yet be a tap
  if (!dragging_) velocity_ = 0.f;
  dragging_ = true;
  // Summed, as several drag events can arrive before LateUpdate turns them into a speed.
  frameDrag_ += e.delta.y;
  ScrollBy(e.delta.y);
}

void ScrollRect::OnScroll(PointerEvent&, float amount) {
  velocity_ = 0.f;
  ScrollBy(-amount * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
  float dt = world().time.unscaledDeltaTime;
  if (dragging_) {
    // The glide's speed follows the drag's, smoothed over a few frames.
    if (dt > 0.f) velocity_ += (frameDrag_ / dt - velocity_) * std::min(1.f, dt * 10.f);
    // Starting each frame from zero makes a held but motionless pointer pull the speed down, so a
    // pause before release weakens the glide.
    frameDrag_ = 0.f;
    dragging_ = world().input.pressed();
    if (!dragging_ && !inertia) velocity_ = 0.f;
  } else if (velocity_ != 0.f && dt > 0.f) {
    // The rate is what remains after one second, so the glide slows alike at any frame rate.
    velocity_ *= std::pow(decelerationRate, dt);
    // The power alone only approaches zero; this cut ends the glide.
    if (std::abs(velocity_) < 1.f) velocity_ = 0.f;
    ScrollBy(velocity_ * dt);
  }
  ScrollBy(0.f);  // kept within the content as it shrinks
}

}  // namespace kagura
