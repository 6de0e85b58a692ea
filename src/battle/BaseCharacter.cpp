// The combatant's set-up, its walk to a target and back, its gauges, buffs and
// experience, and the shared helpers for effects and sounds. The hit pipeline,
// break, death and drops are in BaseCharacterHit.cpp.
#include "battle/BaseCharacter.h"

#include <algorithm>
#include <cmath>

#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

template <class T>
Ref<T> TaggedComponent(World& world, const char* tag) {
  // A missing object and a missing component end alike, with RefTo given nullptr, so users of the
  // handle lock it and test the result.
  GameObject* o = world.FindWithTag(tag);
  return RefTo(o ? o->GetComponent<T>() : nullptr);
}

}  // namespace

// --- set-up

void BaseCharacter::BaseStart() {
  Myobj = gameObject().handle();
  Animator* a = gameObject().GetComponent<Animator>();
  MyAnimator = RefTo(a ? a : gameObject().GetComponentInChildren<Animator>(true));
  // This place and rotation are what ReturnFirstPosition and ReturnEnded go back to, so BaseStart
  // must run before the first move.
  MyFirstPosition = transform().position();
  MyFirstRotation = transform().rotation();
  MainCamera = TaggedComponent<Camera>(world(), "MainCamera");
  UICamera = TaggedComponent<Camera>(world(), "UICamera");
  BattleControllerScript = TaggedComponent<BattleController>(world(), "BattleController");
  // With the buff sums at zero, the first BuffAddStatusCal gives the plain equipment values.
  BuffValue.fill(0);
  BuffRatio.fill(0.f);
}

// --- questions

int BaseCharacter::CharacterIndex() const {
  // The object's name decides who is a hero. Under any other name the index is -1, and OptionSum,
  // Ratio, BreakOf and SkillBonus all answer 0.
  const std::string& n = gameObject().name;
  return n == "Samurai" ? 0 : n == "Miko" ? 1 : -1;
}
bool BaseCharacter::IsHero() const { return CharacterIndex() >= 0; }
bool BaseCharacter::IsSamurai() const { return CharacterIndex() == 0; }

// Health at 0 is not enough: until the death has been judged, the combatant does not count as
// fallen.
bool BaseCharacter::Fallen() const { return deathJudged_ && NowHp <= 0; }

bool BaseCharacter::Acting() const { return CharcterSituation != Situation::None; }

// --- the action cycle and movement

void BaseCharacter::FixedUpdate() {
  // An action runs Move, ATK, Wait, Return and None in that order. Wait has no case of its own:
  // the routine started by ATKAction must call ReturnFunk or ReturnFirstPosition to leave it.
  switch (CharcterSituation) {
    case Situation::Move:
    case Situation::Return:
      MoveStep();
      break;
    case Situation::ATK:
      // The routine may already walk back in its first step, so the phase is set first.
      CharcterSituation = Situation::Wait;
      if (ATKAction) ATKAction();
      break;
    default:
      break;
  }
}

void BaseCharacter::MoveStep() {
  // Single precision on purpose: 12 of 20 steps at ratio 0.6, not 13.
  if (float(NowMoveTimes) < MoveRatio * float(MoveTimes)) {
    // The step is a share of the whole way, so a ratio below 1 stops him short of the target. From
    // 0 to 10 with 20 steps and ratio 0.6, he makes 12 steps of 0.5 and halts at 6.
    const glm::vec3 step = (LastMovePosition - FirstMovePosition) / float(std::max(MoveTimes, 1));
    transform().SetPosition(transform().position() + step);
    ++NowMoveTimes;
    return;
  }
  // The change of phase takes a call of its own, after the one that made the last step.
  if (CharcterSituation == Situation::Move)
    CharcterSituation = Situation::ATK;
  else
    ReturnEnded();
}

