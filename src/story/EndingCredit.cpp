#include "story/EndingCredit.h"

#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

void EndingCredit::Start() {
  // 1. Register with the run controller unless another ending screen is.
  GameObject* owner = world().FindWithTag("GameController");
  GameController* gc = owner ? owner->GetComponent<GameController>() : nullptr;
  GameControllerScript = RefTo(gc);
  if (gc && gc->EndingCreditScript.expired()) gc->EndingCreditScript = RefTo(this);
  // 2. This object is the screen; its clear panel starts hidden, and so does the screen.
  EndingCreditPanel = gameObject().handle();
  if (GameObject* clear = gameObject().Find("ClearReviewPanel")) ClearReviewPanel = clear->handle();
  if (auto content = ContentRect.lock()) ContentStartPosition = content->anchoredPosition;
  ResetScreen();
  gameObject().SetActive(false);
}

// A second ending in the same run must not open on the first one's last picture.
void EndingCredit::OnEnable() { ResetScreen(); }

void EndingCredit::ResetScreen() {
  if (auto content = ContentRect.lock()) content->anchoredPosition = ContentStartPosition;
  SetShown(ClearReviewPanel, false);
  EndFadeAppearButtonPushEnable = false;
}

void EndingCredit::Update() {
  if (!EndingScrollStart) return;
  auto content = ContentRect.lock();
  // 1. Scroll while below the end.
  if (content && content->anchoredPosition.y < kScrollEnd) {
    content->anchoredPosition.y += world().time.deltaTime * kScrollSpeed;
    return;
  }
  // 2. Then close the credits.
  EndingScrollStart = false;
  StartCoroutine(&EndingCredit::Ending);
}

Routine EndingCredit::Ending() {
  // 1. Let the last names rest.
  co_await Wait(2.f);
  co_await Wait(2.f);
  // 2. The closing picture on the stage, and the screen brightens on it.
  if (GameObject* b = world().FindWithTag("BattleController"))
    BattleControllerScript = RefTo(b->GetComponent<BattleController>());
  if (auto battle = BattleControllerScript.lock()) {
    for (auto* picture : {&battle->MoonBackSprite, &battle->SaSprite})
      if (auto o = picture->lock()) o->SetActive(true);
  }
  if (auto gc = GameControllerScript.lock()) gc->FadePanelFade = 2;
  // 3. From now on a tap leads to the clear panel.
  co_await Wait(4.f);
  EndFadeAppearButtonPushEnable = true;
}

void EndingCredit::FadePanelApeearButton() {
  if (EndFadeAppearButtonPushEnable) StartCoroutine(&EndingCredit::FadeandReview);
}

Routine EndingCredit::FadeandReview() {
  // 1. Darken.
  if (auto gc = GameControllerScript.lock()) {
    gc->FadePanelAppear();
    gc->FadePanelFade = 1;
  }
  // 2. Then the clear panel.
  co_await Wait(2.f);
  if (auto clear = ClearReviewPanel.lock()) clear->SetActive(true);
}

}  // namespace kagura
