#pragma once
// The shrine maiden's power-up bar as the hub shows it: the bar fills on its
// own, and a tap on its stop button while it is in its top third catches the
// power, which in the hub pays a little money. In the hub the bar is always
// yellow and never catches by itself.
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace kagura {

class GameController;
class Image;
class MapController;
class ParticleSystem;
class RectTransform;

enum class SliderColorHandle { Red = 0, Blue = 1, Green = 2, Yellow = 3 };

class BPowerUpSlider : public Component {
 public:
  void Start() override;
  // The fill, once per fixed step.
  void FixedUpdate() override;

  // The tap on the stop button.
  void SliderStopButtonFunk();
  // A new colour; the bar starts again from empty.
  void SliderChangeColorFunk();
  void SliderEffColorChange();
  void SliderEffColorInput(const Color& EffColor);
  // A catch in the hub: money for the catch.
  void SliderSucceceMapFunk();

  float value() const { return value_; }
  void SetValue(float v);

  SliderColorHandle SliderColorType = SliderColorHandle::Yellow;
  float SliderSpeedValue = 0.5f;
  float RedSpeed = 0.8f, BlueSpeed = 0.4f, GreenSpeed = 0.5f, YellowSpeed = 0.65f;
  Color SliderColorRed = Color::Rgb255(194, 69, 43), SliderColorBlue = Color::Rgb255(43, 79, 156),
        SliderColorGreen = Color::Rgb255(97, 176, 118), SliderColorYellow = Color::Rgb255(238, 195, 69);
  Color SliderEffColorRed = SliderColorRed, SliderEffColorBlue = SliderColorBlue,
        SliderEffColorGreen = SliderColorGreen, SliderEffColorYellow = SliderColorYellow;
  std::vector<SpriteRef> StopButtonSpriteList;

  // Catches only above this share of the bar; taps below the lower one are ignored.
  static constexpr float kCatchAbove = 0.67f, kIgnoreBelow = 0.5f, kFull = 0.99f;
  // The offering row that the hub's catches pay from.
  static constexpr int kHubRow = 4;

  Ref<GameController> GameControllerScript;
  Ref<MapController> MapControllerScript;
  // The filled share of the bar ("Fill") and the handle that rides its end.
  Ref<Image> FillImage;
  Ref<Image> HandleImage;
  Ref<ParticleSystem> EffSliderStop, EffSliderStopButton;

 private:
  Color CurrentColor() const;
  float value_ = 0.f;
};

}  // namespace kagura
