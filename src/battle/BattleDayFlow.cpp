// A battle day: how many waves and how large, the boss wave, the pause between
// waves, the end of the day and its rest panel, the next day or the way back to
// the hub (through the interstitial gate), auto day, the special box and the
// stage's backgrounds.
#include <algorithm>
#include <array>
#include <string>

#include "battle/BEAppear.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

// Runs a day as a chain of waves. BattleStartFunktion resets the wave counter and fixes the wave
// count; after a cleared wave, WaveEndPause waits and then either calls EAppearFunk for the next
// one or ends the day. The end runs the OpenGoRestPanel coroutine, which leads through
// ContinueThroughGate to RestButton or GoNextDayButton. Both ways out credit the cleared day
// first, advance the day number second and save last. KiwamiBattleNo picks the rules throughout:
// -1 follows NowDay, 3 follows MNowDay, and 0 to 2 leave both day numbers alone.
constexpr float kWavePause = 1.5f;
// The two values of KiwamiBattleNo that follow a day number. 0 to 2 lie between them and are
// tested as a range.
constexpr int kNormal = -1, kExtreme = 3;

// Days whose boss wave has three enemies; every other boss day has one. Day 90
// is among the three: its boss table lists three, and one would be a lone plain enemy.
constexpr std::array<int, 17> kThreeEnemyBossDays = {5,  10, 15, 20, 25, 35,  45,  50, 55,
                                                     65, 75, 85, 90, 95, 105, 110, 115};

// The background sets: materials of ring 1, ring 2 (-1 hidden) and the ground, and the extras.
struct FieldLook {
  int ring1, ring2, ground;
  bool snow, bridge, lowered;
};
// Indexed by the number BattleFieldFor returns, so the row order matters: row 0 serves days up to
// 30, row 1 days up to 60, row 2 later days and row 3 the last battle. The same index picks the
// backdrop sprite in ApplyBackdrop.
constexpr std::array<FieldLook, 4> kFields = {{
    {2, 1, 3, false, false, false},
    {4, 1, 5, true, false, false},
    {6, -1, 3, false, false, false},
    {7, -1, 8, false, true, true},
}};
// Subtracted from the design height of ring 1 and the ground when a field is marked lowered.
constexpr float kLowered = 0.2f;
// One past the last row of kFields, so a fifth field would collide with this backdrop index.
constexpr int kAllBlackBackdrop = 4;

// True for 5, 10, 15 and so on up to 120. The lower bound keeps day 0 out, which the remainder
// test alone would let in.
bool IsBossNumber(int day) { return day >= 5 && day <= 120 && day % 5 == 0; }

}  // namespace

void BattleController::PlayEffect(const Ref<GameObject>& effect) {
  auto o = effect.lock();
  if (!o) return;
  o->SetActive(true);
  std::vector<ParticleSystem*> systems;
  o->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->Play();
}

// --- waves

int BattleController::BossWaveSize(int day) {
  // Day 35 is listed and gives 3, day 30 is not and gives 1. An ordinary day also gives 1, so the
  // result means something only once Boss is set.
  return std::find(kThreeEnemyBossDays.begin(), kThreeEnemyBossDays.end(), day) != kThreeEnemyBossDays.end() ? 3 : 1;
}

// Tells whether the day's last wave is a boss wave. In extreme mode the looped day decides, not
// the raw MNowDay.
bool BattleController::BossDay() const {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return false;
  const int mode = gc->KiwamiBattleNo;
  if (mode >= 0 && mode <= 2) return true;
  if (mode == kExtreme) return IsBossNumber(gc->MNowDayLoopCal());
  return mode == kNormal && IsBossNumber(s->SaveDataClass.NowDay);
}

void BattleController::EAppearCountDecide() {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return;
  const int mode = gc->KiwamiBattleNo;
  // Day 4 gives 3 waves, day 5 gives 4 and day 6 gives 6.
  auto byDay = [](int d) { return d < 5 ? 3 : d == 5 ? 4 : 6; };
  if (mode == kNormal) {
    const int day = s->SaveDataClass.NowDay;
    // Day 120 has a single wave once LastBattle is set and six before that, so LastBattle must be
    // settled before this runs.
    DayEnemyAppearCount = day == 120 ? (LastBattle ? 1 : 6) : byDay(day);
  } else if (mode >= 0 && mode <= 2) {
    DayEnemyAppearCount = 6;
  } else if (mode == kExtreme) {
    DayEnemyAppearCount = byDay(gc->MNowDayLoopCal());
  }
}

