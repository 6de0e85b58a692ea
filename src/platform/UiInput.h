#pragma once
// Pointer and key input: the host queues mouse or touch events in screen pixels
// (origin top-left) and key presses by name; each frame the pointer events are
// hit-tested against the shown UI, topmost first, and delivered to the handlers.
// A press that no UI element takes is left for the stage (a tap on a youkai).
#include <deque>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ui.h"

namespace kagura {

class World;

class UiInput {
 public:
  explicit UiInput(World& world) : world_(world) {}

  void PointerDown(float x, float y) { queue_.push_back({Kind::Down, {x, y}, 0}); }
  void PointerMove(float x, float y) { queue_.push_back({Kind::Move, {x, y}, 0}); }
  void PointerUp(float x, float y) { queue_.push_back({Kind::Up, {x, y}, 0}); }
  void Scroll(float x, float y, float amount) { queue_.push_back({Kind::Scroll, {x, y}, amount}); }
  // A press and release at the centre of an element, for tests and the bot.
  bool Tap(GameObject* element);
  bool pressed() const { return pressed_; }

  // Where a press began this frame that no UI element with a raycast target took
  // (screen pixels, origin top-left); empty once consumed or after the frame.
  std::optional<glm::vec2> StageTouchBegan() const;
  void ConsumeStageTouch() { stageTouch_.reset(); }

  // A key went down: "Space", "Return", "Tab", "Escape", "A".."Z", "0".."9",
  // "F11", "F12", "Up", "Down", "Left", "Right".
  void KeyDown(std::string name) { keyQueue_.push_back(std::move(name)); }
  // True during the frame in which the key went down.
  bool WasKeyPressed(std::string_view name) const;

  // Screen pixels a pressed pointer moves before it drags (and no longer clicks).
  float dragThreshold = 10.f;

  // Runs inside the frame: delivers every queued event.
  void Dispatch();

  // The topmost shown element with a raycast target under a canvas point.
  GameObject* HitTest(glm::vec2 canvasPoint) const;
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
  CanvasScaler scaler() const;

 private:
  enum class Kind { Down, Move, Up, Scroll };
  struct Event {
    Kind kind;
    glm::vec2 screen;
    float amount;
  };
  void Handle(const Event& e);
  void UpdateHover(GameObject* hit, PointerEvent& pe);
  void Press(GameObject* hit, const Event& e, PointerEvent& pe);
  void Drag(const Event& e, PointerEvent& pe);
  void Release(GameObject* hit, PointerEvent& pe);
  bool ThisFrame() const;

  World& world_;
  std::deque<Event> queue_;
  bool pressed_ = false;
  bool dragging_ = false;
  glm::vec2 last_{0.f};
  glm::vec2 pressScreen_{0.f};
  std::optional<glm::vec2> stageTouch_;
  std::vector<std::string> keyQueue_, keysDown_;
  long long frame_ = -1;  // the frame whose input was dispatched last
  PointerEvent press_;
  std::weak_ptr<GameObject> downTarget_, clickTarget_, dragTarget_, hover_;
};

}  // namespace kagura
