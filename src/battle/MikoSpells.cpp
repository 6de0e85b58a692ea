// The shrine maiden's normal attack and her spells, each a routine of the steps
// its table gives; the three special spells are in MikoSpecials.cpp.
#include <algorithm>

#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Gives null when the object is gone or carries no BaseCharacter. The local lock ends with the
// call, so the returned pointer keeps nothing alive: use it at once and do not hold it across a
// wait.
BaseCharacter* CharacterOf(const Ref<GameObject>& o) {
  auto obj = o.lock();
  return obj ? obj->GetComponent<BaseCharacter>() : nullptr;
}

}  // namespace

// --- the terms of the routines

void BMikoController::BuffBothHeroes(int stat, int ratio, int value, const std::string& name) {
  // The clamp protects the index into EffStatuUp and nothing else; BuffAddFunk still receives stat
  // as it was passed.
  const size_t s = size_t(std::clamp(stat, 0, kStatusCount - 1));
  // The 2 is the number of turns. Her own buff is placed before the samurai is looked up, so she
  // keeps it even when he cannot be found.
  BuffAddFunk(stat, ratio, value, 2, name, BuffDataList);
  StartEffect(EffStatuUp[s]);
  auto bc = BattleControllerScript.lock();
  auto sa = bc ? bc->BSamuraiControllerScript.lock() : nullptr;
  if (!sa) return;
  // The same record goes into his own list, so the two buffs run separately.
  sa->BuffAddFunk(stat, ratio, value, 2, name, sa->BuffDataList);
  StartEffect(sa->EffStatuUp[s]);
}

// Ask this before the first blow. A target that is already broken gives false, so the extra strike
// is reserved for a break that happens during the spell.
bool BMikoController::FollowUpArmed(int skillNo, const Ref<GameObject>& target) const {
  // "Not broken" as the battle tells it: a gauge remainder below 0.01 is broken already.
  const BaseCharacter* t = CharacterOf(target);
  // The second bonus of the skill doubles as the switch: at 0 there is no follow-up at all.
  return SkillBonus(skillNo, 1) > 0 && t && !t->Broken();
}

// The counterpart of FollowUpArmed, asked after the blow. Together they mean that the target was
// whole before, is broken now and still has life left; one that fell gets no second strike.
bool BMikoController::BrokenAndStanding(const Ref<GameObject>& target) {
  const BaseCharacter* t = CharacterOf(target);
  return t && t->NowHp > 0 && t->Broken();
}

// The specials call this with 1 when they begin and with 0 after the strike, so each darkening
// needs its matching call.
void BMikoController::BackGround(int allBlack) {
  if (auto bc = BattleControllerScript.lock()) bc->BackGroundMaterialChange(allBlack);
}

// --- starters

void BMikoController::MikoNATK() { StartCoroutine(&BMikoController::NATK); }
void BMikoController::MikoShinkouYaarashi() { StartCoroutine(&BMikoController::ShinkouYaarashi); }
void BMikoController::MikoShouKon() { StartCoroutine(&BMikoController::ShouKon); }
void BMikoController::MikoKouBounoZin() { StartCoroutine(&BMikoController::KouBounoZin); }
void BMikoController::MikoTumuziKaze() { StartCoroutine(&BMikoController::TumuziKaze); }
void BMikoController::MikoYuukonRanbu() { StartCoroutine(&BMikoController::YuukonRanbu); }
void BMikoController::MikoExplodeRen() { StartCoroutine(&BMikoController::ExplodeRen); }
void BMikoController::MikoYataGarasu() { StartCoroutine(&BMikoController::YataGarasu); }
void BMikoController::MikoTamashiOkuri() { StartCoroutine(&BMikoController::TamashiOkuri); }
void BMikoController::MikoShuurei() { StartCoroutine(&BMikoController::Shuurei); }
void BMikoController::MikoKaminoSabaki() { StartCoroutine(&BMikoController::KaminoSabaki); }
void BMikoController::MikoAratamaShourai() { StartCoroutine(&BMikoController::AratamaShourai); }
void BMikoController::MikoSintakunoGi() { StartCoroutine(&BMikoController::SintakunoGi); }

// --- routines

