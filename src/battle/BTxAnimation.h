#pragma once
// Animates a label: the power-up stores' numbers shrink back after a gain, and
// damage numbers slide left, rest, then float up.
#include "platform/Component.h"

namespace kagura {

class Text;
class RectTransform;

class BTxAnimation : public Component {
 public:
  enum class AniType { PowerUpTx = 0, DamageTx = 1 };

  void Start() override;
  void OnEnable() override { MovingTimer = 0.f; }
  void Update() override;

  AniType AnimationType = AniType::PowerUpTx;
  float MovingTimer = 0.f;
  float MovingTime1 = 1.f, MovingTime2 = 1.f;

 private:
  Text* label();
  RectTransform* rect();
};

}  // namespace kagura
