// The samurai's normal attack and his cutting skills, each a routine of the
// steps its table gives; the stances and counters are in SamuraiIai.cpp.
#include <algorithm>

#include "battle/BEnemyContoroller.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace kagura {

// --- the terms of the routines

void BSamuraiController::Jump(const Ref<GameObject>& target, float f) {
  // The fraction f is measured from where he stands to the target: 0.6 stops short of it and 1.5
  // goes past it by half the distance. From z -2 with the target at z 2, 0.6 puts him at 0.4 and
  // 1.5 at 4. A target that is gone leaves him in place.
  auto t = target.lock();
  if (!t) return;
  const glm::vec3 here = transform().position();
  transform().SetPosition(here + f * (t->transform.position() - here));
}

// Pays the bonus of one slot of a skill into WazaVal and redraws its text at once. A bonus of zero
// or less, or no controller, changes nothing.
void BSamuraiController::PointsBonus(int skillNo, int slot) {
  const int bonus = SkillBonus(skillNo, slot);
  auto bc = BattleControllerScript.lock();
  if (bonus <= 0 || !bc) return;
  bc->WazaVal += bonus;
  bc->WazaTxChange();
}

// Shows only the sign of a raised status; the raise itself comes from BuffAddFunk, so routines
// call both with the same status number. An index outside the list shows nothing.
void BSamuraiController::StatusUp(int stat) {
  if (stat >= 0 && size_t(stat) < EffStatuUp.size()) StartEffect(EffStatuUp[size_t(stat)]);
}

// The amount goes to the damage text negated, and uncapped: at 90 of 100 points, a heal of 30
// hands over -30 while NowHp stops at 100.
void BSamuraiController::Heal(int amount) {
  if (amount <= 0) return;
  DamageTxAppearAndColorChange(DamageTxPositionCal(&gameObject()), -amount, 1.f);
  NowHp = std::min(NowHp + amount, Status[0]);
  HpSliderTxChange();
}

void BSamuraiController::SpecialSpent() {
  NowSpecialVal = 0.f;
  SpecialSliderChange();
}

// Routines that pass 1 must pass 0 before they end, since nothing else in them puts the background
// back.
void BSamuraiController::BackGround(int allBlack) {
  if (auto bc = BattleControllerScript.lock()) bc->BackGroundMaterialChange(allBlack);
}

// The factor multiplies the battle speed, so 1 restores the current speed rather than real time:
// at BattleSpeed 2, a factor of 0.08 gives 0.16 and a factor of 1 gives 2.
void BSamuraiController::SetTimeScale(float factorOfBattleSpeed) {
  auto bc = BattleControllerScript.lock();
  world().time.timeScale = (bc ? bc->BattleSpeed : 1.f) * factorOfBattleSpeed;
}

// --- starters

void BSamuraiController::SamuraiNATK() { StartCoroutine(&BSamuraiController::NATK); }
void BSamuraiController::SamuraiSenzin() { StartCoroutine(&BSamuraiController::Senzin); }
void BSamuraiController::SamuraiShuneizin() { StartCoroutine(&BSamuraiController::Shuneizin); }
void BSamuraiController::SamuraiIssen() { StartCoroutine(&BSamuraiController::Issen); }
void BSamuraiController::SamuraiMikiri() { StartCoroutine(&BSamuraiController::Mikiri); }
void BSamuraiController::SamuraiMeisou() { StartCoroutine(&BSamuraiController::Meisou); }
void BSamuraiController::SamuraiHituretusen() { StartCoroutine(&BSamuraiController::Hituretusen); }
void BSamuraiController::SamuraiRoueizin() { StartCoroutine(&BSamuraiController::Roueizin); }
void BSamuraiController::SamuraiMidareSenpuzin() { StartCoroutine(&BSamuraiController::MidareSenpuzin); }
void BSamuraiController::SamuraiGeneinoTati() { StartCoroutine(&BSamuraiController::GeneinoTati); }
void BSamuraiController::SamuraiHissenranzan() { StartCoroutine(&BSamuraiController::Hissenranzan); }
void BSamuraiController::SamuraiShinsokunoYaiba() { StartCoroutine(&BSamuraiController::ShinsokunoYaiba); }

// --- routines

