#include <gtest/gtest.h>

#include <string>

#include "hub/HubFixture.h"
#include "platform/Lookup.h"

namespace kagura {
namespace {

using HubLookupTest = HubFixture;

GameObject* ObjectOf(const Ref<GameObject>& o) { return o.lock().get(); }

template <class T>
GameObject* ObjectOf(const Ref<T>& c) {
  auto p = c.lock();
  return p ? &p->gameObject() : nullptr;
}

// A panel added before all the others, holding children named as the controller's labels
// and buttons on other panels. The first match in the canvas would be the newcomer's; the
// lookups by path under their own panels still find their own.
TEST_F(HubLookupTest, ASameNamedChildOfAnotherPanelDoesNotTakeOverALookup) {
  struct Case {
    const char* name;
    GameObject* (*found)(const MapController&);
    const char* path;  // where the controller's own lies
  } cases[] = {
      {"PriceTx", [](const MapController& m) { return ObjectOf(m.PriceTx); }, "ShopPanel/MigiWaku/PriceTx"},
      {"BuyButton", [](const MapController& m) { return ObjectOf(m.BuyButtonObj); },
       "ItemBoxPanel/EquipSelectDataBox/Fields/OpTx/BuyButton"},
      {"SkillHintTx", [](const MapController& m) { return ObjectOf(m.SkillHintTx); }, "SkillPanel/SkillHintTx"},
      {"SelectSellAskTx", [](const MapController& m) { return ObjectOf(m.SelectSellAskTx); },
       "ShopPanel/SelectSellPanel/SelectSellAskBox/SelectSellAskTx"},
      {"ItemBox", [](const MapController& m) { return ObjectOf(m.ItemBox); }, "ItemBoxPanel/ItemBox"},
      {"Fields", [](const MapController& m) { return ObjectOf(m.SelectItemUi.Fields); },
       "ItemBoxPanel/EquipSelectDataBox/Fields"},
  };
  ClearLookupMisses();
  OpenHub({}, [&](World& w) {
    GameObject* root = w.Find("Canvas/ResolutionChangePanelObj");
    ASSERT_NE(root, nullptr);
    GameObject* newcomer = w.CreateObject("NewcomerPanel", root);
    newcomer->SetAsFirstSibling();
    for (const Case& c : cases) {
      w.CreateObject(c.name, newcomer)->AddComponent<Text>();
      EXPECT_EQ(root->FindDescendant(c.name)->parent(), newcomer) << c.name << ": the first match is the newcomer's";
    }
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* own = Hub(c.path);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(c.found(map()), own);
  }
  for (const std::string& miss : LookupMisses()) ADD_FAILURE() << miss;
}

// A label moved away from where the controller looks for it is reported, not left silently
// empty: the boot test fails on it.
TEST_F(HubLookupTest, ALabelThatIsNotWhereItsPanelSaysIsReported) {
  ClearLookupMisses();
  OpenHub({}, [](World& w) { w.Find("Canvas/ResolutionChangePanelObj/ShopPanel/MigiWaku/PriceTx")->name = "Price"; });
  EXPECT_TRUE(map().PriceTx.expired());
  ASSERT_EQ(LookupMisses().size(), 1u);
  EXPECT_EQ(LookupMisses()[0], "hub: ShopPanel/MigiWaku/PriceTx is not there");
  ClearLookupMisses();
}

}  // namespace
}  // namespace kagura
