#include "app/Autoplay.h"

#include "battle/BMikoController.h"
#include "battle/BPowerUpSlider.h"
#include "battle/BSamuraiController.h"
#include "battle/BaseCharacter.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "hub/MapController.h"
#include "platform/Lookup.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Shown, with every parent shown.
bool Visible(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

GameObject* IfVisible(GameObject* o) { return Visible(o) ? o : nullptr; }

GameObject* Overlay(World& w, const std::string& path) {
  return w.Find("GameController/FadeCanvas/ResolutionChangePanelObj/" + path);
}

bool Carries(const BaseCharacter& hero, const char* buffname) {
  for (const BuffData& b : hero.BuffDataList)
    if (b.BuffName == buffname) return true;
  return false;
}

float HpShare(const BaseCharacter& hero) {
  return hero.Status[0] > 0 ? float(hero.NowHp) / float(hero.Status[0]) : 0.f;
}

// The hero a store helps most (0 samurai, 1 shrine maiden), or -1: attack on the samurai first,
// defence and healing on whoever is lower, never a buff the hero already carries.
int StoreTarget(BattleController& battle, int store) {
  if (store == 3) return 0;
  BaseCharacter* heroes[] = {battle.BSamuraiControllerScript.lock().get(), battle.BMikoControllerScript.lock().get()};
  const char* buff = store == 0 ? "SliderATK" : store == 1 ? "SliderDEF" : nullptr;
  auto fits = [&](int c) { return heroes[c] && heroes[c]->Alive() && !(buff && Carries(*heroes[c], buff)); };
  int first = 0;
  if (store != 0 && fits(0) && fits(1)) first = HpShare(*heroes[1]) < HpShare(*heroes[0]) ? 1 : 0;
  if (fits(first)) return first;
  return fits(1 - first) ? 1 - first : -1;
}

}  // namespace

Autoplay::Autoplay(World& world) : world_(world) {}

BPowerUpSlider* Autoplay::Bar() {
  BattleController* battle = world_.activeScene() == "Battle" ? battle_.Get(world_) : nullptr;
  return battle ? battle->BPowerUpSliderScript.lock().get() : nullptr;
}

