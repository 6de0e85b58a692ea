// The snow-woman chapter (scripts 7 to 11) and the thunder-beast chapter (12 to 14).
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/SaveJson.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "story/Dialogue.h"
#include "story/SceneStage.h"

namespace kagura {

namespace {

using BC = BattleController;
// A pointer to member names a field of the controller, not an object, so these constants can exist
// before any prop does. The field has to be filled, as cue 3 of script 10 does with PropInto and
// LoadInto, before a cue stages the actor.
const StageActor kYukinko = Prop(&BC::Yukinko);
const StageActor kYukiOnna = Prop(&BC::YukiOnna);
const StageActor kNoumin1 = Prop(&BC::Noumin1);
const StageActor kRaizyu = Prop(&BC::Raizyu);
const StageActor kBaku = Prop(&BC::Baku);

// The first three are indexes into MiSkillList, and kOnigouka is also the value written into an
// equip slot. kGaugeSlot is an index into MiEqipSkill.
constexpr int kOnigouka = 40, kKooriGeshiki = 41, kRaisengeki = 42, kGaugeSlot = 4;
// The path runs from the armature down the right arm to the effect, so every part has to match a
// node name in the snow woman's model.
const std::string kIceZigai =
    "Armature/BMain/BMainSub/Hips/Spine/Chest/UpperChest/Shoulder.R/UpperArm.R/LowerArm.R/LowerArm.001.R/"
    "EffIceZigai";

// Sets the "AniSpeed" parameter and the animator's own speed together. Script 8 passes 0 to freeze
// the samurai and 1 to thaw him, and both values must be restored. Without a samurai or an
// animator nothing happens.
void SamuraiAnimationSpeed(SceneStage& s, float speed) {
  if (auto sa = s.Sa())
    if (auto a = sa->MyAnimator.lock()) {
      a->SetFloat("AniSpeed", speed);
      a->speed = speed;
    }
}

// A gauge skill the shrine maiden learns: a learned one keeps its level.
void LearnMikoSkill(SceneStage& s, int skill) {
  auto b = s.Battle();
  auto save = b ? b->SaveJsonScript.lock() : nullptr;
  // A save whose list is too short for the skill number is left as it is; index 40 needs at least
  // 41 entries.
  if (!save || skill >= int(save->SaveDataClass.MiSkillList.size())) return;
  int& level = save->SaveDataClass.MiSkillList[size_t(skill)];
  // Level 0 or below becomes 1, while level 3 stays 3, so playing the scene again does not reset
  // progress.
  if (level <= 0) level = 1;
}

// What the camera frames, from each cue on.
const SceneFraming kFraming7 = {{0, {kSa, kMi}}};

// Script 7: a man and a hidden voice on the dark screen.
Routine YOnnaStartFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing();
    s.BattleStart(6);
  } else if (cue == 5) {
    s.Lock();
    s.Sound(SoundList::Chara, 0);
    co_await Wait(1.f);
    s.FadeIn();
    co_await Wait(1.f);
    s.DropFade();
    s.Advance();
  } else {
    Gestures(s, cue, {{6, kSa, "TalkAction"}, {9, kSa, "TalkAction"}, {7, kMi, "TalkYes"}, {8, kMi, "TalkAction"}});
  }
}

// What the camera frames, from each cue on.
const SceneFraming kFraming8 = {{0, {kSa, kMi, kYukinko}}};

// Script 8's cues: the samurai frozen, the shrine maiden's fire frees him.
Routine SnowChildFreezes(SceneStage& s) {
  s.Lock();
  s.Trigger(kYukinko, "NATK");
  if (auto b = s.Battle())
    if (auto ice = s.Child(kYukinko, "EffIceObj")) ice->transform.SetPosition(b->SamuraiPosition);
  co_await Wait(0.8f);
  s.PlayChild(kYukinko, "EffIceObj");
  s.Sound(SoundList::Chara, 22);
  SamuraiAnimationSpeed(s, 0.f);
  s.Music(3);
  s.Wear(kYukinko, "Body", 1);
  s.Advance();
}

