/*
 * Prepares the shrine maiden for a battle and turns the choice of a slot into the action she will
 * play. MikoStart works out her stats and binds each slot's skill number to a spell starter from
 * the table. MyTurnFunk hands the same slot arrays to the shared turn start. A choice, by slot or
 * by the auto-battle draw, only fills ATKAction and ATKMovePosition; the starter itself runs later
 * through ATKAction. An empty entry in MiATKGetRedyAction marks a slot that cannot be cast, and
 * choosing it falls back to the normal attack.
 */
#include "battle/BMikoController.h"

#include "battle/BEnemyContoroller.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/World.h"

namespace kagura {

namespace {

// The spells with their starters. She casts every one from her place.
struct MikoSkill {
  int no;
  void (BMikoController::*starter)();
};
using M = BMikoController;
// The search takes the first match, so a skill number may stand here only once. The order of the
// rows does not matter.
constexpr MikoSkill kSkills[] = {
    {0, &M::MikoShinkouYaarashi}, {1, &M::MikoShouKon},       {2, &M::MikoKouBounoZin},     {10, &M::MikoTumuziKaze},
    {11, &M::MikoYuukonRanbu},    {12, &M::MikoExplodeRen},   {20, &M::MikoYataGarasu},     {21, &M::MikoTamashiOkuri},
    {22, &M::MikoShuurei},        {30, &M::MikoKaminoSabaki}, {31, &M::MikoAratamaShourai}, {32, &M::MikoSintakunoGi},
    {40, &M::MikoOniGouka},       {41, &M::MikoKooriGeshiki}, {42, &M::MikoRaisengeki},
};

const MikoSkill* FindSkill(int no) {
  for (const MikoSkill& s : kSkills)
    if (s.no == no) return &s;
  return nullptr;
}

}  // namespace

bool BMikoController::SkillImplemented(int skillNo) { return FindSkill(skillNo) != nullptr; }

int BMikoController::SlotSkill(int slot) const { return EquippedSkill(slot); }

void BMikoController::MikoStart() {
  // 1. The story's props stay hidden until a scene shows them.
  const Lookup figure(&gameObject(), "shrine maiden");
  DangoObj = figure.Handle("DangoObj");
  SackObj = figure.Handle("SackObj");
  HazyatouSaya = figure.Handle("HazyatouSaya");
  for (const Ref<GameObject>* prop : {&DangoObj, &SackObj, &HazyatouSaya}) SetShown(*prop, false);
  // 2.
  BaseStart();
  GameController* gc = gameController();
  // The stats build on each other: level first, then equipment, then buffs. Health and ATBVal
  // below are copied from the finished Status, so they must come after all three.
  Lv = gc ? gc->LvCal(1) : 1;
  EquipStatusAssign(1);
  BuffAddStatusCal();
  Break = NowBreak = 5.f;
  NowHp = Status[0];
  ATBVal = float(Status[3]);
  MiSkillCoolTime.fill(0);
  // Binding comes before the button set-up, which is handed the bound actions.
  for (int i = 0; i < kSlots; ++i) BindSlot(i);
  // 3.
  HeroPanelSetUp("MikoImage");
  auto bc = BattleControllerScript.lock();
  SkillButtonsSetUp(bc ? bc->MiAttackButtonBox.lock().get() : nullptr,
                    {MiATKGetRedyAction, MiSkillCoolTime, MiSkillNoList, SkillButtonObj, SkillHideImage, RemainCoolTime,
                     SkillButtonTouch});
  // 4.
  EffMiNATK = SceneEffect("EffMiBox", "EffMiNATK");
  EffShinkouYaarashi = SceneEffect("EffMiBox", "EffShinkouYaarashi");
  EffTumuziKaze = SceneEffect("EffMiBox", "EffTumuziKaze");
  EffYataGarasu = SceneEffect("EffMiBox", "EffYataGarasu");
  EffKamiNoSabaki = SceneEffect("EffMiBox", "EffKamiNoSabaki");
  EffOnigouka = SceneEffect("EffMiBox", "EffOnigouka");
  EffShouKon = SceneEffect("EffMiBox", "EffShouKon");
  EffYuukonRanbu = SceneEffect("EffMiBox", "EffYuukonRanbu");
  EffTamashiOkuri = SceneEffect("EffMiBox", "EffTamashiOkuri");
  EffAratamaShourai = SceneEffect("EffMiBox", "EffAratamaShourai");
  EffAratamaShouraiNear = SceneEffect("EffMiBox", "EffAratamaShouraiNear");
  EffKooriGeshiki = SceneEffect("EffMiBox", "EffKooriGeshiki");
  EffExplodeRen = SceneEffect("EffMiBox", "EffExplodeRen");
  EffKouBounoZin = SceneEffect("EffMiBox", "EffKouBounoZin");
  EffShuurei = SceneEffect("EffMiBox", "EffShuurei");
  EffSintakunoGi = SceneEffect("EffMiBox", "EffSintakunoGi");
  EffRaisengeki = SceneEffect("EffMiBox", "EffRaisengeki");
  NearEffectsSetUp(EffLvUp, EffStatuUp);
  // 6. Also when the set-up runs again after a story scene.
  if (bc) bc->AllCharaSpeed += Status[3];
}

// Clears the slot before looking at its skill, so a slot bound again to an unusable number does
// not keep its old starter. A skill needs both a starter in the table and a data row to be bound.
void BMikoController::BindSlot(int slot) {
  const size_t u = size_t(slot);
  const int no = SlotSkill(slot);
  const MikoSkill* skill = FindSkill(no);
  MiATKGetRedyAction[u] = nullptr;
  MiSkillATKPosition[u] = ATKPosition::NoMove;
  if (!skill || !SkillRow(no)) return;
  auto starter = skill->starter;
  MiATKGetRedyAction[u] = [this, starter] { (this->*starter)(); };
}

void BMikoController::MyTurnFunk() {
  SkillSlotsTurnStart({MiATKGetRedyAction, MiSkillCoolTime, MiSkillNoList, SkillButtonObj, SkillHideImage,
                       RemainCoolTime, SkillButtonTouch},
                      -1);
}

int BMikoController::MiSkillCostCal(int skillNo) const { return HeroSkillCost(skillNo); }

void BMikoController::MiAutoATKGetRedy() {
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  // 1.
  if (MiATKGetRedyAction[4] && NowSpecialVal > 199.f) {
    // The special in slot 4 goes ahead of the draw once the gauge is above 199. No WazaVal is paid
    // on this path.
    MiSkillGetRedy(4);
    return;
  }
  // 2.
  const int d = world().random.Range(-1, int(MiSkillNoList.size()));
  // The draw runs from -1 to the last list index, each equally likely: with three entries the
  // normal attack has one chance in four. An empty list leaves only -1.
  if (d < 0) {
    MiNATKGetRedy();
    return;
  }
  const int slot = MiSkillNoList[size_t(d)];
  // MiSkillNoList holds slot numbers, so the skill number is looked up again for the cost. It is
  // paid here because MiSkillGetRedy charges nothing.
  bc->WazaVal -= MiSkillCostCal(SlotSkill(slot));
  bc->WazaTxChange();
  MiSkillGetRedy(slot);
}

void BMikoController::MiSkillGetRedy(int SkillNo) {
  if (SkillNo < 0 || SkillNo >= kSlots || !MiATKGetRedyAction[size_t(SkillNo)]) {
    MiNATKGetRedy();
    return;
  }
  const size_t u = size_t(SkillNo);
  ATKAction = MiATKGetRedyAction[u];
  ATKMovePosition = ATKPosition::NoMove;
  const SkillItemData::SkillRecord* row = SkillRow(SlotSkill(SkillNo));
  // The cooldown starts when the skill is chosen, not when its routine plays.
  MiSkillCoolTime[u] = row ? row->CoolTime : 0;
}

void BMikoController::MiNATKGetRedy() {
  ATKAction = [this] { MikoNATK(); };
  ATKMovePosition = ATKPosition::NoMove;
}

void BMikoController::LevelUpEffectPlay() { StartEffect(EffLvUp); }

}  // namespace kagura
