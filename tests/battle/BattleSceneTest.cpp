/*
 * Enters a real battle and compares the built stage with what the battle code looks up: the object
 * names behind the controller's references, what starts hidden, and the child paths of the youkai
 * templates. The scene tests call EnterBattle first, since bc() dereferences the controller found
 * by its tag. They then only read the stage, except the template test, which adds and removes its
 * own youkai. The figure test needs no world and calls FigureSprite directly.
 */
#include <gtest/gtest.h>

#include "battle/BattleDay.h"
#include "content/BattleScene.h"
#include "platform/Camera.h"

namespace kagura {
namespace {

using BattleScene = BattleDay;

TEST_F(BattleScene, TheControllerFindsEveryPartOfTheStageAndTheInterface) {
  EnterBattle();
  BattleController& b = bc();
  // Each row pairs an object's expected name with the address of the controller's reference to it.
  // The name is the object's own and can differ from the field: Ground is held in
  // BackGroundGround.
  const std::pair<const char*, const Ref<GameObject>*> parts[] = {
      {"BattleUIBox", &b.BattleUIBox},
      {"SaAttackButtonBox", &b.SaAttackButtonBox},
      {"MiAttackButtonBox", &b.MiAttackButtonBox},
      {"DamageTxBox", &b.DamageTxBox},
      {"PowerUpBox", &b.PowerUpBox},
      {"BStartFinishPanel", &b.BStartFinishPanel},
      {"EffBattleStart", &b.EffBattleStart},
      {"EffVictory", &b.EffVictory},
      {"DeadAllPanel", &b.DeadAllPanel},
      {"EffDeadAll", &b.EffDeadAll},
      {"EffDeadAllChara", &b.EffDeadAllChara},
      {"GoRestPanel", &b.GoRestPanel},
      {"SpecialBoxPanel", &b.SpecialBoxPanel},
      {"SpecialBoxButton", &b.SpecialBoxButton},
      {"CharacterBox", &b.CharacterBox},
      {"PlayerBox", &b.PlayerBox},
      {"EnemyBox", &b.EnemyBox},
      {"EffectBox", &b.EffectBox},
      {"BackGroundBox", &b.BackGroundBox},
      {"Light0", &b.Light0},
      {"Light1", &b.Light1},
      {"Ground", &b.BackGroundGround},
      {"Circle1", &b.Circle1},
      {"Circle2", &b.Circle2},
      {"SnowBox", &b.SnowBox},
      {"Bridge", &b.Bridge},
      {"MoonBackSprite", &b.MoonBackSprite},
      {"Zizou", &b.Zizou},
      {"Rounin", &b.Rounin},
      {"Tengu", &b.Tengu},
  };
  for (auto [name, ref] : parts) {
    // A missing part ends the test here, before its name is read through a null pointer; a wrong
    // name only records a failure and lets the later rows run.
    auto o = ref->lock();
    ASSERT_TRUE(o) << name;
    EXPECT_EQ(o->name, name);
  }
  for (auto* text : {&b.NowDayTx, &b.WazaTx, &b.BattleDayTx}) EXPECT_TRUE(text->lock());
  for (auto& tx : b.PowerUpTx) EXPECT_TRUE(tx.lock());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.BTimeSpeedObj[size_t(i)].lock()->name, "Speed" + std::to_string(i));
  // Pieces are named in steps of 45, so i = 3 expects forestCircle135. Both circles use the same
  // names, so a name alone does not tell which circle a piece belongs to.
  for (int i = 0; i < BattleController::kGroundPieces; ++i) {
    const std::string piece = "forestCircle" + std::to_string(45 * i);
    EXPECT_EQ(b.BackGroundCircle1[size_t(i)].lock()->name, piece);
    EXPECT_EQ(b.BackGroundCircle2[size_t(i)].lock()->name, piece);
  }
  EXPECT_EQ(b.BackGroundMaterial.size(), 9u);
  EXPECT_EQ(b.EffTresureMaterial.size(), 9u);
  // Four is a lower bound, so a pool may grow without a change here, but each object in it must
  // start inactive.
  for (auto* pool : {&b.DamageTxArray, &b.EffDeathArray, &b.EffBreakArray, &b.EffDamageArray, &b.EffAppearSmokeArray,
                     &b.EffTresureBoxArray}) {
    EXPECT_GE(pool->size(), 4u);
    for (auto& r : *pool) EXPECT_FALSE(r.lock()->activeSelf()) << r.lock()->name << " hidden until used";
  }
  EXPECT_EQ(b.PlayerBaseList.size(), 2u);
  EXPECT_TRUE(b.BCameraMoveScript.lock());
  EXPECT_TRUE(b.ObjectMoveScript.lock());
  EXPECT_TRUE(b.BEAppearScript.lock());
  EXPECT_TRUE(b.GlobalVolume.lock());
}

// The story's stand-ins on the stage name their drawings by figure; a misspelt one would
// show a lettered plain shape instead, so each is a drawing.
TEST_F(BattleScene, TheStorysFiguresOnTheStageAreDrawings) {
  EnterBattle();
  using B = BattleController;
  for (Ref<GameObject> B::* slot : {&B::Rounin, &B::Kodomo, &B::Kappa, &B::Kappa2, &B::kasa, &B::Oni, &B::Noumin1,
                                    &B::Noumin2, &B::Yukinko, &B::YukiOnna, &B::Raizyu, &B::Baku, &B::Tengu}) {
    auto o = (bc().*slot).lock();
    ASSERT_TRUE(o);
    auto* r = o->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite) << o->name;
    EXPECT_FALSE(r->sprite->svg.empty()) << o->name << " is drawn";
  }
}

