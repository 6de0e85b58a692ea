#include "battle/UIImageAnimation.h"

#include "platform/World.h"

namespace kagura {

void UIImageAnimation::Update() {
  // Unscaled time directly: the frame time over the time scale would divide by zero while paused.
  ImageSize = transform().localScale.x;
  if (ImageSize > 1.f) {
    ChangeSize = ImageSize - 14.f * world().time.unscaledDeltaTime;
    transform().localScale = {ChangeSize, ChangeSize, transform().localScale.z};
  }
  if (transform().localScale.x < 1.f) transform().localScale = {1.f, 1.f, transform().localScale.z};
}

}  // namespace kagura
