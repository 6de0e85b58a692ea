#pragma once
// Shrinks a popped-up button back to its normal size, in real time so that
// battle speed does not change it.
#include "platform/Component.h"

namespace kagura {

class UIImageAnimation : public Component {
 public:
  void Update() override;

  float ImageSize = 1.f;
  float ChangeSize = 1.f;
};

}  // namespace kagura
