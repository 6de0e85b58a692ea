// The special box's panel in the hub and the extreme battles' entry.
#include <string>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "hub/MapController.h"
#include "hub/SpecialBox.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

// --- the special box

SpecialBox* MapController::SpecialBoxOfHub() const {
  // The returned pointer is borrowed: the lock ends with this function, so callers use it at once
  // and do not store it.
  auto panel = SpecialBoxPanel.lock();
  return panel ? panel->GetComponent<SpecialBox>() : nullptr;
}

void MapController::SpecialBoxPanelAppear() {
  SpecialBox* box = SpecialBoxOfHub();
  if (!box) return;
  box->SpecialBoxDecide();
  SetShown(SpecialBoxPanel, true);
  SpecialBoxButtonAppearOrVanish(false);
}

// --- the extreme battles

void MapController::KiwamiBattlePanelAppear() {
  // Tested before anything closes, so a refused tap leaves the open panel as it was. With a limit
  // of 200, 200 items still pass and 201 are refused.
  if (OverItemLimit()) {
    RefuseOverItemLimit();
    return;
  }
  // Must come before the panel is shown: when another panel is open, this hides all of them, this
  // one included, and brings the main interface back, which is hidden again below.
  CloseAllPanels();
  SetShown(KiwamiDecideBox, false);
  SetShown(KiwamiSelectList, true);
  SetShown(KiwamiBattlePanel, true);
  MainUIObjAppearOrVanish(false);
  PlaySE(0);
}

void MapController::KiwamiBattlePanelVanish() {
  SetShown(KiwamiBattlePanel, false);
  MainUIObjAppearOrVanish(true);
}

// The chosen number stays in the controller; the next choice overwrites it, and opening the
// ordinary battle panel resets it to -1.
void MapController::KiwamiBattleBackSelectBox() {
  SetShown(KiwamiDecideBox, false);
  SetShown(KiwamiSelectList, true);
  PlaySE(0);
}

void MapController::KiwamiBattleGoBattleScene() {
  // BattleSceneMove shares this flag, so once either entry has started leaving, a second tap
  // cannot save or change scene again.
  if (!TouchEnable) return;
  GameController* gc = controller();
  auto save = SaveJsonScript.lock();
  if (!gc || !save || gc->KiwamiBattleNo < 0) return;
  // Items may have been gained since the panel opened: the limit holds at the door.
  if (OverItemLimit()) {
    KiwamiBattlePanelVanish();
    RefuseOverItemLimit();
    return;
  }
  // Cleared only after every refusal above; earlier, a refused tap would leave both battle entries
  // dead.
  TouchEnable = false;
  save->Save(save->SaveDataClass);
  gc->FadeAppearStart();
  PlaySE(0);
  gc->SceneChangeFunk(1);
}

}  // namespace kagura
