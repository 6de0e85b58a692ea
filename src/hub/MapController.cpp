#include "hub/MapController.h"

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"
#include "services/SoundManager.h"
#include "story/Tutorial.h"

namespace kagura {

void MapController::Start() {
  auto* o = world().FindWithTag("GameController");
  GameController* gc = o ? o->GetComponent<GameController>() : nullptr;
  GameControllerScript = RefTo(gc);
  SaveJsonScript = RefTo(o ? o->GetComponent<SaveJson>() : nullptr);
  MoneyTxChange();
  auto s = SaveJsonScript.lock();
  if (!gc || !s) return;
  gc->NowSceneNo = 0;
  auto& rec = s->SaveDataClass;
  // 2. Play time in the hub counts toward the next interstitial.
  if (auto ad = gc->AdmobScript.lock()) ad->InterstitialTimeCountEnable = true;
  // 3. The story ends at day 120.
  if (rec.NowDay > 120) rec.NowDay = 120;
  auto music = [&] {
    if (auto sm = gc->SoundManagerScript.lock()) sm->BGMAutioStart(SoundManager::At(sm->BGMAudioClip, 0));
  };
  // 4. The first launch shows its welcome page; closing it opens the settings,
  // and closing those starts the opening battle.
  if (!rec.Event.empty() && rec.Event[0] == 0) {
    if (auto t = gc->TutorialScript.lock()) t->TutorialTxIncert(10);
    gc->TutorialPanelAppearOrVanish(true);
    if (rec.Tutorial.size() > 10) rec.Tutorial[10] = 1;
    music();
    return;
  }
  // 5. Otherwise the hub fades in at normal time.
  gc->FadeVanishStart();
  world().time.timeScale = 1.f;
  gc->PowerUpSliderMove = true;
  music();
}

void MapController::Update() {
  if (auto gc = GameControllerScript.lock())
    if (auto ad = gc->AdmobScript.lock()) ad->InterstitialTimeCountUp();
}

void MapController::MoneyTxChange() {
  auto s = SaveJsonScript.lock();
  if (!s) return;
  SetText(MoneyTx, std::to_string(s->SaveDataClass.Money));
  SetText(MagaTx, std::to_string(s->SaveDataClass.Maga));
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
