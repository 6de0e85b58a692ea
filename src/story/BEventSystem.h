#pragma once
// The battle scene's story switch: asked when a day's battle is about to start
// and when the day's enemies are all beaten whether a story event is due, and
// if so it takes over from the battle: darkens the screen, builds the stage for
// the scene, loads its script and shows the first line. The scene's routine
// then plays it and hands the battle back.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "battle/DayEvents.h"
#include "platform/Component.h"

namespace kagura {

class BattleController;
class SceneStage;

class BEventSystem : public Component, public DayEvents {
 public:
  // Chooses the event of the day and moment (0 day start, 1 day end) and names
  // it in EventName; true only when it is due on a normal day.
  bool EventExistJudge(int EventTiming);
  // The battle's question: serves `battle` and chooses its event.
  bool EventDue(BattleController& battle, int EventTiming) override;
  // Starts the chosen event.
  void EventCall() override;
  // Raises the store-review request from day 20 on, until the player reviewed.
  void ReviewRequestJudgeFunk();

  // Whether the named routine is one of this system's events.
  static bool KnowsEvent(std::string_view name);

  Ref<BattleController> BattleControllerScript;
  std::string EventName;
  glm::vec3 OpMikoCameraPos{1.66f, 1.04f, -3.95f};

  // The event routines.
  Routine OpningMikoEvent();
  Routine OpningLastEvent();
  Routine OniStartEvent();
  Routine ZizouDangoEvent();
  Routine OniBattleEvent();
  Routine OniHuuinEvent();
  Routine YOnnaStartEvent();
  Routine YkoEvent();
  Routine KZizouEvent();
  Routine YOnnaBattleEvent();
  Routine YOnnaHuuinEvent();
  Routine RaiStartEvent();
  Routine RaiBattleEvent();
  Routine RaiHuuinEvent();
  Routine BakuBattleEvent();
  Routine BakuRunAwayEvent();
  Routine TenguBattleEvent();
  Routine TenguRampageEvent();
  Routine SaHarakiriEvent();
  Routine SaLaBattleEvent();

 private:
  // How an event's steps 3 and 4 go after its own set-up.
  enum class Lighting { FadeIn, FadeInHalf, StaysDark };
  // Step 1: the script loaded, the panel hidden, the screen darkening.
  void Begin(int script);
  // Steps 3 and 4: light, music (-1 none), a further wait, the first line.
  Routine Reveal(Lighting how, int music, float extraWait);
  // The common stage set-up of step 2.
  void BattleIdle();
  // What an event's stage holds (step 2), set in one go.
  using Setting = void (*)(SceneStage&);
  // An event in the common order: step 1, a second, the idle battle and the stage set,
  // a beat, then steps 3 and 4.
  Routine StagedEvent(int script, Setting set, float beat, Lighting how, int music, float extraWait);
};

}  // namespace kagura