Routine SnowChildSheSteps(SceneStage& s) {
  s.Lock();
  s.Trigger(kMi, "ReturnBattleIdle");
  s.Music(4);
  co_await Wait(3.f);
  s.Advance();
}

Routine SnowChildTheFire(SceneStage& s) {
  s.Lock();
  if (auto b = s.Battle())
    if (auto mi = s.Mi())
      if (auto fire = mi->EffOnigouka.lock()) {
        fire->transform.SetPosition(b->SamuraiPosition + glm::vec3(0.f, 1.1f, 0.f));
        b->PlayEffect(mi->EffOnigouka);
      }
  s.Sound(SoundList::Chara, 12);
  co_await Wait(0.7f);
  s.Sound(SoundList::Battle, 5);
  s.Sound(SoundList::Chara, 16);
  co_await Wait(1.3f);
  s.StopChild(kYukinko, "EffIceObj");
  SamuraiAnimationSpeed(s, 1.f);
  s.Play(kSa, "SaWait");
  s.SamuraiSword(true);
  if (auto sa = s.Sa()) {
    sa->BuffAddFunk(1, 30, 0, 3, "Onigouka", sa->BuffDataList);
    if (auto b = s.Battle()) b->PlayEffect(sa->FireSword);
  }
  s.Trigger(kMi, "ReturnBattleIdle");
  co_await Wait(0.5f);
  s.Advance();
}

const CueStep kSnowChildSteps[] = {{10, SnowChildFreezes}, {15, SnowChildSheSteps}, {18, SnowChildTheFire}};

