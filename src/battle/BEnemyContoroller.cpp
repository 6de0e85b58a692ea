#include "battle/BEnemyContoroller.h"

#include <algorithm>
#include <cmath>

#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/Random.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// A float truncated toward zero, safe for values beyond int.
int Trunc(float v) {
  // Converting NaN or an out-of-range float to int is undefined behaviour in C++, so those cases
  // are settled before the cast.
  if (std::isnan(v)) return 0;
  // As a float this limit rounds up to 2147483648, so the test with >= catches the first value
  // that no longer fits.
  if (v >= 2147483647.f) return 2147483647;
  // The lowest int is written as a subtraction because 2147483648 alone does not fit an int
  // literal.
  if (v <= -2147483648.f) return -2147483647 - 1;
  return int(v);
}

}  // namespace

void BEnemyContoroller::Start() { EnemyStart(); }

void BEnemyContoroller::EnemyStart() {
  if (setUp_) return;
  setUp_ = true;
  // 1. The floating canvas, its marker (hidden) and break bar.
  GameObject* canvas = gameObject().Find("ECanvas");
  ECanvas = canvas ? canvas->handle() : Ref<GameObject>{};
  GameObject* marker = canvas ? canvas->Find("TargetImage") : nullptr;
  TargetImage = marker ? marker->handle() : Ref<GameObject>{};
  if (marker) marker->SetActive(false);
  GameObject* bar = canvas ? canvas->Find("BreakSlider") : nullptr;
  BreakSlider = RefTo(bar ? bar->GetComponent<Slider>() : nullptr);
  // 2. The body wears the colour variant's material.
  if (EnemyColor >= 0 && size_t(EnemyColor) < EColorMaterials.size())
    if (GameObject* body = Lookup(&gameObject(), "youkai").At("Body"))
      if (auto* r = body->GetComponent<SpriteRenderer>())
        r->color = BattleController::MaterialColor(EColorMaterials[size_t(EnemyColor)]);
  // 3, 4.
  BaseStart();
  PowerUpValForEType = EnemyType == 1 || EnemyType == 3 ? 1.2f : 1.f;
  // 5, 6. The base, then the kind's own numbers and routines.
  MonsterStatusCal(1.f, 1.f, 1.f, 1.f, 2.f);
  if (const EnemyKindData* kind = FindKind(gameObject().name)) {
    kind_ = int(kind - Kinds().data());
    MonsterStatusCal(kind->hp, kind->atk, kind->def, kind->speed, kind->breakk);
    AllTargetPosition = kind->allTargetPosition;
    if (auto decide = kind->decide) SkillDecide = [this, decide] { (this->*decide)(); };
    if (auto attack = kind->attack) ATKAction = [this, attack] { (this->*attack)(); };
  }
  // 7. Current stats from the base, full gauges, and the threshold grows by the speed.
  Status = EquipStatus;
  NowHp = Status[0];
  NowBreak = Break;
  ATBVal = float(Status[3]);
  if (auto bc = BattleControllerScript.lock()) bc->AllCharaSpeed += Status[3];
  BreakSliderValueCal();
}

// Overwrites the base stats rather than adding to them, so a later call wins. The slots are 0 HP,
// 1 attack, 2 defence, 3 speed. At level 10 with all rates 1 and no type bonus, HP is (10/5 + 1) *
// 100 = 300, attack 200, defence 160 and speed 196.
void BEnemyContoroller::MonsterStatusCal(float hpHelpRate, float atkHelpRate, float defHelpRate, float speedHelpRate,
                                         float Breakk) {
  // The boss re-fights fight every enemy at level 110 (its damage still uses Lv).
  const GameController* gc = gameController();
  // Without a game controller the value is -1, which counts as a normal battle and uses Lv.
  const int kiwami = gc ? gc->KiwamiBattleNo : -1;
  // At 110 the HP factor is 110/5 + 1 = 23 and that of the other stats 12, so a kind with an HP
  // rate of 10 and no type bonus gets 23000 HP.
  const float L = float(kiwami >= 0 && kiwami <= 2 ? 110 : Lv);
  const float P = PowerUpValForEType;
  EquipStatus[0] = Trunc(P * ((L / 5.f + 1.f) * 100.f * hpHelpRate));
  EquipStatus[1] = Trunc(P * ((L / 10.f + 1.f) * 100.f * atkHelpRate));
  EquipStatus[2] = Trunc(P * ((L / 10.f + 1.f) * 80.f * defHelpRate));
  EquipStatus[3] = Trunc(P * ((L / 10.f + 1.f) * 98.f * speedHelpRate));
  EquipStatus[4] = EquipStatus[5] = EquipStatus[6] = 0;
  Break = Breakk;
}