// The wave count is decided before the first appearance is requested, because WaveEndPause later
// compares NowEnemyAppear with it. A BGMAudioClipNo above 100 starts no track here.
void BattleController::BattleStartFunktion(int BGMAudioClipNo) {
  // 1.
  NowEnemyAppear = 0;
  SetShown(BattleUIBox, true);
  PlayEffect(EffBattleStart);
  GameController* gc = gameController();
  if (gc) gc->PowerUpSliderMove = true;
  StartTimeSpeedChange();
  EAppearCountDecide();
  // 2. The last day opens with its lone enemy; the test reads the story day in every mode.
  SaveJson* s = saveJson();
  if (auto appear = BEAppearScript.lock()) appear->EAppearFirstTimeLag(s && s->SaveDataClass.NowDay == 120 ? 1 : 2);
  // 3.
  if (BGMAudioClipNo <= 100 && gc)
    if (auto sm = gc->SoundManagerScript.lock()) sm->BGMAutioStart(SoundManager::At(sm->BGMAudioClip, BGMAudioClipNo));
}

void BattleController::EAppearFunk() {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return;
  const int mode = gc->KiwamiBattleNo;
  // Extreme mode looks up the boss table by the looped day, matching the day BossDay tested.
  const int day = mode == kExtreme ? gc->MNowDayLoopCal() : s->SaveDataClass.NowDay;
  int size = 0;
  // The integer Range leaves out its upper bound, as PEnemyTargetSelect also relies on, so an
  // ordinary wave has one or two enemies.
  if (!Boss)
    size = world().random.Range(1, 3);
  else if (mode >= 0 && mode <= 2)
    size = 1;
  else
    size = BossWaveSize(day);
  if (auto appear = BEAppearScript.lock()) appear->EAppear(size);
}

void BattleController::WaveEndPause(float step) {
  // WaveCleared raises this flag; until then calls return at once and the timer stays put.
  if (!EnemyAnnihilation) return;
  // 1.
  if (EnemyAnnihilationTimer < kWavePause) {
    // The call that fills the timer still returns. With a step of 0.5 the third call reaches 1.5
    // and the fourth one acts.
    EnemyAnnihilationTimer += step;
    return;
  }
  // 2, 3. The next wave, or the day is won: a story event may close it.
  if (NowEnemyAppear < DayEnemyAppearCount) {
    // With 6 waves and NowEnemyAppear at 5, the wave about to come is the last. Boss has to be set
    // before EAppearFunk, which reads it to choose the size.
    if (DayEnemyAppearCount == NowEnemyAppear + 1 && BossDay()) Boss = true;
    EAppearFunk();
  } else if (!StartDayEvent(1)) {
    OpenGoRestPanelFunk();
  }
  // 4.
  EnemyAnnihilation = false;
  // Reset along with the flag so the next cleared wave gets its full pause.
  EnemyAnnihilationTimer = 0.f;
}

// --- the end of the day

void BattleController::OpenGoRestPanelFunk() {
  StartTimeSpeedChange();
  StartCoroutine(&BattleController::OpenGoRestPanel);
}

// Besides writing the question, this notes which day is owed to the counters and to which mode it
// belongs; ApplyClearedDay settles it later.
void BattleController::RestPanelTexts() {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return;
  const SaveData& rec = s->SaveDataClass;
  const int mode = gc->KiwamiBattleNo;
  if (mode == kNormal) {
    SetText(BattleDayTx, std::to_string(rec.NowDay + 1) + "日目に進みますか？");
    clearedDay_ = rec.NowDay;
    clearedExtreme_ = false;
  } else if (mode >= 0 && mode <= 2) {
    // No day is noted for these modes, so a rematch adds nothing to ClearDays.
    SetText(BattleDayTx, "再戦しますか？");
  } else if (mode == kExtreme) {
    SetText(BattleDayTx, std::to_string(rec.MNowDay + 1) + "日目に進みますか？");
    clearedDay_ = rec.MNowDay;
    clearedExtreme_ = true;
  }
}

