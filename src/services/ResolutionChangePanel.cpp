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
  Screen& screen = *world().services.screen;
  // The host scales the request against this, also after the window changed size.
  screen.nativeWidth = gc->FirstScreenWidth;
  screen.nativeHeight = gc->FirstScreenHeight;
  screen.SetResolution(width, height, true);
  UpdateSafeAreaPanel();
}

void ResolutionChangePanel::UpdateSafeAreaPanel() {
  Screen& screen = *world().services.screen;
  if (screen.width <= 0 || screen.height <= 0) return;
  RectI safe = CanvasScaler::UsableSafeArea(screen.width, screen.height, screen.safeArea);
  glm::ivec2 size{screen.width, screen.height};
  if (safe == NowSafeArea && size == NowScreenSize) return;
  NowSafeArea = safe;
  NowScreenSize = size;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const float w = float(screen.width), h = float(screen.height);
  rt->anchorMin = {float(safe.x) / w, float(safe.y) / h};
  rt->anchorMax = {float(safe.x + safe.w) / w, float(safe.y + safe.h) / h};
  // The reference layout keeps its own size, centred in the safe area: the canvas
  // scaler fits it to the tighter side, and the other side is left to the backdrop.
  CanvasScaler scaler = CanvasScaler::For(screen.width, screen.height, safe);
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {0.f, 0.f};
  rt->sizeDelta = kReferenceSize - glm::vec2(float(safe.w), float(safe.h)) / scaler.scale;
}

}  // namespace kagura