TEST_F(BattleScene, PropsAndPanelsWaitHiddenAndTheInterfaceIsOnItsFirstDay) {
  // EnterBattle raises NowDay to at least 1 before it runs this edit, so the 12 stands and must
  // show up in the day label.
  EnterBattle([](SaveData& r) { r.NowDay = 12; });
  BattleController& b = bc();
  for (auto* prop :
       {&b.MoonBackSprite, &b.SaSprite, &b.SnowBox, &b.OldHouse, &b.Bridge, &b.Oni, &b.Tengu, &b.EffRevive})
    EXPECT_FALSE(prop->lock()->activeSelf()) << prop->lock()->name;
  for (auto* panel : {&b.GoRestPanel, &b.DeadAllPanel, &b.SpecialBoxPanel, &b.SpecialBoxButton, &b.SaAttackButtonBox,
                      &b.MiAttackButtonBox})
    EXPECT_FALSE(panel->lock()->activeSelf()) << panel->lock()->name;
  EXPECT_EQ(b.NowDayTx.lock()->text, "12日目");
  for (Light* light : world->FindComponents<Light>()) EXPECT_EQ(light->color, b.LightBlue);
}

TEST_F(BattleScene, EveryKindHasATemplateTheBattleCanTarget) {
  EnterBattle();
  GameObject* box = bc().EnemyBox.lock().get();
  // The list comes from the battle code itself, so a kind added there without a matching template
  // fails here, and the trace names it.
  for (const EnemyKindData& kind : BEnemyContoroller::Kinds()) {
    SCOPED_TRACE(kind.name);
    GameObject* e = world->Instantiate(std::string("Enemy/") + kind.name, box);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, kind.name);
    EXPECT_TRUE(e->GetComponent<BEnemyContoroller>());
    EXPECT_TRUE(e->GetComponent<SpriteRenderer>());
    EXPECT_TRUE(e->GetComponent<Animator>());
    for (const char* part : {"ECanvas/TargetImage", "ECanvas/BreakSlider", "AllwaysHinoko", "EffTame"})
      EXPECT_NE(e->Find(part), nullptr) << part;
    GameObject* hit = e->Find("Body/Hit");
    ASSERT_NE(hit, nullptr);
    ASSERT_TRUE(hit->GetComponent<Collider>());
    EXPECT_EQ(hit->parent()->parent(), e) << "the tapped collider's grandparent is the youkai";
    // Removed before the next kind is built, so the templates do not pile up in the enemy
    // container; e must not be used after this.
    world->Destroy(e);
  }
}

// Variant 0 is the drawing with no swaps; variants 1 and 2 carry pairs of colours, the one to
// replace and its replacement.
TEST(FigurePictures, VariantsSwapTheMainColoursOfTheDrawing) {
  SpriteRef plain = FigureSprite("Oni", 0);
  SpriteRef cool = FigureSprite("Oni", 1);
  SpriteRef dark = FigureSprite("Oni", 2);
  ASSERT_FALSE(plain->svg.empty());
  EXPECT_TRUE(plain->svgColors.empty());
  ASSERT_FALSE(cool->svgColors.empty());
  EXPECT_NE(cool->svgColors, dark->svgColors);
  // A source colour absent from the svg text would replace nothing, and a pair of equal colours
  // would change nothing, so either would leave the variant looking plain.
  for (auto& [from, to] : cool->svgColors) {
    EXPECT_NE(plain->svg.find(from), std::string_view::npos) << from << " is a colour of the drawing";
    EXPECT_NE(from, to);
  }
  EXPECT_EQ(FigureSprite("Oni", 1), cool) << "made once";
  // An unknown name must still give a usable sprite, since the next lines dereference it.
  SpriteRef missing = FigureSprite("NoSuchFigure");
  EXPECT_TRUE(missing->svg.empty());
  EXPECT_NE(missing->shape, Sprite::Shape::None) << "a plain shape stands in";
}

}  // namespace
}  // namespace kagura
