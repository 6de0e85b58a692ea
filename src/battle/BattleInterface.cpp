// The battle's buttons and keys: the heroes' attack and skill buttons, auto
// battle, the battle speed, the settings, and the skill-point text.
#include <string>

#include "battle/BCameraMove.h"
#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Turns button presses and keys into hero actions and battle settings; the keys call the same
// methods as the buttons, so both obey the same checks. An attack or skill is accepted only for
// the hero HeroAwaitingInput returns, is prepared on that hero, and is then handed to SaMoveFunk
// or MiMoveFunk, which takes the hero out of InputWait and so shuts out further presses. Switching
// auto battle on during such a wait goes through AutoTakeOver instead. Auto battle and speed live
// in the save record, which is changed in memory here but not written out.
constexpr int kSlots = 5;
// Seconds the auto-battle, auto-day and speed buttons stay closed after a press.
constexpr float kUpUIReopen = 0.5f;

// The skill number in a slot of a hero's list, or -1.
int SlotSkill(const std::vector<int>& slots, int i) { return i >= 0 && i < int(slots.size()) ? slots[size_t(i)] : -1; }

}  // namespace

// Caps the text, not the points: 999 shows as 999, and 1000 or 1500 also show as 999 while WazaVal
// keeps its real value.
std::string BattleController::WazaDisplay(int wazaVal) { return std::to_string(wazaVal >= 1000 ? 999 : wazaVal); }

void BattleController::WazaTxChange() { SetText(WazaTx, WazaDisplay(WazaVal)); }

void BattleController::ConfigPanelOpen() {
  if (GameController* gc = gameController()) gc->ConfigPanelAppearOrVanish(true);
}

// --- attack and skill buttons

void BattleController::SaNATKButton() { NATKButton(true); }
void BattleController::MiNATKButton() { NATKButton(false); }
void BattleController::SaSkillButton(int i) { SkillButton(true, i); }
void BattleController::MiSkillButton(int i) { SkillButton(false, i); }

void BattleController::NATKButtonForTurn() {
  if (MainBattleSituation == BattleSituation::SamuraiTurn) SaNATKButton();
  if (MainBattleSituation == BattleSituation::MikoTurn) MiNATKButton();
}

void BattleController::SkillButtonForTurn(int i) {
  if (MainBattleSituation == BattleSituation::SamuraiTurn) SaSkillButton(i);
  if (MainBattleSituation == BattleSituation::MikoTurn) MiSkillButton(i);
}

void BattleController::NATKButton(bool samurai) {
  // Only the hero waiting for the player in its own phase: a press racing the auto take-over does nothing.
  BaseCharacter* hero = HeroAwaitingInput();
  // The IsSamurai match is also what makes the static casts below valid.
  if (!TouchEnable || !hero || hero->IsSamurai() != samurai) return;
  TouchEnable = false;
  PlayBattleSound(2);
  if (samurai) {
    // The attack is readied before the move, because HeroMoveFunk reads ATKMovePosition to choose
    // how the hero moves.
    static_cast<BSamuraiController*>(hero)->SaNATKGetRedy();
    SetShown(SaAttackButtonBox, false);
    SaMoveFunk();
  } else {
    static_cast<BMikoController*>(hero)->MiNATKGetRedy();
    SetShown(MiAttackButtonBox, false);
    MiMoveFunk();
  }
  TouchEnable = true;
  // HeroTurnStart stopped this slider when it opened the buttons; choosing an action sets it going
  // again.
  if (GameController* gc = gameController()) gc->PowerUpSliderMove = true;
}

void BattleController::SkillButton(bool samurai, int i) {
  BaseCharacter* hero = HeroAwaitingInput();
  // The slot range is checked here because i indexes SkillButtonTouch directly further down.
  if (!TouchEnable || !hero || hero->IsSamurai() != samurai || i < 0 || i >= kSlots) return;
  TouchEnable = false;
  SaveJson* s = saveJson();
  auto* sa = samurai ? static_cast<BSamuraiController*>(hero) : nullptr;
  auto* mi = samurai ? nullptr : static_cast<BMikoController*>(hero);
  // Without a save, or with a slot past the end of the list, this is -1.
  const int skill = s ? SlotSkill(samurai ? s->SaveDataClass.SaEqipSkill : s->SaveDataClass.MiEqipSkill, i) : -1;
  const bool usable = samurai ? sa->SkillButtonTouch[size_t(i)] && BSamuraiController::SkillImplemented(skill)
                              : mi->SkillButtonTouch[size_t(i)] && BMikoController::SkillImplemented(skill);
  // The cost is asked for only when the skill is usable; otherwise 0 stands in and the refusal
  // rests on usable alone.
  const int cost = !usable ? 0 : samurai ? sa->SaSkillCostCal(skill) : mi->MiSkillCostCal(skill);
  // Having exactly the cost is enough: 30 points pay for a cost of 30 and leave 0. A refusal
  // spends nothing and keeps the hero waiting, so the player can choose again.
  if (!usable || WazaVal < cost) {
    PlayMapSound(1);
    TouchEnable = true;
    return;
  }
  PlayBattleSound(2);
  WazaVal -= cost;
  WazaTxChange();
  if (samurai) {
    sa->SaSkillGetRedy(i);
    SetShown(SaAttackButtonBox, false);
    SaMoveFunk();
  } else {
    mi->MiSkillGetRedy(i);
    SetShown(MiAttackButtonBox, false);
    MiMoveFunk();
  }
  if (GameController* gc = gameController()) gc->PowerUpSliderMove = true;
  TouchEnable = true;
}

// --- auto battle