Routine BSamuraiController::NATK() {
  // The target is picked once, so a later change of selection does not redirect the cut. It is
  // held as a weak handle and locked anew after each wait, because the enemy may be gone by then.
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  // 1.
  Trigger("NATK");
  // The normal attack has fixed numbers, break 0.5 and ratio 100, where the skills ask BreakOf and
  // Ratio by skill number.
  BreakDamage = 0.5f;
  // 2.
  co_await Wait(0.2f);
  // 3.
  PlayCharaSound(0);
  PlaceEffect(EffSaSlash, target.lock().get());
  // 4.
  co_await Wait(0.2f);
  // 5.
  Hit(target.lock().get(), 0.5f, 100.f);
  // 6.
  co_await Wait(0.4f);
  // 7.
  ReturnFunk();
}

// Bonus slot 1 adds to the critical boost and slot 0 to the ratio. What a slot means differs from
// skill to skill, so check each routine before reusing one.
Routine BSamuraiController::Senzin() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  // 1.
  CriticalBoost(StatusGain(0, 5) + SkillBonus(0, 1), "Senzin");
  // 2.
  Trigger("NATK");
  BreakDamage = BreakOf(0);
  const int R = Ratio(0) + SkillBonus(0, 0);
  // 3.
  co_await Wait(0.1f);
  // 4.
  PlaceEffect(EffSenzin, target.lock().get());
  PlayCharaSound(0);
  // 5.
  co_await Wait(0.2f);
  // 6.
  Hit(target.lock().get(), BreakDamage, float(R));
  // 7.
  co_await Wait(0.4f);
  // 8.
  ReturnFunk();
}

Routine BSamuraiController::Shuneizin() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  // He vanishes, gaining evasion and speed, and reappears at the enemy's side.
  BuffAddFunk(4, 0, StatusGain(1, 4) + SkillBonus(1, 0), 2, "Shuneizindodge", BuffDataList);
  // Speed takes its amount in the second argument, evasion in the third, as in the call above.
  BuffAddFunk(3, StatusGain(1, 3), 0, 2, "Shuneizinspeed", BuffDataList);
  PlayCharaSound(3);
  StartEffect(EffMikiri);
  Vanish(true);
  co_await Wait(0.2f);
  // The jump is instant, so it has to fall between the two Vanish calls to stay unseen.
  Jump(target, 0.6f);
  Vanish(false);
  Trigger("NATK");
  BreakDamage = BreakOf(1);
  const int R = Ratio(1);
  co_await Wait(0.2f);
  PlaceEffect(EffShuneizin, target.lock().get());
  PlayCharaSound(0);
  co_await Wait(0.2f);
  Hit(target.lock().get(), BreakDamage, float(R));
  co_await Wait(0.4f);
  PointsBonus(1, 1);
  // The four skills that move him with Jump fire this trigger before ReturnFunk; the others do
  // not.
  Trigger("Return");
  ReturnFunk();
  // The routine runs on after ReturnFunk: the buffs have counted since the start, and only their
  // signs and sound wait until now.
  co_await Wait(0.5f);
  StatusUp(4);
  StatusUp(3);
  PlayBattleSound(10);
}

Routine BSamuraiController::Issen() {
  CriticalBoost(StatusGain(10, 5) + SkillBonus(10, 1), "Issen");
  Trigger("IaiSlash");
  // The bonus is in hundredths of a break point: 50 adds 0.5.
  BreakDamage = BreakOf(10) + float(SkillBonus(10, 0)) / 100.f;
  const int R = Ratio(10);
  co_await Wait(0.2f);
  StartSkillEffect(EffIssen);
  PlayCharaSound(0);
  co_await Wait(0.1f);
  // Wave takes no target, which is why this routine never asks for the selected one.
  Wave(BreakDamage, float(R), true);
  co_await Wait(0.4f);
  ReturnFunk();
}

Routine BSamuraiController::Mikiri() {
  Trigger("Meisou");
  BreakDamage = BreakOf(11);
  co_await Wait(0.5f);
  StartSkillEffect(EffMikiri);
  PlayCharaSound(3);
  co_await Wait(0.2f);
  BuffAddFunk(4, 0, StatusGain(11, 4) + SkillBonus(11, 0), 2, "Mikiridodge", BuffDataList);
  // A marker: while it lasts, his dodges pay skill points.
  if (SkillBonus(11, 1) > 0) BuffAddFunk(0, 0, 0, 2, "MWR", BuffDataList);
  StatusUp(4);
  PlayBattleSound(10);
  co_await Wait(0.4f);
  ReturnFunk();
}

