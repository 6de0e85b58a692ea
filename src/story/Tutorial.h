#pragma once
// Short help pages on the overlay tutorial panel, shown by set number.
#include "platform/Component.h"

namespace kagura {

class GameController;
class GameObject;
class Image;
class Text;

class Tutorial : public Component {
 public:
  // Finds the panel and its labels on the overlay canvas and hides it.
  void TutorialStart();

  Ref<GameController> GameControllerScript;
  Ref<GameObject> TutorialPanel;
  Ref<Text> TutorialTx, TutorialTx2;
  Ref<Image> TutorialImage;
};

}  // namespace kagura
