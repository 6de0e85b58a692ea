// The hit pipeline, break and death, the defeated enemy's rewards and drops,
// the party's defeat, and the floating damage numbers.
#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BTxAnimation.h"
#include "battle/BaseCharacter.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

constexpr Color kHealColor{0.38039216f, 0.6901961f, 0.4627451f, 1.f};
constexpr Color kCriticalColor{0.93333334f, 0.7647059f, 0.27058825f, 1.f};
constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};

// Cuts towards zero, 12.9 to 12, and pins values an int cannot hold, since converting those is
// undefined in C++. The upper limit rounds to 2 to the power 31 as a float, so the test must be
// "at least", not "greater".
int TruncDamage(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.f) return INT_MAX;
  if (v <= -2147483648.f) return INT_MIN;
  return int(v);
}

BaseCharacter* CharacterOf(GameObject* o) { return o ? o->GetComponent<BaseCharacter>() : nullptr; }

// Without a save the total is 0, so callers can add it unconditionally.
int BenefitTotal(const SaveJson* s, int no) {
  return s ? SkillItemData::RibirthBenefit::Total(s->SaveDataClass.RiUp, no) : 0;
}

}  // namespace

// --- one hit

void BaseCharacter::ATKDamageFunk(GameObject* targetobj, float BreakDamageVal, bool DeathBreakJudge, float SkillRatio) {
  // This object strikes and targetobj is struck. The steps share state through members:
  // AvoidSuccess and lastHitIgnored_ describe the latest hit, while CriticalSuccess and the
  // target's ATKHit are raised here and not lowered. With DeathBreakJudge false, HP and break
  // still drop, but the fall or break waits for a later DeathBreakJudgeFunk.
  BaseCharacter* T = CharacterOf(targetobj);
  if (!T) return;
  // A fallen hero takes no more hits: no evasion, no healing, no second fall, no hit effect.
  lastHitIgnored_ = T->IsHero() && T->NowHp <= 0;
  if (lastHitIgnored_) return;
  // Each blow of an action shows where it lands.
  EmitOnActionEffects(targetobj->transform.position());
  Random& random = world().random;
  // 1. Spread.
  const float v = random.Range(0.95f, 1.05f);
  // 2. Critical.
  float k = 1.f;
  // The roll starts at 0.1, so a critical stat of 0 can never succeed; a stat of 20 succeeds about
  // one time in five.
  const float c = random.Range(0.1f, 100.f);
  if (c < float(Status[5])) {
    CriticalSuccess = true;
    k = 1.25f;
    // The bonuses add to the factor and do not multiply it: an option sum of 30 gives 1.25 + 0.30
    // = 1.55.
    if (IsHero() && OptionSum(12) > 0) k += float(OptionSum(12)) / 100.f;
    k += CriticalFactorBonus;
  }
  // 3. Defence, halved on a broken target.
  float D = float(T->Status[2]);
  if (T->Broken()) D /= 2.f;
  // 4. Evasion: only a faster target gains from the speed gap, at most 35 points.
  AvoidSuccess = false;
  // Ten points of speed give one point of chance. A gap of 120 adds 12, so with an evasion stat of
  // 5 the chance is 17. Gaps from 350 up give the full 35, and a slower target loses nothing.
  const int gap = T->Status[3] - Status[3];
  const int e = gap > -10 ? gap / 10 : 0;
  const float chance = float(T->Status[4] + std::min(e, 35));
  const float r = random.Range(0.f, 100.f);
  int damage = 0;
  auto* sa = dynamic_cast<BSamuraiController*>(T);
  if (r < chance) {
    // 5.
    AvoidSuccess = true;
    // Paid to the one who dodged, from its own options, not to the striker.
    if (T->IsHero()) T->EvasionPayout();
  } else {
    // 6. The damage, at least 1.
    T->ATKHit = true;
    const float level = float(Lv) / 100.f + 1.f;
    // Half the defence is taken from the attack, then skill ratio, level, critical and spread
    // multiply. Attack 200, defence 100, ratio 150 and level 20 give 1.5 x 150 x 1.2 = 270 before
    // spread; on a broken target the defence counts as 50 and the result is 315.
    damage = TruncDamage(v * (k * ((SkillRatio / 100.f) * (float(Status[1]) - D * 0.5f) * level)));
    // Half the defence can exceed the attack; without this floor such a hit would be negative,
    // which the label shows as healing.
    damage = std::max(damage, 1);
    if (auto* en = dynamic_cast<BEnemyContoroller*>(T)) {
      // Only a hit that lands wears the break gauge down, and only a youkai's.
      en->NowBreak -= BreakDamageVal;
      en->BreakSliderValueCal();
    }
  }
  // 7.
  DamageTxAppearAndColorChange(DamageTxPositionCal(targetobj), damage, k);
  // 8.
  if (T->NowHp > 0) {
    T->deathJudged_ = false;  // standing (again): its fall is judged anew
    T->NowHp = std::max(0, T->NowHp - damage);
    if (T->IsHero()) T->HpSliderTxChange();
  }
  // 9, 10. A samurai in his stance does not flinch: he answers.
  const bool stance = sa && sa->IaiStance;
  if (!T->Broken() && !AvoidSuccess && !stance) T->Trigger("Damage");
  // Tested after the HP loss, so a samurai felled by this blow does not answer. A dodged blow
  // still sets up the counter.
  if (stance && sa->Alive()) {
    sa->CounterBEnemyController = RefTo(dynamic_cast<BEnemyContoroller*>(this));
    sa->IaiCounter = true;
  }
  // 11.
  if (DeathBreakJudge) DeathBreakJudgeFunk(targetobj);
}

