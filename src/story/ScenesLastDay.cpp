// The finale of day 120 (scripts 22, 23): the last seal, the final battle, and the
// ending screen.
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/GameObject.h"
#include "story/Dialogue.h"
#include "story/EndingCredit.h"
#include "story/SceneStage.h"

namespace kagura {

namespace {

using BC = BattleController;
// These constants name members of the battle controller, not objects. When cue 19 of script 22
// fills BC::Tengu again, the same kTengu reaches the new object.
const StageActor kTengu = Prop(&BC::Tengu);
const StageActor kHuuinLight = Prop(&BC::HuuinLight);
const StageActor kLastLight = Prop(&BC::LastLight);

// Runs after the last line of script 23, or at its end cue when the script has no lines. Without a
// game or an ending script only the credit panel is skipped; the stage is still cleared and flag
// 19 still set.
void StartEnding(SceneStage& s) {
  auto gc = s.Game();
  if (auto ending = gc ? gc->EndingCreditScript.lock() : nullptr) {
    // Cleared before the panel is shown and the scroll starts, so the ending begins with this
    // switch off.
    ending->EndFadeAppearButtonPushEnable = false;
    SetShown(ending->EndingCreditPanel, true);
    ending->EndingScrollStart = true;
  }
  s.Music(4);
  s.StageReset();
  s.OffStage(kSa, {-5.f, -5.f, -5.f});
  s.OffStage(kMi, {-5.f, -5.f, -5.f});
  s.Show(Prop(&BC::Circle1), false);
  s.Show(Prop(&BC::Circle2), false);
  s.Show(Prop(&BC::BackGroundGround), false);
  s.SetFlag(19);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming22 = {{0, {kSa, kMi, kTengu}}, {7, {kSa, kMi}}, {19, {kSa, kTengu}}};

// Script 22's cues: the tengu sealed, the shrine maiden falls, the samurai takes up her strength.
Routine LastSealSheSeals(SceneStage& s) {
  // There is no lock and no advance here, so the line stays open to the reader's tap.
  s.Trigger(kMi, "Huuin");
  co_return;
}

// Taps are locked through 1.5 seconds of steps, then the scripted advance shows the next line.
Routine LastSealLight(SceneStage& s) {
  s.Lock();
  s.SealLights({0.096f, 0.37f, -1.06f});
  co_await Wait(0.5f);
  s.Music(7);
  co_await Wait(1.f);
  s.Advance();
}

// One cue holds both the seal and her fall. The last light gets its colour and place before it
// plays, and SealedGoes is awaited, so she falls only after it has finished and 1.2 more seconds
// have passed.
Routine LastSealTheTenguGoesAndSheFalls(SceneStage& s) {
  s.Lock();
  s.EffectColour(kLastLight, kLastLightColour);
  s.EffectAt(kLastLight, {0.096f, 0.37f, -1.06f});
  s.PlayEffect(kLastLight);
  s.StopEffect(kHuuinLight);
  co_await s.SealedGoes(&BC::Tengu);
  co_await Wait(1.f);
  s.Sound(SoundList::Battle, 15);
  co_await Wait(0.2f);
  s.Trigger(kMi, "Down");
  s.PlayHeroEffect("EffMiBox/EffPapleSmoke");
  co_await Wait(1.f);
  s.Advance();
}

Routine LastSealMusic(SceneStage& s) {
  s.Music(10);
  co_return;
}

// The sounds come 1.0 and 1.8 seconds in, the stage is changed under the black screen at 4.8, and
// the fade-in starts at 5.8.
Routine LastSealHeFightsAlone(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  s.Sound(SoundList::Battle, 3);
  co_await Wait(0.8f);
  s.Sound(SoundList::Battle, 16);
  co_await Wait(3.f);
  s.Field(3);
  s.StopHeroEffect("EffMiBox/EffPapleSmoke");
  auto sa = s.Sa();
  if (auto mi = s.Mi()) {
    // He fights on with her strength: her maximum HP, whatever his own was.
    s.SetHp(kSa, mi->Status[0]);
    // If her Status[0] is 80, he has just been given 80 and she now gets -1. Without her, neither
    // HP is touched.
    s.SetHp(kMi, -1);
  }
  s.OffStage(kMi, {-2.f, -2.f, -2.f});
  s.SamuraiSword(true);
  if (sa) sa->KatanaEffectAllFalse();
  // Must come before the Place below, which acts on whatever BC::Tengu holds at that moment.
  s.PropInto("UsiwakaTengu", &BC::Tengu);
  s.Place(kTengu, {0.f, 0.f, 0.f}, 180.f);
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(1.f);
  s.DropFade();
  s.Advance();
}

Routine LastSealHolySword(SceneStage& s) {
  s.Lock();
  s.Trigger(kSa, "SwordRaise");
  co_await Wait(1.f);
  s.PlayHeroEffect("EffSaBox/EffSanZokusei");
  co_await Wait(3.5f);
  s.Sound(SoundList::Chara, 16);
  s.Sound(SoundList::Chara, 23);
  s.Sound(SoundList::Chara, 15);
  s.StopHeroEffect("EffSaBox/EffSanZokusei");
  if (auto sa = s.Sa()) {
    // The effect and the three buffs need the samurai. If he is gone, the music and the advance
    // still follow.
    if (auto b = s.Battle()) b->PlayEffect(sa->HolySword);
    sa->BuffAddFunk(1, 50, 0, 100, "Holy", sa->BuffDataList);
    sa->BuffAddFunk(2, 100, 0, 100, "Holy1", sa->BuffDataList);
    sa->BuffAddFunk(3, 30, 0, 100, "Holy2", sa->BuffDataList);
  }
  s.Music(12);
  co_await Wait(1.f);
  s.Trigger(kSa, "ReturnBattleIdle");
  s.Advance();
}

const CueStep kLastSealSteps[] = {
    {3, LastSealSheSeals}, {4, LastSealLight},          {6, LastSealTheTenguGoesAndSheFalls},
    {8, LastSealMusic},    {19, LastSealHeFightsAlone}, {29, LastSealHolySword}};

// Script 22: after day 120's battle the samurai faces the final battle alone.
Routine SaHarakiriFunk(Dialogue& d) {
  SceneStage s(d);
  if (s.EndCue()) {
    s.Lock();
    s.FadeToBlack();
    co_await Wait(1.f);
    // The screen has had a second to darken by now, so the tengu is not seen vanishing.
    s.DestroyProp(&BC::Tengu);
    s.StageReset();
    if (auto b = s.Battle()) {
      SetShown(b->BattleUIBox, true);
      s.Place(kSa, b->SamuraiPosition, 0.f);
    }
    s.Play(kSa, "SaWait");
    s.SamuraiSword(true);
    // No ATBVal left from the earlier battle carries over into the final one.
    if (auto sa = s.Sa()) sa->ATBVal = 0.f;
    co_await s.CloseLight();
    // The final battle: music 12 goes on.
    if (auto b = s.Battle()) {
      // Set before the start call, so LastBattle is already true while that call runs.
      b->LastBattle = true;
      b->BattleStartFunktion(200);
    }
    co_return;
  }
  co_await RunCue(s, kLastSealSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming23 = {{0, {kSa, kTengu}}, {6, {kSa}}, {9, {kSa, Prop(&BC::Zizou)}}, {14, {kSa, kMi}}};

// Script 23's cues: the last cut, the statue, and the shrine maiden who heals him.
Routine FinalCutTheIai(SceneStage& s) {
  // The tengu starts its lunge at once and its strike at 0.1 seconds; the samurai's slash answers
  // at 0.3, and the next line shows at 1.3.
  s.Lock();
  s.Trigger(kTengu, "Move");
  if (auto b = s.Battle()) s.Move(kTengu, b->SamuraiPosition, 15, 0.4f);
  s.AllBlack(true);
  s.Show(Prop(&BC::Bridge), false);
  s.StopMusic();
  co_await Wait(0.1f);
  s.Trigger(kTengu, "SaATK");
  co_await Wait(0.2f);
  s.Place(kSa, {0.f, 0.f, 0.f});
  s.Play(kSa, "SaIaiSlashEvent");
  s.Sound(SoundList::Chara, 4);
  if (auto sa = s.Sa()) {
    auto effect = sa->EffRoueizin.lock();
    auto tengu = s.Get(kTengu);
    // The effect goes one unit above the tengu where the lunge has brought it by now: a tengu at
    // (0, 0, -4) puts it at (0, 1, -4).
    if (effect && tengu) effect->transform.SetPosition(tengu->transform.position() + glm::vec3(0.f, 1.f, 0.f));
    if (auto b = s.Battle()) b->PlayEffect(sa->EffRoueizin);
  }
  co_await Wait(1.f);
  s.Advance();
}

Routine FinalCutTheTenguFalls(SceneStage& s) {
  s.Lock();
  // Placed before DestroyProp below, because the death effect takes its position from the tengu.
  s.PoolAt(&BC::EffDeathArray, 1, kTengu, 1.25f);
  s.Sound(SoundList::Battle, 6);
  s.DestroyProp(&BC::Tengu);
  s.Field(3);
  // The field comes back lit, but the bridge stays gone as cue 3 left it.
  s.Show(Prop(&BC::Bridge), false);
  co_await Wait(1.f);
  s.Trigger(kSa, "SwordPutAway");
  co_await Wait(0.65f);
  s.Sound(SoundList::Chara, 9);
  co_await Wait(0.25f);
  // The sword is hidden 0.9 seconds after the gesture began, once the hand has had time to sheathe
  // it.
  s.SamuraiSword(false);
  s.Sound(SoundList::Chara, 7);
  co_await Wait(1.f);
  s.Advance();
}

// No step has started music since cue 3 stopped it, so this line ends the quiet.
Routine FinalCutMusic(SceneStage& s) {
  s.Music(10);
  co_return;
}

Routine FinalCutHeWalksToTheStatue(SceneStage& s) {
  s.Lock();
  // Only the walking pose plays until the screen is dark; his real walk is the Move after the
  // fade-in.
  s.Play(kSa, "Walk");
  co_await Wait(0.5f);
  s.FadeToBlack();
  co_await Wait(1.f);
  s.Place(Prop(&BC::Zizou), {2.27f, 0.f, -1.83f}, 195.7f);
  s.Show(Prop(&BC::Zizou), true);
  s.Show(Prop(&BC::kasa), true);
  s.Place(kSa, {0.81f, 0.f, -8.45f});
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(1.f);
  s.DropFade();
  s.Move(kSa, {0.81f, 0.f, -4.29f}, 70);
  co_await Wait(1.f);
  s.Advance();
  co_await Wait(0.5f);
  // The next line is already up when he stops, 1.5 seconds after the walk began.
  s.Play(kSa, "TalkIdle");
}

// She returns to the stage here, after script 22 sent her off at cue 19, and the framing takes her
// in from this same cue.
Routine FinalCutHeFallsByHer(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  s.Field(2);
  s.Play(kSa, "FallDown");
  s.Place(kSa, {2.02f, 0.f, -4.3f}, -176.8f);
  s.Place(kMi, {1.68f, 0.f, -4.01f}, -260.4f);
  s.Play(kMi, "KneeSitSad");
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(2.f);
  s.DropFade();
  s.Advance();
}

// Shared by cues 17 and 19. The gestures of cues 16 and 18 start her KneeSitMasic, and
// KneeSitReturn here ends it each time.
Routine FinalCutSheHeals(SceneStage& s) {
  s.Lock();
  s.EffectAt(Prop(&BC::EffHeal), s.PositionOf(kSa));
  s.PlayEffect(Prop(&BC::EffHeal));
  co_await Wait(0.2f);
  s.Sound(SoundList::Chara, 24);
  s.Trigger(kMi, "KneeSitReturn");
  co_await Wait(1.1f);
  s.Sound(SoundList::Battle, 11);
  s.Advance();
}

Routine FinalCutHeRises(SceneStage& s) {
  s.Lock();
  s.EffectAt(Prop(&BC::EffRevive), {2.02f, 0.f, -3.94f});
  s.PlayEffect(Prop(&BC::EffRevive));
  co_await Wait(0.2f);
  s.Sound(SoundList::Chara, 24);
  s.Trigger(kSa, "Revive");
  co_await Wait(0.2f);
  s.Sound(SoundList::Chara, 24);
  co_await Wait(0.2f);
  s.Sound(SoundList::Chara, 24);
  // Moves him from z -4.3 to -3.94, where the revive effect already plays, and turns him by 27.5
  // degrees, 0.4 seconds into the gesture.
  s.Place(kSa, {2.02f, 0.f, -3.94f}, -149.3f);
  co_await Wait(2.f);
  s.Advance();
}

// The advance here leads to the end cue, which does nothing when the script has lines. The ending
// is therefore started from this routine, two seconds later.
Routine FinalCutTheLastLine(SceneStage& s) {
  s.Lock();
  s.Trigger(kMi, "KneeSitHug");
  co_await Wait(2.f);
  s.FadeToBlack();
  co_await Wait(1.f);
  s.Advance();
  co_await Wait(2.f);
  StartEnding(s);
}

const CueStep kFinalCutSteps[] = {
    {3, FinalCutTheIai},        {6, FinalCutTheTenguFalls}, {7, FinalCutMusic},     {9, FinalCutHeWalksToTheStatue},
    {14, FinalCutHeFallsByHer}, {17, FinalCutSheHeals},     {19, FinalCutSheHeals}, {25, FinalCutHeRises}};

// Script 23: after the final battle; its last line starts the ending.
Routine SaLastBattleFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  const int lines = int(d.LineCount());
  if (s.EndCue()) {
    // The ending started at the last line; only an unreadable script starts it here.
    if (lines == 0) StartEnding(s);
    co_return;
  }
  // The last line is found by count, not by a fixed cue: with 30 lines, cue 30 plays it. It is
  // tested before the gestures and the table, so neither runs on that line.
  if (cue == lines) {
    co_await FinalCutTheLastLine(s);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{11, kSa, "TalkAction"},
            {12, kSa, "TalkAction"},
            {15, kMi, "KneeSitReturn"},
            {16, kMi, "KneeSitMasic"},
            {18, kMi, "KneeSitMasic"}});
  co_await RunCue(s, kFinalCutSteps);
}

}  // namespace

// The framings are stored by address, so the tables must outlive the dialogue; at namespace scope
// they do. Routine and framing of a script share one index.
void FillLastDayScenes(Dialogue& d) {
  d.SceneRoutines[22] = SaHarakiriFunk;
  d.SceneRoutines[23] = SaLastBattleFunk;
  d.SceneFramings[22] = &kFraming22;
  d.SceneFramings[23] = &kFraming23;
}

}  // namespace kagura