Routine BMikoController::NATK() {
  // The target is settled once, at the start, and kept as a handle. It is locked again at each use
  // because the enemy may be gone after a wait.
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  // 1.
  Trigger("NATK");
  // The normal attack has no skill number, so its break and its ratio of 100 are written here. The
  // same 0.5 is passed to Hit below; change both.
  BreakDamage = 0.5f;
  // 2.
  co_await Wait(0.2f);
  // 3.
  PlaceEffect(EffMiNATK, target.lock().get());
  // 4.
  co_await Wait(0.2f);
  // 5.
  PlayCharaSound(1);
  // 6.
  co_await Wait(0.5f);
  // 7.
  Hit(target.lock().get(), 0.5f, 100.f);
  // 8.
  co_await Wait(0.6f);
  // 9.
  ReturnFunk();
}

Routine BMikoController::ShinkouYaarashi() {
  auto bc = BattleControllerScript.lock();
  // 1. A crowd makes the arrows stronger.
  Trigger("NATK");
  BreakDamage = BreakOf(0);
  // The first bonus counts in any case, the second just when more than one enemy is in the list at
  // the moment of casting. Enemies that fall later do not alter R.
  int R = Ratio(0) + SkillBonus(0, 0);
  if (bc && bc->EnemyControllerList.size() > 1) R += SkillBonus(0, 1);
  // Gives up the strong reference before the first wait, so that the suspended routine does not
  // keep the battle controller alive.
  bc.reset();
  // 2, 3.
  co_await Wait(0.6f);
  StartSkillEffect(EffShinkouYaarashi);
  PlayCharaSound(11);
  // 4, 5.
  co_await Wait(0.6f);
  // Each of the two waves carries half the break and half the ratio. R / 2 is a whole-number
  // division, so 125 gives 62 twice. The last argument is true for the closing wave alone.
  Wave(BreakDamage * 0.5f, float(R / 2), false);
  PlayCharaSound(0);
  PlayCharaSound(11);
  // 6, 7.
  co_await Wait(0.8f);
  Wave(BreakDamage * 0.5f, float(R / 2), true);
  PlayCharaSound(0);
  PlayCharaSound(11);
  // 8, 9.
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::ShouKon() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  Trigger("NATK");
  // The break bonus is stored in hundredths: a bonus of 50 adds 0.5 to the break.
  BreakDamage = BreakOf(1) + float(SkillBonus(1, 0)) / 100.f;
  const int R = Ratio(1);
  // Must be read before Hit, because afterwards a target broken by this very spell could no longer
  // be told from one that was broken already.
  const bool followUp = FollowUpArmed(1, target);
  co_await Wait(0.4f);
  PlaceEffect(EffShouKon, target.lock().get());
  PlayCharaSound(17);
  co_await Wait(0.4f);
  co_await Wait(0.1f);
  Hit(target.lock().get(), BreakDamage, float(R));
  // A spell that breaks its target strikes once more.
  if (followUp && BrokenAndStanding(target)) {
    co_await Wait(0.7f);
    // The follow-up has the full ratio plus the second bonus, and the same break as the first
    // blow.
    Hit(target.lock().get(), BreakDamage, float(R + SkillBonus(1, 1)));
  }
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::KouBounoZin() {
  Trigger("NATK");
  co_await Wait(0.7f);
  StartSkillEffect(EffKouBounoZin);
  PlayCharaSound(24);
  co_await Wait(0.9f);
  // These gains are percentages, so they go in as ratio with value 0. The two buffs have different
  // names, which keeps attack and defence as separate records.
  BuffBothHeroes(1, StatusGain(2, 1) + SkillBonus(2, 0), 0, "KoubouATK");
  BuffBothHeroes(2, StatusGain(2, 2) + SkillBonus(2, 1), 0, "KoubouDEF");
  PlayBattleSound(10);
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::TumuziKaze() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  auto bc = BattleControllerScript.lock();
  Trigger("NATK");
  BreakDamage = BreakOf(10);
  // The second bonus depends on WazaVal still being at least 40 at this point, so exactly 40 is
  // enough.
  int R = Ratio(10) + SkillBonus(10, 0);
  // Points left after its own cost.
  if (bc && bc->WazaVal >= 40) R += SkillBonus(10, 1);
  bc.reset();
  // Splits the spell over five hits after the bonuses are in. The division drops the remainder: an
  // R of 203 gives 40 a hit, 200 altogether.
  const float b = BreakDamage / 5.f, r = float(R / 5);
  co_await Wait(0.5f);
  PlaceEffect(EffTumuziKaze, target.lock().get());
  PlayCharaSound(12);
  co_await Wait(0.8f);
  for (int i = 0; i < 5; ++i) {
    // Marks the fifth hit, which alone passes true to Hit and is followed by the longer pause
    // before she returns.
    const bool last = i == 4;
    Hit(target.lock().get(), b, r, last);
    PlayCharaSound(0);
    co_await Wait(last ? 0.6f : 0.35f);
  }
  ReturnFunk();
}

Routine BMikoController::YuukonRanbu() {
  Trigger("NATK");
  // The bonuses are the other way round from ShouKon: the second one raises the break, in
  // hundredths, and the first one the ratio.
  BreakDamage = BreakOf(11) + float(SkillBonus(11, 1)) / 100.f;
  const int R = Ratio(11) + SkillBonus(11, 0);
  co_await Wait(0.8f);
  StartSkillEffect(EffYuukonRanbu);
  for (int i = 0; i < 6; ++i) {
    co_await Wait(0.1f);
    PlayCharaSound(19);
  }
  PlayCharaSound(18);
  co_await Wait(0.3f);
  Wave(BreakDamage * 0.5f, float(R / 2), false);
  co_await Wait(0.5f);
  PlayCharaSound(18);
  co_await Wait(0.3f);
  Wave(BreakDamage * 0.5f, float(R / 2), true);
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::ExplodeRen() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  // A boost for this turn only, in a record with no name of its own.
  CriticalBoost(StatusGain(12, 5) + SkillBonus(12, 1), BuffData{}.BuffName);
  Trigger("NATK");
  BreakDamage = BreakOf(12);
  const int R = Ratio(12) + SkillBonus(12, 0);
  co_await Wait(0.5f);
  PlaceEffect(EffExplodeRen, target.lock().get());
  PlayCharaSound(12);
  co_await Wait(0.2f);
  co_await Wait(0.2f);
  PlayCharaSound(1);
  co_await Wait(0.2f);
  PlayCharaSound(1);
  co_await Wait(0.5f);
  // Calls ATKDamageFunk directly and not through Hit, so it makes its own check that the target
  // still exists.
  if (auto t = target.lock()) ATKDamageFunk(t.get(), BreakDamage, true, float(R));
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::YataGarasu() {
  Trigger("NATK");
  BreakDamage = BreakOf(20) + float(SkillBonus(20, 0)) / 100.f;
  int R = Ratio(20);
  // The life is paid just when the bonus is there. With a Status[0] of 250 the price is 25; at 20
  // life left she drops to 1 and still gets the full bonus.
  if (const int bonus = SkillBonus(20, 1); bonus > 0) {
    // Her own life for power, never her last point of it.
    NowHp = std::max(1, NowHp - Status[0] / 10);
    HpSliderTxChange();
    R += bonus;
  }
  // Thirds for the three waves, again without the remainder: an R of 100 gives 33 each, 99 in
  // total.
  const float b = BreakDamage / 3.f, r = float(R / 3);
  co_await Wait(0.7f);
  StartSkillEffect(EffYataGarasu);
  PlayCharaSound(13);
  co_await Wait(0.1f);
  for (int i = 0; i < 3; ++i) {
    const bool last = i == 2;
    Wave(b, r, last);
    PlayCharaSound(0);
    co_await Wait(last ? 0.6f : 0.4f);
  }
  ReturnFunk();
}

Routine BMikoController::TamashiOkuri() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  Trigger("NATK");
  BreakDamage = BreakOf(21) + float(SkillBonus(21, 1)) / 100.f;
  const int R = Ratio(21) + SkillBonus(21, 0);
  co_await Wait(0.5f);
  PlaceEffect(EffTamashiOkuri, target.lock().get());
  // Seven ticks take 0.7 s; with the pauses after them the blow lands 1.3 s after the effect
  // starts, the same rhythm as Youko's attack.
  for (int i = 0; i < 7; ++i) {
    co_await Wait(0.1f);
    PlayCharaSound(21);
  }
  co_await Wait(0.1f);
  co_await Wait(0.4f);
  PlayCharaSound(18);
  co_await Wait(0.1f);
  Hit(target.lock().get(), BreakDamage, float(R));
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::Shuurei() {
  Trigger("NATK");
  co_await Wait(0.7f);
  StartSkillEffect(EffShuurei);
  PlayCharaSound(25);
  co_await Wait(1.5f);
  // Locked after the waits, so the points go to a controller that exists now. If it is gone, the
  // sound and the return still follow.
  if (auto bc = BattleControllerScript.lock()) {
    // Both bonuses are plain points here and are added to the gain without a condition. The
    // display does not follow by itself, hence WazaTxChange right after.
    bc->WazaVal += StatusGain(22, 6) + SkillBonus(22, 0) + SkillBonus(22, 1);
    bc->WazaTxChange();
  }
  PlayBattleSound(10);
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::KaminoSabaki() {
  Trigger("NATK");
  BreakDamage = BreakOf(30);
  const int R = Ratio(30) + SkillBonus(30, 0);
  // Its second bonus ("崩し状態時、威力+40%") strengthens the waves on every enemy broken when they strike.
  const int brokenBonus = SkillBonus(30, 1);
  // One wave over the enemies. It has no wait inside, so each wave is finished before the routine
  // goes on; R and the bonus are copied in and stay the same for the whole spell.
  auto wave = [this, R, brokenBonus](float breakDamage, bool judge, bool sound) {
    auto bc = BattleControllerScript.lock();
    if (!bc) return;
    // Iterates over a copy, so a hit that takes an enemy out of the controller's list cannot upset
    // the loop.
    const std::vector<Ref<BEnemyContoroller>> enemies = bc->EnemyControllerList;
    for (const auto& ref : enemies) {
      auto e = ref.lock();
      if (!e) continue;
      // Asked per enemy and per wave, before the hit. With R 150 and a bonus of 40, a broken enemy
      // takes 63 and another 50. An enemy broken by the last wave itself therefore gets no bonus
      // from it.
      const int ratio = e->Broken() ? (R + brokenBonus) / 3 : R / 3;
      Hit(&e->gameObject(), breakDamage, float(ratio), judge);
      if (sound) PlayCharaSound(15);
    }
  };
  co_await Wait(0.2f);
  StartSkillEffect(EffKamiNoSabaki);
  PlayCharaSound(12);
  co_await Wait(0.2f);
  PlayCharaSound(14);
  co_await Wait(0.6f);
  // The first two waves bring damage but no break; the whole break is kept for the third.
  wave(0.f, false, true);
  co_await Wait(0.4f);
  PlayCharaSound(15);
  co_await Wait(0.4f);
  wave(0.f, false, true);
  co_await Wait(0.8f);
  wave(BreakDamage, true, false);
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::AratamaShourai() {
  const Ref<GameObject> target = HandleOf(SelectedTarget());
  Trigger("NATK");
  BreakDamage = BreakOf(31) + float(SkillBonus(31, 0)) / 100.f;
  const int R = Ratio(31);
  // Read before either half of the spell lands, for the same reason as in ShouKon.
  const bool followUp = FollowUpArmed(31, target);
  co_await Wait(0.4f);
  PlaceEffect(EffAratamaShourai, target.lock().get());
  StartSkillEffect(EffAratamaShouraiNear);
  co_await Wait(0.1f);
  PlayCharaSound(14);
  co_await Wait(0.35f);
  co_await Wait(0.1f);
  PlayCharaSound(14);
  co_await Wait(0.1f);
  // Eight ticks, 0.8 s in all, with a second sound laid over the fifth.
  for (int i = 0; i < 8; ++i) {
    PlayCharaSound(19);
    if (i == 4) PlayCharaSound(14);
    co_await Wait(0.1f);
  }
  PlayCharaSound(14);
  co_await Wait(1.05f);
  PlayCharaSound(18);
  PlayCharaSound(15);
  co_await Wait(0.1f);
  // First half of the break and ratio, with false as the last argument; the second half below
  // passes true.
  Hit(target.lock().get(), BreakDamage * 0.5f, float(R / 2), false);
  co_await Wait(0.5f);
  PlayCharaSound(18);
  PlayCharaSound(15);
  co_await Wait(0.1f);
  Hit(target.lock().get(), BreakDamage * 0.5f, float(R / 2), true);
  PlayCharaSound(14);
  if (followUp && BrokenAndStanding(target)) {
    co_await Wait(0.7f);
    // Unlike ShouKon's follow-up this one carries no break, and its ratio is the full R plus the
    // bonus, not a half.
    Hit(target.lock().get(), 0.f, float(R + SkillBonus(31, 1)));
  }
  co_await Wait(0.6f);
  ReturnFunk();
}

Routine BMikoController::SintakunoGi() {
  Trigger("NATK");
  co_await Wait(0.7f);
  StartSkillEffect(EffSintakunoGi);
  PlayCharaSound(26);
  co_await Wait(0.9f);
  // The reverse of KouBounoZin: ratio is 0 and the gain goes in as value. The stat number must
  // match the second argument of StatusGain, 4 here and 5 below.
  BuffBothHeroes(4, 0, StatusGain(32, 4) + SkillBonus(32, 0), "ShintakuDodge");
  BuffBothHeroes(5, 0, StatusGain(32, 5) + SkillBonus(32, 1), "ShintakuCri");
  PlayBattleSound(10);
  co_await Wait(0.6f);
  ReturnFunk();
}

}  // namespace kagura
