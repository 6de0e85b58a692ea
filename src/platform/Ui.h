#pragma once
// Canvas-space user interface: rectangles laid out by anchors, text, images,
// buttons, sliders, toggles and scroll lists. The portrait reference layout
// (1080 × 1920 units, the 540 × 960 phone screen at two units a pixel) is scaled
// to fit the safe area whole; the canvas covers the whole screen around it, so
// backdrops reach the edges. y points up, the origin is the canvas's lower-left corner.
#include <glm/vec2.hpp>
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Presentation.h"
#include "platform/Signal.h"
#include "platform/Sprite.h"

namespace kagura {

struct Rect {
  glm::vec2 min{0.f}, max{0.f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

constexpr glm::vec2 kReferenceSize{1080.f, 1920.f};

struct RectI;

// How the reference canvas maps onto a screen of w × h pixels: it matches the
// width or the height of the safe area, whichever is tighter, so nothing of the
// layout is cropped or stretched at any window shape.
struct CanvasScaler {
  float scale = 1.f;                // pixels per canvas unit
  glm::vec2 size = kReferenceSize;  // canvas units covering the whole screen
  static CanvasScaler For(int w, int h);
  // The safe area in pixels, origin bottom-left; an empty one stands for the whole screen.
  static CanvasScaler For(int w, int h, const RectI& safeArea);
  // The part of the safe area on a screen of w × h, the whole screen when none is left.
  static RectI UsableSafeArea(int w, int h, const RectI& safeArea);
  glm::vec2 ScreenToCanvas(glm::vec2 screenTopLeftOrigin, int screenH) const {
    return {screenTopLeftOrigin.x / scale, (float(screenH) - screenTopLeftOrigin.y) / scale};
  }
};

// A root of UI drawing; canvases draw by sort order, higher on top.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  // Filled by the world each frame from the screen size.
  glm::vec2 size = kReferenceSize;
};

class World;
// The top canvases (those inside no other canvas), shown ones only, bottom first:
// by sort order, equal orders in tree order.
std::vector<Canvas*> CanvasesInDrawOrder(World& world);

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
  glm::vec2 sizeDelta{100.f};
  glm::vec2 anchoredPosition{0.f};

  // Stretch over the parent with the given insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // A fixed size at an anchor point of the parent, placed by its pivot.
  void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0}, glm::vec2 pivotAt = {0.5f, 0.5f});
  // The rectangle in its canvas's space, scale of the object and its parents applied.
  Rect CanvasRect() const;
  // The rectangle in the parent's space before scaling.
  Rect LocalRect() const;
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.f;
  bool bold = false;
  Color outline{0, 0, 0, 0};
};

// Writes a label behind a handle; nothing when it is gone.
inline void SetText(const Ref<Text>& label, const std::string& text) {
  if (auto t = label.lock()) t->text = text;
}

class Image : public Graphic {
 public:
  SpriteRef sprite;
  MaterialRef material;
  float fillAmount = 1.f;  // share shown from the left, for gauges
};

// What a pointer event tells its handler; positions in canvas units.
struct PointerEvent {
  glm::vec2 position{0.f};
  glm::vec2 pressPosition{0.f};
  glm::vec2 delta{0.f};
  GameObject* target = nullptr;  // the topmost element hit
  bool dragging = false;         // the press has moved past the drag threshold
};

// Implemented by components that take pointer events. Events go to the first
// object, from the hit element up through its parents, that handles them.
class PointerHandler {
 public:
  enum Events { Down = 1, Up = 2, Enter = 4, Exit = 8, Click = 16, Drag = 32, Scroll = 64 };
  virtual ~PointerHandler() = default;
  virtual int HandledEvents() const = 0;
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerEnter(PointerEvent&) {}
  virtual void OnPointerExit(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnScroll(PointerEvent&, float) {}
};

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Signal<> onClick;
  bool pressed = false;  // shown darker while held
  int HandledEvents() const override { return Down | Up | Click; }
  void OnPointerDown(PointerEvent&) override { pressed = interactable; }
  void OnPointerUp(PointerEvent&) override { pressed = false; }
  void OnPointerClick(PointerEvent&) override {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
  }
};

class Slider : public Component, public PointerHandler {
 public:
  float minValue = 0.f, maxValue = 1.f;
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  Signal<float> onValueChanged;
  bool interactable = true;
  int HandledEvents() const override { return Down | Drag; }
  void OnPointerDown(PointerEvent& e) override { SetFromPointer(e.position); }
  void OnDrag(PointerEvent& e) override { SetFromPointer(e.position); }
  float normalizedValue() const;

 private:
  void SetFromPointer(glm::vec2 p);
  float value_ = 0.f;
};

class ToggleGroup;

class Toggle : public Component, public PointerHandler {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.lock().get(); }
  Signal<bool> onValueChanged;
  bool interactable = true;
  int HandledEvents() const override { return Click; }
  void OnPointerClick(PointerEvent&) override;

 private:
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

// At most one toggle of a group is on; with allowSwitchOff false, exactly one.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void NotifyOn(Toggle* on);
  std::vector<Toggle*> Members() const;
};

// A vertical list: the content rectangle moves inside its parent (the viewport),
// clipped by this one; dragged by the pointer past the drag threshold or turned by
// the wheel, kept within the content, and gliding on after a flick when inertia is on.
class ScrollRect : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  float scrollSensitivity = 60.f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the glide's speed left after one second
  // 1 at the top, 0 at the bottom.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  void ScrollToTop() { SetVerticalNormalizedPosition(1.f); }
  float velocity() const { return velocity_; }  // canvas units per second, upward
  int HandledEvents() const override { return Drag | Scroll; }
  void OnDrag(PointerEvent& e) override;
  void OnScroll(PointerEvent&, float amount) override;
  void LateUpdate() override;

 private:
  void ScrollBy(float dy);
  float Range() const;
  float velocity_ = 0.f, frameDrag_ = 0.f;
  bool dragging_ = false;
};

// Children are clipped to this rectangle, for drawing and for hits.
class RectMask : public Component {};

// The element's image reaches the screen's edges beyond its rectangle (over the
// letterbox bars and the notch) and takes the taps there too: for dimmers and
// fades that must cover everything behind them. Its children still lay out in
// its own rectangle.
class ScreenFill : public Component {};

// Pointer callbacks for any element, as the scenes bind them.
class EventTrigger : public Component, public PointerHandler {
 public:
  Signal<PointerEvent&> onPointerDown, onPointerUp, onPointerEnter, onPointerExit, onPointerClick, onDrag;
  int HandledEvents() const override;
  void OnPointerDown(PointerEvent& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEvent& e) override { onPointerUp.Invoke(e); }
  void OnPointerEnter(PointerEvent& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(PointerEvent& e) override { onPointerExit.Invoke(e); }
  void OnPointerClick(PointerEvent& e) override { onPointerClick.Invoke(e); }
  void OnDrag(PointerEvent& e) override { onDrag.Invoke(e); }
};

}  // namespace kagura
