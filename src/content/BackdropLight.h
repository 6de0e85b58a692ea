#pragma once
// The stage's light on a field's backdrop, layer by layer. The world's pictures all
// take the scene's light (dusk orange, morning yellow) against the battle's night blue;
// a backdrop's sky takes it more than that, its far hills a little more, its near
// scenery and its ground less, so a changed light reads as a changed time of day
// rather than a coloured glass over everything.
#include <array>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace kagura {

// How strongly each layer takes the light, as a power of it: sky, far, near, ground.
inline constexpr std::array<float, 4> kLayerLightPower = {1.6f, 1.25f, 0.85f, 0.7f};

// The backdrop's colours within each layer (the sky with the drawing's head, where its
// gradients are) multiplied by that layer's tint, each channel at most 255.
std::string TintLayers(std::string_view svg, const std::array<Color, 4>& tints);
// The backdrop as drawn under `light`, with the world's own tint by that light still to come:
// each layer's colours moved by the light to its layer's power less one. The base itself
// under a white light or when the art has no layers; nullptr never.
SpriteRef BackdropUnderLight(const SpriteRef& base, Color light);

// On the stage root: keeps every "BattleBackdrop" picture in the drawing for the light now.
class BackdropLight : public Component {
 public:
  void LateUpdate() override;

 private:
  Color shown_{1, 1, 1, 1};
  SpriteRef base_, drawn_;
};

}  // namespace kagura
