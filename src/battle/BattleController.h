#pragma once
// The battle scene's controller: sets the stage up, holds the combatants,
// fills the time bars once per frame and hands out the turns, takes the
// player's target, attack and skill choices, switches auto battle and the
// battle speed, and runs the day: waves, the rest panel, the next day, the
// special box and the backgrounds.
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/SceneLinks.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Presentation.h"
#include "platform/Sprite.h"

namespace kagura {

class Admob;
class BaseCharacter;
class BCameraMove;
class BEAppear;
class BEnemyContoroller;
class DayEvents;
class BMikoController;
class BPowerUpSlider;
class BSamuraiController;
class GameController;
class GameObject;
class Image;
class ObjectMove;
class SaveJson;
class Text;

// The battle phase: what the turn loop does this frame.
enum class BattleSituation { None = 0, ATBUp = 1, SamuraiTurn = 2, MikoTurn = 3, EnemyTurn = 4 };

class BattleController : public Component, public RunningBattle {
 public:
  // --- as the run sees a battle in progress
  bool HeldByStory() const override { return EventNow; }
  void ResumeTimeSpeed() override { StartTimeSpeedChange(); }
  void ResumeAutoBattle() override { AutoBattleReturn(); }
  void HideSpecialBoxButton() override { SpecialBoxButtonAppearOrVanish(false); }
  // Shows the level the prize gave on the hero and takes its new stats.
  void HeroLevelledUp(int character) override;

  static constexpr int kGroundPieces = 8;
  static constexpr int kBackGroundMaterials = 9;

  // Scene start, in its fixed order.
  void Start() override;
  // The turn loop, once per frame.
  void Update() override;

  // --- turns (BattleTurnLoop.cpp)
  void FirstTargetSelect();
  void PEnemyTargetSelect();
  void EnemyGetList();
  void SaMoveFunk();
  void MiMoveFunk();
  // Called whenever a combatant finishes (a return's end, a death, a wave's
  // registration, a tutorial page's close): the bars fill again only when nobody
  // is still acting, no hero waits for the player, no enemy is dying, no tutorial
  // page is open and enemies are left. Otherwise the last one to finish does it.
  void TurnFinished();
  // A wave with nobody left in it: the bars stop and the pause before the next wave begins.
  void WaveCleared();
  // Shows an effect object and plays its particles.
  void PlayEffect(const Ref<GameObject>& effect);
  // True while any combatant is between the start of its turn and the end of its return.
  bool SomeoneActing() const;
  // Makes a living enemy of the current list the target (a tap or the Tab key);
  // anything else is ignored.
  void SelectTarget(GameObject* enemy);
  // The next living enemy after the current target, wrapping (Tab).
  void CycleTarget();
  // The hero whose turn it is and who waits for the player, or nullptr.
  BaseCharacter* HeroAwaitingInput() const;
  // Days won since the scene started, in any mode: a boss's re-fight counts no day in the record.
  int daysWon() const { return daysWon_; }

  // --- the battle interface (BattleInterface.cpp)
  void SaNATKButton();
  void MiNATKButton();
  void SaSkillButton(int i);
  void MiSkillButton(int i);
  // The keyboard's attack and skill keys: the buttons of whichever hero waits.
  void NATKButtonForTurn();
  void SkillButtonForTurn(int i);
  void AutoBattleButton();
  void AutoBattleReturn();
  void BTimeSpeedChange();
  void StartTimeSpeedChange();
  void ConfigPanelOpen();
  void WazaTxChange();
  // The skill-point text for a value: 999 from 1000 on.
  static std::string WazaDisplay(int wazaVal);
  // Puts treasure material n (0..8) on a treasure-box effect.
  void TresureBoxMaterialSet(GameObject* box, int material);
  // The colour a material gives the pictures that wear it (its "_ColorR/G/B/A" values).
  static Color MaterialColor(const MaterialRef& m);

