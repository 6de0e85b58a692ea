#include "content/ControllerHooks.h"

#include "core/GameController.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"
#include "services/ResolutionChangePanel.h"
#include "services/SoundManager.h"
#include "story/Dialogue.h"
#include "story/EndingCredit.h"
#include "story/Tutorial.h"

namespace kagura {

namespace {

void FindCompanions(GameController& gc) {
  GameObject* soundObj = gc.gameObject().Find("SoundManeger");
  gc.SoundManagerScript = RefTo(soundObj ? soundObj->GetComponent<SoundManager>() : nullptr);
  gc.TutorialScript = RefTo(gc.gameObject().GetComponent<Tutorial>());
  gc.AdmobScript = RefTo(gc.gameObject().GetComponent<Admob>());
  if (auto t = gc.TutorialScript.lock()) t->TutorialStart();
}

void PressResolutionButton(GameController& gc, int button) {
  GameObject* canvas = gc.world().FindWithTag("Canvas");
  GameObject* panel = canvas ? canvas->Find("ResolutionChangePanelObj") : nullptr;
  if (auto* r = panel ? panel->GetComponent<ResolutionChangePanel>() : nullptr) r->ResolutionChangeButton(button);
}

void AdPanelClosed(GameController& gc, bool retryShown) {
  auto ad = gc.AdmobScript.lock();
  if (ad && retryShown) ad->RetryBoxClosed();
  // The battle's special box gets auto battle back, unless a story script holds the battle.
  if (ad) ad->BattleRewardFlowEnd();
}

void AppResumed(GameController& gc) {
  auto ad = gc.AdmobScript.lock();
  if (!ad || ad->ComeBackNotReloadAd) return;
  ad->LoadInterstitialAd();
  ad->LoadRewardedAd();
}

}  // namespace

void ConnectControllerHooks(GameController& controller) {
  GameController::Hooks& h = controller.hooks;
  h.companions = FindCompanions;
  h.tutorialPage = [](GameController& gc, int page) {
    if (auto t = gc.TutorialScript.lock()) t->TutorialTxIncert(page);
  };
  h.dialoguePanel = [](const GameController& gc) -> Ref<GameObject>* {
    auto d = gc.DialogueScript.lock();
    return d ? &d->DialoguePanel : nullptr;
  };
  h.tutorialPanel = [](const GameController& gc) -> Ref<GameObject>* {
    auto t = gc.TutorialScript.lock();
    return t ? &t->TutorialPanel : nullptr;
  };
  h.endingClose = [](GameController& gc) {
    if (auto e = gc.EndingCreditScript.lock()) SetShown(e->EndingCreditPanel, false);
  };
  h.endingReviewCaption = [](GameController& gc, const char* caption) {
    if (auto e = gc.EndingCreditScript.lock())
      if (auto t = e->ReviewButtonTx.lock()) t->text = caption;
  };
  h.mapEffect = [](GameController& gc, int index) {
    if (auto s = gc.SoundManagerScript.lock()) s->SEAudioOneShot(SoundManager::At(s->SEMapAudioClip, index));
  };
  h.resolutionButton = PressResolutionButton;
  h.adPanelClosed = AdPanelClosed;
  h.appResumed = AppResumed;
}

}  // namespace kagura
