#include "app/Autoplay.h"

#include "battle/BaseCharacter.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Shown, with every parent shown.
bool Visible(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

GameObject* IfVisible(GameObject* o) { return Visible(o) ? o : nullptr; }

GameObject* Overlay(World& w, const std::string& path) {
  return w.Find("GameController/FadeCanvas/ResolutionChangePanelObj/" + path);
}

GameController* Controller(World& w) {
  GameObject* o = w.FindWithTag("GameController");
  return o ? o->GetComponent<GameController>() : nullptr;
}

BattleController* Battle(World& w) {
  GameObject* o = w.FindWithTag("BattleController");
  return o ? o->GetComponent<BattleController>() : nullptr;
}

}  // namespace

Autoplay::Autoplay(World& world, std::ostream& report) : world_(world), out_(report) {}

void Autoplay::AfterFrame() {
  ReportDays();
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (GameObject* target = NextTap(); target && world_.input.Tap(target)) wait_ = kTapInterval;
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
  if (Visible(Overlay(w, "AdPanel/AdScreen"))) return IfVisible(Overlay(w, "AdPanel/AdScreen/CloseButton"));
  if (Visible(Overlay(w, "MessagePanel"))) return IfVisible(Overlay(w, "MessagePanel")->FindDescendant("OkButton"));
  if (GameObject* page = IfVisible(Overlay(w, "TutorialPanel"))) return page;
  if (GameObject* line = IfVisible(Overlay(w, "DialoguePanel"))) return line;
  if (GameObject* ask = IfVisible(Overlay(w, "ReViewAdRePanel"))) {
    if (GameObject* back = IfVisible(ask->FindDescendant("RewardBackButton"))) return back;
    return IfVisible(ask->FindDescendant("Button1"));
  }
  if (GameObject* config = IfVisible(Overlay(w, "ConfigPanel"))) return IfVisible(config->FindDescendant("CloseButton"));
  return nullptr;
}

GameObject* Autoplay::BattleTap() {
  World& w = world_;
  GameObject* ui = w.Find("Canvas/ResolutionChangePanelObj/BattleUIBox");
  SaveJson* s = SaveJson::Of(w);
  BattleController* battle = Battle(w);
  if (!ui || !s || !battle) return nullptr;
  if (Visible(ui->Find("DeadAllPanel"))) return nullptr;
  if (GameObject* rest = IfVisible(ui->Find("GoRestPanel"))) return IfVisible(rest->FindDescendant("GoNextDayButton"));
  if (GameObject* box = IfVisible(ui->Find("SpecialBoxPanel"))) return IfVisible(box->FindDescendant("CloseButton"));
  if (!s->SaveDataClass.BAuto && battle->TouchEnableUpUI) return IfVisible(ui->Find("AutoBattleButton"));
  if (!s->SaveDataClass.DAuto && battle->TouchEnableUpUI) return IfVisible(ui->Find("AutoDayButton"));
  // A turn left to the player (auto battle was switched off meanwhile): the normal attack.
  if (battle->HeroAwaitingInput()) {
    for (const char* box : {"SaAttackButtonBox", "MiAttackButtonBox"})
      if (GameObject* b = IfVisible(ui->Find(std::string(box) + "/AttackButton"))) return b;
  }
  return nullptr;
}

GameObject* Autoplay::HubTap() {
  GameObject* canvas = world_.Find("Canvas");
  if (!canvas) return nullptr;
  // The battle panel's yes, once it asks; else the battle button.
  for (const char* name : {"BattleYesButton", "BattleButton"})
    if (GameObject* b = IfVisible(canvas->FindDescendant(name))) return b;
  return nullptr;
}

void Autoplay::ReportDays() {
  SaveJson* s = SaveJson::Of(world_);
  GameController* gc = Controller(world_);
  if (!s || !gc) return;
  const SaveData& rec = s->SaveDataClass;
  const bool extreme = gc->KiwamiBattleNo == 3;
  const int day = extreme ? rec.MNowDay : rec.NowDay;
  if (lastDay_ >= 0 && extreme == lastExtreme_ && day == lastDay_ + 1) Report(lastDay_, "won");
  lastDay_ = day;
  lastExtreme_ = extreme;
  GameObject* dead = world_.Find("Canvas/ResolutionChangePanelObj/BattleUIBox/DeadAllPanel");
  const bool deadShown = world_.activeScene() == "Battle" && Visible(dead);
  if (deadShown && !deadShown_) Report(day, "lost");
  deadShown_ = deadShown;
}

void Autoplay::Report(int day, const char* result) {
  GameController* gc = Controller(world_);
  SaveJson* s = SaveJson::Of(world_);
  if (!gc || !s) return;
  out_ << "day " << day << ' ' << result << ": Lv " << gc->LvCal(0) << '/' << gc->LvCal(1) << ", money "
       << s->SaveDataClass.Money << std::endl;
}

}  // namespace kagura