void BattleController::ApplyClearedDay() {
  SaveJson* s = saveJson();
  // Zero means nothing is owed, which makes a second call harmless.
  if (!s || clearedDay_ <= 0) return;
  SaveData& rec = s->SaveDataClass;
  if (clearedExtreme_) {
    // An extreme day counts for its number plus 100: clearing day 7 adds 107. The LL suffix makes
    // that sum 64-bit, so it cannot overflow int before the bound is applied.
    rec.ClearDays = SaveBounds::Add(rec.ClearDays, clearedDay_ + 100LL, SaveBounds::ClearDays);
    rec.MMaxDay = std::max(rec.MMaxDay, clearedDay_);
  } else {
    rec.ClearDays = SaveBounds::Add(rec.ClearDays, clearedDay_, SaveBounds::ClearDays);
    // The record only rises; replaying a lower day leaves it alone.
    rec.MaxDay = std::max(rec.MaxDay, clearedDay_);
  }
  clearedDay_ = 0;
}

Routine BattleController::OpenGoRestPanel() {
  // 1.
  if (GameController* gc = gameController()) {
    if (gc->ReviewRequest) {
      gc->EventEndReview();
      // Cleared after use so the request is not repeated at the end of the next day.
      gc->ReviewRequest = false;
    }
    gc->PowerUpSliderMove = false;
  }
  PlayBattleSound(8);
  PlayEffect(EffVictory);
  // Otherwise the next day's waves would be sized as boss waves from the start.
  Boss = false;
  ++daysWon_;
  // 2. The counters are owed until the player continues, so a save on this panel cannot count them twice.
  RestPanelTexts();
  // 3.
  co_await Wait(2.f);
  // 4.
  SaveJson* s = saveJson();
  // Auto day takes the same gated route as a press of the button, and the panel stays hidden.
  if (s && s->SaveDataClass.DAuto)
    IntersticialGoNextDayButton();
  else
    SetShown(GoRestPanel, true);
  // GoNextDay turns this back on only after its one-second wait, so this write does not undo it
  // even when auto day has already continued.
  if (auto ad = AdmobScript.lock()) ad->InterstitialTimeCountEnable = false;
}

// Closing TouchEnable lets one press through: a second tap, or the other button, returns at once.
// GoNextDay opens it again, while RestButton leaves the scene.
void BattleController::ContinueThroughGate(void (BattleController::*continuation)()) {
  if (!TouchEnable) return;
  TouchEnable = false;
  // The gate may run the action later, so it holds a handle and does nothing if the controller is
  // gone by then.
  Ref<BattleController> self = RefTo(this);
  auto action = [self, continuation] {
    if (auto b = self.lock()) ((*b).*continuation)();
  };
  if (auto ad = AdmobScript.lock())
    ad->InterstitialGate(action);
  else
    action();
}

void BattleController::IntersticialRestButton() { ContinueThroughGate(&BattleController::RestButton); }
void BattleController::IntersticialGoNextDayButton() { ContinueThroughGate(&BattleController::GoNextDayButton); }

// Modes 0 to 2 match neither test, so a rematch stays on the same day.
void BattleController::NextDayCounter() {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return;
  SaveData& rec = s->SaveDataClass;
  if (gc->KiwamiBattleNo == kExtreme) rec.MNowDay = SaveBounds::Add(rec.MNowDay, 1, SaveBounds::Day);
  if (gc->KiwamiBattleNo == kNormal) rec.NowDay = SaveBounds::Add(rec.NowDay, 1, SaveBounds::Day);
}

void BattleController::RestButton() {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return;
  PlayMapSound(0);
  ApplyClearedDay();
  NextDayCounter();
  // Saved after both updates, so the record on disk never holds the new day without the credit for
  // the old one.
  s->Save(s->SaveDataClass);
  gc->SceneChangeFunk(0);
}

void BattleController::GoNextDayButton() {
  StartTimeSpeedChange();
  PlayMapSound(0);
  StartCoroutine(&BattleController::GoNextDay);
}

