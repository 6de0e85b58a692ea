#include <gtest/gtest.h>

#include "platform/Presentation.h"
#include "platform/World.h"

namespace kagura {
namespace {

Light* AddLight(GameObject* o, float red) {
  auto* l = o->AddComponent<Light>();
  l->color = {red, 1, 1, 1};
  return l;
}

// The world keeps its lights: those added later count, and those hidden, disabled, taken off
// or being destroyed do not, at once.
TEST(LightTint, ShownLightsOnlyFromTheirAddingToTheirGoing) {
  World w;
  EXPECT_EQ(LightTint(w), (Color{1, 1, 1, 1})) << "no light";
  auto* stage = w.CreateObject("stage");
  Light* dim = AddLight(w.CreateObject("dim", stage), 0.5f);
  w.StepFrames(2);
  EXPECT_EQ(LightTint(w).r, 0.5f);

  // Mid-battle, a second light under a hidden branch, then shown.
  auto* pool = w.CreateObject("pool", stage);
  pool->SetActive(false);
  Light* warm = AddLight(w.CreateObject("warm", pool), 0.25f);
  w.StepFrames(1);
  EXPECT_EQ(LightTint(w).r, 0.5f) << "a light on a hidden object";
  pool->SetActive(true);
  EXPECT_EQ(LightTint(w).r, 0.375f);
  warm->enabled = false;
  EXPECT_EQ(LightTint(w).r, 0.5f) << "a disabled light";
  warm->enabled = true;

  w.Destroy(&dim->gameObject());
  EXPECT_EQ(LightTint(w).r, 0.25f) << "one being destroyed";
  w.StepFrames(1);
  EXPECT_EQ(LightTint(w).r, 0.25f);
  EXPECT_EQ(w.lights().size(), 1u) << "the destroyed one is forgotten";

  warm->gameObject().RemoveComponent(warm);
  EXPECT_EQ(LightTint(w), (Color{1, 1, 1, 1})) << "taken off";
  w.StepFrames(1);
  EXPECT_TRUE(w.lights().empty());
}

// Added in another order than the tree's, they are summed in the tree's, as a walk would:
// these three give another last bit the other way round.
TEST(LightTint, SumsInTheTreeOrder) {
  World w;
  auto* x = w.CreateObject("x");
  auto* y = w.CreateObject("y", x);
  auto* z = w.CreateObject("z");
  const float a = 0.1f, b = 0.1f, c = 0.7f;
  AddLight(z, c);
  AddLight(x, a);
  AddLight(y, b);
  volatile float treeOrder = 0, addOrder = 0;
  treeOrder = treeOrder + a;
  treeOrder = treeOrder + b;
  treeOrder = treeOrder + c;
  addOrder = addOrder + c;
  addOrder = addOrder + a;
  addOrder = addOrder + b;
  ASSERT_NE(treeOrder / 3.f, addOrder / 3.f);
  EXPECT_EQ(LightTint(w).r, treeOrder / 3.f);
}

}  // namespace
}  // namespace kagura
