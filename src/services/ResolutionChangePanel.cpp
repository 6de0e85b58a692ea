#include "services/ResolutionChangePanel.h"

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

void ResolutionChangePanel::Start() {
  GameObject* owner = world().FindWithTag("GameController");
  GameController* gc = owner ? owner->GetComponent<GameController>() : nullptr;
  SaveJson* save = owner ? owner->GetComponent<SaveJson>() : nullptr;
  GameControllerScript = RefTo(gc);
  SaveJsonScript = RefTo(save);
  if (!gc) return;
  // The native size is kept once per run, so that lower levels are fractions of it.
  Screen& screen = *world().services.screen;
  if (gc->FirstScreenWidth == 0) {
    gc->FirstScreenWidth = screen.width;
    gc->FirstScreenHeight = screen.height;
  }
  if (save) gc->ResolutionChangeForToggleButton(save->SaveDataClass.Gra);
  UpdateSafeAreaPanel();
}

void ResolutionChangePanel::ResolutionChangeButton(int ratio) {
  auto gc = GameControllerScript.lock();
  if (!gc || ratio <= 0) return;
  width = gc->FirstScreenWidth / ratio;
  height = gc->FirstScreenHeight / ratio;
  world().services.screen->SetResolution(width, height, true);
  UpdateSafeAreaPanel();
}

void ResolutionChangePanel::UpdateSafeAreaPanel() {
  Screen& screen = *world().services.screen;
  RectI safe = screen.safeArea;
  if (safe == NowSafeArea || screen.width <= 0 || screen.height <= 0) return;
  NowSafeArea = safe;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const float w = float(screen.width), h = float(screen.height);
  rt->anchorMin = {float(safe.x) / w, float(safe.y) / h};
  rt->anchorMax = {float(safe.x + safe.w) / w, float(safe.y + safe.h) / h};
}

}  // namespace kagura
