#pragma once
// The battle actor of every youkai: its kind (from its object's name), its
// stats from its level and the kind's multipliers, its floating canvas with the
// target marker and break bar, the choice of the hero it attacks, and its turn:
// each kind decides its action and plays it out with its own routines.
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "battle/BaseCharacter.h"
#include "platform/Presentation.h"

namespace kagura {

class BEnemyContoroller;

// One clip of the sound manager's enemy, character or battle list.
struct EnemySound {
  enum class List { Enemy, Chara, Battle };
  List list;
  int index;
};

// What is particular to one kind of youkai: its numbers, its normal attack's
// timing, sound and effect, where it stands to strike both heroes, and its own
// decision routine and attack dispatcher.
struct EnemyKindData {
  const char* name;         // the object name, "Enemy/" + name is its resource
  const char* displayName;  // its speaker name in the story, or ""
  float hp, atk, def, speed, breakk;
  // The normal attack: seconds from "NATK" to the hit, the sound of the hit, seconds
  // after it before going home, and whether it glides home (no "Return" motion).
  float strikeDelay;
  EnemySound sound;
  float afterHit;
  bool glideBack;
  // A kind that strikes from afar: its effect at the hero (name, offset), started
  // `effectLead` seconds after "NATK"; the hit follows at `strikeDelay`.
  const char* effect;
  glm::vec3 effectOffset;
  float effectLead;
  // Where the kind stands for an attack on both heroes.
  glm::vec3 allTargetPosition;
  void (BEnemyContoroller::*decide)();
  void (BEnemyContoroller::*attack)();
};

class BEnemyContoroller : public BaseCharacter {
 public:
  // The 21 kinds, in the order the set-up tests the object name.
  static const std::vector<EnemyKindData>& Kinds();
  // The kind of that object name, or nullptr.
  static const EnemyKindData* FindKind(const std::string& objectName);

  void Start() override;
  // The floating canvas faces the battle camera.
  void Update() override;

  // Set-up; the engine's start runs it once, and a second call does nothing.
  void EnemyStart();
  void MonsterStatusCal(float hpHelpRate, float atkHelpRate, float defHelpRate, float speedHelpRate, float Breakk);
  void EnemyATKFunk();
  void TargetSelect();
  void EnemyTargetSelectAndATK(float skillratio);
  void BreakSliderValueCal();

  // The hero chosen this turn, or nullptr (none chosen, or gone).
  BaseCharacter* TargetHero() const;
  const EnemyKindData* Kind() const { return kind_; }

  // --- fields, in declaration order
  Ref<GameObject> ECanvas;
  Ref<GameObject> TargetImage;
  Ref<Slider> BreakSlider;
  int EnemyNo = 10;
  int EnemyType = 3;
  int EnemyColor = 0;
  std::vector<MaterialRef> EColorMaterials;
  float PowerUpValForEType = 1.f;
  float EnemyNATKDamage = 100.f;
  int randomskill = 0;
  int randomtarget = 0;
  std::function<void()> SkillDecide;
  int ETargetSelectCorrect = 0;
  glm::vec3 TargetPosition{0.f};
  int MoveNo = 0;
  bool TameTurn = false;

  // --- the kinds' decision routines and attack dispatchers
  // Single attack (EnemySingleAttacks.cpp).
  void KappaSkilldeceide();
  void KappaATK();
  void KamaitatiSkilldeceide();
  void KamaitatiATK();
  void DogSkilldeceide();
  void DogATK();
  void RokSkilldeceide();
  void RokATK();
  void IGSkilldeceide();
  void IGATK();
  void TessoSkilldeceide();
  void TessoATK();
  void YuureiSkilldeceide();
  void YuureiATK();
  void NuraSkilldeceide();
  void NuraATK();
  void HannyaSkilldeceide();
  void HannyaATK();
  void ChotinSkilldeceide();
  void ChotinATK();
  void HitotumeKozouSkilldeceide();
  void HitotumeKozouATK();
  void FoxSkilldeceide();
  void FoxATK();
  void YoukoSkilldeceide();
  void YoukoATK();
  void YukinkoSkilldeceide();
  void YukinkoATK();
  void BakuSkilldeceide();
  void BakuATK();
  // Two attacks, 50 : 50 (EnemyTwoAttacks.cpp).
  void KasaSkilldeceide();
  void KasaATK();
  void YOSkilldeceide();
  void YOATK();
  // Charging (EnemyChargers.cpp).
  void OniSkilldeceide();
  void OniATK();
  void YukionnaSkilldeceide();
  void YukionnaATK();
  void RaizyuuSkilldeceide();
  void RaizyuuATK();
  void UshiSkilldeceide();
  void UshiATK();

