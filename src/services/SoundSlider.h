#pragma once
// A volume slider of the settings panel: "BGMSlider" sets the music volume,
// "SESlider" the effect volume, at once and in the record.
#include "platform/Component.h"

namespace kagura {

class SaveJson;
class Slider;
class SoundManager;

class SoundSlider : public Component {
 public:
  void Start() override;
  void BGMSliderValChange();
  void SESliderValChange();

  Ref<SaveJson> SaveJsonScript;
  Ref<SoundManager> SoundManagerScript;
  Ref<Slider> SliderScript;
};

}  // namespace kagura