// Script 8: the snow child freezes the samurai and the shrine maiden frees him.
Routine YkoFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({&BC::Yukinko});
    s.SetFlag(7);
    LearnMikoSkill(s, kOnigouka);
    auto b = s.Battle();
    auto save = b ? b->SaveJsonScript.lock() : nullptr;
    if (save && kGaugeSlot < int(save->SaveDataClass.MiEqipSkill.size()) &&
        save->SaveDataClass.MiEqipSkill[kGaugeSlot] == -1) {
      save->SaveDataClass.MiEqipSkill[kGaugeSlot] = kOnigouka;
      if (auto mi = s.Mi()) RestartMiko(*b, *mi);
    }
    s.BattleStart(-1);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{2, kSa, "TalkYes"},
            {3, kMi, "TalkAction"},
            {6, kMi, "TalkAction"},
            {4, kYukinko, "Cry"},
            {5, kSa, "TalkAction"},
            {7, kSa, "TalkYes"},
            {8, kYukinko, "WaitReturn"},
            {16, kMi, "Huuin"}});
  co_await RunCue(s, kSnowChildSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming9 = {{0, {kSa, kMi, Prop(&BC::Zizou)}}};

// Script 9's cues: the hat taken out and given, and a prayer.
Routine HatTakenOut(SceneStage& s) {
  s.Lock();
  s.Trigger(kMi, "TakeOut");
  co_await Wait(1.f);
  s.Play(kMi, "MiTalkTukkakari");
  co_await Wait(0.8f);
  s.Play(kMi, "TalkIdle");
  s.Show(Prop(&BC::kasa), true);
  co_await Wait(1.f);
  s.Advance();
}

Routine HatSheTurns(SceneStage& s) {
  s.Face(kMi, -176.f);
  s.Trigger(kMi, "TalkAction");
  co_return;
}

Routine HatShePrays(SceneStage& s) {
  s.Lock();
  s.Face(kMi, -56.f);
  s.Play(kMi, "MiPray");
  co_await Wait(1.f);
  s.Advance();
}

const CueStep kHatSteps[] = {{2, HatTakenOut}, {4, HatSheTurns}, {12, HatShePrays}};

// Script 9: the shrine maiden gives the stone statue a hat.
Routine KZizouFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({}, {&BC::Zizou});
    s.RestPanel(8);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{3, kSa, "TalkAction"},
            {11, kSa, "TalkAction"},
            {6, kSa, "TalkThink"},
            {7, kMi, "TalkAction"},
            {10, kMi, "TalkAction"},
            {13, kMi, "TalkAction"},
            {8, kMi, "TalkYes"},
            {14, kSa, "TalkYes"}});
  co_await RunCue(s, kHatSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming10 = {{0, {kSa, kMi}}, {3, {kSa, kMi, kNoumin1}}, {9, {kSa, kMi, kNoumin1, kYukiOnna}}};

// Script 10's cues: the villager and the snow woman.
Routine SnowWomanTheVillage(SceneStage& s) {
  s.Lock();
  co_await Wait(0.2f);
  s.FadeToBlack();
  co_await Wait(1.f);
  s.PropInto("Yukionna", &BC::YukiOnna);
  s.Show(kYukiOnna, false);
  s.LoadInto("Event/Noumin", &BC::Noumin1);
  s.Wear(kNoumin1, "Noumin", 0);
  s.Place(kNoumin1, {2.41f, 0.f, -0.03f}, 204.5f);
  s.ChildInto(kNoumin1, "Noumin2", &BC::Noumin2);
  s.Show(Prop(&BC::Noumin2), false);
  s.Show(Prop(&BC::OldHouse), true);
  co_await Wait(1.f);
  s.FadeIn();
  co_await Wait(1.f);
  s.DropFade();
  s.Advance();
}

Routine SnowWomanSheAppears(SceneStage& s) {
  s.Lock();
  s.Wear(kYukiOnna, "Body", 2);
  s.Place(kYukiOnna, {-1.45f, 0.f, 0.3f}, 150.2f);
  s.SmokeAt(kYukiOnna);
  s.Show(kYukiOnna, true);
  s.Music(3);
  co_await Wait(1.f);
  s.Face(kNoumin1, 289.1f);
  s.Advance();
}

Routine SnowWomanSheStrikes(SceneStage& s) {
  s.Lock();
  s.Trigger(kYukiOnna, "NATK");
  s.LookAt(kYukiOnna, kNoumin1);
  s.PlayChild(kYukiOnna, "EffIceATK");
  co_await Wait(0.4f);
  s.Place(kNoumin1, {3.3f, 0.f, -0.33f});
  s.Place(kSa, {2.41f, 0.f, -0.03f});
  s.LookAt(kSa, kYukiOnna);
  s.Trigger(kSa, "GeneinoTati");
  s.Sound(SoundList::Chara, 23);
  s.Sound(SoundList::Chara, 4);
  s.EffectAt(Prop(&BC::Hibana), {1.57f, 1.f, -0.03f});
  s.PlayEffect(Prop(&BC::Hibana));
  co_await Wait(0.6f);
  s.Advance();
}

const CueStep kSnowWomanSteps[] = {{3, SnowWomanTheVillage}, {9, SnowWomanSheAppears}, {15, SnowWomanSheStrikes}};

// Script 10: the villager and the snow woman.
Routine YOnnaBattleFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({&BC::YukiOnna, &BC::Noumin1}, {&BC::OldHouse});
    s.BattleStart(9);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{4, kNoumin1, "TalkAction"},
            {10, kNoumin1, "TalkAction"},
            {8, kNoumin1, "TalkThink"},
            {11, kNoumin1, "TalkYes"},
            {13, kNoumin1, "TalkYes"},
            {12, kYukiOnna, "NATK"},
            {14, kYukiOnna, "NATK"}});
  co_await RunCue(s, kSnowWomanSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming11 = {{0, {kSa, kMi, kYukiOnna, kNoumin1}}};

// Script 11's cues: the villager runs to her, her ice strikes, she kneels and he is healed.
Routine SnowWomanVillagerRuns(SceneStage& s) {
  s.Lock();
  s.Play(kNoumin1, "Run");
  s.Move(kNoumin1, {-1.45f, 0.f, 0.3f}, 50, 0.6f);
  co_await Wait(0.8f);
  s.Play(kNoumin1, "TalkIdle");
  co_await Wait(0.2f);
  s.Advance();
}

Routine SnowWomanPales(SceneStage& s) {
  s.Wear(kYukiOnna, "Body", 2);
  co_return;
}

Routine SnowWomanIceStrikes(SceneStage& s) {
  // The sounds keep their times from the cue; taps wait until the advance.
  s.Lock();
  s.Trigger(kYukiOnna, "NATK");
  s.PlayChild(kYukiOnna, "EffKooriGeshiki");
  s.Sound(SoundList::Chara, 22);
  co_await Wait(0.1f);
  s.Sound(SoundList::Chara, 22);
  co_await Wait(0.1f);
  s.Sound(SoundList::Chara, 22);
  co_await Wait(0.7f);
  s.Sound(SoundList::Chara, 23);
  co_await Wait(0.3f);
  s.Sound(SoundList::Chara, 23);
  co_await Wait(0.1f);
  s.Trigger(kSa, "Damage");
  s.Trigger(kMi, "Damage");
  s.Play(kNoumin1, "FallDown");
  co_await Wait(0.2f);
  s.Advance();
}

Routine SnowWomanRunsToHim(SceneStage& s) {
  // No lock: the next line may be read while she runs.
  s.Wear(kYukiOnna, "Body", 3);
  s.Play(kYukiOnna, "Run");
  s.Move(kYukiOnna, {0.01f, 0.f, 0.6f}, 30);
  co_await Wait(0.2f);
  s.Trigger(kYukiOnna, "KneeSit");
}

Routine SnowWomanPause(SceneStage& s) {
  s.Lock();
  co_await Wait(1.f);
  s.Advance();
}

Routine SnowWomanIceOfHerOwn(SceneStage& s) {
  s.Lock();
  s.PlayChild(kYukiOnna, kIceZigai);
  co_await Wait(0.2f);
  s.Trigger(kYukiOnna, "KneeZigai");
  co_await Wait(1.f);
  s.Advance();
}

Routine SnowWomanHealed(SceneStage& s) {
  s.Lock();
  s.Trigger(kMi, "NATK");
  co_await Wait(0.8f);
  s.EffectAt(Prop(&BC::EffHeal), s.PositionOf(kNoumin1));
  s.PlayEffect(Prop(&BC::EffHeal));
  co_await Wait(0.2f);
  s.Sound(SoundList::Chara, 24);
  co_await Wait(1.1f);
  s.Sound(SoundList::Battle, 11);
  co_await Wait(1.f);
  s.Advance();
}

Routine SnowWomanSealedInTheDark(SceneStage& s) {
  s.Lock();
  s.FadeToBlack();
  co_await Wait(1.f);
  s.Music(7);
  co_await Wait(3.f);
  s.Sound(SoundList::Battle, 14);
  s.StopMusic();
  co_await Wait(1.f);
  s.Advance();
}

const CueStep kSnowWomanSealSteps[] = {
    {3, SnowWomanVillagerRuns}, {4, SnowWomanPales},        {6, SnowWomanIceStrikes}, {8, SnowWomanRunsToHim},
    {18, SnowWomanPause},       {20, SnowWomanIceOfHerOwn}, {25, SnowWomanHealed},    {34, SnowWomanSealedInTheDark}};

// Script 11: the beaten snow woman and the villager.
Routine YOnnaHuuinFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    // The screen is already dark from cue 34.
    s.Lock();
    co_await Wait(1.f);
    s.DestroyProp(&BC::YukiOnna);
    s.DestroyProp(&BC::Noumin1);
    s.Show(Prop(&BC::OldHouse), false);
    s.LineUp();
    co_await s.CloseLight();
    s.SetFlag(10);
    LearnMikoSkill(s, kKooriGeshiki);
    s.RestPanel(-1);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{2, kNoumin1, "TalkAction"},
            {19, kYukiOnna, "KneeSad"},
            {27, kYukiOnna, "KneeSit"},
            {31, kYukiOnna, "KneeSit"},
            {29, kYukiOnna, "KneeZigai"}});
  co_await RunCue(s, kSnowWomanSealSteps);
}

