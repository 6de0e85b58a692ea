#pragma once
// A bare battle stage for the combatants: the persistent object of a real run,
// a camera, a battle controller that is not started (so no turn loop, waves or
// interface run by themselves), both heroes set up, pools of damage numbers and
// effects, and enemies added by kind. Tests drive turns and hits by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "content/EmbeddedData.h"
#include "content/PersistentObject.h"
#include "content/Scenes.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"

namespace kagura {

// A run whose persistent object has started (the record loaded, the totals computed)
// with no scene yet: the battle tests need nothing of the hub.
inline void BootPersistentOnly(std::optional<World>& world, const std::string& dataDir) {
  world.reset();
  world.emplace();
  World& w = *world;
  w.services.storage->SetDataDir(dataDir);
  w.services.screen->width = 540;
  w.services.screen->height = 960;
  w.services.screen->safeArea = {0, 0, 540, 960};
  for (auto& [path, text] : EmbeddedFiles()) w.textAssets.emplace(path, text);
  RegisterScenes(w);
  BuildPersistentObject(w);
  w.StepFrames(1);
}

class CombatStage : public GameFixture {
 protected:
  // Edits the record before the heroes are set up (levels, benefits, equipped skills).
  virtual void EditRecord(SaveData&) {}

  void SetUp() override {
    BootPersistentOnly(world, dirPath());
    EditRecord(record());
    gc().EquipStatusCal(gc().SaEquipStatus, 0);
    gc().EquipStatusCal(gc().MiEquipStatus, 1);
    world->RegisterScene("CombatStage", [this](World& w) { Build(w); });
    world->LoadSceneNow("CombatStage");
  }

  void Build(World& w) {
    auto* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform.localPosition = {0.f, 3.f, -9.f};
    cam->transform.LookAt({0.f, 0.f, 0.f});

    auto* bco = w.CreateObject("BattleController");
    bco->tag = "BattleController";
    bc = bco->AddComponent<BattleController>();
    bc->enabled = false;  // the tests play the turn loop's part
    bc->GameControllerScript = RefTo(&gc());
    bc->SaveJsonScript = RefTo(&save());

    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    auto* box = w.CreateObject("DamageTxBox", canvas);
    box->AddComponent<RectTransform>()->Stretch();
    for (int i = 0; i < 4; ++i) {
      auto* t = w.CreateObject("DamageTx" + std::to_string(i), box);
      t->AddComponent<RectTransform>();
      t->AddComponent<Text>();
      t->SetActive(false);
      bc->DamageTxArray.push_back(t->handle());
    }
    auto pool = [&](const std::string& name, std::vector<Ref<GameObject>>& into, int n) {
      auto* holder = w.CreateObject(name);
      for (int i = 0; i < n; ++i) {
        auto* e = w.CreateObject(name + std::to_string(i), holder);
        e->AddComponent<ParticleSystem>();
        w.CreateObject("Light", e);
        e->SetActive(false);
        into.push_back(e->handle());
      }
    };
    pool("EffDeath", bc->EffDeathArray, 4);
    pool("EffBreak", bc->EffBreakArray, 4);
    pool("EffDamage", bc->EffDamageArray, 4);
    pool("EffTresureBox", bc->EffTresureBoxArray, 6);
    auto* dead = w.CreateObject("DeadAllPanel");
    dead->SetActive(false);
    bc->DeadAllPanel = dead->handle();
    auto* effDead = w.CreateObject("EffDeadAll");
    effDead->AddComponent<ParticleSystem>();
    bc->EffDeadAll = effDead->handle();

    BuildHeroInterface(w, canvas);
    enemyBox = w.CreateObject("EnemyBox");
    sa = MakeHero<BSamuraiController>(w, "Samurai", bc->SamuraiPosition);
    mi = MakeHero<BMikoController>(w, "Miko", bc->MikoPosition);
    bc->BSamuraiControllerScript = RefTo(sa);
    bc->BMikoControllerScript = RefTo(mi);
    bc->PlayerBaseList = {RefTo<BaseCharacter>(sa), RefTo<BaseCharacter>(mi)};
    sa->SamuraiStart();
    mi->MikoStart();
  }

