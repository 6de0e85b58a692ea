#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BEAppear.h"
#include "battle/BEnemyContoroller.h"
#include "content/BattleScene.h"
#include "content/EmbeddedData.h"
#include "content/EnemyEffects.h"
#include "platform/World.h"

namespace kagura {
namespace {

// Kinds are joined by their names; a misspelt one compiles, and its youkai would spawn as a
// plain figure or go without its effects. Every name a table uses is a registered kind, and
// every registered kind has its template and its drawing.
TEST(YoukaiKinds, EveryNameTheTablesUseIsARegisteredKindWithItsTemplateAndDrawing) {
  World w;
  RegisterBattleResources(w);
  const BEAppear& appear = *w.CreateObject("BEAppear")->AddComponent<BEAppear>();
  const struct {
    const char* table;
    std::vector<std::string> names;
  } tables[] = {{"encounters", appear.EncounterKindNames()}, {"looks", KindsNamedByLooks()}};
  for (const auto& t : tables) {
    EXPECT_FALSE(t.names.empty()) << t.table;
    for (const std::string& name : t.names) EXPECT_TRUE(BEnemyContoroller::FindKind(name)) << t.table << ": " << name;
  }
  for (const EnemyKindData& kind : BEnemyContoroller::Kinds()) {
    const std::string name = kind.name;
    EXPECT_TRUE(w.HasResource("Enemy/" + name)) << name;
    EXPECT_TRUE(EmbeddedFile("art/figures/" + name + ".svg")) << name << " is drawn";
  }
}

}  // namespace
}  // namespace kagura
