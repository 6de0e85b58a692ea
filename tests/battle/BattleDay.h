#pragma once
// The real battle scene of a run whose opening has been seen, entered from the
// hub as a player enters it; every tutorial page counts as seen unless a test
// says otherwise, and auto battle starts off so the heroes wait for orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/BEAppear.h"
#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "services/Admob.h"
#include "support/GameFixture.h"

namespace kagura {

class BattleDay : public GameFixture {
 protected:
  // Boots, edits the record first, then changes to the battle scene and lets it start.
  void EnterBattle(const std::function<void(SaveData&)>& edit = {}) {
    BootAfterOpening([&](SaveData& r) {
      std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1);
      // Every story scene seen, so that no scene opens or closes the days under test.
      std::fill(r.Event.begin(), r.Event.begin() + 19, 1);
      r.NowDay = std::max(r.NowDay, 1);
      if (edit) edit(r);
    });
    gc().SceneChangeFunk(1);
    for (int i = 0; i < 90 && !Started(); ++i) world->StepFrames(1);
    ASSERT_TRUE(Started()) << "the battle scene started";
  }
  bool Started() {
    GameObject* o = world->activeScene() == "Battle" ? world->FindWithTag("BattleController") : nullptr;
    auto* b = o ? o->GetComponent<BattleController>() : nullptr;
    return b && b->started();
  }

  BattleController& bc() { return *world->FindWithTag("BattleController")->GetComponent<BattleController>(); }
  BEAppear& appear() { return *bc().BEAppearScript.lock(); }
  BSamuraiController& sa() { return *bc().BSamuraiControllerScript.lock(); }
  BMikoController& mi() { return *bc().BMikoControllerScript.lock(); }
  Admob& admob() { return *gc().AdmobScript.lock(); }

  std::vector<BEnemyContoroller*> Enemies() {
    std::vector<BEnemyContoroller*> out;
    for (auto& r : bc().EnemyControllerList)
      if (auto e = r.lock()) out.push_back(e.get());
    return out;
  }
  // Youkai standing in the enemy container (registered or not).
  std::vector<BEnemyContoroller*> Spawned() {
    std::vector<BEnemyContoroller*> out;
    for (auto& child : bc().EnemyBox.lock()->children())
      if (auto* e = child->GetComponent<BEnemyContoroller>(); e && !child->destroying()) out.push_back(e);
    return out;
  }
  // Frames until the current wave is registered (the enemy list filled), at most `limit`.
  int StepUntilRegistered(int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (!bc().EnemyControllerList.empty()) return i;
      world->StepFrames(1);
    }
    return -1;
  }
  // Every enemy of the wave falls to the samurai at once.
  void DefeatWave() {
    for (BEnemyContoroller* e : Enemies()) {
      e->NowHp = 0;
      sa().DeathBreakJudgeFunk(&e->gameObject());
    }
  }
  // Steps until the next wave is registered after the current one was defeated.
  void NextWave() {
    DefeatWave();
    for (int i = 0; i < 200 && !bc().EnemyControllerList.empty(); ++i) world->StepFrames(1);
    ASSERT_TRUE(bc().EnemyControllerList.empty()) << "the wave fell";
    ASSERT_GE(StepUntilRegistered(300), 0) << "a new wave came";
  }
  // The wave falls and the pause before the next is held, so a test spawns what it likes.
  void ClearAndHold() {
    DefeatWave();
    for (int i = 0; i < 200 && !bc().EnemyAnnihilation; ++i) world->StepFrames(1);
    ASSERT_TRUE(bc().EnemyAnnihilation);
    bc().EnemyAnnihilation = false;
  }
  // Spawns a wave of n and steps until it is registered.
  void Spawn(int n) {
    appear().EAppear(n);
    ASSERT_GE(StepUntilRegistered(), 0);
  }
  std::vector<std::string> Names(const std::vector<BEnemyContoroller*>& enemies) {
    std::vector<std::string> out;
    for (auto* e : enemies) out.push_back(e->gameObject().name);
    return out;
  }
  int Effects(const std::string& clip) {
    auto& played = static_cast<HeadlessAudio&>(*world->services.audio).effects;
    return int(std::count_if(played.begin(), played.end(), [&](auto& e) { return e.clip == clip; }));
  }
  GameObject* Ui(const std::string& path) { return world->Find("Canvas/ResolutionChangePanelObj/BattleUIBox/" + path); }
  // Holds every bar still at zero, so a test decides who acts.
  void StillBars() {
    sa().ATBVal = mi().ATBVal = 0.f;
    for (auto* e : Enemies()) e->ATBVal = 0.f;
  }
  static std::string LastTrigger(BaseCharacter& c) {
    auto a = c.MyAnimator.lock();
    return a ? a->lastTrigger : "";
  }
};

}  // namespace kagura
