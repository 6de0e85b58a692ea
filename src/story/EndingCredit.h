#pragma once
// The ending screen after the last story scene: the staff credits scroll up,
// the closing picture fades in on the stage, and a tap brings the clear panel
// with its review and return buttons.
#include <glm/vec2.hpp>

#include "core/Companions.h"
#include "platform/Component.h"

namespace kagura {

class BattleController;
class GameController;
class GameObject;
class RectTransform;
class Text;

class EndingCredit : public Component {
 public:
  void Start() override;
  void Update() override;
  // Every showing starts afresh: credits at their start, clear panel hidden.
  void OnEnable() override;

  // The tap on the ending screen; only once the closing picture is complete.
  void FadePanelApeearButton();

  Ref<RectTransform> ContentRect;
  bool EndingScrollStart = false;
  bool EndFadeAppearButtonPushEnable = false;
  Ref<GameObject> EndingCreditPanel, ClearReviewPanel;
  Ref<GameController> GameControllerScript;
  Ref<BattleController> BattleControllerScript;
  // The clear panel's review caption, which the controller relabels.
  Ref<Text> ReviewButtonTx;

  // Where the credits stand when the screen is set up.
  glm::vec2 ContentStartPosition{0.f};

  static constexpr float kScrollSpeed = 50.f;
  static constexpr float kScrollEnd = 2550.f;

 private:
  void ResetScreen();
  Routine Ending();
  Routine FadeandReview();
};

// What the run controller's EndingCreditScript holds.
template <>
struct CompanionClass<Companion::EndingScreen> {
  using type = EndingCredit;
};

}  // namespace kagura
