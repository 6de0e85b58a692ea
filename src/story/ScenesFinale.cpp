// The baku chapter (scripts 15, 16), the tengu chapter with the choice (17 to
// 21) and the finale of day 120 (22, 23), which ends in the ending screen.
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
const StageActor kBaku = Prop(&BC::Baku);
const StageActor kTengu = Prop(&BC::Tengu);
const StageActor kHuuinLight = Prop(&BC::HuuinLight);
const StageActor kLastLight = Prop(&BC::LastLight);

constexpr Color kSealingLight{0.5882353f, 0.8156863f, 1.f, 0.1764706f};
constexpr Color kLastLightColour{0.5882353f, 0.8156863f, 1.f, 0.2784314f};
constexpr int kLastDay = 120;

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

void StartEnding(SceneStage& s) {
  auto gc = s.Game();
  if (auto ending = gc ? gc->EndingCreditScript.lock() : nullptr) {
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
const SceneFraming kFraming15 = {{0, {kSa, kMi, kBaku}}};

// Script 15: the baku before the day-80 battle.
Routine BakuBattleFunk(Dialogue& d) {
  SceneStage s(d);
  if (!s.EndCue()) co_return;
  co_await s.Closing({&BC::Baku});
  s.BattleStart(14);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming16 = {{0, {kSa, kMi, kBaku}}, {2, {kSa, kMi}}, {26, {Prop(&BC::MoonBackSprite)}}};

// Script 16: the beaten baku flees.
Routine BakuRanAwayFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  const StageActor trail = Prop(&BC::SmokeTrailPaple);
  if (s.EndCue()) {
    co_await s.CloseDark();
    s.DestroyProp(&BC::Baku);
    s.Show(Prop(&BC::BackGroundGround), true);
    s.Show(Prop(&BC::MoonBackSprite), false);
    s.Show(trail, false);
    s.LineUp();
    co_await s.CloseLight();
    s.RestPanel(15);
  } else if (cue == 2) {
    s.Lock();
    s.SmokeAt(kBaku);
    s.Show(kBaku, false);
    s.EffectAt(trail, s.PositionOf(kBaku));
    co_await Wait(0.3f);
    s.Show(trail, true);
    s.PlayEffect(trail);
    s.Move(trail, {-4.f, 2.f, 2.f}, 7);
    co_await Wait(0.2f);
    s.Move(trail, {3.f, 3.f, -1.f}, 7);
    co_await Wait(0.2f);
    s.Move(trail, {-18.f, 30.f, 24.f}, 50);
    co_await Wait(1.f);
    s.Advance();
  } else if (cue == 6) {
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
  } else if (cue == 23) {
    s.Lock();
    s.Lights(&BC::LightYellow);
    co_await Wait(1.f);
    s.Advance();
  } else if (cue == 26) {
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
  } else if (cue == 7) {
    s.Trigger(kSa, "TalkThink");
  } else if ((cue >= 8 && cue <= 16) || cue == 18 || cue == 25) {
    s.Trigger(kMi, "TalkAction");
  } else {
    Gestures(s, cue, {{17, kSa, "TalkAction"}, {19, kSa, "TalkAction"}, {20, kSa, "TalkAction"},
                      {24, kSa, "TalkAction"}});
  }
}

// What the camera frames, from each cue on.
const SceneFraming kFraming17 = {{0, {kSa, kMi, kBaku, kTengu}}, {7, {kSa, kMi, kTengu}}};

// Script 17: the tengu seals the baku away and lunges at the shrine maiden.
Routine TenguBattleFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({&BC::Baku, &BC::Tengu});
    s.SetFlag(16);
    if (NowDay(s) == kLastDay) s.SetFlag(18);
    s.BattleStart(-1);
  } else if (cue == 4) {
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
  } else if (cue == 6) {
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
  } else if (cue == 10) {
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
}

// The seal of scripts 18 and 22: light at the downed tengu, then its last light.
void SealLights(SceneStage& s, glm::vec3 at) {
  s.EffectColour(kHuuinLight, kSealingLight);
  s.EffectAt(kHuuinLight, at);
  s.PlayEffect(kHuuinLight);
  s.PlayHeroEffect("EffMiBox/EffHuuin");
}

// What the camera frames, from each cue on.
const SceneFraming kFraming18 = {{0, {kSa, kMi, kTengu}}, {7, {kSa, kMi}}};

// Script 18: the tengu is sealed and the shrine maiden collapses.
Routine TenguRampageFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    OfferChoice(s);
  } else if (cue == 3) {
    s.Trigger(kMi, "Huuin");
  } else if (cue == 4) {
    s.Lock();
    s.EffectAt(kLastLight, {0.097f, 0.369f, -1.06f});
    SealLights(s, {0.097f, 0.369f, -1.06f});
    co_await Wait(0.5f);
    s.Music(7);
    co_await Wait(1.f);
    s.Advance();
  } else if (cue == 6) {
    s.Lock();
    s.EffectColour(kLastLight, kLastLightColour);
    s.PlayEffect(kLastLight);
    s.StopEffect(kHuuinLight);
    s.Sound(SoundList::Battle, 14);
    s.StopMusic();
    co_await Wait(0.4f);
    s.DestroyProp(&BC::Tengu);
    co_await Wait(1.f);
    s.StopHeroEffect("EffMiBox/EffHuuin");
    co_await Wait(1.f);
    s.Trigger(kMi, "ReturnBattleIdle");
    co_await Wait(0.5f);
    s.Advance();
  } else if (cue == 11) {
    s.Lock();
    s.FadeToBlack();
    co_await Wait(1.f);
    s.TalkPositions();
    co_await Wait(1.f);
    s.FadeIn();
    co_await Wait(1.f);
    s.DropFade();
    s.Advance();
  } else if (cue == 16) {
    s.Lock();
    s.Sound(SoundList::Battle, 15);
    co_await Wait(0.2f);
    s.Trigger(kMi, "Down");
    s.PlayHeroEffect("EffMiBox/EffPapleSmoke");
    co_await Wait(1.f);
    s.Music(3);
    s.Advance();
  } else {
    Gestures(s, cue, {{13, kMi, "TalkAction"}, {14, kSa, "TalkAction"}, {15, kSa, "TalkAction"}});
  }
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