void BaseCharacter::ReturnEnded() {
  CharcterSituation = Situation::None;
  transform().SetRotation(MyFirstRotation);
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  auto sa = bc->BSamuraiControllerScript.lock();
  auto mi = bc->BMikoControllerScript.lock();
  // A hero who is absent counts as down, so a battle with one hero ends when that hero falls.
  const bool heroesDown = (!sa || !sa->Alive()) && (!mi || !mi->Alive());
  bool enemyLeft = false;
  for (auto& e : bc->EnemyControllerList)
    if (auto en = e.lock(); en && en->Alive()) enemyLeft = true;
  // 1-3. The battle ends, a samurai counter answers this attacker, or the bars fill again.
  if (heroesDown || (!enemyLeft && !bc->NowEnemyDeath)) {
    // NowEnemyDeath holds back both outcomes: while it is set, an empty field does not end the
    // battle here and the bars are not restarted either.
    bc->MainBattleSituation = BattleSituation::None;
  } else if (sa && sa->Alive() && sa->IaiCounter && sa->StartIaiCounter()) {
    // Leaving here skips TurnFinished and TurnEndFunk for this attacker, since the counter still
    // has to play.
    return;
  } else if (!bc->NowEnemyDeath) {
    bc->TurnFinished();
  }
  // 4. A counter is no turn of its own.
  if (!sa || !sa->IaiImmediately) TurnEndFunk();
  // The flag spares one return only; cleared here, it lets the next ordinary turn pay its gains
  // and count down buffs again.
  if (sa) sa->IaiImmediately = false;
}

void BaseCharacter::MoveStartFunc(glm::vec3 LastPosition, int MoveTime, float moveratio) {
  // Only the path is recorded; the caller sets the phase that makes FixedUpdate walk it. At least
  // one step is kept, whatever MoveTime says.
  FirstMovePosition = transform().position();
  LastMovePosition = LastPosition;
  MoveTimes = std::max(MoveTime, 1);
  MoveRatio = moveratio;
  NowMoveTimes = 0;
}

void BaseCharacter::ForTargetMove() {
  auto bc = BattleControllerScript.lock();
  GameObject* target = bc ? bc->TargetObj.lock().get() : nullptr;
  // Without a target the old path stays. If that one was walked to its end, its step count is used
  // up and Move turns into ATK at once.
  if (target) MoveStartFunc(target->transform.position(), 20, 0.6f);
}

void BaseCharacter::AutoTargetMove() {
  auto bc = BattleControllerScript.lock();
  auto target = bc ? bc->TargetEnemyController.lock() : nullptr;
  if (target) MoveStartFunc(target->transform().position(), 20, 0.6f);
}

void BaseCharacter::AllTargetMove() { MoveStartFunc(AllTargetPosition, 15, 1.f); }

// A single step of zero length keeps the usual chain of phases, so a skill performed on the spot
// still reaches ATK through MoveStep.
void BaseCharacter::NoMove() { MoveStartFunc(transform().position(), 1, 1.f); }

void BaseCharacter::ReturnFirstPosition() {
  MoveStartFunc(MyFirstPosition, 15, 1.f);
  // The phase is set even if he never left his place, because ReturnEnded, which closes the turn,
  // is reached only through Return.
  CharcterSituation = Situation::Return;
}

void BaseCharacter::ReturnFunk() {
  // The action is over: its effects fade now, never before its last hit.
  ReleaseActionEffects();
  ReturnFirstPosition();
  if (ATKMovePosition != ATKPosition::NoMove) Trigger("Return");
}

// --- gauges and turn end

void BaseCharacter::HpSliderTxChange() {
  // A maximum of 0 shows an empty bar instead of dividing by zero.
  if (auto s = HpSlider.lock()) s->SetValueWithoutNotify(Status[0] > 0 ? float(NowHp) / float(Status[0]) : 0.f);
  if (auto t = HpText.lock()) t->text = std::to_string(NowHp);
}

void BaseCharacter::SpecialSliderChange() {
  if (auto s = SpecialSlider.lock()) s->SetValueWithoutNotify(NowSpecialVal / 200.f);
}

void BaseCharacter::HealPercent(int percent) {
  if (percent <= 0 || Status[0] <= 0) return;
  // The product is taken in 64 bits so that a large maximum cannot overflow, and the division
  // rounds down: 5 percent of 130 heals 6.
  const int heal = int(static_cast<long long>(Status[0]) * percent / 100);
  // Healing goes to the damage label as a negative amount.
  DamageTxAppearAndColorChange(DamageTxPositionCal(&gameObject()), -heal, 1.f);
  NowHp = std::min(NowHp + heal, Status[0]);
  HpSliderTxChange();
}

