#pragma once
// The common base of every combatant (the two heroes and every youkai): stats,
// hit points, time bar, break and special gauges, buffs, the walk to a target
// and back, the hit pipeline, break and death, and the rewards of a defeated
// enemy. The derived actors decide what a turn does; this is what they build on.
#include <array>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/SkillItemData.h"
#include "platform/Component.h"

namespace kagura {

class Animator;
class BattleController;
class BEnemyContoroller;
class Camera;
class GameController;
class GameObject;
class SaveJson;
class Slider;
class SoundManager;
class Text;

// Phase of one combatant (`CharcterSituation`).
enum class Situation { None = 0, InputWait = 1, Wait = 2, Move = 3, ATK = 4, Return = 5 };

// How the next action moves (`ATKMovePosition`).
enum class ATKPosition { Target = 0, All = 1, NoMove = 2 };

// One active buff; buffs are told apart by name.
struct BuffData {
  int WhichStatus = 0;
  int ChangeRatio = 0;
  int ChangeValue = 0;
  int RemainTurn = 1;
  std::string BuffName = "NewBuff";
};

class BaseCharacter : public Component {
 public:
  static constexpr int kStatusCount = 7;
  using StatusArray = std::array<int, kStatusCount>;

  // The action cycle: one movement step, or the start of the prepared action.
  void FixedUpdate() override;

  // --- set-up and movement
  void BaseStart();
  void MoveStartFunc(glm::vec3 LastPosition, int MoveTime, float moveratio);
  void ForTargetMove();
  void AutoTargetMove();
  void AllTargetMove();
  void NoMove();
  void ReturnFirstPosition();
  void ReturnFunk();

  // --- hits, break and death
  void ATKDamageFunk(GameObject* targetobj, float BreakDamage, bool DeathBreakJudge, float SkillRatio);
  void DeathBreakJudgeFunk(GameObject* targetobj);
  void DamageEffectPlay(GameObject* targetobj);
  glm::vec2 DamageTxPositionCal(GameObject* targetobj);
  void DamageTxAppearAndColorChange(glm::vec2 damagetxposition, int damage, float critical);

  // --- gauges, turn end and buffs
  void HpSliderTxChange();
  void SpecialSliderChange();
  void TurnEndFunk();
  void BuffAddFunk(int whichstatus, int changeratio, int changevalue, int remainturn, const std::string& buffname,
                   std::vector<BuffData>& buffdatalist);
  void BuffStatusChangeCal();
  void BuffAddStatusCal();
  void BuffTurnEndFunk();
  void EquipStatusAssign(int Character);
  void GetExpFunk(int Character, int Exp);
  // The level-up effect for levels gained outside the battle's own experience (a special box).
  void LevelUpEffectShow() { LevelUpEffectPlay(); }

  // --- effects and drops
  // Stops an effect's particles and hides it at once.
  static void StopEffect(const Ref<GameObject>& effect);
  void ChangeScaleForCameraDistance(GameObject* ChangeScaleObj, glm::vec3 TargetPosition);
  void RedTresureBoxGetFunk(glm::vec3 EDeathPosition);
  void TresureBoXItemGetFunk(glm::vec3 EDeathPosition, bool MeihinGet, int GetType, int EnemyType);

  // --- questions the battle asks
  // The samurai or the shrine maiden (told by the object's name), not a youkai.
  bool IsHero() const;
  bool IsSamurai() const;
  bool Alive() const { return NowHp > 0; }
  bool Broken() const { return NowBreak < 0.01f; }
  // Judged down and not raised again since.
  bool Fallen() const;
  // Between the start of its turn and the end of its walk back (moving, acting, returning,
  // or a hero waiting for the player).
  bool Acting() const;
  // The hero index of this combatant: 0 samurai, 1 shrine maiden, -1 a youkai.
  int CharacterIndex() const;
  // Experience each hero gets for a defeated enemy of that level.
  int EnemyExp(int level) const;

  // --- fields, in declaration order
  Situation CharcterSituation = Situation::None;
  Ref<BattleController> BattleControllerScript;
  Ref<Camera> MainCamera, UICamera;
  Ref<GameObject> UICharacterBox;
  Ref<Slider> HpSlider;
  Ref<Text> HpText;
  Ref<Slider> SpecialSlider;
  Ref<Text> SpecialText;
  int Lv = 1;
  StatusArray Status{};
  StatusArray EquipStatus{};
  std::array<float, kStatusCount> BuffRatio{};
  StatusArray BuffValue{};
  int NowHp = 0;
  float ATBVal = 0.f;
  float Break = 0.f;
  float NowBreak = 0.f;
  float NowSpecialVal = 0.f;
  std::vector<BuffData> BuffDataList;
  int ItemEnemyType = 0;
  Ref<GameObject> Myobj;
  Ref<Animator> MyAnimator;
  ATKPosition ATKMovePosition = ATKPosition::Target;
  int NowMoveTimes = 0;
  glm::vec3 AllTargetPosition{0.3f, 0.f, -1.7f};
  glm::vec3 MyFirstPosition{0.f};
  glm::quat MyFirstRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 FirstMovePosition{0.f}, LastMovePosition{0.f};
  int MoveTimes = 1;
  float MoveRatio = 1.f;
  std::function<void()> ATKAction;
  float BreakDamage = 0.f;
  bool AvoidSuccess = false;
  bool CriticalSuccess = false;
  bool ATKHit = false;
  int BreakTurn = 0;
  bool EnemyTargetChange = false;
  // Added to the critical factor of this combatant's hits while a skill that raises it runs.
  float CriticalFactorBonus = 0.f;

