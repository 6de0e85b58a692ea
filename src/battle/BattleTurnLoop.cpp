// The active-time-bar loop: the bars fill once per frame in a fixed order
// (samurai, shrine maiden, enemies), the first past the threshold acts, a hero's
// turn opens the buttons or goes to auto battle, and the player picks a target
// by tapping a youkai or with the Tab key.
#include <optional>

#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace kagura {

namespace {

void SetTriggerOn(BaseCharacter& c, const std::string& trigger) {
  if (auto a = c.MyAnimator.lock()) a->SetTrigger(trigger);
}

// Adds one frame's fill to a bar; true once it is past the threshold.
bool Fill(BaseCharacter& c, float step, int threshold) {
  // With step 1 and Status[3] at 20 the bar gains 30, so a threshold of 50 is passed on the second
  // call, at 60. A bar exactly on the threshold has not passed yet.
  c.ATBVal += step * float(c.Status[3]) * 1.5f;
  return c.ATBVal > float(threshold);
}

}  // namespace

// When the samurai's bar passes, the other bars get nothing this frame. When the shrine maiden's
// passes, the samurai's bar has already had its fill.
void BattleController::ATBStep(float step) {
  // A hero whose turn starts ends the scan: nothing else advances this frame.
  if (HeroBarStep(BSamuraiControllerScript.lock().get(), step, BattleSituation::SamuraiTurn)) return;
  if (HeroBarStep(BMikoControllerScript.lock().get(), step, BattleSituation::MikoTurn)) return;
  EnemyBarStep(step);
}

bool BattleController::HeroBarStep(BaseCharacter* hero, float step, BattleSituation turn) {
  // A missing or fallen hero gains nothing and returns false, so the scan goes on to the next bar.
  if (!hero || !hero->Alive()) return false;
  if (!Fill(*hero, step, AllCharaSpeed)) return false;
  HeroTurnStart(turn);
  return true;
}

void BattleController::EnemyBarStep(float step) {
  // Copied: an enemy's turn may change the list.
  const std::vector<Ref<BEnemyContoroller>> enemies = EnemyControllerList;
  for (const auto& ref : enemies) {
    auto e = ref.lock();
    if (!e || !e->Alive()) continue;
    if (!Fill(*e, step, AllCharaSpeed)) continue;
    // Any overshoot is dropped, as it is for the heroes in HeroTurnStart. A broken enemy's bar is
    // reset too, so each lost turn costs it a full bar.
    e->ATBVal = 0.f;
    // With BreakTurn at 2, the first full bar lowers it to 1, the second lowers it to 0 and the
    // enemy stands up, and the third lets it act.
    if (e->BreakTurn < 1) {
      MainBattleSituation = BattleSituation::EnemyTurn;
      e->EnemyATKFunk();
    } else if (--e->BreakTurn == 0) {
      // The last lost turn: the enemy stands again with a full break gauge, and still does not act.
      SetTriggerOn(*e, "NotBreak");
      e->NowBreak = e->Break;
      e->BreakSliderValueCal();
    }
    // One full bar ends the scan, even for an enemy that loses its turn. Enemies later in the list
    // get no fill this frame.
    return;
  }
}

void BattleController::HeroTurnStart(BattleSituation turn) {
  const bool samurai = turn == BattleSituation::SamuraiTurn;
  auto sa = BSamuraiControllerScript.lock();
  auto mi = BMikoControllerScript.lock();
  BaseCharacter* hero = samurai ? static_cast<BaseCharacter*>(sa.get()) : mi.get();
  if (!hero) return;
  // 1.
  MainBattleSituation = turn;
  hero->CharcterSituation = Situation::InputWait;
  hero->ATBVal = 0.f;
  if (samurai)
    sa->MyTurnFunk();
  else
    mi->MyTurnFunk();
  // 2. A stance lasts until the samurai's next turn.
  if (samurai && sa->IaiStance) {
    SetTriggerOn(*sa, "IaiStanceRelease");
    sa->KatanaRightArmAppear();
    BaseCharacter::StopEffect(sa->EffIaiStance);
    sa->IaiStance = false;
  }
  // 3.
  for (auto& ref : EnemyControllerList)
    if (auto e = ref.lock()) e->ATKHit = false;
  if (TargetImageobj.expired()) FirstTargetSelect();
  ShowTargetMarker(false);
  // 4.
  if (AutoBattle) {
    AutoTakeOver();
    return;
  }
  SetShown(samurai ? SaAttackButtonBox : MiAttackButtonBox, true);
  if (TargetImageobj.expired()) FirstTargetSelect();
  ShowTargetMarker(true);
  if (GameController* gc = gameController()) gc->PowerUpSliderMove = false;
  PlayBattleSound(samurai ? 0 : 1);
  TargetTouchEnable = true;
}