  // --- the day (BattleDayFlow.cpp)
  void BattleStartFunktion(int BGMAudioClipNo);
  void EAppearCountDecide();
  void EAppearFunk();
  void OpenGoRestPanelFunk();
  void IntersticialRestButton();
  void IntersticialGoNextDayButton();
  void RestButton();
  void GoNextDayButton();
  void AutoDayButton();
  void StartAutoDayWhich();
  void SpecialBoxPanelAppear();
  void SpecialBoxButtonAppearOrVanish(bool appear);
  void BackGroundMaterialChange(int AllBlack);
  void BackGroundMaterialChangeSub(int battleFieldNo);
  // Whether the current day (or loop day, or a re-fight) ends with a boss wave.
  bool BossDay() const;
  // The number of enemies of the day's boss wave.
  static int BossWaveSize(int day);
  // The background set of the current mode and day; unchanged for other modes.
  int BattleFieldFor() const;

  // --- fields (start values as the battle expects them)
  Ref<GameController> GameControllerScript;
  Ref<SaveJson> SaveJsonScript;
  Ref<Admob> AdmobScript;
  BattleSituation MainBattleSituation = BattleSituation::None;
  int AllCharaSpeed = 100;
  std::vector<Ref<BaseCharacter>> PlayerBaseList;
  Ref<BSamuraiController> BSamuraiControllerScript;
  Ref<BMikoController> BMikoControllerScript;
  std::vector<Ref<BEnemyContoroller>> EnemyControllerList;
  int WazaVal = 20;
  Ref<Text> WazaTx;
  std::array<int, 4> PowerUpVal{};
  std::array<Ref<Text>, 4> PowerUpTx{};
  bool AutoBattle = false;
  float BattleSpeed = 1.f;
  bool TouchEnable = true;
  bool TouchEnableUpUI = true;
  bool TargetTouchEnable = false;
  Ref<GameObject> TargetObj, TargetImageobj;
  int TargetEnemyNo = 0;
  Ref<BEnemyContoroller> TargetEnemyController;
  bool NowEnemyDeath = false;
  bool EnemyAnnihilation = false;
  float EnemyAnnihilationTimer = 0.f;
  int NowEnemyAppear = 0;
  int DayEnemyAppearCount = 5;
  bool Boss = false;
  bool LastBattle = false;
  int BattleFieldNo = 0;
  bool EventNow = false;
  bool EventExist = false;
  glm::vec3 SamuraiPosition{-0.5f, 0.f, -4.f}, MikoPosition{1.f, 0.f, -4.f};
  glm::vec3 EPosition31{-1.5f, 0.f, 1.5f}, EPosition32{0.f, 0.f, 1.5f}, EPosition33{1.5f, 0.f, 1.5f},
      EPosition21{-0.75f, 0.f, 1.5f}, EPosition22{0.75f, 0.f, 1.5f};
  Color LightBlue{0.6862745f, 0.7254902f, 1.f, 1.f};
  Color LightOrange{1.f, 0.7058824f, 0.5411765f, 1.f};
  Color LightYellow{0.98039216f, 1.f, 0.7294118f, 1.f};

  // Pools, each filled from a named container and hidden at start.
  std::vector<Ref<GameObject>> DamageTxArray, EffDeathArray, EffBreakArray, EffDamageArray, EffAppearSmokeArray,
      EffTresureBoxArray;
  std::vector<MaterialRef> EffTresureMaterial;

  // The battle interface.
  Ref<GameObject> BattleCanvas, BattleUIBox;
  Ref<Text> NowDayTx;
  std::array<Ref<GameObject>, 3> BTimeSpeedObj{};
  Ref<GameObject> SaAttackButtonBox, MiAttackButtonBox, DamageTxBox, PowerUpBox;
  Ref<GameObject> BStartFinishPanel, EffBattleStart, EffVictory;
  Ref<GameObject> DeadAllPanel, EffDeadAll, EffDeadAllChara;
  Ref<GameObject> GoRestPanel;
  Ref<Text> BattleDayTx;
  Ref<GameObject> SpecialBoxPanel, SpecialBoxButton;
  Ref<Image> AutoBattleImage, AutoDayImage;
  std::array<SpriteRef, 2> AutoBattleSprite{}, AutoDaySprite{};

