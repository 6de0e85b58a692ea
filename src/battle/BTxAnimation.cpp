/*
 * Runs one of two label animations per frame, chosen by AnimationType: PowerUpTx works on the font
 * size, DamageTx moves the rect by a timer that OnEnable rewinds.
 */
#include "battle/BTxAnimation.h"

#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

Text* BTxAnimation::label() { return gameObject().GetComponent<Text>(); }
RectTransform* BTxAnimation::rect() { return gameObject().GetComponent<RectTransform>(); }

void BTxAnimation::Start() {
  if (AnimationType != AniType::DamageTx) return;
  MovingTime1 = 0.05f;
  MovingTime2 = 0.3f;
}

void BTxAnimation::Update() {
  const float dt = world().time.deltaTime;
  if (AnimationType == AniType::PowerUpTx) {
    Text* t = label();
    if (!t) return;
    // Truncation to int makes a drop of even 0.5 cost a whole point, so the size keeps falling at
    // short frames.
    if (t->fontSize > 35) t->fontSize = int(float(t->fontSize) - 800.f * dt);
    if (t->fontSize < 35) t->fontSize = 35;
    return;
  }
  RectTransform* r = rect();
  if (!r) return;
  // Slide left, rest, then rise.
  if (MovingTimer <= MovingTime1) r->anchoredPosition.x -= 1200.f * dt;
  if (MovingTimer <= MovingTime2)
    MovingTimer += dt;
  else
    r->anchoredPosition.y += 100.f * dt;
}

}  // namespace kagura