// Script 21: the heroes by a campfire with the stone statue.
Routine MiYumeotiFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({&BC::TakibiBox}, {&BC::Zizou});
    s.RestPanel(17);
  } else if (cue == 4) {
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
  } else if (cue == 13) {
    s.Trigger(kMi, "TalkAction");
    s.Face(kMi, 80.3f);
  } else if (cue == 23) {
    s.Trigger(kMi, "TalkThink");
    s.Face(kMi, 160.9f);
  } else {
    Gestures(s, cue,
             {{1, kMi, "ReturnTalkIdle"}, {2, kSa, "ReturnTalkIdle"}, {3, kMi, "TalkThink"},
              {5, kMi, "TalkThink"},      {8, kMi, "TalkThink"},      {10, kMi, "TalkThink"},
              {21, kMi, "TalkThink"},     {6, kSa, "TalkThink"},      {11, kSa, "TalkThink"},
              {24, kSa, "TalkThink"},     {27, kSa, "TalkThink"},     {34, kSa, "TalkThink"},
              {9, kSa, "TalkAction"},     {22, kSa, "TalkAction"},    {29, kSa, "TalkAction"},
              {26, kMi, "TalkAction"},    {28, kMi, "TalkAction"},    {30, kMi, "TalkAction"},
              {31, kSa, "TalkYes"},       {33, kSa, "TalkYes"},       {32, kMi, "TalkYes"}});
  }
}

// What the camera frames, from each cue on.
const SceneFraming kFraming22 = {{0, {kSa, kMi, kTengu}}, {7, {kSa, kMi}}, {19, {kSa, kTengu}}};

