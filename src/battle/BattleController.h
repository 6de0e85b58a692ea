#pragma once
// The battle scene's controller: for now the speed and story-event state that
// the shared settings panel and ad boxes hand back to.
#include "platform/Component.h"

namespace kagura {

class BCameraMove;
class GameController;
class GameObject;
class ObjectMove;
class SaveJson;

// The battle phase: what the turn loop does this frame.
enum class BattleSituation { None = 0, ATBUp = 1, SamuraiTurn = 2, MikoTurn = 3, EnemyTurn = 4 };

class BattleController : public Component {
 public:
  void Start() override;

  // Re-applies the chosen battle speed: 1, 1.5 or 2.
  void StartTimeSpeedChange();
  void AutoBattleReturn();
  void ConfigPanelOpen();
  void RestButton();

  Ref<GameController> GameControllerScript;
  Ref<SaveJson> SaveJsonScript;
  BattleSituation MainBattleSituation = BattleSituation::None;
  bool EventNow = false;
  bool AutoBattle = false;
  float BattleSpeed = 1.f;
  bool TouchEnable = true;
  Ref<BCameraMove> BCameraMoveScript;
  // The closing picture of the ending, shown on the stage.
  Ref<GameObject> MoonBackSprite, SaSprite;
  Ref<ObjectMove> ObjectMoveScript;
};

}  // namespace kagura