// What the camera frames, from each cue on.
const SceneFraming kFraming12 = {{0, {kSa, kMi}}};

// Script 12: villagers on the dark screen.
Routine RaiStartFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing();
    s.BattleStart(11);
  } else if (cue == 4) {
    s.Lock();
    co_await Wait(1.f);
    s.FadeIn();
    co_await Wait(1.f);
    s.DropFade();
    s.Advance();
  }
}

// What the camera frames, from each cue on.
const SceneFraming kFraming13 = {{0, {kSa, kMi}}, {2, {kSa, kMi, kRaizyu}}};

// Script 13: the thunder beast appears.
Routine RaiBattleFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({&BC::Raizyu, &BC::Basket});
    s.BattleStart(12);
  } else if (cue == 2) {
    s.Lock();
    s.SmokeAt(kRaizyu);
    s.Show(kRaizyu, true);
    co_await Wait(1.f);
    s.Advance();
  }
}

// What the camera frames, from each cue on.
const SceneFraming kFraming14 = {{0, {kSa, kMi}}, {10, {kSa, kMi, kBaku}}, {21, {kSa, kMi}}};

// Script 14's cues: the baku in its smoke, the samurai's cut, and the talk after.
Routine BakuAppears(SceneStage& s) {
  s.Lock();
  s.SmokeAt(kBaku);
  s.Music(3);
  s.Show(kBaku, true);
  co_await Wait(1.f);
  s.Advance();
}

