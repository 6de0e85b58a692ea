/*
 * Mirrors the ad service onto a full-screen cover. BuildAdPanel puts the component on a holder
 * that stays active and gives it references to the child screen and two labels; LateUpdate polls
 * the service, switches the screen on or off and rewrites the labels while an ad shows. The
 * buttons change nothing in the panel itself: they call Click or Close on the service, and a
 * following LateUpdate picks up the result.
 */
#include "content/AdPanel.h"

#include <cmath>

#include "content/UiKit.h"

namespace kagura {

using namespace ui;

void AdPanel::LateUpdate() {
  AdService& ads = *world().services.ads;
  auto screen = AdScreen.lock();
  if (!screen) return;
  if (screen->activeSelf() != ads.showing()) screen->SetActive(ads.showing());
  if (!ads.showing()) return;
  bool rewarded = ads.showingKind() == AdService::Kind::Rewarded;
  SetText(AdKindTx, rewarded ? "リワード広告" : "インタースティシャル広告");
  // Rounded up, so 0.2 seconds left still reads 1 and the finished text appears only when no time
  // remains.
  int seconds = int(std::ceil(ads.remaining()));
  std::string count = seconds > 0 ? "残り " + std::to_string(seconds) + " 秒" : "再生終了";
  if (rewarded && seconds > 0) count += "\n最後まで見ると報酬を獲得できます";
  SetText(AdCountTx, count);
}

void AdPanel::CloseButton() { world().services.ads->Close(); }

GameObject* BuildAdPanel(World& w, GameObject* parent) {
  // The holder stays shown so the panel can notice an ad; the screen is what shows.
  auto* holder = Stretched(w, parent, "AdPanel");
  auto* panel = holder->AddComponent<AdPanel>();
  auto* screen = Stretched(w, holder, "AdScreen");
  screen->AddComponent<Image>()->color = {0.03f, 0.03f, 0.05f, 1.f};
  screen->AddComponent<ScreenFill>();
  Label(w, screen, "TitleTx", "広告", 64, {0.5f, 1.f}, {900, 110}, {0, -160}, TextAnchor::MiddleCenter, kGold);
  panel->AdKindTx = RefTo(Label(w, screen, "AdKindTx", "", 40, {0.5f, 1.f}, {900, 70}, {0, -260}));
  auto* body = Box(w, screen, "AdBody", {0.5f, 0.55f}, {900, 900}, {0.18f, 0.2f, 0.3f, 1.f});
  body->GetComponent<Image>()->sprite = RoundPanel({0.18f, 0.2f, 0.3f, 1.f});
  body->AddComponent<Button>()->onClick.AddListener([&w] { w.services.ads->Click(); });
  Label(w, body, "AdBodyTx", "広告", 160, {0.5f, 0.5f}, {800, 300}, {0, 0}, TextAnchor::MiddleCenter, {1, 1, 1, 0.35f});
  panel->AdCountTx = RefTo(Label(w, screen, "AdCountTx", "", 40, {0.5f, 0.f}, {900, 140}, {0, 420}));
  MakeButton(w, screen, "CloseButton", "閉じる", {0.5f, 0.f}, {420, 120}, {0, 220}, [panel] { panel->CloseButton(); });
  panel->AdScreen = screen->handle();
  screen->SetActive(false);
  return holder;
}

}  // namespace kagura