 private:
  using Move = void (BEnemyContoroller::*)();
  using AttackRoutine = Routine (BEnemyContoroller::*)();

  // --- the four moves a decision ends with
  // Runs up to the chosen hero.
  void RunUp();
  // Turns to the chosen hero without moving.
  void StayAndAim();
  // Acts where it stands; no hero is chosen.
  void Stay();
  // Goes to its all-target position; no hero is chosen.
  void AllTarget();

  // --- the decisions of the three shapes of kind
  // Any of 40 draws: the same move and the one attack.
  void SingleAttackDecide(Move move);
  // Below 50 of 100 the single-target attack (run up), else the all-target one.
  void TwoAttackDecide();
  // A pending charge is released with `release`; else below 50 of `drawRange` the
  // normal attack with `normal`, otherwise a charge in place.
  void ChargerDecide(int drawRange, Move normal, Move release);
  void TwoAttackDispatch(AttackRoutine single, AttackRoutine all);
  void ChargerDispatch(AttackRoutine normal, AttackRoutine charge, AttackRoutine release);

  // --- the steps the attack routines share
  void PlaySound(EnemySound sound);
  // The enemy's own effect of that name, placed at the chosen hero plus the offset.
  Ref<GameObject> EffectAtTarget(const char* name, glm::vec3 offset);
  Ref<GameObject> OwnEffect(const char* name) const;
  // The part of an all-target hit on one hero: only while that hero stands.
  void HeroPartHit(BaseCharacter* hero, float skillratio);
  void SamuraiPartHit(float skillratio);
  void MikoPartHit(float skillratio);
  void AllTargetHit(float skillratio);
  void StopTame();
  // Home: walking (with "Return" unless the action was in place) or gliding.
  void GoHome(bool glide);

  // --- the attack routines: the shapes several kinds share, then each kind's own
  Routine StrikeFunk();
  Routine AimedStrikeFunk();
  Routine TameFunk();

  Routine KappaATKFunk();
  Routine KamaitatiATKFunk();
  Routine DogATKFunk();
  Routine RokATKFunk();
  Routine IGATKFunk();
  Routine TessoATKFunk();
  Routine YuureiNATKFunk();
  Routine NuraATKFunk();
  Routine HannyaATKFunk();
  Routine ChotinNATKFunk();
  Routine HitotumeKozouATKFunk();
  Routine FoxATKFunk();
  Routine YoukoATKFunk();
  Routine YukinkoATKFunk();
  Routine BakuATKFunk();
  Routine KasaNATKFunk();
  Routine KasaAllATKFunk();
  Routine YONATKFunk();
  Routine YOAllATKFunk();
  Routine OniATKFunk();
  Routine OniTameFunk();
  Routine OniTameATKFunk();
  Routine YukionnaATKFunk();
  Routine YukionnaTameFunk();
  Routine YukionnaTameATKFunk();
  Routine RaizyuuATKFunk();
  Routine RaizyuuTameFunk();
  Routine RaizyuuTameATKFunk();
  Routine UshiATKFunk();
  Routine UshiTameFunk();
  Routine UshiTameATKFunk();

  // A turn that has nothing to do ends at once, so the battle carries on.
  void SkipTurn();

  const EnemyKindData* kind_ = nullptr;
  Ref<BaseCharacter> targetHero_;
  bool setUp_ = false;
};

}  // namespace kagura
