/*
 * Links a group of toggles to one number in the save record: the position of the chosen toggle.
 * Start marks the saved choice and attaches a listener to each toggle, which carries its position.
 * A change plays the tap sound, and if that toggle is now on, its position is saved and applied.
 */
#include "services/ToggleButton.h"

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

void ToggleButton::Start() {
  GameObject* owner = world().FindWithTag("GameController");
  GameController* gc = owner ? owner->GetComponent<GameController>() : nullptr;
  SaveJson* save = owner ? owner->GetComponent<SaveJson>() : nullptr;
  GameControllerScript = RefTo(gc);
  SaveJsonScript = RefTo(save);
  // A list that is already filled is kept; otherwise the order of the children decides which
  // number each toggle stands for.
  if (ToggleButtonList.empty())
    for (auto& child : gameObject().children())
      if (auto* t = child->GetComponent<Toggle>()) ToggleButtonList.push_back(RefTo(t));
  const bool graphic = gameObject().name == "GraphicBox";
  const int chosen = save ? (graphic ? save->SaveDataClass.Gra : save->SaveDataClass.Eff) : 0;
  for (size_t i = 0; i < ToggleButtonList.size(); ++i) {
    auto t = ToggleButtonList[i].lock();
    if (!t) continue;
    // The saved choice is shown without counting as a change.
    t->SetIsOnWithoutNotify(int(i) == chosen);
    const int n = int(i);
    t->onValueChanged.AddListener(
        [this, graphic, n](bool) { graphic ? ToggleGraphicChanged(n) : TogglePostEffUse(n); });
  }
}

bool ToggleButton::IsOn(int i) const {
  if (i < 0 || size_t(i) >= ToggleButtonList.size()) return false;
  auto t = ToggleButtonList[size_t(i)].lock();
  return t && t->isOn();
}

void ToggleButton::Tap() {
  auto gc = GameControllerScript.lock();
  auto sm = gc ? gc->SoundManagerScript.lock() : nullptr;
  if (sm) sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, 0));
}

void ToggleButton::ToggleGraphicChanged(int i) {
  Tap();
  // The listener also runs when a toggle goes off, and that must not overwrite the choice just
  // made.
  if (!IsOn(i)) return;
  if (auto s = SaveJsonScript.lock()) s->SaveDataClass.Gra = i;
  if (auto gc = GameControllerScript.lock()) gc->ResolutionChangeForToggleButton(i);
}

void ToggleButton::TogglePostEffUse(int i) {
  Tap();
  if (!IsOn(i)) return;
  if (auto s = SaveJsonScript.lock()) s->SaveDataClass.Eff = i;
  auto gc = GameControllerScript.lock();
  // Outside scene 1 the choice is only saved. Within it, 0 turns the volume on and 1 turns it off.
  if (!gc || gc->NowSceneNo != 1 || i < 0 || i > 1) return;
  if (GameObject* v = world().Find("Global Volume"))
    if (auto* volume = v->GetComponent<PostProcessVolume>()) volume->enabled = i == 0;
}

}  // namespace kagura