// Runs on the hero who dodged, so options, buffs and healing are all its own. Both buff
// recalculations must follow the new entry for the boost to reach the stats.
void BaseCharacter::EvasionPayout() {
  // The hero's evasion options: healing, an attack boost for a turn, skill points.
  HealPercent(OptionSum(16));
  if (const int up = OptionSum(17); up > 0) {
    BuffAddFunk(1, up, 0, 1, "DodgeATKUp", BuffDataList);
    BuffStatusChangeCal();
    BuffAddStatusCal();
  }
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  // A negative option sum is held at 0 so that a dodge cannot cost skill points.
  bc->WazaVal += std::max(OptionSum(18), 0);
  // While the samurai's "見切り" marker lasts, his dodges also pay its bonus.
  if (IsSamurai())
    for (const BuffData& b : BuffDataList)
      if (b.BuffName == "MWR") bc->WazaVal += SkillBonus(11, 1);
  bc->WazaTxChange();
}

// --- break and death

void BaseCharacter::DeathBreakJudgeFunk(GameObject* targetobj) {
  BaseCharacter* T = CharacterOf(targetobj);
  if (!T) return;
  // Death is tested before break: a target that loses its last HP and its last break together
  // falls and does not also enter the broken state.
  if (T->NowHp <= 0) {
    // Judged once: later hits of the same action find it already fallen.
    if (T->deathJudged_) return;
    T->deathJudged_ = true;
    if (T->BreakTurn <= 0) T->Trigger("Damage");
    if (T->IsHero())
      HeroDown(*T);
    else if (auto* en = dynamic_cast<BEnemyContoroller*>(T))
      EnemyDown(*en);
    return;
  }
  // BreakTurn keeps a broken target from breaking again on each further hit, which would restart
  // its turns and pay the breaker's options again.
  if (T->Broken() && T->BreakTurn <= 0) FreshBreak(*T);
}

// T's HP is already 0 here, so the check on both heroes below finds one alive only if the other
// still stands; then the battle goes on.
void BaseCharacter::HeroDown(BaseCharacter& T) {
  T.ATBVal = -1000.f;
  T.Status[3] = 0;
  T.Trigger("Down");
  if (auto* sa = dynamic_cast<BSamuraiController*>(&T)) {
    sa->IaiStance = false;
    sa->IaiCounter = false;
    // Nothing of his stance stays on a fallen samurai.
    StopEffect(sa->EffIaiStance);
  }
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  auto sa = bc->BSamuraiControllerScript.lock();
  auto mi = bc->BMikoControllerScript.lock();
  if ((sa && sa->Alive()) || (mi && mi->Alive())) return;
  // The last hero to fall runs the defeat: a hero lives as long as the scene.
  T.StartCoroutine(&BaseCharacter::PlayerAllDeadFunk);
}