Routine BakuCutAway(SceneStage& s) {
  s.Lock();
  s.Trigger(kSa, "Move");
  s.Move(kSa, s.PositionOf(kBaku), 15, 0.5f);
  co_await Wait(0.2f);
  s.SamuraiSword(true);
  s.Trigger(kSa, "NATK");
  // The smoke plays again where it stands.
  if (auto b = s.Battle(); b && !b->EffAppearSmokeArray.empty()) b->PlayEffect(b->EffAppearSmokeArray[0]);
  s.Sound(SoundList::Battle, 5);
  s.Show(kBaku, false);
  co_await Wait(1.f);
  s.Advance();
}

Routine BakuGoneHeTurns(SceneStage& s) {
  s.LookAt(kSa, kMi);
  s.Play(kSa, "TalkIdle");
  s.SamuraiSword(false);
  co_return;
}

const CueStep kBakuSteps[] = {{10, BakuAppears}, {20, BakuCutAway}, {22, BakuGoneHeTurns}};

// Script 14: after the thunder beast, the baku shows itself and is driven off.
Routine RaiHuuinFunk(Dialogue& d) {
  SceneStage s(d);
  const int cue = s.Cue();
  if (s.EndCue()) {
    co_await s.Closing({&BC::Baku, &BC::Basket});
    s.SetFlag(13);
    LearnMikoSkill(s, kRaisengeki);
    s.RestPanel(-1);
    co_return;
  }
  // A talk gesture or a cue's steps; no cue has both.
  Gestures(s, cue,
           {{2, kMi, "TalkAction"},
            {4, kMi, "TalkAction"},
            {6, kMi, "TalkAction"},
            {27, kMi, "TalkAction"},
            {5, kSa, "TalkAction"},
            {26, kSa, "TalkAction"},
            {28, kSa, "TalkAction"},
            {24, kSa, "TalkThink"},
            {25, kMi, "TalkYes"},
            {29, kMi, "TalkYes"}});
  co_await RunCue(s, kBakuSteps);
}

}  // namespace

void FillSnowThunderScenes(Dialogue& d) {
  d.SceneRoutines[7] = YOnnaStartFunk;
  d.SceneRoutines[8] = YkoFunk;
  d.SceneRoutines[9] = KZizouFunk;
  d.SceneRoutines[10] = YOnnaBattleFunk;
  d.SceneRoutines[11] = YOnnaHuuinFunk;
  d.SceneRoutines[12] = RaiStartFunk;
  d.SceneRoutines[13] = RaiBattleFunk;
  d.SceneRoutines[14] = RaiHuuinFunk;
  d.SceneFramings[7] = &kFraming7;
  d.SceneFramings[8] = &kFraming8;
  d.SceneFramings[9] = &kFraming9;
  d.SceneFramings[10] = &kFraming10;
  d.SceneFramings[11] = &kFraming11;
  d.SceneFramings[12] = &kFraming12;
  d.SceneFramings[13] = &kFraming13;
  d.SceneFramings[14] = &kFraming14;
}

}  // namespace kagura
