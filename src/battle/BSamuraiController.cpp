/*
 * Sets up the samurai for battle, readies his skill slots each turn and picks his action when the
 * battle plays itself. SamuraiStart derives his stats and binds each slot to a starter from the
 * skill table. A choice then goes through SaSkillGetRedy or SaNATKGetRedy, which run nothing
 * themselves: they store ATKAction and ATKMovePosition, and the base class calls the action once
 * its move phase is over. The sword methods share swordInHand_, vanished_ and SwordElement, so
 * that hiding him and showing him again restores the sword he last took.
 */
#include "battle/BSamuraiController.h"

#include "battle/BEnemyContoroller.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/Presentation.h"
#include "platform/World.h"

namespace kagura {

namespace {

// The skills with their starters and moves.
struct SamuraiSkill {
  int no;
  void (BSamuraiController::*starter)();
  ATKPosition move;
};
using S = BSamuraiController;
constexpr ATKPosition kTarget = ATKPosition::Target, kAll = ATKPosition::All, kNoMove = ATKPosition::NoMove;
// The numbers have gaps (2 is followed by 10), so a row is found by its number and never by its
// position. Number 12, for instance, gives SamuraiMeisou, performed on the spot.
constexpr SamuraiSkill kSkills[] = {
    {0, &S::SamuraiSenzin, kTarget},           {1, &S::SamuraiShuneizin, kNoMove},
    {2, &S::SamuraiIaiStance, kNoMove},        {10, &S::SamuraiIssen, kAll},
    {11, &S::SamuraiMikiri, kNoMove},          {12, &S::SamuraiMeisou, kNoMove},
    {20, &S::SamuraiHituretusen, kTarget},     {21, &S::SamuraiRoueizin, kNoMove},
    {22, &S::SamuraiIaiHouStance, kNoMove},    {30, &S::SamuraiMidareSenpuzin, kTarget},
    {31, &S::SamuraiGeneinoTati, kNoMove},     {32, &S::SamuraiIaiGekiStance, kNoMove},
    {40, &S::SamuraiHissenranzan, kTarget},    {41, &S::SamuraiShinsokunoYaiba, kNoMove},
    {42, &S::SamuraiIaiMakotoStance, kNoMove},
};

// The result points into the constant table and stays valid for the whole run; a number without a
// row, such as 13, gives nullptr.
const SamuraiSkill* FindSkill(int no) {
  for (const SamuraiSkill& s : kSkills)
    if (s.no == no) return &s;
  return nullptr;
}

}  // namespace

bool BSamuraiController::SkillImplemented(int skillNo) { return FindSkill(skillNo) != nullptr; }

int BSamuraiController::SlotSkill(int slot) const { return EquippedSkill(slot); }

void BSamuraiController::SamuraiStart() {
  // 1-4.
  BaseStart();
  if (auto a = MyAnimator.lock()) a->ResetTrigger("Sitting");
  GameController* gc = gameController();
  Lv = gc ? gc->LvCal(0) : 1;
  // The order matters here: BuffAddStatusCal builds Status from EquipStatus, and the health and
  // bar values below are read from Status.
  EquipStatusAssign(0);
  BuffAddStatusCal();
  Break = NowBreak = 5.f;
  NowHp = Status[0];
  ATBVal = float(Status[3]);
  // 5.
  SaSkillCoolTime.fill(0);
  // BindSlot only ever sets this index, so it has to be cleared before the slots are bound.
  EquipMeizouNo = -1;
  for (int i = 0; i < kSlots; ++i) BindSlot(i);
  // 6, 7.
  HeroPanelSetUp("SamuraiImage");
  auto bc = BattleControllerScript.lock();
  SkillButtonsSetUp(bc ? bc->SaAttackButtonBox.lock().get() : nullptr,
                    {SaATKGetRedyAction, SaSkillCoolTime, SaSkillNoList, SkillButtonObj, SkillHideImage, RemainCoolTime,
                     SkillButtonTouch});
  // 8.
  EffSaSlash = SceneEffect("EffSaBox", "EffSaSlash");
  EffSenzin = SceneEffect("EffSaBox", "EffSenzin");
  EffIssen = SceneEffect("EffSaBox", "EffIssen");
  EffHituretusen = SceneEffect("EffSaBox", "EffHituretusen");
  EffMidareSenpuzin = SceneEffect("EffSaBox", "EffMidareSenpuzin");
  EffHissenranzan = SceneEffect("EffSaBox", "EffHissenranzan");
  EffShuneizin = SceneEffect("EffSaBox", "EffShuneizin");
  EffMikiri = SceneEffect("EffSaBox", "EffMikiri");
  EffRoueizinnear = SceneEffect("EffSaBox", "EffRoueizinnear");
  EffRoueizin = SceneEffect("EffSaBox", "EffRoueizin");
  EffGeneinoTati = SceneEffect("EffSaBox", "EffGeneinoTati");
  EffMeisou = SceneEffect("EffSaBox", "EffMeisou");
  EffIaiStance = SceneEffect("EffSaBox", "EffIaiStance");
  EffIai = SceneEffect("EffSaBox", "EffIai");
  EffIaiHou = SceneEffect("EffSaBox", "EffIaiHou");
  EffIaiGeki = SceneEffect("EffSaBox", "EffIaiGeki");
  EffIaiGekiAll = SceneEffect("EffSaBox", "EffIaiGekiAll");
  EffIaiMakoto = SceneEffect("EffSaBox", "EffIaiMakoto");
  // The slow-motion strike's own cut, so that it is told from 朧影刃's.
  EffShinsokunoYaiba = SceneEffect("EffSaBox", "EffShinsokunoYaiba");
  NearEffectsSetUp(EffLvUp, EffStatuUp);
  // 9.
  GameObject* model = gameObject().Find("Samurai");
  SamuraiModel = model ? model->handle() : Ref<GameObject>{};
  const Lookup self(&gameObject(), "samurai");
  GameObject* trail = self.At("SmokeTrail");
  SmokeTrailObj = HandleOf(trail);
  if (trail) trail->SetActive(false);
  KatanaRightArm = self.Handle("KatanaRightArm");
  KatanaHip = self.Handle("KatanaHip");
  if (auto figure = MyAnimator.lock()) {
    auto* sword = figure->gameObject().GetComponent<SwordCarry>();
    // The carrier has to exist before KatanaRightArmAppear below, which writes its drawn flag.
    Sword = RefTo(sword ? sword : figure->gameObject().AddComponent<SwordCarry>());
  }
  // The blade's elements ride the sword in his hand.
  const Lookup blade = self.Below("KatanaRightArm");
  FireSword = blade.Handle("FireSword");
  IceSword = blade.Handle("IceSword");
  LightningSword = blade.Handle("LightningSword");
  HolySword = blade.Handle("HolySword");
  // 10.
  KatanaRightArmAppear();
  if (auto a = MyAnimator.lock()) a->ResetTrigger("Sitting");
  // 12.
  if (bc) bc->AllCharaSpeed += Status[3];
}

void BSamuraiController::BindSlot(int slot) {
  // 11. A slot holding a skill without its routine binds nothing.
  const size_t u = size_t(slot);
  const int no = SlotSkill(slot);
  const SamuraiSkill* skill = FindSkill(no);
  // Both entries are reset before the checks, so an early return leaves an empty slot rather than
  // the previous binding.
  SaATKGetRedyAction[u] = nullptr;
  SaSkillATKPosition[u] = ATKPosition::Target;
  if (!skill || !SkillRow(no)) return;
  auto starter = skill->starter;
  // The lambda keeps its own copy of the member pointer but only borrows this, so the action must
  // not outlive the controller.
  SaATKGetRedyAction[u] = [this, starter] { (this->*starter)(); };
  SaSkillATKPosition[u] = skill->move;
  if (no == 12) EquipMeizouNo = slot;
}

void BSamuraiController::MyTurnFunk() {
  // 1-3.
  SkillSlotsTurnStart({SaATKGetRedyAction, SaSkillCoolTime, SaSkillNoList, SkillButtonObj, SkillHideImage,
                       RemainCoolTime, SkillButtonTouch},
                      EquipMeizouNo);
  // 4. The glow follows the buffs the shrine maiden's specials leave; the first name listed wins.
  static const char* const kElementBuffs[] = {"Onigouka", "Koorigeshiki", "Raisengeki", "Holy"};
  // Carrying both Koorigeshiki and Holy gives element 2, because the outer loop stops once an
  // element is set. Only the number changes here; KatanaRightArmAppear lights the matching glow.
  SwordElement = 0;
  for (int e = 0; e < 4 && SwordElement == 0; ++e)
    for (const BuffData& b : BuffDataList)
      if (b.BuffName == kElementBuffs[e]) SwordElement = e + 1;
  if (SwordElement == 0) KatanaEffectAllFalse();
}

int BSamuraiController::SaSkillCostCal(int skillNo) const { return HeroSkillCost(skillNo); }

void BSamuraiController::SaAutoATKGetRedy() {
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  // 1. The special, whenever its gauge is full.
  if (SaATKGetRedyAction[4] && NowSpecialVal > 199.f) {
    // The special is paid from its gauge, so this path takes no skill points.
    SaSkillGetRedy(4);
    return;
  }
  // 2. Meditation when hurt.
  if (EquipMeizouNo >= 0) {
    const size_t m = size_t(EquipMeizouNo);
    const int cost = SaSkillCostCal(SlotSkill(EquipMeizouNo));
    // At 39 of 100 health he meditates, at 40 he does not. The points must exceed the cost: with a
    // cost of 30, exactly 30 points are not enough.
    if (float(NowHp) / float(std::max(Status[0], 1)) < 0.4f && SaSkillCoolTime[m] <= 0 && bc->WazaVal > cost) {
      bc->WazaVal -= cost;
      bc->WazaTxChange();
      SaSkillGetRedy(EquipMeizouNo);
      return;
    }
  }
  // 3. A usable skill or the normal attack, each as likely.
  const int d = world().random.Range(-1, int(SaSkillNoList.size()));
  // The draw starts at -1 to give the normal attack one share beside the listed skills; with an
  // empty list it is the only outcome.
  if (d < 0) {
    SaNATKGetRedy();
    return;
  }
  // The list holds slots, not skill numbers, hence SlotSkill for the price. The cost is taken
  // without another check, so the list may hold only slots he can pay for.
  const int slot = SaSkillNoList[size_t(d)];
  bc->WazaVal -= SaSkillCostCal(SlotSkill(slot));
  bc->WazaTxChange();
  SaSkillGetRedy(slot);
}

void BSamuraiController::SaSkillGetRedy(int SkillNo) {
  // A slot that binds nothing falls back to the normal attack rather than stall the turn.
  if (SkillNo < 0 || SkillNo >= kSlots || !SaATKGetRedyAction[size_t(SkillNo)]) {
    SaNATKGetRedy();
    return;
  }
  // Despite its name the parameter is a slot, 0 to 4. The cool-down starts now, at the choice, not
  // when the routine ends.
  const size_t u = size_t(SkillNo);
  ATKAction = SaATKGetRedyAction[u];
  ATKMovePosition = SaSkillATKPosition[u];
  const SkillItemData::SkillRecord* row = SkillRow(SlotSkill(SkillNo));
  SaSkillCoolTime[u] = row ? row->CoolTime : 0;
}

void BSamuraiController::SaNATKGetRedy() {
  ATKAction = [this] { SamuraiNATK(); };
  ATKMovePosition = ATKPosition::Target;
}

bool BSamuraiController::SwordDrawn() const {
  auto sword = Sword.lock();
  // A figure without a carrier counts as drawn.
  return !sword || sword->drawn;
}

void BSamuraiController::KatanaRightArmAppear() {
  swordInHand_ = true;
  // While he is vanished only swordInHand_ is recorded; Vanish(false) shows the sword later.
  SetShown(KatanaRightArm, !vanished_);
  SetShown(KatanaHip, false);
  if (auto sword = Sword.lock()) sword->drawn = true;
  SwordGlowStart(SwordElement);
}

void BSamuraiController::SwordGlowStart(int element) {
  // One glow at a time: the newest element replaces the one before.
  KatanaEffectAllFalse();
  // Numbers outside 1..4 become 0, which also keeps the nullptr at glow[0] from being
  // dereferenced.
  SwordElement = element >= 1 && element <= 4 ? element : 0;
  const Ref<GameObject>* glow[] = {nullptr, &FireSword, &IceSword, &LightningSword, &HolySword};
  if (SwordElement != 0) StartEffect(*glow[SwordElement]);
}

void BSamuraiController::KatanaHipAppear() {
  swordInHand_ = false;
  SetShown(KatanaRightArm, false);
  SetShown(KatanaHip, !vanished_);
  if (auto sword = Sword.lock()) sword->drawn = false;
}

void BSamuraiController::Vanish(bool vanished) {
  vanished_ = vanished;
  SetShown(SamuraiModel, !vanished);
  // swordInHand_ is read but not changed, so reappearing brings back exactly one of the two
  // swords.
  SetShown(KatanaRightArm, !vanished && swordInHand_);
  SetShown(KatanaHip, !vanished && !swordInHand_);
}

void BSamuraiController::KatanaEffectAllFalse() {
  for (const Ref<GameObject>* glow : {&FireSword, &IceSword, &LightningSword, &HolySword})
    if (auto g = glow->lock()) {
      // SwordElement is left alone, so the same glow can be lit again when the sword is next
      // drawn.
      if (auto* p = g->GetComponent<ParticleSystem>()) p->Stop();
      g->SetActive(false);
    }
}

void BSamuraiController::LevelUpEffectPlay() { StartEffect(EffLvUp); }

}  // namespace kagura
