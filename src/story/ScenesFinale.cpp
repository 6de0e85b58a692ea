// The baku chapter (scripts 15, 16) and the tengu chapter with the choice (17 to 21).
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/GameObject.h"
#include "story/Dialogue.h"
#include "story/EndingCredit.h"
#include "story/SceneStage.h"

namespace kagura {

namespace {

using BC = BattleController;
// These actors name a slot in the battle controller, not an object. A slot can be destroyed and
// filled again during a scene, and the same constant then means the new object; script 22 does
// this with the tengu.
const StageActor kBaku = Prop(&BC::Baku);
const StageActor kTengu = Prop(&BC::Tengu);
const StageActor kHuuinLight = Prop(&BC::HuuinLight);
const StageActor kLastLight = Prop(&BC::LastLight);

constexpr int kLastDay = 120;

// Gives 0 when the controller or the save can't be reached. As 0 is not kLastDay, script 17 then
// leaves flag 18 unset.
int NowDay(SceneStage& s) {
  auto b = s.Battle();
  auto save = b ? b->SaveJsonScript.lock() : nullptr;
  return save ? save->SaveDataClass.NowDay : 0;
}

// The choice of the tengu chapter, on the fade panel as it stands: it keeps the
// stage's taps while it is clear.
void OfferChoice(SceneStage& s) {
  auto gc = s.Game();
  if (!gc) return;
  gc->FadePanelAppear();
  gc->FadePanelBlocksInput(true);
  for (const auto& button : gc->SelectButton) SetShown(button, true);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming15 = {{0, {kSa, kMi, kBaku}}};

// Script 15: the baku before the day-80 battle.
Routine BakuBattleFunk(Dialogue& d) {
  SceneStage s(d);
  if (!s.EndCue()) co_return;
  co_await s.Closing({&BC::Baku});
  s.BattleStart(14);
}

// What the camera frames, from each cue on.
// At 26 the heroes step off the view and the moon is seen alone, from where the battle looks.
const SceneFraming kFraming16 = {
    {0, {kSa, kMi, kBaku}}, {2, {kSa, kMi}}, {26, {Prop(&BC::MoonBackSprite)}, glm::vec3{0.f, 3.8f, -10.5f}}};

// Script 16's cues: the baku flees as purple smoke, the heroes talk, the moon alone.
constexpr StageActor kTrail = Prop(&BC::SmokeTrailPaple);

Routine BakuFleesAsSmoke(SceneStage& s) {
  s.Lock();
  s.SmokeAt(kBaku);
  s.Show(kBaku, false);
  s.EffectAt(kTrail, s.PositionOf(kBaku));
  co_await Wait(0.3f);
  s.Show(kTrail, true);
  s.PlayEffect(kTrail);
  s.Move(kTrail, {-4.f, 2.f, 2.f}, 7);
  co_await Wait(0.2f);
  s.Move(kTrail, {3.f, 3.f, -1.f}, 7);
  co_await Wait(0.2f);
  s.Move(kTrail, {-18.f, 30.f, 24.f}, 50);
  co_await Wait(1.f);
  s.Advance();
}

Routine BakuFledTheyTalk(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  s.TalkPositions();
  s.Music(2);
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(1.f);
  s.DropFade();
  s.Advance();
}

Routine BakuFledYellowLight(SceneStage& s) {
  s.Lock();
  s.Lights(&BC::LightYellow);
  co_await Wait(1.f);
  s.Advance();
}

Routine BakuFledTheMoon(SceneStage& s) {
  s.Lock();
  s.Lights(&BC::LightBlue);
  s.Show(Prop(&BC::BackGroundGround), false);
  s.Place(kSa, {0.f, 0.f, -10.f});
  s.Place(kMi, {0.f, 0.f, -10.f});
  s.Show(Prop(&BC::MoonBackSprite), true);
  s.ShowPanel(false);
  co_await Wait(2.f);
  co_await Wait(1.f);
  s.ShowPanel(true);
  s.Advance();
}

const CueStep kBakuFleesSteps[] = {
    {2, BakuFleesAsSmoke}, {6, BakuFledTheyTalk}, {23, BakuFledYellowLight}, {26, BakuFledTheMoon}};

// Script 16: the beaten baku flees.
Routine BakuRanAwayFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.CloseDark();
    s.DestroyProp(&BC::Baku);
    s.Show(Prop(&BC::BackGroundGround), true);
    s.Show(Prop(&BC::MoonBackSprite), false);
    s.Show(kTrail, false);
    s.LineUp();
    co_await s.CloseLight();
    s.RestPanel(15);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  if ((cue >= 8 && cue <= 16) || cue == 18 || cue == 25) s.Trigger(kMi, "TalkAction");
  Gestures(s, cue,
           {{7, kSa, "TalkThink"},
            {17, kSa, "TalkAction"},
            {19, kSa, "TalkAction"},
            {20, kSa, "TalkAction"},
            {24, kSa, "TalkAction"}});
  co_await RunCue(s, kBakuFleesSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming17 = {{0, {kSa, kMi, kBaku, kTengu}}, {7, {kSa, kMi, kTengu}}};

// Script 17's cues: the baku sealed away, the lunge and the parry.
Routine TenguSealsTheBaku(SceneStage& s) {
  s.Lock();
  s.Trigger(kTengu, "Huuin");
  co_await Wait(1.f);
  s.PlayChild(kTengu, "EffHuuin");
  s.EffectAt(kHuuinLight, {-0.23f, 0.f, -4.74f});
  s.EffectAt(kLastLight, {-0.23f, 0.f, -4.74f});
  s.PlayEffect(kHuuinLight);
  s.Music(7);
  co_await Wait(1.f);
  s.Advance();
}

Routine TenguTheBakuGoes(SceneStage& s) {
  s.Lock();
  s.Show(kBaku, false);
  s.PlayEffect(kLastLight);
  s.StopEffect(kHuuinLight);
  s.Sound(SoundList::Battle, 14);
  s.Music(3);
  co_await Wait(1.f);
  s.StopChild(kTengu, "EffHuuin");
  co_await Wait(0.5f);
  s.Trigger(kTengu, "ReturnWait");
  co_await Wait(1.f);
  s.Play(kMi, "Run");
  if (auto b = s.Battle()) s.Move(kMi, b->MikoPosition, 50);
  co_await Wait(1.2f);
  s.Play(kMi, "MiWait");
  s.Advance();
}

Routine TenguHeParries(SceneStage& s) {
  s.Lock();
  s.Trigger(kTengu, "Move");
  if (auto b = s.Battle()) s.Move(kTengu, b->MikoPosition, 15, 0.5f);
  co_await Wait(0.1f);
  s.Trigger(kTengu, "SaATK");
  co_await Wait(0.2f);
  if (auto b = s.Battle()) s.Place(kSa, b->MikoPosition);
  s.LookAt(kSa, kTengu);
  s.Trigger(kSa, "GeneinoTati");
  s.Sound(SoundList::Chara, 4);
  s.Place(kMi, {1.f, 0.f, -5.27f});
  s.EffectAt(Prop(&BC::Hibana), {1.f, 1.24f, -3.62f});
  s.PlayEffect(Prop(&BC::Hibana));
  co_await Wait(0.2f);
  s.Trigger(kTengu, "Return");
  s.Move(kTengu, {0.f, 0.f, 0.f}, 15);
  s.Advance();
}

const CueStep kTenguSteps[] = {{4, TenguSealsTheBaku}, {6, TenguTheBakuGoes}, {10, TenguHeParries}};

// Script 17: the tengu seals the baku away and lunges at the shrine maiden.
Routine TenguBattleFunk(Dialogue& d) {
  SceneStage s(d);
  if (s.EndCue()) {
    co_await s.Closing({&BC::Baku, &BC::Tengu});
    s.SetFlag(16);
    if (NowDay(s) == kLastDay) s.SetFlag(18);
    s.BattleStart(-1);
    co_return;
  }
  co_await RunCue(s, kTenguSteps);
}

// The seal of scripts 18 and 22: light at the downed tengu, then its last light.
// What the camera frames, from each cue on.
const SceneFraming kFraming18 = {{0, {kSa, kMi, kTengu}}, {7, {kSa, kMi}}};

// Script 18's cues: the tengu sealed, and the shrine maiden's collapse.
Routine RampageSheSeals(SceneStage& s) {
  s.Trigger(kMi, "Huuin");
  co_return;
}

Routine RampageSealLight(SceneStage& s) {
  s.Lock();
  s.EffectAt(kLastLight, {0.097f, 0.369f, -1.06f});
  s.SealLights({0.097f, 0.369f, -1.06f});
  co_await Wait(0.5f);
  s.Music(7);
  co_await Wait(1.f);
  s.Advance();
}

Routine RampageTheTenguGoes(SceneStage& s) {
  s.Lock();
  s.EffectColour(kLastLight, kLastLightColour);
  s.PlayEffect(kLastLight);
  s.StopEffect(kHuuinLight);
  co_await s.SealedGoes(&BC::Tengu);
  co_await Wait(0.5f);
  s.Advance();
}

Routine RampageTheyTalk(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  s.TalkPositions();
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(1.f);
  s.DropFade();
  s.Advance();
}

Routine RampageSheFalls(SceneStage& s) {
  s.Lock();
  s.Sound(SoundList::Battle, 15);
  co_await Wait(0.2f);
  s.Trigger(kMi, "Down");
  s.PlayHeroEffect("EffMiBox/EffPapleSmoke");
  co_await Wait(1.f);
  s.Music(3);
  s.Advance();
}

const CueStep kRampageSteps[] = {{3, RampageSheSeals},
                                 {4, RampageSealLight},
                                 {6, RampageTheTenguGoes},
                                 {11, RampageTheyTalk},
                                 {16, RampageSheFalls}};

// Script 18: the tengu is sealed and the shrine maiden collapses.
Routine TenguRampageFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    OfferChoice(s);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue, {{13, kMi, "TalkAction"}, {14, kSa, "TalkAction"}, {15, kSa, "TalkAction"}});
  co_await RunCue(s, kRampageSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming19 = {{0, {kSa, kMi}}};

// Script 19: the refusal, and the choice again.
Routine SaNotCutFunk(Dialogue& d) {
  SceneStage s(d);
  if (!s.EndCue()) co_return;
  co_await Wait(0.1f);
  OfferChoice(s);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming20 = {{0, {kSa, kMi}}};

// Script 20: the cut, read on the darkening screen; then the campfire.
Routine SaCutFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    s.Lock();
    co_await Wait(5.f);
    // Taps stay locked until the advance shows line 1, so no early tap can show it first.
    s.Load(21);
    s.Lock();
    // The campfire is loaded into its slot here and destroyed by script 21's end cue, so the two
    // scripts belong together: this one builds the stage that the next one plays on.
    s.LoadInto("Event/TakibiBox", &BC::TakibiBox);
    s.Show(Prop(&BC::Zizou), true);
    s.Show(Prop(&BC::kasa), true);
    s.Place(Prop(&BC::Zizou), {2.03f, 0.f, -1.14f}, 169.54f);
    s.Place(kSa, {0.16f, 0.f, -4.04f}, 84.4f);
    s.Trigger(kSa, "Sitting");
    s.SamuraiSword(false);
    s.Place(kMi, {0.99f, 0.f, -2.3f}, 160.9f);
    s.Trigger(kMi, "Sitting");
    s.StopHeroEffect("EffMiBox/EffPapleSmoke");
    s.Music(0);
    co_await Wait(1.f);
    s.FadeIn();
    co_await Wait(1.f);
    s.DropFade();
    s.Advance();
    // Shown after the advance, so the panel comes up with the new script's first line already
    // brought in.
    s.ShowPanel(true);
  } else if (cue == 2) {
    s.Lock();
    co_await Wait(0.5f);
    s.Sound(SoundList::Battle, 3);
    co_await Wait(0.8f);
    s.Sound(SoundList::Battle, 16);
    co_await Wait(0.5f);
    s.Advance();
  } else if (cue == 3) {
    s.Music(10);
  }
}

// What the camera frames, from each cue on.
const SceneFraming kFraming21 = {{0, {kSa, kMi, Prop(&BC::Zizou)}}};

// Script 21's cues: sat down by the fire, and where she looks.
Routine CampfireSitDown(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  s.Place(kSa, {0.4f, 0.f, -4.02f});
  s.Place(kMi, {1.09f, 0.f, -2.58f});
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(1.f);
  s.DropFade();
  s.Advance();
}

Routine CampfireSheTurnsToHim(SceneStage& s) {
  s.Trigger(kMi, "TalkAction");
  s.Face(kMi, 80.3f);
  co_return;
}

Routine CampfireSheLooksAway(SceneStage& s) {
  s.Trigger(kMi, "TalkThink");
  s.Face(kMi, 160.9f);
  co_return;
}

const CueStep kCampfireSteps[] = {{4, CampfireSitDown}, {13, CampfireSheTurnsToHim}, {23, CampfireSheLooksAway}};

// Script 21: the heroes by a campfire with the stone statue.
Routine MiYumeotiFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({&BC::TakibiBox}, {&BC::Zizou});
    s.RestPanel(17);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{1, kMi, "ReturnTalkIdle"}, {2, kSa, "ReturnTalkIdle"}, {3, kMi, "TalkThink"},   {5, kMi, "TalkThink"},
            {8, kMi, "TalkThink"},      {10, kMi, "TalkThink"},     {21, kMi, "TalkThink"},  {6, kSa, "TalkThink"},
            {11, kSa, "TalkThink"},     {24, kSa, "TalkThink"},     {27, kSa, "TalkThink"},  {34, kSa, "TalkThink"},
            {9, kSa, "TalkAction"},     {22, kSa, "TalkAction"},    {29, kSa, "TalkAction"}, {26, kMi, "TalkAction"},
            {28, kMi, "TalkAction"},    {30, kMi, "TalkAction"},    {31, kSa, "TalkYes"},    {33, kSa, "TalkYes"},
            {32, kMi, "TalkYes"}});
  co_await RunCue(s, kCampfireSteps);
}

}  // namespace

void FillFinaleScenes(Dialogue& d) {
  d.SceneRoutines[15] = BakuBattleFunk;
  d.SceneRoutines[16] = BakuRanAwayFunk;
  d.SceneRoutines[17] = TenguBattleFunk;
  d.SceneRoutines[18] = TenguRampageFunk;
  d.SceneRoutines[19] = SaNotCutFunk;
  d.SceneRoutines[20] = SaCutFunk;
  d.SceneRoutines[21] = MiYumeotiFunk;
  d.SceneFramings[15] = &kFraming15;
  d.SceneFramings[16] = &kFraming16;
  d.SceneFramings[17] = &kFraming17;
  d.SceneFramings[18] = &kFraming18;
  d.SceneFramings[19] = &kFraming19;
  d.SceneFramings[20] = &kFraming20;
  d.SceneFramings[21] = &kFraming21;
}

}  // namespace kagura