void BaseCharacter::TurnEndFunk() {
  // Enemies skip the gains and only count down their buffs. The countdown comes last, so the
  // regeneration still uses the maximum health that this turn's buffs give.
  if (IsHero()) {
    // 1. Skill points.
    if (auto bc = BattleControllerScript.lock()) {
      bc->WazaVal += Status[6];
      bc->WazaTxChange();
    }
    // 2. Special gauge.
    NowSpecialVal += float((CriticalSuccess ? 15 : 10) + OptionSum(7));
    SpecialSliderChange();
    // 3. Regeneration.
    HealPercent(OptionSum(8));
  }
  // 4.
  BuffTurnEndFunk();
}

// --- buffs

void BaseCharacter::BuffAddFunk(int whichstatus, int changeratio, int changevalue, int remainturn,
                                const std::string& buffname, std::vector<BuffData>& buffdatalist) {
  // The same name again: its turns start over and the newest strength holds, so a stance taken
  // while another stance's guard lasts gives its own guard.
  for (BuffData& b : buffdatalist)
    if (b.BuffName == buffname) {
      b.RemainTurn = remainturn;
      // With the same strength only the turns change, and the sums need no rebuilding.
      if (b.WhichStatus == whichstatus && b.ChangeRatio == changeratio && b.ChangeValue == changevalue) return;
      b.WhichStatus = whichstatus;
      b.ChangeRatio = changeratio;
      b.ChangeValue = changevalue;
      BuffStatusChangeCal();
      BuffAddStatusCal();
      return;
    }
  // The two recalculations read this character's own BuffDataList, whatever list was passed, so a
  // new buff counts at once only if that list is the one given.
  buffdatalist.push_back({whichstatus, changeratio, changevalue, remainturn, buffname});
  BuffStatusChangeCal();
  BuffAddStatusCal();
}

void BaseCharacter::BuffStatusChangeCal() {
  // The sums are rebuilt from nothing on each change, so an expired or altered buff leaves no
  // remainder behind.
  BuffRatio.fill(0.f);
  BuffValue.fill(0);
  for (const BuffData& b : BuffDataList) {
    if (b.WhichStatus < 0 || b.WhichStatus >= kStatusCount) continue;
    BuffRatio[size_t(b.WhichStatus)] += float(b.ChangeRatio);
    BuffValue[size_t(b.WhichStatus)] += b.ChangeValue;
  }
}

void BaseCharacter::BuffAddStatusCal() {
  // Flat values are added after the percentage and are not scaled by it. With equipment 200, two
  // buffs of 25 percent and a flat 15, the result is 15 + 1.5 x 200 = 315. BuffStatusChangeCal has
  // to run first whenever the list has changed.
  for (size_t i = 0; i < Status.size(); ++i)
    Status[i] = BuffValue[i] + int((BuffRatio[i] / 100.f + 1.f) * float(EquipStatus[i]));
  // A fallen hero's bar must never reach the threshold again, whatever its buffs.
  if (IsHero() && Fallen()) Status[3] = 0;
}

void BaseCharacter::BuffTurnEndFunk() {
  for (BuffData& b : BuffDataList) b.RemainTurn -= 1;
  // Walking from the back keeps the indexes still to be visited valid after an erase. A buff given
  // one turn is gone at its owner's next turn end.
  for (size_t i = BuffDataList.size(); i-- > 0;)
    if (BuffDataList[i].RemainTurn <= 0) BuffDataList.erase(BuffDataList.begin() + std::ptrdiff_t(i));
  BuffStatusChangeCal();
  BuffAddStatusCal();
}

void BaseCharacter::EquipStatusAssign(int Character) {
  GameController* gc = gameController();
  if (!gc) return;
  // Status is not touched here; BuffAddStatusCal must follow before the new equipment values take
  // effect.
  if (Character == 0) EquipStatus = gc->SaEquipStatus;
  if (Character == 1) EquipStatus = gc->MiEquipStatus;
}

// --- experience

