// The youkai with two attacks, chosen 50 : 50: below 50 of 100 they run up to
// one hero for a blow, otherwise they go to their all-target position and
// strike both heroes.
#include "battle/BEnemyContoroller.h"

namespace kagura {

void BEnemyContoroller::KasaSkilldeceide() { TwoAttackDecide(); }
void BEnemyContoroller::KasaATK() {
  TwoAttackDispatch(&BEnemyContoroller::KasaNATKFunk, &BEnemyContoroller::KasaAllATKFunk);
}
Routine BEnemyContoroller::KasaNATKFunk() { return StrikeFunk(); }

// The umbrella sweeps across: the samurai first, the shrine maiden a moment later.
Routine BEnemyContoroller::KasaAllATKFunk() {
  // 1.
  Trigger("Harai");
  co_await Wait(0.7f);
  // 2.
  PlayEnemySound(0);
  SamuraiPartHit(EnemyNATKDamage);
  co_await Wait(0.2f);
  // 3.
  PlayEnemySound(0);
  MikoPartHit(EnemyNATKDamage);
  co_await Wait(0.5f);
  // 4.
  GoHome(true);
}

void BEnemyContoroller::YOSkilldeceide() { TwoAttackDecide(); }
void BEnemyContoroller::YOATK() { TwoAttackDispatch(&BEnemyContoroller::YONATKFunk, &BEnemyContoroller::YOAllATKFunk); }
Routine BEnemyContoroller::YONATKFunk() { return StrikeFunk(); }

// Both fists slam the ground: both heroes at once.
Routine BEnemyContoroller::YOAllATKFunk() {
  // 1.
  Trigger("DTatakituke");
  co_await Wait(0.5f);
  // 2.
  PlayEnemySound(0);
  AllTargetHit(EnemyNATKDamage);
  co_await Wait(0.5f);
  // 3.
  GoHome(false);
}

}  // namespace kagura