void Autoplay::AfterFrame() {
  // The catch zone passes in a few frames at the higher speeds: the catch does not wait its turn.
  if (GameObject* stop = BarCatchTap()) {
    world_.input.Tap(stop);
    if (wait_ > 0) --wait_;
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // In the hub the hub's bot plays, at most one tap a frame, once nothing covers the screen.
  if (world_.activeScene() == "Map" && !OverlayTap()) {
    hub_.Step(world_);
    return;
  }
  if (GameObject* target = NextTap(); target && world_.input.Tap(target))
    wait_ = kTapInterval;
  else if (SwipeFullStore())
    wait_ = kTapInterval;
}

GameObject* Autoplay::BarCatchTap() {
  BPowerUpSlider* bar = Bar();
  GameController* gc = gc_.Get(world_);
  if (!bar || !gc || !gc->PowerUpSliderMove) return nullptr;
  // The tap lands in the next frame, after that frame's fixed steps: no step may find the bar full first.
  const Time& t = world_.time;
  const float ahead = bar->SliderSpeedValue * (t.deltaTime + t.fixedDeltaTime);
  const float v = bar->value();
  if (v <= BPowerUpSlider::kCatchAbove || v + ahead > BPowerUpSlider::kFull) return nullptr;
  GameObject* stop = bar->StopButton.lock().get();
  return bar->Reachable(stop) ? stop : nullptr;
}

bool Autoplay::SwipeFullStore() {
  BPowerUpSlider* bar = Bar();
  BattleController* battle = battle_.Get(world_);
  if (!bar || !battle) return false;
  for (int store = 0; store < BPowerUpSlider::kStores; ++store) {
    const int cap = bar->StoreCap(store);
    if (cap <= 0 || battle->PowerUpVal[size_t(store)] < cap) continue;
    const int hero = StoreTarget(*battle, store);
    GameObject* icon = bar->StoreIcon(store);
    auto* rect = icon ? icon->GetComponent<RectTransform>() : nullptr;
    if (hero < 0 || !rect || !bar->Reachable(icon)) continue;
    // Screen rows grow downward: up onto the samurai, down onto the shrine maiden.
    const glm::vec2 from = world_.input.CanvasToScreen(rect->CanvasRect().center());
    const glm::vec2 to = from + glm::vec2(0.f, hero == 0 ? -kSwipePixels : kSwipePixels);
    world_.input.PointerDown(from.x, from.y);
    world_.input.PointerMove(to.x, to.y);
    world_.input.PointerUp(to.x, to.y);
    return true;
  }
  return false;
}

GameObject* Autoplay::NextTap() {
  if (GameObject* o = OverlayTap()) return o;
  if (world_.activeScene() == "Battle") return BattleTap();
  if (world_.activeScene() == "Map") return HubTap();
  return nullptr;
}

// Whatever covers the scene first: an advertisement, a notice, a page, a line of dialogue, the settings.
GameObject* Autoplay::OverlayTap() {
  World& w = world_;
  if (Visible(Overlay(w, "AdPanel/AdScreen"))) {
    // A rewarded advertisement pays only once its countdown has run out.
    const AdService& ads = *w.services.ads;
    if (ads.showing() && ads.showingKind() == AdService::Kind::Rewarded && ads.remaining() > 0.f) return nullptr;
    return IfVisible(Overlay(w, "AdPanel/AdScreen/CloseButton"));
  }
  if (Visible(Overlay(w, "MessagePanel"))) return IfVisible(Overlay(w, "MessagePanel/MessageBox/OkButton"));
  if (GameObject* page = IfVisible(Overlay(w, "TutorialPanel"))) return page;
  if (GameObject* line = IfVisible(Overlay(w, "DialoguePanel"))) return line;
  // The ending: the credits' screen until its clear panel, then back to the hub.
  if (GameObject* ending = IfVisible(Overlay(w, "EndingCreditPanel"))) {
    if (GameObject* clear = IfVisible(ending->Find("ClearReviewPanel"))) return IfVisible(clear->Find("RestButton"));
    return ending;
  }
  // The cut-or-spare choice: spare once, then cut.
  if (GameObject* spare = IfVisible(Overlay(w, "FadePanel/Button1")); spare && !refusedCut_) {
    refusedCut_ = true;
    return spare;
  }
  if (GameObject* cut = IfVisible(Overlay(w, "FadePanel/Button0"))) return cut;
  if (GameObject* ask = IfVisible(Overlay(w, "ReViewAdRePanel"))) {
    if (GameObject* back = IfVisible(ask->Find("AdReBox/RewardBackButton"))) return back;
    return IfVisible(ask->Find("ReviewBox/Button1"));
  }
  if (GameObject* config = IfVisible(Overlay(w, "ConfigPanel")))
    return IfVisible(config->Find("ConfigBox/CloseButton"));
  return nullptr;
}

GameObject* Autoplay::BattleTap() {
  World& w = world_;
  GameObject* ui = w.Find("Canvas/ResolutionChangePanelObj/BattleUIBox");
  SaveJson* s = SaveJson::Of(w);
  BattleController* battle = battle_.Get(w);
  if (!ui || !s || !battle) return nullptr;
  if (Visible(ui->Find("DeadAllPanel"))) return nullptr;
  // After each boss day the party rests in the hub (shop, skills, offerings); other days go on.
  // A boss's re-fight is one day; the endless hall has boss days of its own.
  GameController* gc = gc_.Get(w);
  const int mode = gc ? gc->KiwamiBattleNo : -1;
  const int day = mode == 3 ? s->SaveDataClass.MNowDay : s->SaveDataClass.NowDay;
  const bool rests = (mode >= 0 && mode <= 2) || day % kRestEvery == 0;
  if (GameObject* rest = IfVisible(ui->Find("GoRestPanel")))
    return IfVisible(rest->Find(rests ? "RestBox/RestButton" : "RestBox/GoNextDayButton"));
  // A special box is always worth an advertisement: both offers are paid.
  if (GameObject* box = IfVisible(ui->Find("SpecialBoxPanel"))) return IfVisible(box->Find("SpecialBoxBox/TakeButton"));
  if (GameObject* special = IfVisible(ui->Find("SpecialBoxButton")); special && !battle->EventNow) return special;
  if (!s->SaveDataClass.BAuto && battle->TouchEnableUpUI) return IfVisible(ui->Find("AutoBattleButton"));
  if (s->SaveDataClass.DAuto == rests && battle->TouchEnableUpUI) return IfVisible(ui->Find("AutoDayButton"));
  // In a hurry: the fastest speed, once, outside a story scene; the choice is saved and kept.
  if (s->SaveDataClass.TimeSpeed != kFastestSpeed && battle->TouchEnableUpUI && !battle->EventNow)
    return IfVisible(ui->Find("SpeedButton"));
  // A turn left to the player (auto battle was switched off meanwhile): the normal attack.
  if (battle->HeroAwaitingInput()) {
    for (const char* box : {"SaAttackButtonBox", "MiAttackButtonBox"})
      if (GameObject* b = IfVisible(ui->Find(std::string(box) + "/AttackButton"))) return b;
  }
  return nullptr;
}

GameObject* Autoplay::HubTap() {
  MapController* map = map_.Get(world_);
  if (!map) return nullptr;
  if (GameObject* reward = rewards_.NextTap(world_, *map)) return reward;
  if (Visible(map->RibirthPanel.lock().get())) return nullptr;
  // The battle panel's yes, once it asks; else the battle button.
  if (GameObject* yes = IfVisible(Under(map->BattlePanel, "BattleBox/BattleYesButton"))) return yes;
  return IfVisible(Under(map->DownUiBox, "BattleButton"));
}

}  // namespace kagura