void BaseCharacter::EnemyDown(BEnemyContoroller& T) {
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  // Stays up until EnemyDeathFunk finds no further enemy at 0 HP.
  bc->NowEnemyDeath = true;
  T.ATBVal = -1000.f;
  // Closes the gap in the numbering: when number 1 of 0, 1, 2 falls, number 2 becomes 1. The
  // fallen one keeps its number while it is still listed.
  for (auto& r : bc->EnemyControllerList)
    if (auto e = r.lock(); e && e->EnemyNo > T.EnemyNo) e->EnemyNo -= 1;
  // Everyone's time bar is set back by the same amount, so the order among those still standing
  // does not change.
  const float drop = float(bc->AllCharaSpeed / 5);
  for (auto* hero : {static_cast<BaseCharacter*>(bc->BSamuraiControllerScript.lock().get()),
                     static_cast<BaseCharacter*>(bc->BMikoControllerScript.lock().get())})
    if (hero) hero->ATBVal -= drop;
  for (auto& r : bc->EnemyControllerList)
    if (auto e = r.lock()) e->ATBVal -= drop;
  // Started on the striker, not on the fallen enemy, because the routine destroys that enemy
  // halfway and still has the turn and the drops to handle.
  StartCoroutine(&BaseCharacter::EnemyDeathFunk, RefTo(&T));
}

// This object is the breaker and T the broken one. The options paid below are the breaker's, and a
// youkai breaker gets none.
void BaseCharacter::FreshBreak(BaseCharacter& T) {
  // 1.
  T.Trigger("Break");
  T.BreakTurn = 2;
  if (auto* en = dynamic_cast<BEnemyContoroller*>(&T)) {
    en->TameTurn = false;
    if (GameObject* tame = Lookup(&en->gameObject(), "youkai " + en->gameObject().name).At("EffTame"))
      if (auto* p = tame->GetComponent<ParticleSystem>()) p->Stop();
  }
  // 2. The breaker's options.
  auto bc = BattleControllerScript.lock();
  if (IsHero()) {
    HealPercent(OptionSum(13));
    if (const int up = OptionSum(14); up > 0) BuffAddFunk(1, up, 0, 2, "BreakATKUp", BuffDataList);
    if (bc && OptionSum(15) > 0) {
      bc->WazaVal += OptionSum(15);
      bc->WazaTxChange();
    }
  }
  // 3.
  if (bc)
    if (GameObject* eff = FreePoolObject(bc->EffBreakArray)) {
      ChangeScaleForCameraDistance(eff, T.transform().position());
      StartEffect(eff);
    }
  PlayBattleSound(12);
  // 4.
  StartCoroutine(&BaseCharacter::BreakSlowMotion);
}

Routine BaseCharacter::BreakSlowMotion() {
  auto bc = BattleControllerScript.lock();
  // The slow motion is a tenth of the battle speed, so speed 2 runs at 0.2. The speed is read
  // again after the wait in case it changed; the earlier value serves if the controller is gone.
  const float speed = bc ? bc->BattleSpeed : 1.f;
  world().time.timeScale = speed * 0.1f;
  co_await Wait(0.1f);
  bc = BattleControllerScript.lock();
  world().time.timeScale = bc ? bc->BattleSpeed : speed;
}

// --- a defeated enemy

Routine BaseCharacter::EnemyDeathFunk(Ref<BEnemyContoroller> target) {
  // 1.
  auto en = target.lock();
  if (!en) co_return;
  // Everything needed later is copied now, since the enemy is destroyed before the drops are
  // rolled. The lock is then released so that the routine does not keep the enemy alive while it
  // waits.
  const glm::vec3 position = en->transform().position();
  const int enemyType = en->EnemyType;
  const int lootKind = en->ItemEnemyType;
  const int level = en->Lv;
  en.reset();
  co_await Wait(0.8f);
  // 2. Effect, rewards, and the enemy leaves the list.
  auto bc = BattleControllerScript.lock();
  if (!bc) co_return;
  if (GameObject* eff = FreePoolObject(bc->EffDeathArray)) {
    ChangeScaleForCameraDistance(eff, position);
    StartEffect(eff);
  }
  PlayBattleSound(6);
  if (GameController* gc = gameController()) {
    const int exp = EnemyExp(level);
    // Each hero still standing gets the full amount, not a share; a fallen one gets nothing.
    if (auto sa = bc->BSamuraiControllerScript.lock(); sa && sa->Alive()) GetExpFunk(0, exp);
    if (auto mi = bc->BMikoControllerScript.lock(); mi && mi->Alive()) GetExpFunk(1, exp);
    if (SaveJson* s = saveJson()) {
      int& money = s->SaveDataClass.Money;
      money = SaveBounds::Add(money, gc->GetMoneyCal(level), SaveBounds::Amount);
    }
  }
  if (auto dying = target.lock()) {
    // The enemy leaves the list before it is destroyed, so the scans below do not meet it. Handles
    // that have already expired are swept out in the same pass.
    std::erase_if(bc->EnemyControllerList, [&](const Ref<BEnemyContoroller>& r) {
      auto e = r.lock();
      return !e || e == dying;
    });
    world().Destroy(&dying->gameObject());
  }
  co_await Wait(0.1f);
  // 3. The bars fill again, or the wave is cleared.
  bc = BattleControllerScript.lock();
  if (!bc) co_return;
  bool otherDying = false, remain = false;
  for (auto& r : bc->EnemyControllerList)
    if (auto e = r.lock()) {
      remain = true;
      // While another listed enemy is at 0 HP, the death flag stays up and neither TurnFinished
      // nor WaveCleared is called from here.
      if (e->NowHp <= 0) otherDying = true;
    }
  bc->NowEnemyDeath = otherDying;
  // Chosen after the removal, so the fallen enemy cannot be picked again.
  bc->FirstTargetSelect();
  if (!otherDying) {
    if (remain)
      bc->TurnFinished();
    else
      bc->WaveCleared();
  }
  co_await Wait(0.1f);
  // 4. Drops.
  RollDrops(position, enemyType, lootKind);
}