Routine BattleController::GoNextDay() {
  // 1.
  if (GameController* gc = gameController()) gc->FadeAppearStart();
  co_await Wait(1.f);
  // 2.
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) co_return;
  if (auto ad = AdmobScript.lock()) ad->InterstitialTimeCountEnable = true;
  SetShown(GoRestPanel, false);
  TouchEnable = true;
  ApplyClearedDay();
  NextDayCounter();
  s->Save(s->SaveDataClass);
  // Must follow NextDayCounter, since the field is chosen from the new day: leaving day 30 makes
  // it 31 and switches from field 0 to field 1.
  BackGroundMaterialChange(0);
  gc->FadeVanishStart();
  // An event opening the new day shows the new day's number behind it.
  ShowDayText();
  // When an event takes over, the wave setup below is not run by this coroutine.
  if (StartDayEvent(0)) co_return;
  co_await Wait(1.f);
  // 3.
  EAppearCountDecide();
  // Reset before EAppearFunk, or the new day would begin with the old day's wave count.
  NowEnemyAppear = 0;
  PlayEffect(EffBattleStart);
  if (GameController* g = gameController()) g->PowerUpSliderMove = true;
  co_await Wait(0.2f);
  // 4.
  if (auto button = SpecialBoxButton.lock(); button && button->activeSelf()) {
    // A box button still on show is enlarged and given 0.8 seconds before the enemies come.
    PlayMapSound(5);
    button->transform.localScale = {4.f, 4.f, 0.f};
    co_await Wait(0.8f);
  }
  // 5.
  EAppearFunk();
}

void BattleController::AutoDayButton() {
  if (!TouchEnableUpUI) return;
  // The flag is shared with the auto-battle and speed buttons, so a press here closes all three
  // until ReopenUpUI runs.
  TouchEnableUpUI = false;
  StartCoroutine(&BattleController::ReopenUpUI);
  PlayMapSound(0);
  if (SaveJson* s = saveJson()) s->SaveDataClass.DAuto = !s->SaveDataClass.DAuto;
  StartAutoDayWhich();
}

void BattleController::StartAutoDayWhich() {
  SaveJson* s = saveJson();
  const bool on = s && s->SaveDataClass.DAuto;
  if (auto img = AutoDayImage.lock()) img->sprite = AutoDaySprite[on ? 0 : 1];
}

// --- the special box

void BattleController::SpecialBoxTimer(float step) {
  GameController* gc = gameController();
  auto ad = AdmobScript.lock();
  // Time counts only while a rewarded ad is loaded. Losing the ad pauses the count without
  // resetting it.
  if (!gc || !ad || !gc->SpecialBoxTimerStart || !ad->RewardedAdLoaded) return;
  gc->SpecialBoxTimeCount += step;
  if (gc->SpecialBoxTimeCount < gc->SpecialBoxAppearTime) return;
  // During an event the button still appears, only silently.
  if (!EventNow) PlayMapSound(5);
  SpecialBoxButtonAppearOrVanish(true);
  gc->SpecialBoxTimeCount = 0.f;
  gc->SpecialBoxTimerStart = false;
}

void BattleController::SpecialBoxButtonAppearOrVanish(bool appear) {
  auto button = SpecialBoxButton.lock();
  if (!button) return;
  button->SetActive(appear);
  if (appear) button->transform.localScale = {4.f, 4.f, 0.f};
}

void BattleController::SpecialBoxPanelAppear() {
  auto panel = SpecialBoxPanel.lock();
  auto* box = panel ? panel->GetComponent<SpecialBoxOffer>() : nullptr;
  if (!box) return;
  SpecialBoxScript = RefAs(box);
  // The offer is decided before the panel is shown, so it does not open on the previous contents.
  box->SpecialBoxDecide();
  SetShown(SpecialBoxPanel, true);
  // BAuto in the save is left alone, which lets AutoBattleReturn restore the player's choice.
  AutoBattle = false;
  SpecialBoxButtonAppearOrVanish(false);
  if (auto ad = AdmobScript.lock()) ad->RewardType = 1;
}

// --- backgrounds

