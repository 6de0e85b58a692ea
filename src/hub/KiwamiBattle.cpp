// The special box's panel in the hub, the extreme battles' entry, and the
// interface objects of the rebirth, offering, red-treasure and extreme panels.
#include <string>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "hub/MapController.h"
#include "hub/SpecialBox.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// A null root or a path that finds nothing gives an empty handle, so one missing panel does not
// stop the rest of the lookup.
Ref<GameObject> Obj(GameObject* root, std::string_view path) {
  GameObject* o = root ? root->Find(path) : nullptr;
  return o ? o->handle() : Ref<GameObject>();
}

Ref<Text> Label(GameObject* root, std::string_view path) {
  GameObject* o = root ? root->Find(path) : nullptr;
  return RefTo(o ? o->GetComponent<Text>() : nullptr);
}

}  // namespace

// Every path is relative to its panel, so the panel handles must be filled before this runs;
// children of an empty panel handle stay empty.
void MapController::LookUpRewardUi() {
  GameObject* ribirth = RibirthPanel.lock().get();
  RibirthResultBox = Obj(ribirth, "RibirthResultBox");
  AdDoubleButton = Obj(ribirth, "RibirthResultBox/ResultFrame/AdDoubleButton");
  RibirthResultTx = Label(ribirth, "RibirthResultBox/ResultFrame/RibirthResultTx");
  RibirthBenefitUpBox = Obj(ribirth, "RibirthBenefitUpBox");
  RibirthDaySelectBox = Obj(ribirth, "RibirthDaySelectBox");
  RibirthDayScrollBox = Obj(ribirth, "RibirthDaySelectBox/RibirthDayScrollBox");
  RibirthDayDecideBox = Obj(ribirth, "RibirthDaySelectBox/RibirthDayDecideBox");
  DaySelectTx = Label(ribirth, "RibirthDaySelectBox/RibirthDayDecideBox/DaySelectTx");
  RibirthBackButton = Obj(ribirth, "BackButton");
  GameObject* rei = ReiPanel.lock().get();
  for (int n = 0; n < kReiRows; ++n) {
    GameObject* row = rei ? rei->Find("ReiBox/Content" + std::to_string(n)) : nullptr;
    // The braces fill ReiRowUi by position, so these four labels must keep the order of its
    // fields.
    ReiRows[size_t(n)] = {Label(row, "IncriseVal"), Label(row, "MaxVal"), Label(row, "IncriseUpButton/Money"),
                          Label(row, "MaxUpButton/Magatama")};
  }
  GameObject* red = RedTresureBoxPanel.lock().get();
  for (int i = 0; i < 3; ++i) {
    GameObject* b = red ? red->Find("SelectButton" + std::to_string(i)) : nullptr;
    GameObject* img = b ? b->Find("Image") : nullptr;
    SelectButtonImage[size_t(i)] = RefTo(img ? img->GetComponent<Image>() : nullptr);
    SelectButtonTx[size_t(i)] = Label(b, "StatusUpTx");
  }
  RedTresureAdButton = Obj(red, "RedTresureAdButton");
  GameObject* kiwami = KiwamiBattlePanel.lock().get();
  KiwamiSelectList = Obj(kiwami, "KiwamiSelectList");
  KiwamiDecideBox = Obj(kiwami, "KiwamiDecideBox");
  KiwamiBattleSelectTx = Label(kiwami, "KiwamiDecideBox/KiwamiBattleSelectTx");
}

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