// An ExpCal result of 200 with a benefit of 15 pays 200 x 115 / 100 = 230. The product is formed
// in a wider type, as it could overflow an int before the division, and is then clamped back.
int BaseCharacter::EnemyExp(int level) const {
  const GameController* gc = gameController();
  if (!gc) return 0;
  // Rebirth benefit 0 raises the experience of every defeated enemy by its percent.
  const long long pay = static_cast<long long>(gc->ExpCal(level)) * (100 + BenefitTotal(saveJson(), 0)) / 100;
  return int(std::clamp(pay, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

// One roll decides both whether something drops and what. Type 0 with a benefit of 5 has T = 40:
// below 4 a red box, from 4 to 39 an item, otherwise nothing. Type 1 turns this round: with T =
// 80, below 16 is an item and 16 to 79 a red box.
void BaseCharacter::RollDrops(glm::vec3 position, int enemyType, int lootKind) {
  const int a = world().random.Range(0, 100);
  const int t = enemyType == 1 || enemyType == 3 ? 80 : 35;
  const int T = t + BenefitTotal(saveJson(), 3);
  if (a < T) {
    bool redBox = false;
    if (enemyType == 0)
      redBox = a < T / 10;
    else if (enemyType == 1)
      redBox = !(a < T / 5);
    else
      redBox = a < T / 3;
    if (redBox)
      RedTresureBoxGetFunk(position);
    else
      TresureBoXItemGetFunk(position, false, 0, lootKind);
  }
  // These come on top of the roll, whatever it gave, so a type 3 enemy leaves at least two rewards
  // and at most three.
  if (enemyType == 2 || enemyType == 3) RedTresureBoxGetFunk(position);
  if (enemyType == 3) TresureBoXItemGetFunk(position, true, 0, lootKind);
}

void BaseCharacter::RedTresureBoxGetFunk(glm::vec3 EDeathPosition) {
  // Counted before anything is shown, so the box is earned even if no pooled object is free to
  // display it.
  if (SaveJson* s = saveJson()) s->SaveDataClass.RTBox = SaveBounds::Add(s->SaveDataClass.RTBox, 1, SaveBounds::Count);
  ShowTreasureBox(EDeathPosition, 7, false);
}

void BaseCharacter::TresureBoXItemGetFunk(glm::vec3 EDeathPosition, bool MeihinGet, int GetType, int EnemyType) {
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (!gc || !s) return;
  // Must run before the two fields are read, or the box would show the previous item. The light
  // marks ranks above 2.
  gc->GetItemFunc(MeihinGet, GetType, EnemyType);
  // The loot generator leaves the new item's equipment type and rank behind.
  ShowTreasureBox(EDeathPosition, s->GetItemName, s->GetItemRank > 2);
}

void BaseCharacter::ShowTreasureBox(glm::vec3 position, int material, bool light) {
  auto bc = BattleControllerScript.lock();
  GameObject* box = bc ? FreePoolObject(bc->EffTresureBoxArray) : nullptr;
  if (!box) return;
  // The box appears half a unit below the point where the enemy stood.
  ChangeScaleForCameraDistance(box, position - glm::vec3(0.f, 0.5f, 0.f));
  bc->TresureBoxMaterialSet(box, material);
  // Pooled boxes are used again, so the light is switched both ways; one left on by an earlier
  // drop would otherwise shine here.
  if (GameObject* l = box->Find("Light")) l->SetActive(light);
  StartEffect(box);
}

// --- the party's defeat

Routine BaseCharacter::PlayerAllDeadFunk() {
  // 1. Marked and saved (a re-fight only saves).
  GameController* gc = gameController();
  SaveJson* s = saveJson();
  if (gc && s) {
    // With -1 or 3 the defeat is marked in the save, and 3 also sets the day back to 1. The save
    // is written before the first wait, so it stands even if the scenes that follow are cut short.
    const int kiwami = gc->KiwamiBattleNo;
    if (kiwami == -1 || kiwami == 3) s->SaveDataClass.PDead = true;
    if (kiwami == 3) s->SaveDataClass.MNowDay = 1;
    s->Save(s->SaveDataClass);
  }
  co_await Wait(1.f);
  // 2.
  PlayBattleSound(17);
  if (SoundManager* sm = soundManager()) sm->BGMAutioStart({});
  if (auto bc = BattleControllerScript.lock()) {
    SetShown(bc->DeadAllPanel, true);
    StartEffect(bc->EffDeadAll);
    StartEffect(bc->EffDeadAllChara);
  }
  co_await Wait(3.f);
  // 3.
  if (GameController* g = gameController()) g->SceneChangeFunk(0);
}

// --- hit effects and damage numbers

void BaseCharacter::DamageEffectPlay(GameObject* targetobj) {
  // Reads the flags of this combatant's latest hit, so it has to be called straight after that hit
  // and before the next one.
  if (AvoidSuccess || lastHitIgnored_ || !targetobj) return;
  auto bc = BattleControllerScript.lock();
  GameObject* eff = bc ? FreePoolObject(bc->EffDamageArray) : nullptr;
  if (!eff) return;
  ChangeScaleForCameraDistance(eff, targetobj->transform.position());
  StartEffect(eff);
}

// Goes from world to screen to canvas. With no camera, no target or no screen point it falls back
// to the canvas origin, and the number is still shown.
glm::vec2 BaseCharacter::DamageTxPositionCal(GameObject* targetobj) {
  Camera* cam = MainCamera.lock().get();
  if (!cam || !targetobj) return {0.f, 0.f};
  const Screen& screen = *world().services.screen;
  auto p = cam->WorldToScreen(targetobj->transform.position(), screen.width, screen.height);
  if (!p) return {0.f, 0.f};
  return world().input.ScreenToCanvas({p->x, p->y});
}

void BaseCharacter::DamageTxAppearAndColorChange(glm::vec2 damagetxposition, int damage, float critical) {
  auto bc = BattleControllerScript.lock();
  GameObject* label = bc ? FreePoolObject(bc->DamageTxArray) : nullptr;
  if (!label) return;
  Random& random = world().random;
  // The random offset keeps the numbers of quick successive hits from covering one another.
  // Healing sits 40 lower than damage.
  glm::vec2 at = damagetxposition + glm::vec2(random.Range(0.f, 20.f), random.Range(200.f, 250.f));
  if (damage < 0) at.y -= 40.f;
  if (auto* rect = label->GetComponent<RectTransform>()) {
    // The point is on the canvas; the label sits in its box, measured from the box's corner.
    const auto* box = label->parent() ? label->parent()->GetComponent<RectTransform>() : nullptr;
    const glm::vec2 origin = box ? box->CanvasRect().min : glm::vec2(0.f);
    rect->anchorMin = rect->anchorMax = glm::vec2(0.f);
    // With both anchors at zero the position counts from the parent's corner: a point at (400,
    // 300) in a box starting at (100, 50) becomes (300, 250).
    rect->anchoredPosition = at - origin;
  }
  if (auto* text = label->GetComponent<Text>()) {
    if (damage < 0) {
      // Widened before the sign is turned, because the lowest int has no positive counterpart.
      text->text = std::to_string(-static_cast<long long>(damage));
      text->color = kHealColor;
    } else if (AvoidSuccess) {
      text->text = "回避";
      text->color = kWhite;
    } else {
      text->text = std::to_string(damage);
      // An ordinary hit passes a factor of 1 and a critical starts from 1.25, so 1.2 separates the
      // two.
      text->color = critical > 1.2f ? kCriticalColor : kWhite;
    }
  }
  // The timer is reset before the label is shown, since a reused label still holds the time of its
  // last run. Showing it also takes it out of the free pool.
  if (auto* anim = label->GetComponent<BTxAnimation>()) anim->MovingTimer = 0.f;
  label->SetActive(true);
}

}  // namespace kagura
