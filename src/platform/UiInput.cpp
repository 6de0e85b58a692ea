#include "platform/UiInput.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/World.h"

namespace kagura {

namespace {

bool ShownHit(const GameObject& o, glm::vec2 p) {
  auto* g = o.GetComponent<Graphic>();
  auto* rt = o.GetComponent<RectTransform>();
  return g && g->enabled && g->raycastTarget && rt && (rt->CanvasRect().Contains(p) || o.GetComponent<ScreenFill>());
}

// Later siblings draw on top, and children on top of their parent.
GameObject* HitIn(GameObject& o, glm::vec2 p) {
  if (!o.activeSelf() || o.destroying()) return nullptr;
  if (o.GetComponent<RectMask>() || o.GetComponent<ScrollRect>()) {  // clipped as they are drawn
    auto* rt = o.GetComponent<RectTransform>();
    if (rt && !rt->CanvasRect().Contains(p)) return nullptr;
  }
  auto& kids = o.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto* hit = HitIn(**it, p)) return hit;
  return ShownHit(o, p) ? &o : nullptr;
}

// The first object from o up through its parents with a handler for the event.
std::pair<GameObject*, PointerHandler*> HandlerFor(GameObject* o, int event) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled && (h->HandledEvents() & event))
        return {o, h};
  return {nullptr, nullptr};
}

// The handler for the event on exactly this object, if it is still shown.
PointerHandler* HandlerOn(const std::weak_ptr<GameObject>& ref, int event) {
  auto o = ref.lock();
  if (!o || o->destroying() || !o->activeInHierarchy()) return nullptr;
  auto [owner, handler] = HandlerFor(o.get(), event);
  return owner == o.get() ? handler : nullptr;
}

std::weak_ptr<GameObject> WeakOf(GameObject* o) { return o ? o->weak_from_this() : std::weak_ptr<GameObject>(); }

}  // namespace

CanvasScaler UiInput::scaler() const {
  auto& s = *world_.services.screen;
  return CanvasScaler::For(s.width, s.height, s.safeArea);
}

glm::vec2 UiInput::ScreenToCanvas(glm::vec2 screen) const {
  return scaler().ScreenToCanvas(screen, world_.services.screen->height);
}

glm::vec2 UiInput::CanvasToScreen(glm::vec2 canvas) const {
  auto s = scaler();
  return {canvas.x * s.scale, float(world_.services.screen->height) - canvas.y * s.scale};
}

GameObject* UiInput::HitTest(glm::vec2 p) const {
  auto canvases = CanvasesInDrawOrder(world_);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (auto* hit = HitIn((*it)->gameObject(), p)) return hit;
  return nullptr;
}

bool UiInput::Tap(GameObject* element) {
  auto* rt = element ? element->GetComponent<RectTransform>() : nullptr;
  if (!rt) return false;
  glm::vec2 s = CanvasToScreen(rt->CanvasRect().center());
  PointerDown(s.x, s.y);
  PointerUp(s.x, s.y);
  return true;
}

void UiInput::Dispatch() {
  frame_ = world_.time.frameCount;
  stageTouch_.reset();
  keysDown_ = std::move(keyQueue_);
  keyQueue_.clear();
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    Handle(e);
  }
}

// Fixed steps run before the frame's input is dispatched: they must not see the last frame's.
bool UiInput::ThisFrame() const { return frame_ == world_.time.frameCount; }

std::optional<glm::vec2> UiInput::StageTouchBegan() const { return ThisFrame() ? stageTouch_ : std::nullopt; }

bool UiInput::WasKeyPressed(std::string_view name) const {
  return ThisFrame() && std::find(keysDown_.begin(), keysDown_.end(), name) != keysDown_.end();
}

void UiInput::UpdateHover(GameObject* hit, PointerEvent& pe) {
  GameObject* enter = HandlerFor(hit, PointerHandler::Enter).first;
  auto old = hover_.lock();
  if (old.get() == enter) return;
  if (auto* h = HandlerOn(hover_, PointerHandler::Exit)) h->OnPointerExit(pe);
  hover_ = WeakOf(enter);
  if (enter) HandlerFor(enter, PointerHandler::Enter).second->OnPointerEnter(pe);
}

void UiInput::Handle(const Event& e) {
  PointerEvent pe;
  pe.position = ScreenToCanvas(e.screen);
  pe.delta = pe.position - last_;
  pe.pressPosition = press_.pressPosition;
  pe.dragging = dragging_;
  GameObject* hit = HitTest(pe.position);
  pe.target = hit;
  if (e.kind == Kind::Scroll) {
    auto [o, h] = HandlerFor(hit, PointerHandler::Scroll);
    if (h) h->OnScroll(pe, e.amount);
    return;
  }
  if (e.kind == Kind::Down) pe.delta = {0, 0};
  last_ = pe.position;
  UpdateHover(hit, pe);
  if (e.kind == Kind::Down) Press(hit, e, pe);
  if (e.kind == Kind::Move && pressed_) Drag(e, pe);
  if (e.kind == Kind::Up && pressed_) Release(hit, pe);
}

void UiInput::Press(GameObject* hit, const Event& e, PointerEvent& pe) {
  pressed_ = true;
  dragging_ = pe.dragging = false;
  pressScreen_ = e.screen;
  pe.pressPosition = pe.position;
  press_ = pe;
  // The stage sees only presses that no element takes; the first of the frame counts.
  if (!hit && !stageTouch_) stageTouch_ = e.screen;
  downTarget_ = WeakOf(HandlerFor(hit, PointerHandler::Down).first);
  clickTarget_ = WeakOf(HandlerFor(hit, PointerHandler::Click).first);
  dragTarget_ = WeakOf(HandlerFor(hit, PointerHandler::Drag).first);
  if (auto [o, h] = HandlerFor(hit, PointerHandler::Down); h) h->OnPointerDown(pe);
}

void UiInput::Drag(const Event& e, PointerEvent& pe) {
  if (!dragging_ && glm::distance(e.screen, pressScreen_) >= dragThreshold) {
    dragging_ = pe.dragging = true;
    pe.delta = pe.position - press_.pressPosition;  // the way from the press: a list keeps under the finger
    // A press that turns into a drag of a list no longer clicks what lies under it.
    if (!dragTarget_.expired()) clickTarget_.reset();
  }
  if (auto* h = HandlerOn(dragTarget_, PointerHandler::Drag)) h->OnDrag(pe);
}

void UiInput::Release(GameObject* hit, PointerEvent& pe) {
  pressed_ = false;
  dragging_ = false;
  if (auto* h = HandlerOn(downTarget_, PointerHandler::Up)) h->OnPointerUp(pe);
  auto click = clickTarget_.lock();
  if (click && HandlerFor(hit, PointerHandler::Click).first == click.get())
    if (auto* h = HandlerOn(clickTarget_, PointerHandler::Click)) h->OnPointerClick(pe);
  downTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
}

}  // namespace kagura
