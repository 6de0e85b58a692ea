#pragma once
// Sits on every "ResolutionChangePanelObj": applies the chosen render
// resolution and keeps the panel, which holds a screen's content, inside the
// device's safe area at the reference layout's own proportions (letterboxed or
// pillarboxed on screens of another shape).
#include <glm/vec2.hpp>

#include "platform/Component.h"
#include "platform/Services.h"

namespace kagura {

class GameController;
class SaveJson;

class ResolutionChangePanel : public Component {
 public:
  void Start() override;
  void Update() override { UpdateSafeAreaPanel(); }

  void ResolutionChangeButton(int ratio);
  void UpdateSafeAreaPanel();

  Ref<GameController> GameControllerScript;
  Ref<SaveJson> SaveJsonScript;
  RectI NowSafeArea{};
  glm::ivec2 NowScreenSize{0, 0};  // the screen the anchors were set for
  int width = 0, height = 0;
};

}  // namespace kagura