 protected:
  // Sets a trigger on the own animator, if there is one.
  void Trigger(const std::string& name);
  void PlayBattleSound(int index);
  void PlayCharaSound(int index);
  void PlayEnemySound(int index);
  // The frozen-ground spell's sound run once its ice shows: three cracks, then it shatters twice.
  Routine IceCrackSounds();
  // Shows an effect object and starts its particles.
  static void StartEffect(GameObject* effect);
  static void StartEffect(const Ref<GameObject>& effect);
  // Starts an effect of the running action: it lasts while the action strikes, shows a burst
  // where each of its hits lands, and ends when the action returns.
  void StartSkillEffect(const Ref<GameObject>& effect);
  // The hero's level-up effect; youkai have none.
  virtual void LevelUpEffectPlay() {}

  // --- what both heroes share: the skill slots, their buttons and the status panel
  static constexpr int kSkillSlots = 5;
  // A hero's own per-slot arrays, seen together.
  struct SkillSlots {
    std::array<std::function<void()>, kSkillSlots>& starter;
    std::array<int, kSkillSlots>& coolTime;
    std::vector<int>& autoPool;
    std::array<Ref<GameObject>, kSkillSlots>& button;
    std::array<Ref<GameObject>, kSkillSlots>& cover;
    std::array<Ref<Text>, kSkillSlots>& remain;
    std::array<bool, kSkillSlots>& touch;
  };
  // The skill number in a slot of the save record (`SaEqipSkill` / `MiEqipSkill`), or -1.
  int EquippedSkill(int slot) const;
  // The hero's table row of a skill, or nullptr.
  const SkillItemData::SkillRecord* SkillRow(int skillNo) const;
  // (100 - option 9) x the skill's cost / 100.
  int HeroSkillCost(int skillNo) const;
  // What the skill's routine adds to a stat at its learned level (the table's value, mostly).
  int StatusGain(int skillNo, int stat) const;
  // Finds the HP and special bars under the hero's picture in the character panel.
  void HeroPanelSetUp(const char* imageName);
  // Fills or hides each slot's button under the attack box.
  void SkillButtonsSetUp(GameObject* attackBox, SkillSlots slots);
  // Turn start: cool-downs, covers, pressable buttons and the auto pool (without `exceptSlot`).
  void SkillSlotsTurnStart(SkillSlots slots, int exceptSlot);
  // Children of the scene's "EffectBox/<box>" and of the hero's own "NearEffBox".
  Ref<GameObject> SceneEffect(const char* box, const char* name) const;
  Ref<GameObject> NearEffect(const char* name) const;
  void NearEffectsSetUp(Ref<GameObject>& lvUp, std::array<Ref<GameObject>, 7>& statusUp) const;
  // The enemy selected in the battle controller, or nullptr.
  GameObject* SelectedTarget() const;
  // Starts an effect at a target, scaled for the camera.
  void PlaceEffect(const Ref<GameObject>& effect, GameObject* target);
  // A critical boost for this turn: appended without the same-name check.
  void CriticalBoost(int value, const std::string& name);
  // A hit with its damage effect.
  void Hit(GameObject* target, float breakDamage, float ratio, bool judge = true);
  // One hit on every enemy of the list, in list order.
  void Wave(float breakDamage, float ratio, bool judge);

  GameController* gameController() const;
  SaveJson* saveJson() const;
  SoundManager* soundManager() const;
  // A hero's summed equipment option (`SaEquipOpArray` / `MiEquipOpArray`); 0 for a youkai.
  int OptionSum(int opNo) const;
  // The terms the heroes' skill routines are written in: the skill's damage ratio and
  // break at its learned level; 0 for a youkai.
  int Ratio(int skillNo) const;
  float BreakOf(int skillNo) const;
  // A hero's summed equipment bonus for skill n, slot k; 0 when out of range.
  int SkillBonus(int skillNo, int slot) const;

 private:
  void MoveStep();
  void ReturnEnded();
  void HeroDown(BaseCharacter& target);
  void EnemyDown(BEnemyContoroller& target);
  void FreshBreak(BaseCharacter& target);
  void HealPercent(int percent);
  void EvasionPayout();
  // The first hidden object of an effect pool, or nullptr.
  static GameObject* FreePoolObject(const std::vector<Ref<GameObject>>& pool);
  void ShowTreasureBox(glm::vec3 position, int material, bool light);
  void RollDrops(glm::vec3 position, int enemyType, int lootKind);

  Routine EnemyDeathFunk(Ref<BEnemyContoroller> target);
  Routine PlayerAllDeadFunk();
  Routine BreakSlowMotion();

  // The running action's own effects (started or placed by it), held until it returns.
  void HoldForAction(GameObject* effect);
  void EmitOnActionEffects(glm::vec3 at);
  void ReleaseActionEffects();

  bool deathJudged_ = false;
  bool lastHitIgnored_ = false;
  std::vector<Ref<GameObject>> actionEffects_;
};

}  // namespace kagura
