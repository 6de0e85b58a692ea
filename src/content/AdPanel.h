#pragma once
// The ad stand-in's full-screen advertisement: shown while the ad service shows
// an ad, with its kind, a countdown and a close button. It lies over every other
// panel and catches every tap meant for what is below.
#include "platform/Component.h"
#include "platform/World.h"

namespace kagura {

class Text;

class AdPanel : public Component {
 public:
  // After the updates, so an ad shown or closed this frame is drawn as such.
  void LateUpdate() override;
  // Closes the ad through the service; a rewarded one pays only after its countdown.
  void CloseButton();

  Ref<GameObject> AdScreen;
  Ref<Text> AdKindTx, AdCountTx;
};

// Builds the panel (hidden) as the last child of parent.
GameObject* BuildAdPanel(World& world, GameObject* parent);

}  // namespace kagura
