#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BEAppear.h"
#include "battle/BEnemyContoroller.h"
#include "content/BattleScene.h"
#include "content/EmbeddedData.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace kagura {
namespace {

// Every youkai kind is one row of the kinds table; the encounter tables and the story
// join it by name. Every name the encounters use is a registered kind, and every row
// has its template (which is built from the row and its story parts), its drawing, and
// the effects its routines look up by name.
TEST(YoukaiKinds, EveryNameTheTablesUseIsARegisteredKindWithItsTemplateDrawingAndEffects) {
  World w;
  RegisterBattleResources(w);
  const BEAppear& appear = *w.CreateObject("BEAppear")->AddComponent<BEAppear>();
  const std::vector<std::string> encounters = appear.EncounterKindNames();
  EXPECT_FALSE(encounters.empty());
  for (const std::string& name : encounters) EXPECT_TRUE(BEnemyContoroller::FindKind(name)) << name;
  for (const EnemyKindData& kind : BEnemyContoroller::Kinds()) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(BEnemyContoroller::FindKind(kind.name), &kind) << "one row per name";
    EXPECT_TRUE(EmbeddedFile(std::string("art/figures/") + kind.name + ".svg")) << "drawn";
    EXPECT_TRUE(kind.decide && kind.attack) << "decides and attacks";
    GameObject* youkai = nullptr;
    ASSERT_NO_THROW(youkai = w.Instantiate(std::string("Enemy/") + kind.name, nullptr));
    ASSERT_NE(youkai, nullptr);
    if (kind.effect) EXPECT_NE(youkai->FindDescendant(kind.effect), nullptr) << "its aimed effect " << kind.effect;
    for (const EnemyEffectLook& e : kind.effects) EXPECT_NE(youkai->FindDescendant(e.name), nullptr) << e.name;
    w.Destroy(youkai);
  }
  EXPECT_THROW(BEnemyContoroller::KindNamed("Kapahumanoid"), std::invalid_argument) << "a misspelt kind is no kind";
}

}  // namespace
}  // namespace kagura
