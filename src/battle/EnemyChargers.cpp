// The four charging bosses: a turn either attacks normally or gathers power in
// place ("EffTame" glows, `TameTurn` is set), and the next turn releases it. A
// break in between clears the charge (the hit pipeline stops the glow).
#include "battle/BEnemyContoroller.h"

namespace kagura {

// --- the charge, the same for all four

Routine BEnemyContoroller::TameFunk() {
  // 1.
  TameTurn = true;
  ATKMovePosition = ATKPosition::NoMove;
  // 2. It glows until the release or a break.
  StartEffect(OwnEffect("EffTame"));
  // 3.
  PlayEnemySound(3);
  // 4.
  co_await Wait(0.5f);
  GoHome(false);
}

// --- Oni: runs up for a club blow; the release is hellfire on the hero chosen then.

void BEnemyContoroller::OniSkilldeceide() {
  ChargerDecide(80, &BEnemyContoroller::RunUp, &BEnemyContoroller::StayAndAim);
}
void BEnemyContoroller::OniATK() {
  ChargerDispatch(&BEnemyContoroller::OniATKFunk, &BEnemyContoroller::OniTameFunk, &BEnemyContoroller::OniTameATKFunk);
}
Routine BEnemyContoroller::OniATKFunk() {
  ATKMovePosition = ATKPosition::Target;
  return StrikeFunk();
}
Routine BEnemyContoroller::OniTameFunk() { return TameFunk(); }

Routine BEnemyContoroller::OniTameATKFunk() {
  // 1.
  TameTurn = false;
  ATKMovePosition = ATKPosition::NoMove;
  Ref<GameObject> effect = EffectAtTarget("EffOnigouka", {0.f, 1.2f, 0.f});
  Trigger("TameATK");
  co_await Wait(0.2f);
  // 2.
  StartEffect(effect);
  PlayCharaSound(12);
  co_await Wait(0.7f);
  // 3.
  PlayBattleSound(5);
  PlayCharaSound(16);
  co_await Wait(0.8f);
  // 4.
  EnemyTargetSelectAndATK(250.f);
  co_await Wait(0.5f);
  // 5.
  StopTame();
  GoHome(false);
}

// --- Yukionna: ice at one hero from where she stands; the release freezes both.

void BEnemyContoroller::YukionnaSkilldeceide() {
  ChargerDecide(300, &BEnemyContoroller::StayAndAim, &BEnemyContoroller::Stay);
}
void BEnemyContoroller::YukionnaATK() {
  ChargerDispatch(&BEnemyContoroller::YukionnaATKFunk, &BEnemyContoroller::YukionnaTameFunk,
                  &BEnemyContoroller::YukionnaTameATKFunk);
}
Routine BEnemyContoroller::YukionnaATKFunk() { return AimedStrikeFunk(); }
Routine BEnemyContoroller::YukionnaTameFunk() { return TameFunk(); }

Routine BEnemyContoroller::YukionnaTameATKFunk() {
  // 1.
  TameTurn = false;
  Trigger("NATK");
  ATKMovePosition = ATKPosition::NoMove;
  Ref<GameObject> effect = OwnEffect("EffKooriGeshiki");
  co_await Wait(0.7f);
  // 2. The ice forms in three cracks and shatters twice.
  StartEffect(effect);
  co_await IceCrackSounds();
  // 4.
  AllTargetHit(150.f);
  co_await Wait(0.6f);
  // 5.
  StopTame();
  GoHome(false);
}

// --- Raizyuu: two claw blows on one hero; the release is a thunderbolt.

void BEnemyContoroller::RaizyuuSkilldeceide() {
  ChargerDecide(100, &BEnemyContoroller::RunUp, &BEnemyContoroller::StayAndAim);
}
void BEnemyContoroller::RaizyuuATK() {
  ChargerDispatch(&BEnemyContoroller::RaizyuuATKFunk, &BEnemyContoroller::RaizyuuTameFunk,
                  &BEnemyContoroller::RaizyuuTameATKFunk);
}

// Both blows go to the hero chosen at the start of the turn; a blow on a fallen hero does nothing.
Routine BEnemyContoroller::RaizyuuATKFunk() {
  const EnemyKindData* k = Kind();
  if (!k) co_return;
  // 1.
  Trigger("NATK");
  ATKMovePosition = ATKPosition::Target;
  co_await Wait(k->strikeDelay);
  // 2.
  PlaySound(k->sound);
  EnemyTargetSelectAndATK(EnemyNATKDamage / 2.f);
  co_await Wait(k->strikeDelay);
  // 3.
  PlaySound(k->sound);
  EnemyTargetSelectAndATK(EnemyNATKDamage / 2.f);
  co_await Wait(k->afterHit);
  // 4.
  GoHome(k->glideBack);
}
Routine BEnemyContoroller::RaizyuuTameFunk() { return TameFunk(); }

Routine BEnemyContoroller::RaizyuuTameATKFunk() {
  // 1.
  TameTurn = false;
  ATKMovePosition = ATKPosition::NoMove;
  Ref<GameObject> effect = EffectAtTarget("EffRaisengeki", {0.f, 1.f, 0.f});
  Trigger("TameATK");
  co_await Wait(0.8f);
  // 2.
  StartEffect(effect);
  PlayCharaSound(14);
  PlayCharaSound(15);
  co_await Wait(0.6f);
  // 3.
  PlayCharaSound(15);
  co_await Wait(0.7f);
  // 4.
  PlayCharaSound(14);
  PlayCharaSound(0);
  EnemyTargetSelectAndATK(250.f);
  co_await Wait(0.5f);
  // 5.
  StopTame();
  GoHome(false);
}

// --- UsiwakaTengu: runs up for a cut; the release is a gale on both heroes.

void BEnemyContoroller::UshiSkilldeceide() { ChargerDecide(100, &BEnemyContoroller::RunUp, &BEnemyContoroller::Stay); }
void BEnemyContoroller::UshiATK() {
  ChargerDispatch(&BEnemyContoroller::UshiATKFunk, &BEnemyContoroller::UshiTameFunk,
                  &BEnemyContoroller::UshiTameATKFunk);
}
Routine BEnemyContoroller::UshiATKFunk() {
  ATKMovePosition = ATKPosition::Target;
  return StrikeFunk();
}
Routine BEnemyContoroller::UshiTameFunk() { return TameFunk(); }

Routine BEnemyContoroller::UshiTameATKFunk() {
  // 1.
  TameTurn = false;
  ATKMovePosition = ATKPosition::NoMove;
  Ref<GameObject> effect = OwnEffect("EffTameATK");
  Trigger("NATK");
  PlayCharaSound(17);
  co_await Wait(0.3f);
  // 2.
  StartEffect(effect);
  PlayCharaSound(0);
  co_await Wait(0.4f);
  // 3.
  AllTargetHit(180.f);
  co_await Wait(0.5f);
  // 4.
  StopTame();
  GoHome(false);
}

}  // namespace kagura