Routine BSamuraiController::Meisou() {
  Trigger("Meisou");
  co_await Wait(0.5f);
  StartSkillEffect(EffMeisou);
  PlayBattleSound(11);
  // The product is widened to long long so it cannot overflow before the division, which drops the
  // fraction: 250 points at 25 + 10 percent give 8750 / 100 = 87.
  Heal(int(static_cast<long long>(Status[0]) * (StatusGain(12, 0) + SkillBonus(12, 0)) / 100));
  PointsBonus(12, 1);
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BSamuraiController::Hituretusen() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  CriticalBoost(StatusGain(20, 5), "Hituretusen");
  Trigger("IaiSlash");
  BreakDamage = BreakOf(20);
  // Its first bonus ("威力+25%") is power, added to the ratio as the other power bonuses are.
  const int R = Ratio(20) + SkillBonus(20, 0);
  co_await Wait(0.1f);
  PlaceEffect(EffHituretusen, target.lock().get());
  PlayCharaSound(2);
  co_await Wait(0.2f);
  Hit(target.lock().get(), BreakDamage, float(R));
  co_await Wait(0.4f);
  PointsBonus(20, 1);
  ReturnFunk();
}

Routine BSamuraiController::Roueizin() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  BuffAddFunk(4, 0, StatusGain(21, 4) + SkillBonus(21, 0), 2, "Roueizin", BuffDataList);
  PlayBattleSound(5);
  StartEffect(EffRoueizinnear);
  Vanish(true);
  StartEffect(SmokeTrailObj);
  co_await Wait(0.2f);
  Jump(target, 0.6f);
  Vanish(false);
  Trigger("NATK");
  BreakDamage = BreakOf(21);
  const int R = Ratio(21);
  co_await Wait(0.2f);
  PlaceEffect(EffRoueizin, target.lock().get());
  PlayCharaSound(0);
  co_await Wait(0.2f);
  Hit(target.lock().get(), BreakDamage, float(R));
  co_await Wait(0.4f);
  PointsBonus(21, 1);
  // Ends the trail started before the jump, so it does not follow him on the way back.
  SetShown(SmokeTrailObj, false);
  Trigger("Return");
  ReturnFunk();
  co_await Wait(0.5f);
  StatusUp(4);
  PlayBattleSound(10);
}

Routine BSamuraiController::MidareSenpuzin() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  CriticalBoost(StatusGain(30, 5), "Midaresenpuzin");
  // Its second bonus ("会心威力+50%") strengthens the critical cuts, as option 12 does.
  CriticalFactorBonus = float(SkillBonus(30, 1)) / 100.f;
  Trigger("IaiSlashTame");
  KatanaHipAppear();
  BreakDamage = BreakOf(30);
  const int R = Ratio(30) + SkillBonus(30, 0);
  // Five equal cuts share the skill's power: one Hit, three in the loop and a last Hit. R / 5 is a
  // whole-number division, so 203 gives 40 a cut and 200 in all.
  const float b = BreakDamage / 5.f, r = float(R / 5);
  co_await Wait(0.3f);
  KatanaRightArmAppear();
  co_await Wait(0.3f);
  PlaceEffect(EffMidareSenpuzin, target.lock().get());
  co_await Wait(0.1f);
  PlayCharaSound(0);
  Hit(target.lock().get(), b, r, false);
  co_await Wait(0.1f);
  // These cuts pass false to hold back the judgement, which comes with the last Hit. A target that
  // is gone skips the damage, but sounds and waits keep their rhythm.
  for (int i = 0; i < 3; ++i) {
    if (auto t = target.lock()) ATKDamageFunk(t.get(), b, false, r);
    if (i != 1) PlayCharaSound(0);
    co_await Wait(0.1f);
  }
  PlayCharaSound(0);
  Hit(target.lock().get(), b, r, true);
  // Cleared after the last cut, or the stronger criticals would carry over into his later attacks.
  CriticalFactorBonus = 0.f;
  co_await Wait(0.4f);
  ReturnFunk();
}

