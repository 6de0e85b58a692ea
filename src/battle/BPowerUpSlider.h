#pragma once
// The shrine maiden's power-up bar. It fills on its own, and a tap on its stop
// button while it is in its top third catches the power. In battle the bar
// takes one of four colours, each filling one of the battle's four stores
// (attack, defence, healing, skill points), which the player spends by
// swiping a store's icon up onto the samurai or down onto the shrine maiden.
// In the hub the same bar is always yellow, pays a little money per catch and
// never catches by itself.
#include <array>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace kagura {

class BaseCharacter;
class BattleController;
class GameController;
class GameObject;
class Image;
class HubPurse;
class ParticleSystem;
struct SaveData;
class Text;

enum class SliderColorHandle { Red = 0, Blue = 1, Green = 2, Yellow = 3 };

class BPowerUpSlider : public Component {
 public:
  static constexpr int kStores = 4;

  void Start() override;
  // The keys: Q catches; in battle Left and Right choose a store, Up and Down swipe it.
  void Update() override;
  // The fill, once per fixed step.
  void FixedUpdate() override;

  // The tap on the stop button.
  void SliderStopButtonFunk();
  // A new colour; the bar starts again from empty.
  void SliderChangeColorFunk();
  void SliderEffColorChange();
  void SliderEffColorInput(const Color& EffColor);
  // A catch in battle: the rebirth bonuses, then the current colour's store.
  void SliderSucceceBattleFunk();
  // A catch in the hub: money for the catch.
  void SliderSucceceMapFunk();
  // A press on a store icon; the pointer in screen pixels (origin top-left).
  void SwipeButtonTouch(glm::vec2 pointer);
  // The release of store icon 0..3: up onto the samurai, down onto the shrine maiden.
  void SwipeButtonReleace(int powerupbuttontype, glm::vec2 pointer);
  // Spends a store on a hero (0 samurai, 1 shrine maiden); false when nothing was spent.
  bool PowerUpStoreUse(int powerupbuttontype, int Character);
  // The store emptied and its label back to 0.
  void PowerUpButtonTxandValChangeFunk(int powerupbuttontype);
  static void PowerUpTxSizeChange(Text& txugui, float FontSize);

  // The store the arrow keys swipe; its icon carries the selection frame.
  void SelectStore(int powerupbuttontype);
  // Whether the bar is the battle's (it found the battle controller) rather than the hub's.
  bool InBattle() const;
  // What a store holds at most, and what one catch adds to it, at the record's offering levels.
  int StoreCap(int powerupbuttontype) const;
  int StoreGain(int powerupbuttontype) const;

  // The icon of store t under the battle's power-up box, or nullptr.
  GameObject* StoreIcon(int powerupbuttontype) const;
  // Whether a tap at the centre of an element would reach it (shown, nothing covering it).
  bool Reachable(GameObject* element) const;

  float value() const { return value_; }
  void SetValue(float v);

  SliderColorHandle SliderColorType = SliderColorHandle::Yellow;
  float SliderSpeedValue = 0.5f;
  float RedSpeed = 0.8f, BlueSpeed = 0.4f, GreenSpeed = 0.5f, YellowSpeed = 0.65f;
  Color SliderColorRed = Color::Rgb255(194, 69, 43), SliderColorBlue = Color::Rgb255(43, 79, 156),
        SliderColorGreen = Color::Rgb255(97, 176, 118), SliderColorYellow = Color::Rgb255(238, 195, 69);
  Color SliderEffColorRed = SliderColorRed, SliderEffColorBlue = SliderColorBlue,
        SliderEffColorGreen = SliderColorGreen, SliderEffColorYellow = SliderColorYellow;
  float PowerUpTxFontSize = 200.f;
  // Only its length N matters: the colour draw runs over 0..50 x N.
  std::vector<SpriteRef> StopButtonSpriteList;
  glm::vec2 FirstTouchPosition{0.f};
  int SelectedStore = 0;

  // Catches only above this share of the bar; taps below the lower one are ignored.
  static constexpr float kCatchAbove = 0.67f, kIgnoreBelow = 0.5f, kFull = 0.99f;
  // Screen pixels a swipe must pass, up or down, to spend a store.
  static constexpr float kSwipeDistance = 30.f;
  // The offering row that the hub's catches pay from.
  static constexpr int kHubRow = 4;
  // Rebirth benefits: catch heals (samurai, shrine maiden), special-gauge gains, the self-catching bar.
  static constexpr int kHealBenefit[2] = {5, 6}, kGaugeBenefit[2] = {7, 8}, kAutoCatchBenefit = 10;

  Ref<GameController> GameControllerScript;
  Ref<HubPurse> MapControllerScript;
  Ref<BattleController> BattleControllerScript;
  // The filled share of the bar ("Fill") and the handle that rides its end.
  Ref<Image> FillImage;
  Ref<Image> HandleImage;
  Ref<ParticleSystem> EffSliderStop, EffSliderStopButton;
  Ref<GameObject> StopButton;

 private:
  Color CurrentColor() const;
  SaveData* record() const;
  // Level n of a rebirth benefit times its step, 0 when out of range.
  int BenefitValue(int n) const;
  void CatchBonuses(BaseCharacter& hero, int Character);
  bool BuffStoreUse(BaseCharacter& hero, int Character, int store, int whichstatus, const char* buffname);
  void HealStoreUse(BaseCharacter& hero, int store);
  void PlayBattleSound(int index);
  void PlayRefusal();

  float value_ = 0.f;
};

}  // namespace kagura