// Script 22: after day 120's battle the samurai faces the final battle alone.
Routine SaHarakiriFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    s.Lock();
    s.FadeToBlack();
    co_await Wait(1.f);
    s.DestroyProp(&BC::Tengu);
    s.StageReset();
    if (auto b = s.Battle()) {
      SetShown(b->BattleUIBox, true);
      s.Place(kSa, b->SamuraiPosition, 0.f);
    }
    s.Play(kSa, "SaWait");
    s.SamuraiSword(true);
    if (auto sa = s.Sa()) sa->ATBVal = 0.f;
    co_await s.CloseLight();
    // The final battle: music 12 goes on.
    if (auto b = s.Battle()) {
      b->LastBattle = true;
      b->BattleStartFunktion(200);
    }
  } else if (cue == 3) {
    s.Trigger(kMi, "Huuin");
  } else if (cue == 4) {
    s.Lock();
    SealLights(s, {0.096f, 0.37f, -1.06f});
    co_await Wait(0.5f);
    s.Music(7);
    co_await Wait(1.f);
    s.Advance();
  } else if (cue == 6) {
    s.Lock();
    s.EffectColour(kLastLight, kLastLightColour);
    s.EffectAt(kLastLight, {0.096f, 0.37f, -1.06f});
    s.PlayEffect(kLastLight);
    s.StopEffect(kHuuinLight);
    s.Sound(SoundList::Battle, 14);
    s.StopMusic();
    co_await Wait(0.4f);
    s.DestroyProp(&BC::Tengu);
    co_await Wait(1.f);
    s.StopHeroEffect("EffMiBox/EffHuuin");
    co_await Wait(1.f);
    s.Trigger(kMi, "ReturnBattleIdle");
    co_await Wait(1.f);
    s.Sound(SoundList::Battle, 15);
    co_await Wait(0.2f);
    s.Trigger(kMi, "Down");
    s.PlayHeroEffect("EffMiBox/EffPapleSmoke");
    co_await Wait(1.f);
    s.Advance();
  } else if (cue == 8) {
    s.Music(10);
  } else if (cue == 19) {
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
      s.SetHp(kMi, -1);
    }
    s.OffStage(kMi, {-2.f, -2.f, -2.f});
    s.SamuraiSword(true);
    if (sa) sa->KatanaEffectAllFalse();
    s.PropInto("UsiwakaTengu", &BC::Tengu);
    s.Place(kTengu, {0.f, 0.f, 0.f}, 180.f);
    co_await Wait(1.f);
    s.FadeIn();
    co_await Wait(1.f);
    s.DropFade();
    s.Advance();
  } else if (cue == 29) {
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
}

// What the camera frames, from each cue on.
const SceneFraming kFraming23 = {{0, {kSa, kTengu}}, {6, {kSa}}, {9, {kSa, Prop(&BC::Zizou)}}, {14, {kSa, kMi}}};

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
  if (cue == lines) {
    s.Lock();
    s.Trigger(kMi, "KneeSitHug");
    co_await Wait(2.f);
    s.FadeToBlack();
    co_await Wait(1.f);
    s.Advance();
    co_await Wait(2.f);
    StartEnding(s);
  } else if (cue == 3) {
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
      if (effect && tengu) effect->transform.SetPosition(tengu->transform.position() + glm::vec3(0.f, 1.f, 0.f));
      if (auto b = s.Battle()) b->PlayEffect(sa->EffRoueizin);
    }
    co_await Wait(1.f);
    s.Advance();
  } else if (cue == 6) {
    s.Lock();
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
    s.SamuraiSword(false);
    s.Sound(SoundList::Chara, 7);
    co_await Wait(1.f);
    s.Advance();
  } else if (cue == 7) {
    s.Music(10);
  } else if (cue == 9) {
    s.Lock();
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
    s.Play(kSa, "TalkIdle");
  } else if (cue == 14) {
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
  } else if (cue == 17 || cue == 19) {
    s.Lock();
    s.EffectAt(Prop(&BC::EffHeal), s.PositionOf(kSa));
    s.PlayEffect(Prop(&BC::EffHeal));
    co_await Wait(0.2f);
    s.Sound(SoundList::Chara, 24);
    s.Trigger(kMi, "KneeSitReturn");
    co_await Wait(1.1f);
    s.Sound(SoundList::Battle, 11);
    s.Advance();
  } else if (cue == 25) {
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
    s.Place(kSa, {2.02f, 0.f, -3.94f}, -149.3f);
    co_await Wait(2.f);
    s.Advance();
  } else {
    Gestures(s, cue,
             {{11, kSa, "TalkAction"}, {12, kSa, "TalkAction"}, {15, kMi, "KneeSitReturn"},
              {16, kMi, "KneeSitMasic"}, {18, kMi, "KneeSitMasic"}});
  }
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
  d.SceneRoutines[22] = SaHarakiriFunk;
  d.SceneRoutines[23] = SaLastBattleFunk;
  d.SceneFramings[15] = &kFraming15;
  d.SceneFramings[16] = &kFraming16;
  d.SceneFramings[17] = &kFraming17;
  d.SceneFramings[18] = &kFraming18;
  d.SceneFramings[19] = &kFraming19;
  d.SceneFramings[20] = &kFraming20;
  d.SceneFramings[21] = &kFraming21;
  d.SceneFramings[22] = &kFraming22;
  d.SceneFramings[23] = &kFraming23;
}

}  // namespace kagura
