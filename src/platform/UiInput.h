#pragma once
// Pointer input: the host queues mouse or touch events in screen pixels (origin
// top-left); each frame they are hit-tested against the shown UI, topmost first,
// and delivered to the handlers.
#include <deque>
#include <glm/vec2.hpp>
#include <memory>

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

  World& world_;
  std::deque<Event> queue_;
  bool pressed_ = false;
  glm::vec2 last_{0.f};
  PointerEvent press_;
  std::weak_ptr<GameObject> downTarget_, clickTarget_, dragTarget_, hover_;
};

}  // namespace kagura
