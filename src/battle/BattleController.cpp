#include "battle/BattleController.h"

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

void BattleController::Start() {
  auto* o = world().FindWithTag("GameController");
  GameController* gc = o ? o->GetComponent<GameController>() : nullptr;
  GameControllerScript = RefTo(gc);
  SaveJsonScript = RefTo(o ? o->GetComponent<SaveJson>() : nullptr);
  auto s = SaveJsonScript.lock();
  if (!gc || !s) return;
  gc->NowSceneNo = 1;
  auto& rec = s->SaveDataClass;
  // Until the story scenes exist, reaching the battle counts as having seen the opening.
  if (!rec.Event.empty()) rec.Event[0] = 1;
  AutoBattle = rec.BAuto;
  if (auto* day = world().Find("Canvas/ResolutionChangePanelObj/BattleUIBox/NowDayTx"))
    day->GetComponent<Text>()->text = std::to_string(rec.NowDay) + "日目";
  if (rec.Eff == 1)
    if (auto* v = world().Find("Global Volume"))
      if (auto* volume = v->GetComponent<PostProcessVolume>()) volume->enabled = false;
  StartTimeSpeedChange();
  gc->FadeVanishStart();
  if (auto sm = gc->SoundManagerScript.lock()) sm->BGMAutioStart(SoundManager::At(sm->BGMAudioClip, 1));
}

void BattleController::StartTimeSpeedChange() {
  auto s = SaveJsonScript.lock();
  int speed = s ? s->SaveDataClass.TimeSpeed : 0;
  BattleSpeed = speed == 2 ? 2.f : speed == 1 ? 1.5f : 1.f;
  world().time.timeScale = BattleSpeed;
}

void BattleController::AutoBattleReturn() {
  if (auto s = SaveJsonScript.lock()) AutoBattle = s->SaveDataClass.BAuto;
}

void BattleController::ConfigPanelOpen() {
  if (auto gc = GameControllerScript.lock()) gc->ConfigPanelAppearOrVanish(true);
}

void BattleController::RestButton() {
  auto gc = GameControllerScript.lock();
  auto s = SaveJsonScript.lock();
  if (!gc || !s || !TouchEnable) return;
  TouchEnable = false;
  s->Save(s->SaveDataClass);
  gc->SceneChangeFunk(0);
}

}  // namespace kagura
