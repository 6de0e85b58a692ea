/*
 * Ties one settings slider to either the music or the effect volume, chosen by the name of its
 * game object. Start shows the saved volume and then listens for changes; each change goes through
 * Apply, which writes the record, and the returned value is put on the matching audio source of
 * the SoundManager.
 */
#include "services/SoundSlider.h"

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/AudioSource.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

void SoundSlider::Start() {
  GameObject* owner = world().FindWithTag("GameController");
  SaveJson* save = owner ? owner->GetComponent<SaveJson>() : nullptr;
  GameObject* sound = owner ? owner->Find("SoundManeger") : nullptr;
  SaveJsonScript = RefTo(save);
  SoundManagerScript = RefTo(sound ? sound->GetComponent<SoundManager>() : nullptr);
  Slider* slider = gameObject().GetComponent<Slider>();
  SliderScript = RefTo(slider);
  if (!slider || !save) return;
  const bool music = gameObject().name == "BGMSlider";
  const auto& vol = save->SaveDataClass.AudioVol;
  const size_t index = music ? 0 : 1;
  // Set silently, so that showing the saved volume does not count as a change by the player.
  if (index < vol.size()) slider->SetValueWithoutNotify(float(vol[index]) / 100.f);
  slider->onValueChanged.AddListener([this, music](float) { music ? BGMSliderValChange() : SESliderValChange(); });
}

namespace {
// The slider's value, and the record's volume entry set to it in whole percent.
float Apply(const Ref<Slider>& slider, const Ref<SaveJson>& save, size_t index) {
  auto sl = slider.lock();
  float v = sl ? sl->value() : 0.f;
  // The fraction is cut off, not rounded: a slider at 0.755 is stored as 75. An entry the record
  // lacks is not created.
  if (auto s = save.lock(); s && index < s->SaveDataClass.AudioVol.size())
    s->SaveDataClass.AudioVol[index] = int(v * 100.f);
  return v;
}
}  // namespace

void SoundSlider::BGMSliderValChange() {
  float v = Apply(SliderScript, SaveJsonScript, 0);
  if (auto sm = SoundManagerScript.lock())
    if (auto music = sm->BGMAudioSource.lock()) music->SetVolume(v);
}

void SoundSlider::SESliderValChange() {
  float v = Apply(SliderScript, SaveJsonScript, 1);
  if (auto sm = SoundManagerScript.lock())
    if (auto effects = sm->SEAudioSource.lock()) effects->volume = v;
}

}  // namespace kagura
