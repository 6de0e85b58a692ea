#include "hub/MapController.h"

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"
#include "story/Tutorial.h"

namespace kagura {

void MapController::Start() {
  auto* o = world().FindWithTag("GameController");
  GameController* gc = o ? o->GetComponent<GameController>() : nullptr;
  GameControllerScript = RefTo(gc);
  SaveJsonScript = RefTo(o ? o->GetComponent<SaveJson>() : nullptr);
  MoneyTxChange();
  if (!gc) return;
  gc->NowSceneNo = 0;
  auto s = SaveJsonScript.lock();
  bool firstRun = s && !s->SaveDataClass.Event.empty() && s->SaveDataClass.Event[0] == 0;
  // The first launch shows its welcome page; closing it opens the settings,
  // and closing those starts the opening battle.
  if (firstRun) {
    if (auto t = gc->TutorialScript.lock()) t->TutorialTxIncert(10);
    gc->TutorialPanelAppearOrVanish(true);
    if (s->SaveDataClass.Tutorial.size() > 10) s->SaveDataClass.Tutorial[10] = 1;
    return;
  }
  gc->FadeVanishStart();
  if (auto sm = gc->SoundManagerScript.lock()) sm->BGMAutioStart(SoundManager::At(sm->BGMAudioClip, 0));
}

void MapController::MoneyTxChange() {
  auto s = SaveJsonScript.lock();
  if (!s) return;
  if (auto t = MoneyTx.lock()) t->text = std::to_string(s->SaveDataClass.Money);
  if (auto t = MagaTx.lock()) t->text = std::to_string(s->SaveDataClass.Maga);
}

void MapController::BattleButton() {
  auto gc = GameControllerScript.lock();
  auto s = SaveJsonScript.lock();
  if (!gc || !s || !TouchEnable) return;
  TouchEnable = false;
  if (auto sm = gc->SoundManagerScript.lock()) sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, 0));
  s->Save(s->SaveDataClass);
  gc->SceneChangeFunk(1);
}

void MapController::ConfigPanelOpen() {
  if (auto gc = GameControllerScript.lock()) gc->ConfigPanelAppearOrVanish(true);
}

}  // namespace kagura