// Reached from the start of a turn, from the auto button and from AutoBattleReturn. The InputWait
// tests keep a hero who is already moving from being sent out twice.
void BattleController::AutoTakeOver() {
  if (MainBattleSituation == BattleSituation::SamuraiTurn) {
    auto sa = BSamuraiControllerScript.lock();
    if (!sa || sa->CharcterSituation != Situation::InputWait) return;
    SetShown(SaAttackButtonBox, false);
    sa->SaAutoATKGetRedy();
    SaMoveFunk();
  } else if (MainBattleSituation == BattleSituation::MikoTurn) {
    auto mi = BMikoControllerScript.lock();
    if (!mi || mi->CharcterSituation != Situation::InputWait) return;
    SetShown(MiAttackButtonBox, false);
    mi->MiAutoATKGetRedy();
    MiMoveFunk();
  }
}

BaseCharacter* BattleController::HeroAwaitingInput() const {
  BaseCharacter* hero = nullptr;
  if (MainBattleSituation == BattleSituation::SamuraiTurn) hero = BSamuraiControllerScript.lock().get();
  if (MainBattleSituation == BattleSituation::MikoTurn) hero = BMikoControllerScript.lock().get();
  return hero && hero->CharcterSituation == Situation::InputWait ? hero : nullptr;
}

// The fallen are left out even if Acting still holds for them, so a character who drops in the
// middle of an action cannot keep the turn from finishing.
bool BattleController::SomeoneActing() const {
  auto acting = [](const BaseCharacter* c) { return c && c->Alive() && c->Acting(); };
  if (acting(BSamuraiControllerScript.lock().get()) || acting(BMikoControllerScript.lock().get())) return true;
  for (auto& ref : EnemyControllerList)
    if (acting(ref.lock().get())) return true;
  return false;
}

void BattleController::TurnFinished() {
  if (NowEnemyDeath || SomeoneActing()) return;
  // A page the player still reads holds the battle; closing it comes back here.
  if (GameController* gc = gameController(); gc && gc->TutorialPanelShown()) return;
  MainBattleSituation = BattleSituation::ATBUp;
}

void BattleController::WaveCleared() {
  auto sa = BSamuraiControllerScript.lock();
  auto mi = BMikoControllerScript.lock();
  // Takes the old wave out of the threshold, since EnemyGetList adds to it. With heroes at 20 and
  // 30 and enemies at 10 and 15 it was 75 and returns to 50. Without this, each wave would make
  // the bars slower to fill.
  AllCharaSpeed = (sa ? sa->Status[3] : 0) + (mi ? mi->Status[3] : 0);
  MainBattleSituation = BattleSituation::None;
  EnemyAnnihilation = true;
}

// --- targets

void BattleController::ShowTargetMarker(bool shown) { SetShown(TargetImageobj, shown); }

// Takes the first living enemy in list order. The four target fields describe one enemy and change
// together; with nobody alive they stay as they were.
void BattleController::FirstTargetSelect() {
  for (auto& ref : EnemyControllerList) {
    auto e = ref.lock();
    if (!e || !e->Alive()) continue;
    TargetObj = e->gameObject().handle();
    TargetImageobj = e->TargetImage;
    TargetEnemyNo = e->EnemyNo;
    TargetEnemyController = e;
    return;
  }
}

void BattleController::PEnemyTargetSelect() {
  // Every enemy of the list equally likely; an empty list leaves the target as it was.
  const int n = int(EnemyControllerList.size());
  if (n == 0) return;
  // Each enemy owns 50 numbers: with three, 0 to 49 pick the first, 50 to 99 the second and 100 to
  // 149 the third. The upper bound must be exclusive, as 150 would index past the end.
  const int r = world().random.Range(0, n * 50);
  auto e = EnemyControllerList[size_t(r / 50)].lock();
  if (!e) return;
  TargetObj = e->gameObject().handle();
  TargetImageobj = e->TargetImage;
  TargetEnemyNo = e->EnemyNo;
  TargetEnemyController = e;
}

