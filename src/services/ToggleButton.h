#pragma once
// A toggle group of the settings panel: "GraphicBox" picks the resolution
// level, "PostEffBox" whether post-processing is on.
#include <vector>

#include "platform/Component.h"

namespace kagura {

class GameController;
class SaveJson;
class Toggle;

class ToggleButton : public Component {
 public:
  void Start() override;
  void ToggleGraphicChanged(int i);
  void TogglePostEffUse(int i);

  Ref<GameController> GameControllerScript;
  Ref<SaveJson> SaveJsonScript;
  std::vector<Ref<Toggle>> ToggleButtonList;

 private:
  bool IsOn(int i) const;
  void Tap();
};

}  // namespace kagura
