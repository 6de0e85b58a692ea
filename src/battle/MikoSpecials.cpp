// The shrine maiden's three special spells: each strikes under a blackened sky
// and leaves the samurai stronger for three of his turns, his sword aglow.
#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace kagura {

namespace {

// What each special leaves on the samurai: a buff of one stat, named after the spell, and the
// sword element that his turn start reads back from that name.
struct SpecialRow {
  // This number must equal the one the routine hands to SpecialAftermath; for a number with no row
  // the gauge is still emptied, but the samurai gets no buff and no glow.
  int skill;
  int stat;
  const char* buff;
  int element;
};
constexpr SpecialRow kSpecials[] = {
    {40, 1, "Onigouka", 1},
    {41, 2, "Koorigeshiki", 2},
    {42, 3, "Raisengeki", 3},
};
constexpr int kSamuraiBuffPercent = 30, kSamuraiBuffTurns = 3;

}  // namespace

void BMikoController::MikoOniGouka() { StartCoroutine(&BMikoController::Onigouka); }
void BMikoController::MikoKooriGeshiki() { StartCoroutine(&BMikoController::KooriGeshiki); }
void BMikoController::MikoRaisengeki() { StartCoroutine(&BMikoController::Raisengeki); }

// Empties the gauge first, before looking for the samurai, so the special is spent even if he
// cannot be reached.
void BMikoController::SpecialAftermath(int skillNo) {
  NowSpecialVal = 0.f;
  SpecialSliderChange();
  auto bc = BattleControllerScript.lock();
  auto sa = bc ? bc->BSamuraiControllerScript.lock() : nullptr;
  for (const SpecialRow& row : kSpecials) {
    if (row.skill != skillNo || !sa) continue;
    // The 30 goes in as the ratio with a flat value of 0, and into his own list rather than hers,
    // so it runs on his count of three.
    sa->BuffAddFunk(row.stat, kSamuraiBuffPercent, 0, kSamuraiBuffTurns, row.buff, sa->BuffDataList);
    StartEffect(sa->EffStatuUp[size_t(row.stat)]);
    PlayBattleSound(10);
    sa->SwordGlowStart(row.element);
  }
}

Routine BMikoController::Onigouka() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  Trigger("NATK");
  BackGround(1);
  BreakDamage = BreakOf(40);
  const int R = Ratio(40);
  co_await Wait(0.3f);
  PlaceEffect(EffOnigouka, target.lock().get());
  PlayCharaSound(12);
  co_await Wait(0.7f);
  PlayBattleSound(5);
  PlayCharaSound(16);
  co_await Wait(0.8f);
  Hit(target.lock().get(), BreakDamage, float(R));
  co_await Wait(0.3f);
  BackGround(0);
  co_await Wait(0.3f);
  ReturnFunk();
  SpecialAftermath(40);
}

Routine BMikoController::KooriGeshiki() {
  Trigger("NATK");
  BackGround(1);
  BreakDamage = BreakOf(41);
  const int R = Ratio(41);
  co_await Wait(0.8f);
  StartSkillEffect(EffKooriGeshiki);
  co_await IceCrackSounds();
  Wave(BreakDamage, float(R), true);
  co_await Wait(0.3f);
  BackGround(0);
  co_await Wait(0.3f);
  ReturnFunk();
  SpecialAftermath(41);
}

Routine BMikoController::Raisengeki() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  // Her own flat 50 on stat 5 is added up front so that it already stands in her list when the hit
  // comes; it shares its name with the samurai's buff but lives in a separate list.
  BuffAddFunk(5, 0, 50, 1, "Raisengeki", BuffDataList);
  Trigger("NATK");
  BackGround(1);
  BreakDamage = BreakOf(42);
  const int R = Ratio(42);
  co_await Wait(0.7f);
  PlaceEffect(EffRaisengeki, target.lock().get());
  PlayCharaSound(14);
  PlayCharaSound(15);
  co_await Wait(0.6f);
  PlayCharaSound(15);
  co_await Wait(0.7f);
  PlayCharaSound(14);
  PlayCharaSound(0);
  Hit(target.lock().get(), BreakDamage, float(R));
  co_await Wait(0.3f);
  BackGround(0);
  co_await Wait(0.3f);
  ReturnFunk();
  SpecialAftermath(42);
}

}  // namespace kagura
