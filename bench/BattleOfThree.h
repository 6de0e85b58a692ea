#pragma once
// The battle the render benchmarks and the window measurement draw: day 5 with
// every story scene and page seen and the effects on, entered from the hub; the
// first wave falls at once and three youkai take its place. Auto battle is off,
// so the heroes wait for orders while the youkai act: the wave stays at three.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "BenchWorld.h"
#include "battle/BEAppear.h"
#include "battle/BEnemyContoroller.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "core/GameController.h"

namespace kagura::bench {

// Frames stepped until a condition holds, at most `limit`; false when it never did.
inline bool StepUntil(World& w, const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    w.StepFrames(1);
  }
  return done();
}

inline BattleController* Battle(World& w) {
  GameObject* o = w.activeScene() == "Battle" ? w.FindWithTag("BattleController") : nullptr;
  auto* b = o ? o->GetComponent<BattleController>() : nullptr;
  return b && b->started() ? b : nullptr;
}

inline size_t Enemies(BattleController& b) {
  return size_t(std::count_if(b.EnemyControllerList.begin(), b.EnemyControllerList.end(),
                              [](const Ref<BEnemyContoroller>& e) { return !e.expired(); }));
}

inline std::unique_ptr<World> ThreeEnemyBattle(const std::string& dir) {
  SaveEdited(dir, [](SaveData& r) {
    std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1);
    std::fill(r.Event.begin(), r.Event.begin() + 19, 1);
    r.NowDay = r.MaxDay = 5;
    r.Gra = r.Eff = 0;
    r.BAuto = r.DAuto = false;
  });
  auto w = Boot(dir);
  w->FindWithTag("GameController")->GetComponent<GameController>()->SceneChangeFunk(1);
  BattleController* b = nullptr;
  auto registered = [&] { return (b = Battle(*w)) && Enemies(*b) > 0; };
  if (!StepUntil(*w, registered, 300)) return nullptr;
  auto samurai = b->BSamuraiControllerScript.lock();
  auto appear = b->BEAppearScript.lock();
  if (!samurai || !appear) return nullptr;
  for (auto& ref : b->EnemyControllerList)
    if (auto e = ref.lock()) {
      e->NowHp = 0;
      samurai->DeathBreakJudgeFunk(&e->gameObject());
    }
  if (!StepUntil(*w, [&] { return b->EnemyAnnihilation; }, 300)) return nullptr;
  b->EnemyAnnihilation = false;  // holds the next wave: this one is ours
  appear->EAppear(3);
  if (!StepUntil(*w, [&] { return Enemies(*b) == 3; }, 300)) return nullptr;
  return w;
}

}  // namespace kagura::bench
