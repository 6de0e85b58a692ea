#pragma once
// A sword glow that lies along the drawn blade: its pieces are laid each frame
// from the blade's base to its tip where the samurai's figure draws them, the
// sword arm posed as its part pose turns it and the whole figure leaned, in the
// picture's plane (the figure is a billboard).
#include <optional>
#include <string_view>

#include "platform/Component.h"
#include "platform/FigureParts.h"

namespace kagura {

class GameObject;

namespace battlescene {

class BladeGlowFollow : public Component {
 public:
  Ref<GameObject> figure;  // the figure with the animator, standing on the samurai's feet

  void Update() override;

 private:
  // The figure's drawing split into parts, read once per drawing.
  const FigureLayout* Layout(std::string_view svg);

  const void* svgRead_ = nullptr;
  std::optional<FigureLayout> layout_;
};

}  // namespace battlescene

}  // namespace kagura
