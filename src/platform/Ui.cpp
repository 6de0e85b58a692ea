/*
 * Turns anchored rectangles into canvas coordinates and holds the state changes of sliders and
 * toggles. Layout places one rectangle inside its parent's, and Resolve repeats that from the
 * nearest canvas down, gathering scale on the way. CanvasRect exposes the result, which both hit
 * testing and slider dragging use. Nothing is cached, so each query sees the current anchors and
 * scales but walks the parent chain again.
 */
#include "platform/Ui.h"

#include <algorithm>

#include "platform/World.h"

namespace kagura {

CanvasScaler CanvasScaler::For(int w, int h) { return For(w, h, RectI{0, 0, w, h}); }

RectI CanvasScaler::UsableSafeArea(int w, int h, const RectI& safe) {
  int x0 = std::clamp(safe.x, 0, w), y0 = std::clamp(safe.y, 0, h);
  int x1 = std::clamp(safe.x + safe.w, 0, w), y1 = std::clamp(safe.y + safe.h, 0, h);
  // Clamping both edges leaves nothing of an area that is empty or wholly off screen; the whole
  // screen then keeps the scale above zero.
  if (x1 <= x0 || y1 <= y0) return {0, 0, w, h};
  return {x0, y0, x1 - x0, y1 - y0};
}

CanvasScaler CanvasScaler::For(int w, int h, const RectI& safeArea) {
  CanvasScaler s;
  if (w <= 0 || h <= 0) return s;
  RectI fit = UsableSafeArea(w, h, safeArea);
  // The tighter axis decides: 1080 × 2400 pixels, all safe, gives min(1, 1.25) = 1 and a canvas of
  // 1080 × 2400 units.
  s.scale = std::min(float(fit.w) / kReferenceSize.x, float(fit.h) / kReferenceSize.y);
  s.size = {float(w) / s.scale, float(h) / s.scale};
  return s;
}

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
  std::vector<Canvas*> out;
  for (auto* c : world.FindComponents<Canvas>()) {
    const GameObject* p = c->gameObject().parent();
    while (p && !p->GetComponent<Canvas>()) p = p->parent();
    if (!p && c->enabled && !c->gameObject().destroying()) out.push_back(c);
  }
  // Stability keeps canvases of equal order in the sequence they were found.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {

// Maps an object's local layout space to canvas space: p -> offset + scale * p.
struct Affine {
  glm::vec2 scale{1.f}, offset{0.f};
  glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
};

struct Resolved {
  Rect rect;  // in the object's own layout space
  Affine toCanvas;
};

// Anchors pick a span of the parent and sizeDelta is added to its size. In a parent 1000 wide,
// anchors 0 and 1 with sizeDelta -200, pivot 0.5 and no offset give 100 to 900.
Rect Layout(const RectTransform& rt, const Rect& parent) {
  glm::vec2 a0 = parent.min + parent.size() * rt.anchorMin;
  glm::vec2 a1 = parent.min + parent.size() * rt.anchorMax;
  glm::vec2 size = (a1 - a0) + rt.sizeDelta;
  glm::vec2 pivotPt = a0 + (a1 - a0) * rt.pivot + rt.anchoredPosition;
  Rect r;
  r.min = pivotPt - size * rt.pivot;
  r.max = r.min + size;
  return r;
}

// The recursion ends at the nearest canvas, or at the reference size when there is none. An object
// without a RectTransform passes its parent's result on, its own scale ignored.
Resolved Resolve(const GameObject& o) {
  if (auto* c = o.GetComponent<Canvas>()) return {{{0.f, 0.f}, c->size}, {}};
  Resolved parent = o.parent() ? Resolve(*o.parent()) : Resolved{{{0.f, 0.f}, kReferenceSize}, {}};
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return parent;
  Resolved out;
  out.rect = Layout(*rt, parent.rect);
  glm::vec2 pivotPt = out.rect.min + out.rect.size() * rt->pivot;
  glm::vec2 s(o.transform.localScale.x, o.transform.localScale.y);
  out.toCanvas.scale = parent.toCanvas.scale * s;
  // Keeps the pivot fixed while scaling: with an unscaled parent, pivot 500 and scale 2 the offset
  // is -500, so 500 stays and 600 goes to 700.
  out.toCanvas.offset = parent.toCanvas.offset + parent.toCanvas.scale * pivotPt * (glm::vec2(1.f) - s);
  return out;
}

}  // namespace

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
  // Uneven insets shift the centre by half their difference: left 100 and right 20 move it 40 to
  // the right.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  sizeDelta = size;
  anchoredPosition = position;
}

Rect RectTransform::LocalRect() const {
  const GameObject* p = gameObject().parent();
  Resolved parent = p ? Resolve(*p) : Resolved{{{0.f, 0.f}, kReferenceSize}, {}};
  return Layout(*this, parent.rect);
}

Rect RectTransform::CanvasRect() const {
  Resolved r = Resolve(gameObject());
  Rect out{r.toCanvas.Apply(r.rect.min), r.toCanvas.Apply(r.rect.max)};
  // A negative scale mirrors the corners, and Contains needs min below max.
  if (out.min.x > out.max.x) std::swap(out.min.x, out.max.x);
  if (out.min.y > out.max.y) std::swap(out.min.y, out.max.y);
  return out;
}

void Slider::SetValueWithoutNotify(float v) {
  // The bounds may be given in reverse; std::clamp requires them ordered.
  value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
  float old = value_;
  SetValueWithoutNotify(v);
  if (value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(glm::vec2 p) {
  if (!interactable) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->CanvasRect();
  float w = r.size().x;
  float t = w > 0 ? std::clamp((p.x - r.min.x) / w, 0.f, 1.f) : 0.f;
  SetValue(minValue + (maxValue - minValue) * t);
}

void Toggle::SetIsOn(bool on) {
  // Also ends the group's round: members already off return here without notifying.
  if (on == isOn_) return;
  // Set before the group and listeners run, so they read the new state.
  isOn_ = on;
  if (on)
    if (auto g = group_.lock()) g->NotifyOn(this);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) { group_ = RefTo(group); }

void Toggle::OnPointerClick(PointerEvent&) {
  if (!interactable || !isActiveAndEnabled()) return;
  auto g = group_.lock();
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

// Searches from the top of the tree, since a member need not lie below its group.
std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> all, out;
  GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  root->GetComponentsInChildren(all, true);
  for (auto* t : all)
    if (t->group() == this) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyOn(Toggle* on) {
  for (auto* t : Members())
    if (t != on) t->SetIsOn(false);
}

// Only events with a listener are claimed; the others pass on to a parent that handles them.
int EventTrigger::HandledEvents() const {
  int e = 0;
  if (!onPointerDown.Empty()) e |= Down;
  if (!onPointerUp.Empty()) e |= Up;
  if (!onPointerEnter.Empty()) e |= Enter;
  if (!onPointerExit.Empty()) e |= Exit;
  if (!onPointerClick.Empty()) e |= Click;
  if (!onDrag.Empty()) e |= Drag;
  return e;
}

}  // namespace kagura
