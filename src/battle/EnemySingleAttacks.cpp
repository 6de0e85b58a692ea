// The single-attack youkai: every draw of their 40 gives the same move and the
// one attack on one hero. Most strike in one of two shapes, read from the kinds
// table: a blow after running up, or an effect at the hero from where they stand.
#include "battle/BEnemyContoroller.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace kagura {

// --- the shapes

Routine BEnemyContoroller::StrikeFunk() {
  // All the timing comes from the row: Fox lands its blow 0.3 s after the motion starts, Hitotume
  // Kozou after 0.6 s. The pointer is kept across the waits, which works because the table is
  // never changed once built.
  const EnemyKindData* k = Kind();
  // Without a row there are no timings to follow, so the routine ends before the motion, the blow
  // and GoHome.
  if (!k) co_return;
  // 1.
  Trigger("NATK");
  // 2.
  co_await Wait(k->strikeDelay);
  // 3.
  PlaySound(k->sound);
  // No wait separates the sound from the blow, so both fall in the same moment. The afterHit pause
  // that follows keeps the enemy in place before it goes back.
  EnemyTargetSelectAndATK(EnemyNATKDamage);
  // 4.
  co_await Wait(k->afterHit);
  // 5.
  GoHome(k->glideBack);
}

// The second shape. Both effectLead and strikeDelay count from the start of the motion, so
// strikeDelay is the moment of the blow and not a pause after the effect.
Routine BEnemyContoroller::AimedStrikeFunk() {
  const EnemyKindData* k = Kind();
  if (!k) co_return;
  // 1-3. In place, so no "Return" motion; the effect waits at the hero.
  Trigger("NATK");
  ATKMovePosition = ATKPosition::NoMove;
  // The effect is fetched before the first wait but started after it, so what is held in between
  // is a handle and not the object itself.
  Ref<GameObject> effect = EffectAtTarget(k->effect, k->effectOffset);
  // 4.
  co_await Wait(k->effectLead);
  // 5.
  StartEffect(effect);
  // The next step waits for what is left of strikeDelay. Yukinko has 0.9 against a lead of 0.7, so
  // the blow comes 0.2 s after the sound. Inugami has 0.7 for both, so nothing is waited and sound
  // and blow coincide.
  PlaySound(k->sound);
  // 6.
  if (k->strikeDelay > k->effectLead) co_await Wait(k->strikeDelay - k->effectLead);
  // 7.
  EnemyTargetSelectAndATK(EnemyNATKDamage);
  // 8.
  co_await Wait(k->afterHit);
  // 9.
  GoHome(k->glideBack);
}

// --- the shapes as routines, for a kind with none of its own

void BEnemyContoroller::RunUpSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
// Belongs with RunUpSkilldeceide in a row. StrikeFunk does not set ATKMovePosition itself, so it
// depends on the move chosen by the decide routine.
void BEnemyContoroller::StrikeATK() { StartCoroutine(&BEnemyContoroller::StrikeFunk); }
// Belongs with AimedStrikeATK, whose routine does set ATKMovePosition to NoMove.
void BEnemyContoroller::AimSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::StayAndAim); }
void BEnemyContoroller::AimedStrikeATK() { StartCoroutine(&BEnemyContoroller::AimedStrikeFunk); }

// --- the kinds of the blow after running up

void BEnemyContoroller::KappaSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::KappaATK() { StartCoroutine(&BEnemyContoroller::KappaATKFunk); }
// Not a coroutine itself: it has no co_await or co_return and simply passes on the one StrikeFunk
// makes. As soon as a step with co_await is added, the plain return no longer compiles. The other
// one-line routines here work the same way.
Routine BEnemyContoroller::KappaATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::KamaitatiSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::KamaitatiATK() { StartCoroutine(&BEnemyContoroller::KamaitatiATKFunk); }
Routine BEnemyContoroller::KamaitatiATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::DogSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::DogATK() { StartCoroutine(&BEnemyContoroller::DogATKFunk); }
Routine BEnemyContoroller::DogATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::RokSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::RokATK() { StartCoroutine(&BEnemyContoroller::RokATKFunk); }
Routine BEnemyContoroller::RokATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::YuureiSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::YuureiATK() { StartCoroutine(&BEnemyContoroller::YuureiNATKFunk); }
// What sets this kind apart is in its row: a longer afterHit of 0.6 and glideBack, which
// StrikeFunk passes to GoHome.
Routine BEnemyContoroller::YuureiNATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::NuraSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::NuraATK() { StartCoroutine(&BEnemyContoroller::NuraATKFunk); }
Routine BEnemyContoroller::NuraATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::HannyaSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::HannyaATK() { StartCoroutine(&BEnemyContoroller::HannyaATKFunk); }
Routine BEnemyContoroller::HannyaATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::ChotinSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::ChotinATK() { StartCoroutine(&BEnemyContoroller::ChotinNATKFunk); }
Routine BEnemyContoroller::ChotinNATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::HitotumeKozouSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::HitotumeKozouATK() { StartCoroutine(&BEnemyContoroller::HitotumeKozouATKFunk); }
Routine BEnemyContoroller::HitotumeKozouATKFunk() { return StrikeFunk(); }