Routine BattleController::ReopenUpUI() {
  // Each upper button starts this after closing the flag, so quick repeated presses count once.
  co_await Wait(kUpUIReopen);
  TouchEnableUpUI = true;
}

void BattleController::AutoBattleButton() {
  if (!TouchEnableUpUI) return;
  TouchEnableUpUI = false;
  StartCoroutine(&BattleController::ReopenUpUI);
  PlayMapSound(0);
  SaveJson* s = saveJson();
  AutoBattle = !AutoBattle;
  if (s) s->SaveDataClass.BAuto = AutoBattle;
  if (auto img = AutoBattleImage.lock()) img->sprite = AutoBattleSprite[AutoBattle ? 0 : 1];
  if (!AutoBattle) return;
  if (GameController* gc = gameController()) gc->PowerUpSliderMove = true;
  // A hero already waiting is taken over at once. In other phases nothing more is needed, since
  // HeroTurnStart checks AutoBattle when the next turn opens.
  if (HeroAwaitingInput()) {
    if (auto cam = BCameraMoveScript.lock()) cam->CameraReturnFunc(15);
    AutoTakeOver();
  }
}

// Puts auto battle back to the saved choice after something switched it off for a while, as
// SpecialBoxPanelAppear does.
void BattleController::AutoBattleReturn() {
  SaveJson* s = saveJson();
  AutoBattle = s && s->SaveDataClass.BAuto;
  if (auto img = AutoBattleImage.lock()) img->sprite = AutoBattleSprite[AutoBattle ? 0 : 1];
  if (!AutoBattle || !HeroAwaitingInput()) return;
  if (GameController* gc = gameController()) gc->PowerUpSliderMove = true;
  if (auto cam = BCameraMoveScript.lock()) cam->CameraReturnFunc(15);
  AutoTakeOver();
}

// --- battle speed

void BattleController::SpeedMarkersShow(int speed) {
  // Markers light cumulatively: speed 1 shows markers 0 and 1, speed 2 shows 0 to 2.
  for (int i = 0; i < int(BTimeSpeedObj.size()); ++i) SetShown(BTimeSpeedObj[size_t(i)], i <= speed);
}

// Applies the saved speed to the world's time scale and the markers. A missing save or an unknown
// value falls back to normal speed with one marker.
void BattleController::StartTimeSpeedChange() {
  SaveJson* s = saveJson();
  const int speed = s ? s->SaveDataClass.TimeSpeed : 0;
  BattleSpeed = speed == 2 ? 2.f : speed == 1 ? 1.5f : 1.f;
  world().time.timeScale = BattleSpeed;
  SpeedMarkersShow(speed == 1 || speed == 2 ? speed : 0);
}

void BattleController::BTimeSpeedChange() {
  if (!TouchEnableUpUI) return;
  TouchEnableUpUI = false;
  StartCoroutine(&BattleController::ReopenUpUI);
  PlayMapSound(0);
  SaveJson* s = saveJson();
  if (!s) return;
  const int now = s->SaveDataClass.TimeSpeed;
  // Steps 0, 1, 2 and back to 0; a value outside that range also restarts at 0. The save is
  // changed first because StartTimeSpeedChange reads it.
  s->SaveDataClass.TimeSpeed = now >= 0 && now < 2 ? now + 1 : 0;
  StartTimeSpeedChange();
}

// --- treasure boxes

void BattleController::TresureBoxMaterialSet(GameObject* box, int material) {
  if (!box || material < 0 || material >= int(EffTresureMaterial.size())) return;
  // Follows the first child at each level and colours the first sprite it meets, so renderers on
  // other branches are left alone.
  for (GameObject* o = box; o; o = o->childCount() ? o->GetChild(0) : nullptr)
    if (auto* r = o->GetComponent<SpriteRenderer>()) {
      r->color = MaterialColor(EffTresureMaterial[size_t(material)]);
      return;
    }
}

Color BattleController::MaterialColor(const MaterialRef& m) {
  // No material means white, which leaves a sprite's own colours unchanged. A missing channel
  // likewise counts as 1.
  if (!m) return {1.f, 1.f, 1.f, 1.f};
  return {m->GetFloat("_ColorR", 1.f), m->GetFloat("_ColorG", 1.f), m->GetFloat("_ColorB", 1.f),
          m->GetFloat("_ColorA", 1.f)};
}

// --- keys (the window)

void BattleController::KeyboardInput() {
  const UiInput& in = world().input;
  GameController* gc = gameController();
  const bool settingsOpen = gc && gc->ConfigPanel.lock() && gc->ConfigPanel.lock()->activeSelf();
  if (in.WasKeyPressed("Escape") && gc) {
    // Escape closes one layer per press: an open dialog first, then the settings, and with neither
    // open it brings the settings up.
    if (gc->CloseTopDialog()) return;
    if (settingsOpen)
      gc->ConfigPanelAppearOrVanish(false);
    else
      ConfigPanelOpen();
    return;
  }
  // Battle keys are ignored behind the settings panel; Escape is handled above so it can still
  // close it.
  if (settingsOpen) return;
  if (in.WasKeyPressed("Space") || in.WasKeyPressed("Return")) NATKButtonForTurn();
  // Keys 1 to 5 map to slots 0 to 4.
  for (int i = 0; i < kSlots; ++i)
    if (in.WasKeyPressed(std::to_string(i + 1))) SkillButtonForTurn(i);
  if (in.WasKeyPressed("Tab")) CycleTarget();
  if (in.WasKeyPressed("A")) AutoBattleButton();
  if (in.WasKeyPressed("S")) BTimeSpeedChange();
  if (in.WasKeyPressed("D")) AutoDayButton();
}

}  // namespace kagura
