// The samurai's four iai stances and their counter-cuts: he sheathes his sword
// and, until his next turn, answers every enemy hit with a cut of the stance.
#include <algorithm>

#include "battle/BEnemyContoroller.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace kagura {

namespace {

// What tells the four stances apart, by `IaiWhich`.
struct IaiRow {
  int skill;
  // The stance's guard: defence +guard % ("Iaiguard"), or evasion +dodge ("IaiMakotododge").
  int guard;
  int dodge;
  // The counter's effect and its second sound (-1 none).
  Ref<GameObject> BSamuraiController::* effect;
  int sound;
  // Which equipment bonus of the skill (slot 0) the counter adds: to its break / 100, or to its ratio.
  bool breakBonus;
  bool ratioBonus;
};
constexpr IaiRow kIai[] = {
    {2, 40, 0, &BSamuraiController::EffIai, 0, false, false},
    {22, 50, 0, &BSamuraiController::EffIaiHou, 8, true, false},
    {32, 30, 0, &BSamuraiController::EffIaiGeki, 2, false, true},
    {42, 0, 50, &BSamuraiController::EffIaiMakoto, -1, false, false},
};
constexpr int kMakoto = 3, kGeki = 2, kHou = 1, kPlain = 0;

const IaiRow* IaiOf(int which) { return which >= 0 && which < 4 ? &kIai[which] : nullptr; }

}  // namespace

void BSamuraiController::SamuraiIaiStance() { StartCoroutine(&BSamuraiController::IaiStanceFunk, kPlain); }
void BSamuraiController::SamuraiIaiHouStance() { StartCoroutine(&BSamuraiController::IaiStanceFunk, kHou); }
void BSamuraiController::SamuraiIaiGekiStance() { StartCoroutine(&BSamuraiController::IaiStanceFunk, kGeki); }
void BSamuraiController::SamuraiIaiMakotoStance() { StartCoroutine(&BSamuraiController::IaiStanceFunk, kMakoto); }

void BSamuraiController::SamuraiIai() { StartCoroutine(&BSamuraiController::IaiCounterFunk, kPlain); }
void BSamuraiController::SamuraiIaiHou() { StartCoroutine(&BSamuraiController::IaiCounterFunk, kHou); }
void BSamuraiController::SamuraiIaiGeki() { StartCoroutine(&BSamuraiController::IaiCounterFunk, kGeki); }
void BSamuraiController::SamuraiIaiMakoto() { StartCoroutine(&BSamuraiController::IaiCounterFunk, kMakoto); }

bool BSamuraiController::StartIaiCounter() {
  IaiCounter = false;
  if (!IaiOf(IaiWhich) || !Alive() || CounterBEnemyController.expired()) return false;
  ATKMovePosition = ATKPosition::NoMove;
  // Acting: the bars stay still until his walk back ends.
  CharcterSituation = Situation::Wait;
  void (BSamuraiController::* counters[])() = {&BSamuraiController::SamuraiIai, &BSamuraiController::SamuraiIaiHou,
                                               &BSamuraiController::SamuraiIaiGeki,
                                               &BSamuraiController::SamuraiIaiMakoto};
  (this->*counters[IaiWhich])();
  return true;
}

Routine BSamuraiController::IaiStanceFunk(int which) {
  const IaiRow& row = *IaiOf(which);
  // 1.
  if (auto a = MyAnimator.lock()) a->ResetTrigger("IaiStanceRelease");
  Trigger("IaiStance");
  IaiWhich = which;
  IaiStance = true;
  // 2.
  co_await Wait(0.2f);
  co_await Wait(0.2f);
  co_await Wait(0.15f);
  // 3.
  PlayCharaSound(9);
  co_await Wait(0.25f);
  // 4.
  KatanaHipAppear();
  PlayCharaSound(7);
  co_await Wait(0.4f);
  // 5. The aura stays while the stance lasts.
  StartEffect(EffIaiStance);
  PlayBattleSound(6);
  co_await Wait(0.2f);
  // 6. The stance's own effect.
  if (which == kPlain) {
    Heal(int(static_cast<long long>(Status[0]) * std::max(SkillBonus(2, 1), 0) / 100));
    if (const int dodge = SkillBonus(2, 0); dodge > 0) {
      BuffAddFunk(4, 0, dodge, 2, "Iaidodge", BuffDataList);
      StatusUp(4);
    }
  }
  if (row.guard > 0) {
    BuffAddFunk(2, row.guard, 0, 2, "Iaiguard", BuffDataList);
    StatusUp(2);
  }
  if (row.dodge > 0) {
    BuffAddFunk(4, 0, row.dodge, 2, "IaiMakotododge", BuffDataList);
    StatusUp(4);
  }
  PlayBattleSound(10);
  ReturnFunk();
  if (which == kMakoto) SpecialSpent();
}

Routine BSamuraiController::IaiCounterFunk(int which) {
  const IaiRow& row = *IaiOf(which);
  const Ref<BEnemyContoroller> foe = CounterBEnemyController;
  auto foeObject = [&foe]() -> GameObject* {
    auto e = foe.lock();
    return e ? &e->gameObject() : nullptr;
  };
  const bool all = which == kGeki && SkillBonus(32, 1) > 0;
  // 1.
  IaiImmediately = true;
  // 2.
  co_await Wait(0.2f);
  // 3.
  Trigger("IaiSlash");
  BreakDamage = BreakOf(row.skill) + (row.breakBonus ? float(SkillBonus(row.skill, 0)) / 100.f : 0.f);
  const int R = Ratio(row.skill) + (row.ratioBonus ? SkillBonus(row.skill, 0) : 0);
  if (which == kMakoto) BackGround(1);
  // 4.
  co_await Wait(0.1f);
  KatanaRightArmAppear();
  if (which == kMakoto) {
    co_await Wait(0.05f);
    PlayCharaSound(6);
    co_await Wait(0.05f);
  } else {
    co_await Wait(0.1f);
  }
  // 5.
  if (all)
    StartSkillEffect(EffIaiGekiAll);
  else
    PlaceEffect(this->*row.effect, foeObject());
  PlayCharaSound(10);
  if (row.sound >= 0) PlayCharaSound(row.sound);
  co_await Wait(0.15f);
  // 6.
  if (which == kHou) Heal(int(static_cast<long long>(Status[0]) * std::max(SkillBonus(22, 1), 0) / 100));
  if (all)
    Wave(BreakDamage, float(R), true);
  else
    Hit(foeObject(), BreakDamage, float(R));
  Trigger("IaiStance");
  // 7.
  if (which == kMakoto) {
    co_await Wait(0.3f);
    BackGround(0);
    co_await Wait(0.3f);
    ReturnFunk();
  } else {
    co_await Wait(0.6f);
    ReturnFunk();
  }
  co_await Wait(0.2f);
  // Still in his stance, the sword goes back to his hip; his next turn draws it again.
  if (IaiStance) KatanaHipAppear();
}

}  // namespace kagura