void BaseCharacter::GetExpFunk(int Character, int Exp) {
  // The experience goes to the hero named by Character, who need not be the object this is called
  // on.
  if (Character != 0 && Character != 1) return;
  SaveJson* s = saveJson();
  GameController* gc = gameController();
  auto bc = BattleControllerScript.lock();
  if (!s || !gc) return;
  SaveData& rec = s->SaveDataClass;
  const size_t c = size_t(Character);
  if (rec.PExp.size() <= c || rec.MLv.size() <= c || rec.SP.size() <= c) return;
  // The level is read before and after the experience is added; if it is the same, the stats need
  // no recalculation.
  const int old = gc->LvCal(Character);
  rec.PExp[c] = SaveBounds::Add(rec.PExp[c], Exp, SaveBounds::Amount);
  const int now = gc->LvCal(Character);
  if (now == old) return;
  PlayBattleSound(7);
  BaseCharacter* hero = nullptr;
  if (bc)
    hero = Character == 0 ? static_cast<BaseCharacter*>(bc->BSamuraiControllerScript.lock().get())
                          : bc->BMikoControllerScript.lock().get();
  // The hero can be missing, for example with no battle controller; the record is still brought up
  // to date below.
  if (hero) hero->LevelUpEffectPlay();
  // Skill points are paid only for levels above the highest one reached. With MLv at 12, arriving
  // at 14 pays 2 points and moves MLv to 14; a level at or below MLv pays nothing.
  if (now > rec.MLv[c]) {
    rec.SP[c] = SaveBounds::Add(rec.SP[c], now - rec.MLv[c], SaveBounds::Count);
    rec.MLv[c] = now;
  }
  // The controller's sums come first, then the hero's copy of them, then Status, and last the bar;
  // each step reads the one before it. NowHp is not raised, only its maximum can change.
  gc->EquipStatusCal(Character == 0 ? gc->SaEquipStatus : gc->MiEquipStatus, Character);
  if (!hero) return;
  // The new level also counts in the hero's damage from now on.
  hero->Lv = now;
  hero->EquipStatusAssign(Character);
  hero->BuffAddStatusCal();
  hero->HpSliderTxChange();
}

// --- effects and sounds

void BaseCharacter::ChangeScaleForCameraDistance(GameObject* ChangeScaleObj, glm::vec3 TargetPosition) {
  if (!ChangeScaleObj) return;
  Camera* cam = MainCamera.lock().get();
  const glm::vec3 eye = cam ? cam->gameObject().transform.position() : glm::vec3(0.f);
  // Growing the scale with the distance keeps the object at about the same size on a perspective
  // screen. At 10 units it is 1.3, and the object is also lifted by 1.3.
  const float s = 0.13f * glm::length(TargetPosition - eye);
  ChangeScaleObj->transform.localScale = glm::vec3(s);
  for (auto& child : ChangeScaleObj->children()) child->transform.localScale = glm::vec3(s);
  ChangeScaleObj->transform.SetPosition(TargetPosition + glm::vec3(0.f, s, 0.f));
}

void BaseCharacter::StartEffect(GameObject* effect) {
  if (!effect) return;
  // The object is switched on before its systems are played, since StopEffect and the pools leave
  // effects inactive.
  effect->SetActive(true);
  std::vector<ParticleSystem*> systems;
  effect->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->Play();
}

void BaseCharacter::StartEffect(const Ref<GameObject>& effect) { StartEffect(effect.lock().get()); }

void BaseCharacter::StopEffect(const Ref<GameObject>& effect) {
  auto e = effect.lock();
  if (!e) return;
  std::vector<ParticleSystem*> systems;
  e->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->Stop();
  // Switching the object off hides it at once, unlike ReleaseActionEffects, which stops the
  // systems and leaves the object active.
  e->SetActive(false);
}

void BaseCharacter::StartSkillEffect(const Ref<GameObject>& effect) {
  auto e = effect.lock();
  if (!e) return;
  StartEffect(e.get());
  HoldForAction(e.get());
}

void BaseCharacter::HoldForAction(GameObject* effect) {
  std::vector<ParticleSystem*> systems;
  effect->GetComponentsInChildren(systems, true);
  // The hold is set before the search for a duplicate, so an effect started twice in one action is
  // held again but listed once.
  for (ParticleSystem* p : systems) p->hold = true;
  for (const Ref<GameObject>& r : actionEffects_)
    if (r.lock().get() == effect) return;
  actionEffects_.push_back(effect->handle());
}

void BaseCharacter::EmitOnActionEffects(glm::vec3 at) {
  for (const Ref<GameObject>& r : actionEffects_) {
    auto e = r.lock();
    // Only a system on the effect's own object emits, not those of its children, and only while it
    // is active and playing.
    auto* p = e && e->activeSelf() ? e->GetComponent<ParticleSystem>() : nullptr;
    if (p && p->playing) p->Emit(at);
  }
}

