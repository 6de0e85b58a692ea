#pragma once
// The battle actor of every youkai: its kind (from its object's name), its
// stats from its level and the kind's multipliers, its floating canvas with the
// target marker and break bar, the choice of the hero it attacks, and its turn:
// each kind decides its action and plays it out with its own routines.
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "battle/BaseCharacter.h"
#include "platform/Color.h"
#include "platform/Presentation.h"

namespace kagura {

class BEnemyContoroller;

// One clip of the sound manager's enemy, character or battle list.
struct EnemySound {
  enum class List { Enemy, Chara, Battle };
  List list;
  int index;
};

// One effect a kind's routines play: its colour, size (world units), seconds of one play,
// and where it waits until a routine places it at a hero: at its body, or (for the effects
// that are only found and played) over the heroes.
struct EnemyEffectLook {
  const char* name;
  Color color;
  float size;
  float duration;
  bool overTheHeroes = false;
};

// Everything particular to one kind of youkai, in one row that the battle, its
// templates and its looks all read: its numbers, its normal attack's timing, sound
// and effect, where it stands to strike both heroes, its decision routine and attack
// dispatcher, and how it is drawn. Rows are written with designated fields; a field
// without a default must be given, or the row does not compile.
struct EnemyKindData {
  const char* name;              // the object name; "Enemy/" + name is its resource, art/figures/<name>.svg its drawing
  const char* displayName = "";  // its speaker name in the story
  float hp, atk, def, speed, breakk;
  // The normal attack: seconds from "NATK" to the hit, the sound of the hit, seconds
  // after it before going home, and whether it glides home (no "Return" motion).
  float strikeDelay;
  EnemySound sound;
  float afterHit = 0.5f;
  bool glideBack = false;
  // A kind that strikes from afar: its effect at the hero (name, offset), started
  // `effectLead` seconds after "NATK"; the hit follows at `strikeDelay`.
  const char* effect = nullptr;
  glm::vec3 effectOffset{0.f};
  float effectLead = 0.f;
  // Where the kind stands for an attack on both heroes.
  glm::vec3 allTargetPosition{0.3f, 0.f, -1.7f};
  // Its own routines, or a shared shape's (`RunUpSkilldeceide` with `StrikeATK`,
  // `AimSkilldeceide` with `AimedStrikeATK`).
  void (BEnemyContoroller::*decide)();
  void (BEnemyContoroller::*attack)();
  // How it is drawn: its world height (bosses stand taller), the effects its routines
  // play, and the glow of a charge (only the kinds that charge).
  float height = 2.2f;
  std::vector<EnemyEffectLook> effects{};
  std::optional<Color> chargeGlow{};
};

class BEnemyContoroller : public BaseCharacter {
 public:
  // The kinds, in the order the set-up tests the object name (EnemyKinds.cpp). The table
  // is built once and never changes, so its rows live, unmoved, as long as the program.
  static const std::vector<EnemyKindData>& Kinds();
  // The kind of that object name, or nullptr.
  static const EnemyKindData* FindKind(const std::string& objectName);
  // The kind a table names; a name that is no kind throws, so a misspelt table fails at once.
  static const EnemyKindData& KindNamed(const std::string& name);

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
  // Its row, or nullptr for an object name outside the table.
  const EnemyKindData* Kind() const;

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
  // The shared shapes, for a kind with no routines of its own: runs up for a blow, or
  // aims its effect at the hero from where it stands (EnemySingleAttacks.cpp).
  void RunUpSkilldeceide();
  void StrikeATK();
  void AimSkilldeceide();
  void AimedStrikeATK();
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

  // Its row's place in `Kinds()`, -1 for none; a place rather than a pointer, though the
  // rows never move, so nothing kept across frames points into the table.
  int kind_ = -1;
  Ref<BaseCharacter> targetHero_;
  bool setUp_ = false;
};

}  // namespace kagura
