#pragma once
// The samurai in battle: his five skill slots and their buttons, the start of
// his turn (cool-downs, which skills may be pressed, the glow of his sword),
// the auto-battle choice, his normal attack and his skills' routines.
#include <array>
#include <functional>
#include <vector>

#include "battle/BaseCharacter.h"

namespace kagura {

class SwordCarry;

class BEnemyContoroller;

class BSamuraiController : public BaseCharacter {
 public:
  static constexpr int kSlots = 5;

  void SamuraiStart();
  void MyTurnFunk();
  int SaSkillCostCal(int skillNo) const;
  void SaAutoATKGetRedy();
  void SaSkillGetRedy(int SkillNo);
  void SaNATKGetRedy();
  // Whether a skill number has its routine in this build; a slot holding any other
  // number binds nothing and its button stays hidden.
  static bool SkillImplemented(int skillNo);

  // Starters run through ATKAction.
  void SamuraiNATK();
  void SamuraiSenzin();
  void SamuraiShuneizin();
  void SamuraiIaiStance();
  void SamuraiIssen();
  void SamuraiMikiri();
  void SamuraiMeisou();
  void SamuraiHituretusen();
  void SamuraiRoueizin();
  void SamuraiIaiHouStance();
  void SamuraiMidareSenpuzin();
  void SamuraiGeneinoTati();
  void SamuraiIaiGekiStance();
  void SamuraiHissenranzan();
  void SamuraiShinsokunoYaiba();
  void SamuraiIaiMakotoStance();

  // The counters, started when an enemy that hit him in his stance has walked back.
  void SamuraiIai();
  void SamuraiIaiHou();
  void SamuraiIaiGeki();
  void SamuraiIaiMakoto();
  // Starts the counter of the current stance when one is due; false when none could start.
  bool StartIaiCounter();

  void KatanaRightArmAppear();
  void KatanaHipAppear();
  void KatanaEffectAllFalse();
  // Sets the sword's element and lights its glow alone (0: none lit).
  void SwordGlowStart(int element);

  // --- fields, in declaration order
  int SkillCount = kSlots;
  std::array<std::function<void()>, kSlots> SaATKGetRedyAction{};
  std::array<ATKPosition, kSlots> SaSkillATKPosition{};
  std::array<int, kSlots> SaSkillCoolTime{};
  std::vector<int> SaSkillNoList;
  std::array<Ref<GameObject>, kSlots> SkillButtonObj{}, SkillHideImage{};
  std::array<Ref<Text>, kSlots> RemainCoolTime{};
  std::array<bool, kSlots> SkillButtonTouch{true, true, true, true, true};
  int EquipMeizouNo = -1;
  bool IaiStance = false;
  bool IaiCounter = false;
  bool IaiImmediately = false;
  Ref<BEnemyContoroller> CounterBEnemyController;
  int IaiWhich = 2;
  int SwordElement = 0;
  Ref<GameObject> EffSaSlash, EffSenzin, EffIssen, EffHituretusen, EffMidareSenpuzin, EffHissenranzan, EffShuneizin,
      EffMikiri, EffRoueizinnear, EffRoueizin, EffGeneinoTati, EffMeisou, EffIaiStance, EffIai, EffIaiHou, EffIaiGeki,
      EffIaiGekiAll, EffIaiMakoto, EffShinsokunoYaiba, EffLvUp;
  std::array<Ref<GameObject>, 7> EffStatuUp{};
  Ref<GameObject> SamuraiModel, SmokeTrailObj;
  Ref<GameObject> KatanaRightArm, KatanaHip;
  // Whether his sword is drawn or sheathed, on his figure, where the renderer reads it.
  Ref<SwordCarry> Sword;
  bool SwordDrawn() const;
  Ref<GameObject> FireSword, IceSword, LightningSword, HolySword;

 protected:
  void LevelUpEffectPlay() override;

 private:
  // The skill number in a slot of the save record, or -1.
  int SlotSkill(int slot) const;
  void BindSlot(int slot);
  // The target's position taken now; he jumps a share f of the way there.
  void Jump(const Ref<GameObject>& target, float f);
  void PointsBonus(int skillNo, int slot);
  void StatusUp(int stat);
  void Heal(int amount);
  void SpecialSpent();
  void BackGround(int allBlack);
  void SetTimeScale(float factorOfBattleSpeed);
  // He vanishes whole, figure and swords with their glow, and comes back with the sword he last took.
  void Vanish(bool vanished);

  // SamuraiSkills.cpp
  Routine NATK();
  Routine Senzin();
  Routine Shuneizin();
  Routine Issen();
  Routine Mikiri();
  Routine Meisou();
  Routine Hituretusen();
  Routine Roueizin();
  Routine MidareSenpuzin();
  Routine GeneinoTati();
  Routine Hissenranzan();
  Routine ShinsokunoYaiba();
  // SamuraiIai.cpp: the four stances share their steps (0 居合い .. 3 居合い・真), as do the counters.
  Routine IaiStanceFunk(int which);
  Routine IaiCounterFunk(int which);

  bool vanished_ = false;
  bool swordInHand_ = true;
};

}  // namespace kagura