void BaseCharacter::ReleaseActionEffects() {
  for (const Ref<GameObject>& r : actionEffects_)
    if (auto e = r.lock()) {
      std::vector<ParticleSystem*> systems;
      e->GetComponentsInChildren(systems, true);
      for (ParticleSystem* p : systems)
        if (p->hold) p->Stop();
    }
  // The list belongs to one action; emptied here, it keeps the next action from emitting on these
  // effects.
  actionEffects_.clear();
}

GameObject* BaseCharacter::FreePoolObject(const std::vector<Ref<GameObject>>& pool) {
  // An inactive object counts as free. The caller has to activate the one it gets before asking
  // again, or it receives the same one; nullptr means all are in use.
  for (const Ref<GameObject>& r : pool)
    if (auto o = r.lock(); o && !o->activeSelf()) return o.get();
  return nullptr;
}

void BaseCharacter::Trigger(const std::string& name) {
  if (auto a = MyAnimator.lock()) a->SetTrigger(name);
}

void BaseCharacter::PlayBattleSound(int index) {
  if (SoundManager* sm = soundManager()) sm->SEAudioOneShot(SoundManager::At(sm->SEBattleAudioClip, index));
}
void BaseCharacter::PlayCharaSound(int index) {
  if (SoundManager* sm = soundManager()) sm->SEAudioOneShot(SoundManager::At(sm->SECharaAudioClip, index));
}
Routine BaseCharacter::IceCrackSounds() {
  // Counting the waits, sound 22 falls at 0, 0.1 and 0.2 seconds and sound 23 at 0.9 and 1.2; the
  // routine ends at 1.3.
  PlayCharaSound(22);
  co_await Wait(0.1f);
  PlayCharaSound(22);
  co_await Wait(0.1f);
  PlayCharaSound(22);
  co_await Wait(0.1f);
  co_await Wait(0.1f);
  co_await Wait(0.5f);
  PlayCharaSound(23);
  co_await Wait(0.1f);
  co_await Wait(0.1f);
  co_await Wait(0.1f);
  PlayCharaSound(23);
  co_await Wait(0.1f);
}

void BaseCharacter::PlayEnemySound(int index) {
  if (SoundManager* sm = soundManager()) sm->SEAudioOneShot(SoundManager::At(sm->SEEnemyAudioClip, index));
}

// --- the persistent controller and the hero's equipment sums

GameController* BaseCharacter::gameController() const {
  // The controller is looked up by tag on each call and may be absent, so callers test for
  // nullptr.
  GameObject* o = world().FindWithTag("GameController");
  return o ? o->GetComponent<GameController>() : nullptr;
}

SaveJson* BaseCharacter::saveJson() const { return SaveJson::Of(world()); }

SoundManager* BaseCharacter::soundManager() const {
  GameController* gc = gameController();
  return gc ? gc->SoundManagerScript.lock().get() : nullptr;
}

int BaseCharacter::OptionSum(int opNo) const {
  const GameController* gc = gameController();
  const int c = CharacterIndex();
  // Answering 0 for enemies and for unknown options lets callers add the sum without asking who is
  // acting.
  if (!gc || c < 0) return 0;
  const std::vector<int>& ops = c == 0 ? gc->SaEquipOpArray : gc->MiEquipOpArray;
  return opNo >= 0 && size_t(opNo) < ops.size() ? ops[size_t(opNo)] : 0;
}

int BaseCharacter::Ratio(int skillNo) const {
  const GameController* gc = gameController();
  const int c = CharacterIndex();
  return gc && c >= 0 ? gc->SkillDamageCal(c, skillNo) : 0;
}

float BaseCharacter::BreakOf(int skillNo) const {
  const GameController* gc = gameController();
  const int c = CharacterIndex();
  return gc && c >= 0 ? gc->SkillBreakCal(c, skillNo) : 0.f;
}

int BaseCharacter::SkillBonus(int skillNo, int slot) const {
  const GameController* gc = gameController();
  const int c = CharacterIndex();
  // The slot here is one of the two bonus columns of a skill, 0 or 1, not one of the hero's skill
  // buttons.
  if (!gc || c < 0 || slot < 0 || slot > 1) return 0;
  const auto& grid = c == 0 ? gc->SaEquipSkillOpArray : gc->MiEquipSkillOpArray;
  return skillNo >= 0 && size_t(skillNo) < grid.size() ? grid[size_t(skillNo)][size_t(slot)] : 0;
}

}  // namespace kagura