int BattleController::BattleFieldFor() const {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return BattleFieldNo;
  const int mode = gc->KiwamiBattleNo;
  if (mode == kNormal) {
    const int day = s->SaveDataClass.NowDay;
    // LastBattle matters only past day 60: day 61 gives field 2, or 3 when it is set.
    return day <= 30 ? 0 : day <= 60 ? 1 : LastBattle ? 3 : 2;
  }
  // In these modes the mode number doubles as the field number.
  if (mode >= 0 && mode <= 2) return mode;
  if (mode == kExtreme) {
    const int loop = gc->MNowDayLoopCal();
    return loop <= 30 ? 0 : loop <= 60 ? 1 : 2;
  }
  return BattleFieldNo;
}

void BattleController::BackGroundMaterialChange(int AllBlack) {
  // The black look leaves BattleFieldNo, the props and the heights untouched; a later call with
  // another value restores the field's materials.
  if (AllBlack == 1) {
    SetRingMaterial(BackGroundCircle1, 0);
    SetRingMaterial(BackGroundCircle2, 0);
    SetMaterial(BackGroundGround, 0);
    ApplyBackdrop(kAllBlackBackdrop);
    return;
  }
  BattleFieldNo = BattleFieldFor();
  BackGroundMaterialChangeSub(BattleFieldNo);
}

void BattleController::BackGroundMaterialChangeSub(int battleFieldNo) {
  // Everything is hidden first, so no prop of the previous field survives. Only the snow and the
  // bridge can be shown again below.
  for (auto* prop : {&SnowBox, &OldHouse, &Bridge, &Zizou, &MoonBackSprite}) SetShown(*prop, false);
  if (battleFieldNo < 0 || battleFieldNo >= int(kFields.size())) return;
  const FieldLook& look = kFields[size_t(battleFieldNo)];
  SetRingMaterial(BackGroundCircle1, look.ring1);
  // Ring 2 is switched on or off each time, because a field without it may be followed by one that
  // needs it.
  SetShown(Circle2, look.ring2 >= 0);
  if (look.ring2 >= 0) SetRingMaterial(BackGroundCircle2, look.ring2);
  SetMaterial(BackGroundGround, look.ground);
  SetShown(SnowBox, look.snow);
  SetShown(Bridge, look.bridge);
  // Heights are set from the stage as built, so changing fields again never sinks it further.
  const float drop = look.lowered ? kLowered : 0.f;
  if (auto c1 = Circle1.lock()) c1->transform.localPosition.y = Circle1DesignY - drop;
  if (auto g = BackGroundGround.lock()) g->transform.localPosition.y = GroundDesignY - drop;
  ApplyBackdrop(battleFieldNo);
}

void BattleController::SetRingMaterial(const std::array<Ref<GameObject>, kGroundPieces>& ring, int material) {
  for (const auto& piece : ring) SetMaterial(piece, material);
}

void BattleController::SetMaterial(const Ref<GameObject>& object, int material) {
  auto o = object.lock();
  if (!o || material < 0 || material >= int(BackGroundMaterial.size())) return;
  // Only the tint changes; the sprite itself stays.
  if (auto* r = o->GetComponent<SpriteRenderer>()) r->color = MaterialColor(BackGroundMaterial[size_t(material)]);
}

void BattleController::ApplyBackdrop(int index) {
  auto it = world().spriteSets.find("Sprite/BattleBackdrop");
  // A missing sprite set or an index beyond its end keeps the current backdrop.
  if (it == world().spriteSets.end() || index < 0 || index >= int(it->second.size())) return;
  for (GameObject* back : world().FindGameObjectsWithTag("BattleBackdrop"))
    if (auto* r = back->GetComponent<SpriteRenderer>()) r->sprite = it->second[size_t(index)];
}

// Character 0 is the samurai; any other number means the shrine maiden. The HP text is refreshed
// last, after the status and buff calls.
void BattleController::HeroLevelledUp(int character) {
  BaseCharacter* hero = character == 0 ? static_cast<BaseCharacter*>(BSamuraiControllerScript.lock().get())
                                       : static_cast<BaseCharacter*>(BMikoControllerScript.lock().get());
  if (!hero) return;
  hero->LevelUpEffectShow();
  hero->EquipStatusAssign(character);
  hero->BuffAddStatusCal();
  hero->HpSliderTxChange();
}

}  // namespace kagura