void BattleController::SelectTarget(GameObject* enemy) {
  auto* hit = enemy ? enemy->GetComponentInParent<BEnemyContoroller>() : nullptr;
  if (!hit || !hit->Alive()) return;
  bool listed = false;
  // The enemy must also belong to the current list. A refused choice returns before the marker is
  // touched, so the old target stays.
  for (auto& ref : EnemyControllerList) listed = listed || ref.lock().get() == hit;
  if (!listed) return;
  // ShowTargetMarker acts on the current TargetImageobj, so the old marker must be hidden before
  // the fields change and the new one shown after.
  ShowTargetMarker(false);
  TargetObj = hit->gameObject().handle();
  TargetImageobj = hit->TargetImage;
  TargetEnemyNo = hit->EnemyNo;
  TargetEnemyController = RefTo(hit);
  ShowTargetMarker(true);
}

void BattleController::CycleTarget() {
  if (!TargetTouchEnable || EnemyControllerList.empty()) return;
  const size_t n = EnemyControllerList.size();
  // If the current target is not in the list, the search starts from the last index, so its first
  // step lands on 0: with three enemies, (2 + 1) % 3.
  size_t current = n - 1;
  auto now = TargetEnemyController.lock();
  for (size_t i = 0; i < n; ++i)
    if (EnemyControllerList[i].lock() == now) current = i;
  // Fallen enemies are passed over. The last step, k equal to n, returns to the current enemy, so
  // a sole survivor is simply selected again.
  for (size_t k = 1; k <= n; ++k) {
    auto e = EnemyControllerList[(current + k) % n].lock();
    if (e && e->Alive()) {
      SelectTarget(&e->gameObject());
      return;
    }
  }
}

void BattleController::TargetTap() {
  if (!TargetTouchEnable) return;
  std::optional<glm::vec2> touch = world().input.StageTouchBegan();
  if (!touch) return;
  // The touch is consumed whether or not it hits a youkai. While targeting is closed the method
  // returns earlier and leaves the touch unconsumed.
  world().input.ConsumeStageTouch();
  // The hit collider sits on the youkai's body; the youkai is its grandparent.
  if (auto hit = RaycastFromScreen(world(), *touch)) SelectTarget(&hit->collider->gameObject());
}

// --- the wave's enemies

void BattleController::EnemyGetList() {
  EnemyControllerList.clear();
  GameObject* box = EnemyBox.lock().get();
  if (!box) return;
  int no = 0;
  for (auto& child : box->children()) {
    auto* e = child->GetComponent<BEnemyContoroller>();
    if (!e || child->destroying()) continue;
    // Skipped children take no number, so EnemyNo matches the enemy's index in the list as built
    // here.
    e->EnemyNo = no++;
    EnemyControllerList.push_back(RefTo(e));
    // Relies on AllCharaSpeed holding just the heroes' sum beforehand. A second call for the same
    // wave would count its speeds twice.
    AllCharaSpeed += e->Status[3];
  }
  FirstTargetSelect();
}

void BattleController::SaMoveFunk() {
  if (auto sa = BSamuraiControllerScript.lock()) HeroMoveFunk(*sa);
}

void BattleController::MiMoveFunk() {
  if (auto mi = BMikoControllerScript.lock()) HeroMoveFunk(*mi);
}

void BattleController::HeroMoveFunk(BaseCharacter& hero) {
  // Closes target picking before the move is chosen, so a tap or Tab cannot change the target
  // while the hero is on the way.
  TargetTouchEnable = false;
  ShowTargetMarker(false);
  switch (hero.ATKMovePosition) {
    case ATKPosition::NoMove:
      hero.NoMove();
      break;
    case ATKPosition::All:
      hero.AllTargetMove();
      break;
    case ATKPosition::Target:
      if (AutoBattle) {
        // The draw has to come before AutoTargetMove, and before the LookAt below, so that both
        // work with the new target.
        PEnemyTargetSelect();
        hero.AutoTargetMove();
      } else {
        hero.ForTargetMove();
      }
      break;
  }
  // An attack on all enemies also plays the move and turns the hero towards the current target;
  // just NoMove skips this.
  if (hero.ATKMovePosition != ATKPosition::NoMove) {
    SetTriggerOn(hero, "Move");
    if (auto target = TargetObj.lock()) hero.transform().LookAt(target->transform.position());
  }
  hero.CharcterSituation = Situation::Move;
}

}  // namespace kagura
