#pragma once
// Hides its object a fixed time after it was shown: damage numbers after 0.6 s,
// death effects after 1 s. Ready again for the next showing.
#include "platform/Component.h"

namespace kagura {

class BVanishFunk : public Component {
 public:
  enum class Type { DMText = 0, DeathParticle = 1 };

  void Start() override { VanishTime = VanishType == Type::DMText ? 0.6f : 1.f; }
  void Update() override;

  Type VanishType = Type::DMText;
  float VanishTimer = 0.f;
  float VanishTime = 1.f;
};

}  // namespace kagura