  // The character panel and both attack boxes with their five skill buttons.
  void BuildHeroInterface(World& w, GameObject* canvas) {
    auto* ui = w.CreateObject("BattleUIBox", canvas);
    bc->BattleUIBox = ui->handle();
    auto* panel = w.CreateObject("CharacterBox", ui);
    for (const char* image : {"SamuraiImage", "MikoImage"}) {
      auto* im = w.CreateObject(image, panel);
      w.CreateObject("HpSlider", im)->AddComponent<Slider>();
      w.CreateObject("HpTx", im)->AddComponent<Text>();
      w.CreateObject("SpecialSlider", im)->AddComponent<Slider>();
    }
    for (Ref<GameObject>* slot : {&bc->SaAttackButtonBox, &bc->MiAttackButtonBox}) {
      auto* box = w.CreateObject("AttackBox", ui);
      *slot = box->handle();
      auto* content = w.CreateObject("Content", w.CreateObject("Viewport", w.CreateObject("Scroll View", box)));
      for (int i = 0; i < 5; ++i) {
        auto* b = w.CreateObject("Button" + std::to_string(i), content);
        for (const char* label : {"Name", "CoolTime", "SkillCost"}) w.CreateObject(label, b)->AddComponent<Text>();
        auto* cover = w.CreateObject("HideImage", b);
        w.CreateObject("RemainCool", cover)->AddComponent<Text>();
      }
    }
  }
  GameObject* SkillButton(bool samurai, int slot) {
    auto box = (samurai ? bc->SaAttackButtonBox : bc->MiAttackButtonBox).lock();
    return box ? box->Find("Scroll View/Viewport/Content/Button" + std::to_string(slot)) : nullptr;
  }

  template <class T>
  T* MakeHero(World& w, const std::string& name, glm::vec3 at) {
    auto* o = w.CreateObject(name);
    o->transform.localPosition = at;
    o->AddComponent<Animator>();
    return o->AddComponent<T>();
  }

  // An enemy of a kind, set up as the encounters do, appended to the battle's list.
  BEnemyContoroller* AddEnemy(const std::string& kind, int lv = 10, int type = 0, glm::vec3 at = {0.f, 0.f, 1.5f}) {
    auto* o = world->CreateObject(kind, enemyBox);
    o->transform.localPosition = at;
    o->AddComponent<Animator>();
    auto* e = o->AddComponent<BEnemyContoroller>();
    e->Lv = lv;
    e->EnemyType = type;
    e->EnemyStart();
    e->EnemyNo = int(bc->EnemyControllerList.size());
    bc->EnemyControllerList.push_back(RefTo(e));
    return e;
  }

  // The first shown damage number, or nullptr.
  Text* ShownDamageText() {
    for (auto& r : bc->DamageTxArray)
      if (auto o = r.lock(); o && o->activeSelf()) return o->GetComponent<Text>();
    return nullptr;
  }
  int ShownCount(const std::vector<Ref<GameObject>>& pool) {
    int n = 0;
    for (auto& r : pool)
      if (auto o = r.lock(); o && o->activeSelf()) ++n;
    return n;
  }
  // A hit whose three draws are given: spread, critical roll, evasion roll.
  void HitWith(BaseCharacter& attacker, BaseCharacter& target, float spread, float critRoll, float evadeRoll,
               float ratio = 100.f, bool judge = true, float breakDamage = 0.f) {
    world->random.ScriptFloats({spread, critRoll, evadeRoll});
    attacker.ATKDamageFunk(&target.gameObject(), breakDamage, judge, ratio);
  }
  // A hit that surely lands without a critical.
  void PlainHit(BaseCharacter& attacker, BaseCharacter& target, float ratio = 100.f, bool judge = true) {
    HitWith(attacker, target, 1.f, 100.f, 100.f, ratio, judge);
  }
  static std::string LastTrigger(BaseCharacter& c) {
    auto* a = c.gameObject().GetComponent<Animator>();
    return a ? a->lastTrigger : "";
  }

  BattleController* bc = nullptr;
  BSamuraiController* sa = nullptr;
  BMikoController* mi = nullptr;
  GameObject* enemyBox = nullptr;
};

}  // namespace kagura