void BEnemyContoroller::Update() {
  GameObject* canvas = ECanvas.lock().get();
  Camera* cam = MainCamera.lock().get();
  if (!canvas || !cam) return;
  const glm::vec3 from = cam->gameObject().transform.position();
  const glm::vec3 dir = transform().position() - from;
  // The look point lies beyond the canvas along the line from the camera to the enemy, so the
  // canvas points away from the camera, along its line of sight, and not back at it.
  canvas->transform.LookAt(canvas->transform.position() + dir);
}

void BEnemyContoroller::EnemyATKFunk() {
  // A kind with nothing to do this turn hands the turn back rather than stall the battle.
  if (!SkillDecide || !ATKAction) {
    // This happens before any move has started, so there is nothing to undo or walk home from.
    SkipTurn();
    return;
  }
  // Only this turn's choice counts: a charge turn chooses nobody.
  targetHero_.reset();
  // 1-3.
  SkillDecide();
  // Set after the decision, which has by then chosen MoveNo and started the movement. MoveNo 1
  // means acting in place, so the "Move" motion is left out for it.
  CharcterSituation = Situation::Move;
  if (MoveNo != 1) Trigger("Move");
}

// Fills targetHero_ and TargetPosition for the attack routines. MoveNo must be set beforehand,
// since it decides whether the enemy also starts running.
void BEnemyContoroller::TargetSelect() {
  auto bc = BattleControllerScript.lock();
  GameController* gc = gameController();
  if (!bc) return;
  auto sa = bc->BSamuraiControllerScript.lock();
  auto mi = bc->BMikoControllerScript.lock();
  // 1. The heroes' equipment makes one of them a likelier target.
  if (gc) {
    // Reads 0 for a slot the list is too short to hold, so equipment lists of differing length
    // need no padding.
    auto op = [](const std::vector<int>& ops, int n) { return n < int(ops.size()) ? ops[size_t(n)] : 0; };
    // Slot 10 draws attacks to its wearer and slot 11 turns them away. With 20 in the samurai's
    // slot 10 and 5 in the miko's slot 11, the correction is 25 and the samurai is hit on a draw
    // below 75. From 50 upward he is certain to be chosen, from -50 downward she is.
    ETargetSelectCorrect = op(gc->SaEquipOpArray, 10) - op(gc->MiEquipOpArray, 10) - op(gc->SaEquipOpArray, 11) +
                           op(gc->MiEquipOpArray, 11);
  }
  // 2-4.
  BaseCharacter* chosen = nullptr;
  // A draw is made only when both heroes stand; otherwise randomtarget keeps its earlier value.
  if (!sa || !sa->Alive()) {
    chosen = mi.get();
  } else if (mi && mi->Alive()) {
    randomtarget = world().random.Range(0, 100);
    chosen = randomtarget < 50 + ETargetSelectCorrect ? static_cast<BaseCharacter*>(sa.get()) : mi.get();
  } else {
    chosen = sa.get();
  }
  if (!chosen) return;
  // 5.
  targetHero_ = RefTo(chosen);
  // A copy taken now: effects placed later in the turn go to this spot even if the hero has moved
  // since.
  TargetPosition = chosen->transform().position();
  if (MoveNo == 0) MoveStartFunc(TargetPosition, 20, 0.6f);
  transform().LookAt(TargetPosition);
}

BaseCharacter* BEnemyContoroller::TargetHero() const { return targetHero_.lock().get(); }

// Despite its name it chooses nobody: it strikes the hero stored by TargetSelect, and does nothing
// if none was chosen or he is gone.
void BEnemyContoroller::EnemyTargetSelectAndATK(float skillratio) {
  auto hero = targetHero_.lock();
  if (!hero) return;
  ATKDamageFunk(&hero->gameObject(), 0.f, true, skillratio);
  DamageEffectPlay(&hero->gameObject());
}

// The bar shows the share left: 0.5 of a break of 2 gives 0.25. A break of zero shows an empty bar
// instead of dividing by it.
void BEnemyContoroller::BreakSliderValueCal() {
  if (auto s = BreakSlider.lock()) s->SetValueWithoutNotify(Break > 0.f ? NowBreak / Break : 0.f);
}

// --- the moves

void BEnemyContoroller::RunUp() {
  // Set before TargetSelect, which starts the run only for MoveNo 0.
  MoveNo = 0;
  TargetSelect();
}

void BEnemyContoroller::StayAndAim() {
  MoveNo = 1;
  TargetSelect();
  // A step onto its own place, so no move left over from an earlier turn carries it away.
  NoMove();
}

void BEnemyContoroller::Stay() {
  // Keeps EnemyATKFunk from triggering the "Move" motion.
  MoveNo = 1;
  NoMove();
}

