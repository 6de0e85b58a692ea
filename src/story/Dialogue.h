#pragma once
// The dialogue engine's panel, as the overlay knows it.
#include "platform/Component.h"

namespace kagura {

class GameObject;

class Dialogue : public Component {
 public:
  Ref<GameObject> DialoguePanel;
};

}  // namespace kagura