Routine BSamuraiController::GeneinoTati() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  BuffAddFunk(4, 0, StatusGain(31, 4), 2, "Geneinotati", BuffDataList);
  PlayBattleSound(5);
  StartEffect(EffRoueizinnear);
  Vanish(true);
  StartEffect(SmokeTrailObj);
  co_await Wait(0.2f);
  BreakDamage = BreakOf(31);
  const int R = Ratio(31) + SkillBonus(31, 0);
  const float b = BreakDamage * 0.125f;
  co_await Wait(0.2f);
  // Through the enemy: the cuts land from behind it.
  Jump(target, 1.5f);
  Vanish(false);
  Trigger("GeneinoTati");
  PlaceEffect(EffGeneinoTati, target.lock().get());
  co_await Wait(0.1f);
  // The first cut takes half the ratio and the four after it an eighth each: 400 splits into 200
  // and four times 50. Odd remainders are dropped.
  Hit(target.lock().get(), b, float(R / 2), false);
  PlayCharaSound(0);
  co_await Wait(0.5f);
  co_await Wait(0.1f);
  for (int i = 0; i < 3; ++i) {
    if (auto t = target.lock()) ATKDamageFunk(t.get(), b, false, float(R / 8));
    PlayCharaSound(0);
    co_await Wait(0.1f);
  }
  Hit(target.lock().get(), b, float(R / 8), false);
  PlayCharaSound(0);
  co_await Wait(0.35f);
  // One judgement after all the cuts: a fallen enemy stays until the sequence ends.
  if (auto t = target.lock()) DeathBreakJudgeFunk(t.get());
  co_await Wait(0.5f);
  PointsBonus(31, 1);
  SetShown(SmokeTrailObj, false);
  Trigger("Return");
  ReturnFunk();
  co_await Wait(0.5f);
  StatusUp(4);
  PlayBattleSound(10);
}

Routine BSamuraiController::Hissenranzan() {
  CriticalBoost(StatusGain(40, 5), "Hissenranzan");
  Trigger("IaiSlashTame");
  KatanaHipAppear();
  BackGround(1);
  BreakDamage = BreakOf(40);
  const int R = Ratio(40);
  co_await Wait(0.4f);
  KatanaRightArmAppear();
  co_await Wait(0.1f);
  StartSkillEffect(EffHissenranzan);
  // Five cuts are heard over half a second, but the damage falls once, in the Wave after them.
  for (int i = 0; i < 5; ++i) {
    co_await Wait(0.1f);
    PlayCharaSound(0);
  }
  Wave(BreakDamage, float(R), true);
  co_await Wait(0.3f);
  BackGround(0);
  co_await Wait(0.1f);
  ReturnFunk();
  // The special gauge is emptied only here, once the skill has played out.
  SpecialSpent();
}

Routine BSamuraiController::ShinsokunoYaiba() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  BuffAddFunk(3, StatusGain(41, 3), 0, 2, "ShinsokunoYaiba", BuffDataList);
  PlayCharaSound(5);
  StartEffect(EffMikiri);
  Vanish(true);
  Trigger("IaiSlashTame");
  KatanaHipAppear();
  BackGround(1);
  co_await Wait(0.2f);
  // The world slows almost to a stop while he closes in.
  SetTimeScale(0.08f);
  Jump(target, 0.6f);
  Vanish(false);
  BreakDamage = BreakOf(41);
  const int R = Ratio(41);
  co_await Wait(0.06f);
  // Without this the whole battle would stay slowed, as the time scale belongs to the world and
  // not to this routine.
  SetTimeScale(1.f);
  KatanaRightArmAppear();
  // Measured from where the first jump left him, not from his starting place: from 0 with the
  // target at 10, he stops at 6, then lands at 6 + 1.5 * 4 = 12, just behind it.
  Jump(target, 1.5f);
  co_await Wait(0.2f);
  PlayCharaSound(4);
  co_await Wait(0.2f);
  PlaceEffect(EffShinsokunoYaiba, target.lock().get());
  co_await Wait(0.2f);
  Hit(target.lock().get(), BreakDamage, float(R));
  co_await Wait(0.1f);
  BackGround(0);
  co_await Wait(0.4f);
  Trigger("Return");
  ReturnFunk();
  SpecialSpent();
  co_await Wait(0.5f);
  StatusUp(3);
  PlayBattleSound(10);
}

}  // namespace kagura
