// The opening (scripts 0 to 2) and the oni chapter (scripts 3 to 6).
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "story/Dialogue.h"
#include "story/SceneStage.h"

namespace kagura {

namespace {

using BC = BattleController;
// Each constant names a member of the battle controller and is looked up when used, so it can
// stand here before the prop is loaded, as kOni does until script 5.
const StageActor kRounin = Prop(&BC::Rounin);
const StageActor kOni = Prop(&BC::Oni);
const StageActor kNoumin1 = Prop(&BC::Noumin1);
const StageActor kNoumin2 = Prop(&BC::Noumin2);
const StageActor kKodomo = Prop(&BC::Kodomo);
const StageActor kKappa = Prop(&BC::Kappa);
const StageActor kKappa2 = Prop(&BC::Kappa2);
const StageActor kZizou = Prop(&BC::Zizou);
// Where the duel is seen from.
constexpr glm::vec3 kDuelCamera{4.57f, 1.22f, -8.18f};

// The image goes up at the end of script 0 and down at cue 4 of script 1. The end cue of script 1
// hides it again, which also covers a script that never reached cue 4.
void ShowMusou(SceneStage& s, bool shown) {
  if (auto gc = s.Game()) SetShown(gc->MusouImage, shown);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming0 = {{0, {kMi}, glm::vec3{1.59f, 4.86f, -3.85f}},
                                {1, {kMi}, glm::vec3{1.66f, 1.04f, -3.95f}}};

// Script 0's cues: she turns at a sound, walks off, and the night road to the duel.
Routine ShrineSheTurns(SceneStage& s) {
  // Taps are held for half a second so the turn can be seen. Release, unlike Advance, leaves the
  // same line up and waits for the reader.
  s.Lock();
  s.Play(kMi, "TurnAround_Left");
  co_await Wait(0.5f);
  s.Release();
}

Routine ShrineSheWalksOff(SceneStage& s) {
  s.Lock();
  s.Play(kMi, "Walk");
  s.Face(kMi, 90.f);
  // The walk is longer than the one-second lock may show: she keeps her walking pose, since no
  // later step of this script sets another.
  s.Move(kMi, {4.05f, 0.f, -0.18f}, 160);
  co_await Wait(1.f);
  s.Release();
}

// Hands script 0 over to script 1 without passing through the end cue. The whole stage is changed
// behind the black screen, which stays dark until cue 4 of script 1.
Routine ShrineToTheDuel(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  s.Load(1);
  if (auto d = s.Talk()) d->NowTxNo = 0;
  // Loading opens taps again; the scripted advance below shows line 1.
  s.Lock();
  s.Show(Prop(&BC::Circle1), true);
  s.Show(Prop(&BC::Circle2), true);
  s.Show(Prop(&BC::MoonBackSprite), false);
  s.Show(Prop(&BC::ZinzyaBox), false);
  s.Show(kRounin, true);
  if (auto b = s.Battle()) s.Place(kSa, b->SamuraiPosition);
  s.Play(kSa, "SaNiouDati");
  s.SamuraiSword(false);
  // She stays hidden through the duel until cue 35 of script 1 places and shows her.
  s.Show(kMi, false);
  s.StopMusic();
  co_await Wait(0.5f);
  ShowMusou(s, true);
  s.Sound(SoundList::Battle, 0);
  // Script 1 begins on the dark screen.
  s.Advance();
}

const CueStep kShrineSteps[] = {{6, ShrineSheTurns}, {7, ShrineSheWalksOff}, {8, ShrineToTheDuel}};

// Script 0: the shrine maiden alone at the shrine at night.
Routine OpMiFunction(Dialogue& d) {
  // At cue 8 the table loads script 1, so a script that can be read leaves this routine there and
  // not by the end cue.
  SceneStage s(d);
  if (s.EndCue()) {
    // Only an unreadable script ends here; the day goes on as if it had been read.
    co_await s.Closing();
    s.BattleStart(-1);
    co_return;
  }
  co_await RunCue(s, kShrineSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming1 = {
    {1, {kSa, kRounin}, kDuelCamera},          {14, {kSa}, kDuelCamera}, {17, {kSa, kKodomo, kKappa2}, kDuelCamera},
    {23, {kSa, kKappa, kKappa2}, kDuelCamera}, {30, {kSa}, kDuelCamera}, {35, {kSa, kMi}, kDuelCamera}};

// Script 1's cues: the duel, the ambush, the rescue.
Routine DuelLightsUp(SceneStage& s) {
  s.Lock();
  co_await Wait(1.f);
  s.FadeIn();
  ShowMusou(s, false);
  co_await Wait(1.f);
  s.DropFade();
  s.Music(2);
  s.Advance();
}

// The strike starts at 0.2 seconds and is met at 0.4, when the stage goes black, his arm is hidden
// and the sparks play. The blade flies at 1.2 and the light returns at 2.0.
Routine DuelStrayStrikes(SceneStage& s) {
  s.Lock();
  // Looked up by name under the stray samurai, which works only while the blade is still his
  // child; cue 14 gives it another parent.
  const Ref<GameObject> katana = s.Child(kRounin, "Katana");
  s.Trigger(kRounin, "Move");
  if (auto b = s.Battle()) s.Move(kRounin, b->SamuraiPosition, 15, 0.5f);
  co_await Wait(0.2f);
  s.Trigger(kRounin, "NATK");
  co_await Wait(0.2f);
  s.AllBlack(true);
  s.Place(kSa, {0.22f, 0.f, -0.14f});
  s.SamuraiSword(true);
  s.Trigger(kSa, "GeneinoTati");
  s.Sound(SoundList::Chara, 4);
  s.Show(Prop(&BC::RKatanaRightArm), false);
  s.PlayChild(kRounin, "EffHibana");
  co_await Wait(0.8f);
  s.MoveObject(katana, {-0.3f, 0.606f, -5.4f}, 20, 1.f, true);
  co_await Wait(0.8f);
  s.AllBlack(false);
  s.Show(kRounin, true);
  s.Advance();
}

Routine DuelStrayFlees(SceneStage& s) {
  s.Lock();
  // The struck blade lies on the stage, no longer his.
  const Ref<GameObject> katana = s.Child(kRounin, "Katana");
  if (auto k = katana.lock(); k && s.Battle())
    if (auto root = s.Battle()->BackGroundBox.lock()) k->SetParent(root.get());
  // The blade now hangs under the background, so his run no longer carries it along. Without a
  // battle or a background it stays his child.
  s.Play(kRounin, "Run");
  // The first leg ends at x -0.3 and z -5.4, where cue 10 sent the blade. It is hidden 0.4 seconds
  // later, as he reaches it, and he runs on out to z -11.8.
  s.Move(kRounin, {-0.3f, 0.f, -5.4f}, 15);
  co_await Wait(0.4f);
  SetShown(katana, false);
  s.Move(kRounin, {-1.1f, 0.f, -11.8f}, 30);
  co_await Wait(0.4f);
  s.Advance();
}

// The stray samurai leaves and the child and second kappa appear while the screen is black, so the
// exchange is not seen. Music 3 waits until the light is back.
Routine DuelToTheChild(SceneStage& s) {
  s.Lock();
  s.Play(kSa, "Run");
  co_await Wait(0.2f);
  s.FadeToBlack();
  co_await Wait(1.f);
  s.StopMusic();
  s.Show(kRounin, false);
  s.Show(Prop(&BC::Kodomo), true);
  s.Show(Prop(&BC::Kappa2), true);
  s.Place(kSa, {0.01f, 0.f, -5.64f});
  s.Play(kSa, "SaWait");
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(0.5f);
  s.DropFade();
  s.Music(3);
  s.Advance();
}

Routine DuelBackToHisPlace(SceneStage& s) {
  s.Lock();
  s.Play(kSa, "Run");
  // Undoes the step forward to z -5.64 made at cue 17, so the ambush finds him at his battle
  // place. Without a battle he only plays the run.
  if (auto b = s.Battle()) s.Move(kSa, b->SamuraiPosition, 10);
  co_await Wait(0.3f);
  s.Play(kSa, "SaWait");
  co_await Wait(0.5f);
  s.Advance();
}

// The child turns into the first kappa: smoke is put at the child before it is hidden, and the
// kappa is turned before it is shown. Its blow lands 1.1 seconds in, with sound, damage effect and
// fall together.
Routine DuelKappaAmbush(SceneStage& s) {
  s.Lock();
  s.SmokeAt(Prop(&BC::Kodomo));
  s.Show(Prop(&BC::Kodomo), false);
  s.Face(Prop(&BC::Kappa), 61.f);
  s.Show(Prop(&BC::Kappa), true);
  co_await Wait(0.6f);
  s.Trigger(Prop(&BC::Kappa), "NATK");
  co_await Wait(0.5f);
  s.Sound(SoundList::Enemy, 1);
  s.PoolAt(&BC::EffDamageArray, 0, kSa, 1.f);
  s.Trigger(kSa, "Down");
  co_await Wait(0.5f);
  s.Advance();
}

// Two cuts, 0.2 seconds apart. Each has its own effect object, the samurai's EffRoueizin and the
// prop EffRoueizin2, so the second does not have to take the first away from its kappa.
Routine DuelCutsBothKappa(SceneStage& s) {
  s.Lock();
  s.Face(kSa, -141.f);
  s.Trigger(kSa, "GeneinoTati");
  if (auto sa = s.Sa()) {
    auto effect = sa->EffRoueizin.lock();
    auto kappa = s.Get(Prop(&BC::Kappa));
    // Raised one unit above the kappa's origin, as the second cut is below. If either object is
    // gone the effect is played wherever it last stood.
    if (effect && kappa) effect->transform.SetPosition(kappa->transform.position() + glm::vec3(0.f, 1.f, 0.f));
    if (auto b = s.Battle()) b->PlayEffect(sa->EffRoueizin);
  }
  s.Sound(SoundList::Chara, 4);
  co_await Wait(0.2f);
  s.Face(kSa, 0.f);
  s.EffectAt(Prop(&BC::EffRoueizin2), s.PositionOf(Prop(&BC::Kappa2)) + glm::vec3(0.f, 1.f, 0.f));
  s.PlayEffect(Prop(&BC::EffRoueizin2));
  s.Sound(SoundList::Chara, 4);
  co_await Wait(0.8f);
  s.Advance();
  // He falls while the next line is read.
  co_await Wait(1.f);
  s.Trigger(kSa, "Down");
}

// Entries 0 and 1 of the pool are used so both deaths play at once. They are placed before the two
// kappa are hidden.
Routine DuelKappaVanish(SceneStage& s) {
  s.Lock();
  s.PoolAt(&BC::EffDeathArray, 0, Prop(&BC::Kappa), 1.25f);
  s.PoolAt(&BC::EffDeathArray, 1, Prop(&BC::Kappa2), 1.25f);
  s.Sound(SoundList::Battle, 6);
  s.Show(Prop(&BC::Kappa), false);
  s.Show(Prop(&BC::Kappa2), false);
  co_await Wait(1.f);
  s.Advance();
}

// The stage stays black from here through her arrival, until cue 45 lifts it as he revives.
Routine DuelBlackout(SceneStage& s) {
  s.AllBlack(true);
  co_return;
}

// Three seconds of music pass before she is placed, and she is shown only once she stands at the
// edge. The next line comes after one second of walking, and she stops 0.8 seconds later while it
// is read.
Routine DuelSheArrives(SceneStage& s) {
  s.Lock();
  s.Music(4);
  co_await Wait(3.f);
  s.Place(kMi, {5.28f, 0.f, -6.23f}, -66.f);
  s.Show(kMi, true);
  s.Play(kMi, "Walk");
  s.Move(kMi, {1.74f, 0.f, -4.67f}, 80);
  co_await Wait(1.f);
  s.Advance();
  co_await Wait(0.8f);
  s.Play(kMi, "MiWait");
}

// The heal starts 1.0 second after... her gesture is given 0.8 seconds first, then the effect
// plays at his position; he rises and the black lifts at 2.6, and the next line shows at 3.6.
Routine DuelSheHeals(SceneStage& s) {
  s.Lock();
  s.Trigger(kMi, "NATK");
  co_await Wait(0.8f);
  s.EffectAt(Prop(&BC::EffHeal), s.PositionOf(kSa));
  s.PlayEffect(Prop(&BC::EffHeal));
  co_await Wait(0.2f);
  s.Sound(SoundList::Chara, 24);
  co_await Wait(1.1f);
  s.Sound(SoundList::Battle, 11);
  co_await Wait(0.5f);
  s.Trigger(kSa, "Revive");
  s.AllBlack(false);
  co_await Wait(1.f);
  s.Advance();
}

const CueStep kDuelSteps[] = {{4, DuelLightsUp},       {10, DuelStrayStrikes},   {14, DuelStrayFlees},
                              {17, DuelToTheChild},    {21, DuelBackToHisPlace}, {23, DuelKappaAmbush},
                              {28, DuelCutsBothKappa}, {30, DuelKappaVanish},    {33, DuelBlackout},
                              {35, DuelSheArrives},    {45, DuelSheHeals}};

// Script 1: the duel with the stray samurai, the kappa ambush and the rescue.
Routine OpSaFuction(Dialogue& d) {
  SceneStage s(d);
  if (s.EndCue()) {
    // The clean-up runs between CloseDark and CloseLight so that removed props and moved heroes
    // are not seen. The battle starts only after the light is awaited.
    co_await s.CloseDark();
    // The opening's props go with it.
    s.DestroyUnderStage("OpeningBox");
    // Destroyed by its own name because cue 14 moved the blade from the stray samurai to the
    // background.
    s.DestroyUnderStage("Katana");
    // She was hidden at the end of script 0; this brings her back even if cue 35 did not.
    s.Show(kMi, true);
    ShowMusou(s, false);
    s.LineUp();
    co_await s.CloseLight(0.5f);
    s.BattleStart(0);
    co_return;
  }
  co_await RunCue(s, kDuelSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming2 = {{0, {kSa, kMi}}};

// Script 2: the two heroes talk after the first battle.
Routine OpLaFuction(Dialogue& d) {
  // This script has gestures only and no locking steps, so the reader's taps set its whole pace.
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.CloseDark();
    s.Show(Prop(&BC::Zizou), false);
    if (auto mi = s.Mi()) SetShown(mi->HazyatouSaya, false);
    s.LineUp();
    co_await s.CloseLight();
    s.RestPanel(1);
    co_return;
  }
  // The entries are grouped by gesture, not by cue, so look through the whole list before adding
  // one. Cue 12 has none.
  Gestures(s, cue,
           {{1, kMi, "TalkAction"},
            {2, kSa, "TalkAction"},
            {13, kSa, "TalkAction"},
            {3, kSa, "TalkYes"},
            {10, kSa, "TalkYes"},
            {4, kMi, "TalkAction"},
            {8, kMi, "TalkAction"},
            {5, kMi, "TalkYes"},
            {7, kMi, "TalkYes"},
            {11, kMi, "TalkYes"},
            {6, kSa, "TalkThink"},
            {9, kSa, "TalkThink"}});
}

// What the camera frames, from each cue on.
const SceneFraming kFraming3 = {{0, {kSa, kMi}}};

// Script 3: villagers speak on the dark screen, then the heroes.
Routine OniStartFunktion(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing();
    s.BattleStart(2);
  } else if (cue == 6) {
    // Two seconds of scripted light-up, then the advance. Cues 1 to 5 fall to the branch below,
    // where no gesture is listed for them, so nothing moves while the screen is dark.
    s.Lock();
    co_await Wait(1.f);
    s.FadeIn();
    co_await Wait(1.f);
    s.DropFade();
    s.Music(2);
    s.Advance();
  } else {
    Gestures(s, cue,
             {{7, kMi, "TalkAction"},
              {13, kMi, "TalkAction"},
              {8, kSa, "TalkThink"},
              {9, kMi, "TalkYes"},
              {11, kMi, "TalkYes"},
              {15, kMi, "TalkYes"},
              {10, kSa, "TalkAction"},
              {12, kSa, "TalkAction"},
              {14, kSa, "TalkAction"}});
  }
}

// What the camera frames, from each cue on.
const SceneFraming kFraming4 = {{0, {kSa, kMi}}, {8, {kSa, kMi}}, {11, {kSa, kMi, kZizou}}};

// Script 4's cues: the dumplings and the stone statue.
Routine DangoSheEats(SceneStage& s) {
  // The short dip to black takes half a second each way. The sack appears one second into the
  // TakeOut gesture, and it stays in view until cue 11.
  s.Lock();
  s.FadeToBlack();
  co_await Wait(0.5f);
  s.FadeIn();
  co_await Wait(0.5f);
  s.DropFade();
  s.Music(6);
  s.Trigger(kMi, "TakeOut");
  co_await Wait(1.f);
  if (auto mi = s.Mi()) SetShown(mi->SackObj, true);
  s.Trigger(kMi, "EatDango");
  co_await Wait(2.f);
  s.Advance();
}

Routine DangoOneFlies(SceneStage& s) {
  s.Lock();
  s.Trigger(kMi, "FlyDango");
  co_await Wait(0.5f);
  // The dumpling is shown half a second into the throw and flies to x 5.5, z -4.8 at height 3. Cue
  // 8 sends her running to the same spot on the ground.
  if (auto mi = s.Mi()) {
    SetShown(mi->DangoObj, true);
    s.MoveObject(mi->DangoObj, {5.5f, 3.f, -4.8f}, 20);
  }
  co_await Wait(1.f);
  s.Advance();
}

// A beat of one second with taps locked, so the flight ends before she runs.
Routine DangoBeat(SceneStage& s) {
  s.Lock();
  co_await Wait(1.f);
  s.Advance();
}

Routine DangoSheChases(SceneStage& s) {
  s.Lock();
  s.Face(kMi, 49.f);
  s.Move(kMi, {5.5f, 0.f, -4.8f}, 20);
  s.Play(kMi, "Run");
  co_await Wait(1.f);
  s.Advance();
}

// The sack goes and the samurai and statue take their places in the dark. She is not placed: once
// it is light she runs on from where cue 8 sent her.
Routine DangoTheStatue(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  if (auto mi = s.Mi()) SetShown(mi->SackObj, false);
  s.Place(kSa, {0.8f, 0.f, -7.6f}, 28.7f);
  s.Place(Prop(&BC::Zizou), {2.4f, 0.f, -4.4f}, 154.6f);
  s.Show(Prop(&BC::Zizou), true);
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(0.5f);
  s.DropFade();
  s.Face(kMi, 290.f);
  s.Move(kMi, {3.15f, 0.f, -4.55f}, 20);
  co_await Wait(0.6f);
  s.Play(kMi, "TalkIdle");
  s.Advance();
}

Routine DangoTukkakari(SceneStage& s) {
  s.Play(kMi, "MiTalkTukkakari");
  co_return;
}

Routine DangoHeFollows(SceneStage& s) {
  s.Lock();
  s.Play(kSa, "Run");
  // He starts from where cue 11 placed him, z -7.6, and stops beside her at z -5.25. The idle pose
  // ends the run after 0.4 seconds.
  s.Move(kSa, {2.1f, 0.f, -5.25f}, 10);
  co_await Wait(0.4f);
  s.Play(kSa, "TalkIdle");
  s.Advance();
}

// The sheath appears 0.8 seconds into the gesture, as her hand comes back. Taps are not locked
// here, and the end cue hides the sheath again.
Routine DangoTheSheath(SceneStage& s) {
  s.Trigger(kMi, "TakeOut");
  co_await Wait(0.8f);
  s.Trigger(kMi, "ReturnTalkIdle");
  if (auto mi = s.Mi()) SetShown(mi->HazyatouSaya, true);
}

Routine DangoSheTurns(SceneStage& s) {
  s.Face(kMi, -176.f);
  s.Trigger(kMi, "TalkAction");
  co_return;
}

Routine DangoHeTurns(SceneStage& s) {
  s.Face(kSa, 111.f);
  s.Trigger(kSa, "TalkAction");
  co_return;
}

const CueStep kDangoSteps[] = {{3, DangoSheEats},    {6, DangoOneFlies},   {7, DangoBeat},       {8, DangoSheChases},
                               {11, DangoTheStatue}, {14, DangoTukkakari}, {15, DangoHeFollows}, {21, DangoTheSheath},
                               {23, DangoSheTurns},  {24, DangoHeTurns}};

// Script 4: the stone statue and the dumplings.
Routine ZizouDangoFunktion(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    // What the cues brought on is put away in the dark: the statue, the sheath and the dumpling.
    // The sack is not listed because cue 11 hid it.
    co_await s.CloseDark();
    s.Show(Prop(&BC::Zizou), false);
    if (auto mi = s.Mi()) {
      SetShown(mi->HazyatouSaya, false);
      // The dumpling shown at cue 6 goes with the scene.
      SetShown(mi->DangoObj, false);
    }
    s.LineUp();
    co_await s.CloseLight();
    s.RestPanel(3);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{1, kSa, "TalkAction"},
            {2, kMi, "TalkYes"},
            {25, kMi, "TalkYes"},
            {5, kSa, "TalkAction"},
            {16, kSa, "TalkAction"},
            {12, kMi, "TalkAction"},
            {18, kMi, "TalkAction"},
            {17, kSa, "TalkYes"},
            {26, kSa, "TalkYes"}});
  co_await RunCue(s, kDangoSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming5 = {{0, {kSa, kMi}}, {3, {kSa, kMi, kOni}}};

// Script 5's cues: the oni shows itself, the heroes take their places.
Routine OniItAppears(SceneStage& s) {
  // The oni is brought in under the black screen and the heroes are set back to z -8.9 and -8.64.
  // From there cues 6 and 9 run them to their battle places.
  s.Lock();
  co_await Wait(0.2f);
  s.FadeToBlack();
  co_await Wait(1.f);
  s.PropInto("Oni", &BC::Oni);
  s.Place(kSa, {0.f, 0.f, -8.9f});
  s.Place(kMi, {1.74f, 0.f, -8.64f});
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(1.f);
  s.DropFade();
  s.Music(3);
  s.Advance();
}

// Only she moves at this cue, but both take their battle pose when she arrives. Without a battle
// there is no target, so she only plays the run.
Routine OniSheTakesHerPlace(SceneStage& s) {
  s.Lock();
  if (auto b = s.Battle()) s.Move(kMi, b->MikoPosition, 30);
  s.Play(kMi, "Run");
  co_await Wait(0.6f);
  s.Play(kSa, "SaWait");
  s.Play(kMi, "MiWait");
  s.Advance();
}

Routine OniHeTakesHisPlace(SceneStage& s) {
  s.Lock();
  if (auto b = s.Battle()) s.Move(kSa, b->SamuraiPosition, 30);
  s.Play(kSa, "Run");
  co_await Wait(0.6f);
  s.Play(kSa, "SaWait");
  s.Advance();
}

const CueStep kOniSteps[] = {{3, OniItAppears}, {6, OniSheTakesHerPlace}, {9, OniHeTakesHisPlace}};

// Script 5: the oni shows itself before the day-30 battle.
Routine OniBattleFunktion(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    // The scene's oni is handed to Closing by member, and the battle starts only when that has
    // finished.
    co_await s.Closing({&BC::Oni});
    s.BattleStart(4);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue, {{4, kOni, "Tatakituke2"}, {5, kOni, "Tatakituke2"}, {8, kOni, "Tatakituke2"}});
  co_await RunCue(s, kOniSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming6 = {{0, {kSa, kMi, kOni}}, {9, {kSa, kMi}}, {16, {kSa, kMi, kNoumin1}}};

// Script 6's cues: the oni sealed, the villagers come.
Routine OniSealSheSeals(SceneStage& s) {
  // Taps stay locked for one second so the sealing gesture is under way before the next line.
  s.Lock();
  s.Trigger(kMi, "Huuin");
  co_await Wait(1.f);
  s.Advance();
}

// The lights are children of the oni, not the separate props used for the tengu, so they need no
// placing. The next line comes after 1.5 seconds.
Routine OniSealSealLight(SceneStage& s) {
  s.Lock();
  s.PlayChild(kOni, "HuuinLight");
  s.PlayHeroEffect("EffMiBox/EffHuuin");
  co_await Wait(0.5f);
  s.Music(7);
  co_await Wait(1.f);
  s.Advance();
}

// The last light starts before the seal light stops, so the oni is not left unlit between them.
// SealedGoes is awaited before the final half second.
Routine OniSealTheOniGoes(SceneStage& s) {
  s.Lock();
  s.PlayChild(kOni, "LastLight");
  s.StopChild(kOni, "HuuinLight");
  co_await s.SealedGoes(&BC::Oni);
  co_await Wait(0.5f);
  s.Advance();
}

Routine OniSealVillagers(SceneStage& s) {
  s.Lock();
  // The order matters: the second villager is looked up as a child of the first, so the first must
  // be loaded before it.
  s.LoadInto("Event/Noumin", &BC::Noumin1);
  s.ChildInto(kNoumin1, "Noumin2", &BC::Noumin2);
  s.Play(kNoumin1, "Run");
  s.Play(kNoumin2, "Run");
  s.Place(kNoumin1, {5.38f, 0.f, 9.95f});
  // Moving the first villager carries the second, its child, along. Only the poses have to be set
  // on each of them.
  s.Move(kNoumin1, {-0.14f, 0.f, -1.19f}, 90);
  co_await Wait(1.9f);
  s.Play(kNoumin1, "TalkIdle");
  s.Play(kNoumin2, "TalkIdle");
  s.Advance();
}

const CueStep kOniSealSteps[] = {
    {4, OniSealSheSeals}, {6, OniSealSealLight}, {9, OniSealTheOniGoes}, {16, OniSealVillagers}};

// Script 6: the beaten oni is sealed, then villagers arrive.
Routine OniHuuinFunktion(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.CloseDark();
    // Destroying the first villager takes the second with it, since that one is its child.
    s.DestroyProp(&BC::Noumin1);
    s.DestroyProp(&BC::Oni);
    s.Lights(&BC::LightBlue);
    s.LineUp();
    co_await s.CloseLight();
    s.RestPanel(5);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{17, kNoumin1, "TalkYes"},
            {18, kNoumin2, "TalkAction"},
            {25, kNoumin2, "TalkAction"},
            {21, kNoumin1, "TalkAction"},
            {22, kNoumin1, "TalkAction"},
            {24, kNoumin1, "TalkAction"}});
  co_await RunCue(s, kOniSealSteps);
}

}  // namespace

// Ties scripts 0 to 6 to their routines and framings, one index for both. Only the address of a
// framing is kept, so a table moved into a function would have to be static to stay valid.
void FillOpeningScenes(Dialogue& d) {
  d.SceneRoutines[0] = OpMiFunction;
  d.SceneRoutines[1] = OpSaFuction;
  d.SceneRoutines[2] = OpLaFuction;
  d.SceneRoutines[3] = OniStartFunktion;
  d.SceneRoutines[4] = ZizouDangoFunktion;
  d.SceneRoutines[5] = OniBattleFunktion;
  d.SceneRoutines[6] = OniHuuinFunktion;
  d.SceneFramings[0] = &kFraming0;
  d.SceneFramings[1] = &kFraming1;
  d.SceneFramings[2] = &kFraming2;
  d.SceneFramings[3] = &kFraming3;
  d.SceneFramings[4] = &kFraming4;
  d.SceneFramings[5] = &kFraming5;
  d.SceneFramings[6] = &kFraming6;
}

}  // namespace kagura