void BEnemyContoroller::AllTarget() {
  MoveNo = 2;
  AllTargetMove();
}

// --- the decisions and dispatchers of the three shapes

void BEnemyContoroller::SingleAttackDecide(Move move) {
  // Draws from 0 to 39 stay under the 50 that the dispatchers take for the normal attack.
  randomskill = world().random.Range(0, 40);
  (this->*move)();
}

void BEnemyContoroller::TwoAttackDecide() {
  // The draw is kept in randomskill so that TwoAttackDispatch later takes the same branch as the
  // move started here.
  randomskill = world().random.Range(0, 100);
  if (randomskill < 50)
    RunUp();
  else
    AllTarget();
}

// The share of normal attacks is 50 out of drawRange: a range of 100 gives half, 80 gives five in
// eight, and 50 or less means no charge at all. During a release randomskill keeps its old value,
// which does no harm because ChargerDispatch looks at TameTurn first.
void BEnemyContoroller::ChargerDecide(int drawRange, Move normal, Move release) {
  // 1. The charge of the last turn is released; nothing is drawn.
  if (TameTurn) {
    (this->*release)();
    return;
  }
  // 2.
  randomskill = world().random.Range(0, drawRange);
  if (randomskill < 50)
    (this->*normal)();
  else
    Stay();
}

// The limit of 50 must match TwoAttackDecide, or the enemy would run up to one hero and then play
// the attack on both.
void BEnemyContoroller::TwoAttackDispatch(AttackRoutine single, AttackRoutine all) {
  StartCoroutine(randomskill < 50 ? single : all);
}

// TameTurn must still hold the value the decision saw; changed in between, the attack would not
// fit the move already made.
void BEnemyContoroller::ChargerDispatch(AttackRoutine normal, AttackRoutine charge, AttackRoutine release) {
  StartCoroutine(TameTurn ? release : randomskill < 50 ? normal : charge);
}

// --- the steps the attack routines share

void BEnemyContoroller::PlaySound(EnemySound sound) {
  switch (sound.list) {
    case EnemySound::List::Enemy:
      PlayEnemySound(sound.index);
      break;
    case EnemySound::List::Chara:
      PlayCharaSound(sound.index);
      break;
    case EnemySound::List::Battle:
      PlayBattleSound(sound.index);
      break;
  }
}

Ref<GameObject> BEnemyContoroller::OwnEffect(const char* name) const {
  // The kind's effects hang straight under the youkai, so one of a carried prop cannot answer.
  GameObject* effect = name ? Lookup(&gameObject(), "youkai").At(name) : nullptr;
  return effect ? effect->handle() : Ref<GameObject>{};
}

// Placing does not start the effect; the caller gets the Ref to do so, empty if the model has no
// such child.
Ref<GameObject> BEnemyContoroller::EffectAtTarget(const char* name, glm::vec3 offset) {
  Ref<GameObject> effect = OwnEffect(name);
  if (auto e = effect.lock()) e->transform.SetPosition(TargetPosition + offset);
  return effect;
}

// The HP test matters because an attack on both heroes has no chosen target, so one of them may
// already be down.
void BEnemyContoroller::HeroPartHit(BaseCharacter* hero, float skillratio) {
  if (!hero || hero->NowHp <= 0) return;
  ATKDamageFunk(&hero->gameObject(), 0.f, true, skillratio);
  DamageEffectPlay(&hero->gameObject());
}

void BEnemyContoroller::SamuraiPartHit(float skillratio) {
  auto bc = BattleControllerScript.lock();
  HeroPartHit(bc ? bc->BSamuraiControllerScript.lock().get() : nullptr, skillratio);
}

void BEnemyContoroller::MikoPartHit(float skillratio) {
  auto bc = BattleControllerScript.lock();
  HeroPartHit(bc ? bc->BMikoControllerScript.lock().get() : nullptr, skillratio);
}

// The two parts are independent: a fallen or absent samurai does not spare the miko.
void BEnemyContoroller::AllTargetHit(float skillratio) {
  SamuraiPartHit(skillratio);
  MikoPartHit(skillratio);
}

void BEnemyContoroller::StopTame() {
  if (auto tame = OwnEffect("EffTame").lock())
    if (auto* p = tame->GetComponent<ParticleSystem>()) p->Stop();
}

void BEnemyContoroller::GoHome(bool glide) {
  if (glide)
    ReturnFirstPosition();
  else
    ReturnFunk();
}

void BEnemyContoroller::SkipTurn() {
  // The state is cleared before the battle hears that the turn is over, so whatever TurnFinished
  // sets off no longer finds this enemy in its old situation.
  CharcterSituation = Situation::None;
  if (auto bc = BattleControllerScript.lock()) bc->TurnFinished();
  TurnEndFunk();
}

}  // namespace kagura