void BEnemyContoroller::FoxSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::RunUp); }
void BEnemyContoroller::FoxATK() { StartCoroutine(&BEnemyContoroller::FoxATKFunk); }
Routine BEnemyContoroller::FoxATKFunk() { return StrikeFunk(); }

// --- the kinds that strike from where they stand

void BEnemyContoroller::IGSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::StayAndAim); }
void BEnemyContoroller::IGATK() { StartCoroutine(&BEnemyContoroller::IGATKFunk); }
Routine BEnemyContoroller::IGATKFunk() { return AimedStrikeFunk(); }

void BEnemyContoroller::TessoSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::StayAndAim); }
void BEnemyContoroller::TessoATK() { StartCoroutine(&BEnemyContoroller::TessoATKFunk); }
// With a lead of 0.4 and a strikeDelay of 0.6, the bite shows for 0.2 s before the damage.
Routine BEnemyContoroller::TessoATKFunk() { return AimedStrikeFunk(); }

void BEnemyContoroller::YukinkoSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::StayAndAim); }
void BEnemyContoroller::YukinkoATK() { StartCoroutine(&BEnemyContoroller::YukinkoATKFunk); }
Routine BEnemyContoroller::YukinkoATKFunk() { return AimedStrikeFunk(); }

void BEnemyContoroller::YoukoSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::StayAndAim); }
void BEnemyContoroller::YoukoATK() { StartCoroutine(&BEnemyContoroller::YoukoATKFunk); }

// Soul wisps gather around the hero, seven ticks, then strike.
Routine BEnemyContoroller::YoukoATKFunk() {
  // The effect starts at 0.7 s, the ticks run until 1.4 s, the strike sound comes at 1.9 s and the
  // blow at 2.0 s, which equals the row's strikeDelay. After effectLead the waits are literals, so
  // a new timing has to be made here as well as in the table.
  const EnemyKindData* k = Kind();
  if (!k) co_return;
  // 1.
  Trigger("NATK");
  ATKMovePosition = ATKPosition::NoMove;
  Ref<GameObject> effect = EffectAtTarget(k->effect, k->effectOffset);
  // 2.
  co_await Wait(k->effectLead);
  // 3. The wisps face the camera.
  if (auto e = effect.lock())
    if (auto camera = MainCamera.lock()) e->transform.LookAt(camera->gameObject().transform.position());
  // Reached even if the effect or the camera is gone; in that case just the turning is skipped.
  StartEffect(effect);
  // 4.
  for (int i = 0; i < 7; ++i) {
    // The wait comes before the sound, so the first tick is heard 0.1 s after the effect starts
    // and not together with it.
    co_await Wait(0.1f);
    PlayCharaSound(21);
  }
  // 5.
  co_await Wait(0.1f);
  co_await Wait(0.4f);
  PlaySound(k->sound);
  // 6.
  co_await Wait(0.1f);
  EnemyTargetSelectAndATK(EnemyNATKDamage);
  // 7.
  co_await Wait(k->afterHit);
  GoHome(k->glideBack);
}

void BEnemyContoroller::BakuSkilldeceide() { SingleAttackDecide(&BEnemyContoroller::StayAndAim); }
void BEnemyContoroller::BakuATK() { StartCoroutine(&BEnemyContoroller::BakuATKFunk); }

// The dream-eater trumpets first; its haze spreads over the hero just before the hit.
Routine BEnemyContoroller::BakuATKFunk() {
  // The waits before the hit are fixed here: the sound at 0.2 s, the haze at 0.7 s, the blow at
  // 0.9 s. They agree with effectLead and strikeDelay in the row, but are not read from it, so
  // change both together.
  const EnemyKindData* k = Kind();
  if (!k) co_return;
  // 1.
  Trigger("NATK");
  ATKMovePosition = ATKPosition::NoMove;
  Ref<GameObject> effect = EffectAtTarget(k->effect, k->effectOffset);
  // 2.
  co_await Wait(0.2f);
  PlaySound(k->sound);
  // 3.
  co_await Wait(0.5f);
  // AimedStrikeFunk starts effect and sound together. Here the sound leads by 0.5 s, which is why
  // this kind has its own routine.
  StartEffect(effect);
  // 4.
  co_await Wait(0.2f);
  EnemyTargetSelectAndATK(EnemyNATKDamage);
  // 5.
  co_await Wait(k->afterHit);
  GoHome(k->glideBack);
}

}  // namespace kagura