  // The stage.
  Ref<GameObject> CharacterBox, PlayerBox, EnemyBox, EffectBox, BackGroundBox;
  Ref<GameObject> Light0, Light1;
  Ref<GameObject> BackGroundGround, Circle1, Circle2;
  std::array<Ref<GameObject>, kGroundPieces> BackGroundCircle1{}, BackGroundCircle2{};
  std::vector<MaterialRef> BackGroundMaterial;
  // Scenery and story-prop slots that the scripted events fill, show and move.
  Ref<GameObject> MoonBackSprite, SaSprite, SnowBox, OldHouse, Bridge, ZinzyaBox, Rounin, RKatanaRightArm, Kodomo,
      Kappa, Kappa2, EffRoueizin2, EffHeal, Zizou, kasa, Oni, Noumin1, Noumin2, Yukinko, YukiOnna, Raizyu, Baku, Basket,
      SmokeTrailPaple, Tengu, TakibiBox, HuuinLight, LastLight, Hibana, EffRevive;
  // 0 the villager's clothes, 1 the frozen snow child, 2 and 3 two looks of the snow woman.
  std::vector<MaterialRef> EventMaterial;
  Ref<BCameraMove> BCameraMoveScript;
  Ref<ObjectMove> ObjectMoveScript;
  Ref<BEAppear> BEAppearScript;
  Ref<DayEvents> BEventSystemScript;
  Ref<BPowerUpSlider> BPowerUpSliderScript;
  Ref<SpecialBoxOffer> SpecialBoxScript;
  Ref<PostProcessVolume> GlobalVolume;

  // The ground's height as the stage was built, so a lowered field is set, never added up.
  float GroundDesignY = 0.f, Circle1DesignY = 0.f;

 private:
  // --- scene start
  void FindInterface();
  void FindStage();
  void CollectPools();
  void StartHeroes();

  // --- turn loop
  void ATBStep(float step);
  bool HeroBarStep(BaseCharacter* hero, float step, BattleSituation turn);
  void HeroTurnStart(BattleSituation turn);
  void EnemyBarStep(float step);
  void TargetTap();
  void ShowTargetMarker(bool shown);
  void KeyboardInput();
  // Hands a waiting hero's turn to its auto routine (auto battle switched on, or back on).
  void AutoTakeOver();

  // --- interface
  void HeroMoveFunk(BaseCharacter& hero);
  void NATKButton(bool samurai);
  void SkillButton(bool samurai, int i);
  void SpeedMarkersShow(int speed);
  Routine ReopenUpUI();

  // --- day flow
  void SpecialBoxTimer(float step);
  void WaveEndPause(float step);
  void RestPanelTexts();
  void ContinueThroughGate(void (BattleController::*continuation)());
  Routine OpenGoRestPanel();
  Routine GoNextDay();
  void ShowDayText();
  void AdvertisingClock();
  void SetRingMaterial(const std::array<Ref<GameObject>, kGroundPieces>& ring, int material);
  void SetMaterial(const Ref<GameObject>& object, int material);
  void PlayMapSound(int index);
  void PlayBattleSound(int index);
  // The counters of the day just won, raised in the continue step right before its save.
  void ApplyClearedDay();
  // The day counter of the mode moves on; a re-fight, fought outside the story's days, moves none.
  void NextDayCounter();
  // Asks the event system whether a story event opens (0) or closes (1) the day and starts it; true if it did.
  bool StartDayEvent(int timing);
  // The full-screen picture behind the stage: field 0..3, or 4 all black.
  void ApplyBackdrop(int index);

  GameController* gameController() const;
  SaveJson* saveJson() const;

  // The day just won whose counters the continue step still owes (0: none).
  int clearedDay_ = 0;
  bool clearedExtreme_ = false;
  int daysWon_ = 0;
};

}  // namespace kagura
