/*
 * Checks that the hub draws an item with the icon of its kind, the number from 0 to 6 that
 * MapController::ItemType derives from the item's name. The first test establishes that the seven
 * icons come from their own embedded files and look different. The second relies on this when it
 * compares the pictures on the panels with ItemIcon by identity. The last one does the same for
 * the menu buttons, which must not borrow an item's drawing.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/EmbeddedData.h"
#include "core/GameController.h"
#include "hub/HubFixture.h"
#include "support/Pictures.h"

namespace kagura {
namespace {

class ItemIconTest : public HubFixture {
 protected:
  // The kind of an owned or offered entry's item.
  static int KindOf(const SkillItemButtonData& e) { return MapController::ItemType(e.Name); }
  // A missing object or path gives an empty SpriteRef. Same never counts that as equal, so a
  // missing picture fails the check instead of dereferencing null. A child that is found must
  // carry an Image.
  static SpriteRef ImageOf(GameObject* o, const std::string& path) {
    GameObject* img = o ? o->Find(path) : nullptr;
    return img ? img->GetComponent<Image>()->sprite : SpriteRef();
  }
  // The same picture: the same drawing, or the same stand-in shape.
  static bool Same(const SpriteRef& a, const SpriteRef& b) {
    // Compares where the drawing lies and how long it is, not its bytes, so a copy of the same
    // file would count as different. The glyph tells sprites apart that have no drawing. Two empty
    // references are not the same.
    return a && b && a->svg.data() == b->svg.data() && a->svg.size() == b->svg.size() && a->glyph == b->glyph;
  }
};

TEST_F(ItemIconTest, TheSevenKindsHaveSevenDifferentDrawingsOfTheirOwnFiles) {
  OpenHub();
  // Each picture has 48 x 48 = 2304 pixels, and each of the 21 pairs must differ in more than 2304
  // / 8 = 288 of them.
  constexpr int kSide = 48;
  std::vector<PicturePtr> pictures;
  for (int kind = 0; kind < 7; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    SpriteRef icon = gc().ItemIcon(kind);
    ASSERT_TRUE(icon);
    auto file = EmbeddedFile("art/icons/Item" + std::to_string(kind) + ".svg");
    ASSERT_TRUE(file);
    // Equal addresses show that the sprite views the embedded file directly, so the file's data
    // must outlive the icon.
    EXPECT_EQ(icon->svg.data(), file->data()) << "the kind's own file";
    pictures.push_back(Rasterized(icon->svg, kSide, kSide));
    ASSERT_TRUE(pictures.back());
  }
  // The frame is shared; the kinds' silhouettes inside it must each be their own.
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_GT(DifferingPixels(*pictures[a], *pictures[b]), kSide * kSide / 8) << "kinds " << a << " and " << b;
  // The numbers just outside both ends of the range give an empty sprite, not the nearest kind's.
  EXPECT_FALSE(gc().ItemIcon(-1));
  EXPECT_FALSE(gc().ItemIcon(7));
}

TEST_F(ItemIconTest, ShopItemBoxEquipmentAndRedBoxShowAKindByItsNumber) {
  // The starting items are one of every kind.
  OpenHub([](SaveData& d) {
    d.Money = 100000;
    // One red box, because its button is hidden at zero and is tapped at the end.
    d.RTBox = 1;
  });
  TapHub("DownUiBox/ShopMenuButton");
  for (int i = 0; i < 8; ++i) {
    SkillItemButtonData* offer = Offer(i);
    EXPECT_TRUE(Same(ImageOf(&offer->gameObject(), "EquipImage"), gc().ItemIcon(KindOf(*offer)))) << "offer " << i;
  }
  Tap(Hub("ItemBoxPanel/BackButton"));
  TapHub("DownUiBox/ItemBoxMenuButton");
  std::set<int> kinds;
  for (SkillItemButtonData* e : OwnedEntries()) {
    kinds.insert(KindOf(*e));
    EXPECT_TRUE(Same(ImageOf(&e->gameObject(), "EquipImage"), gc().ItemIcon(KindOf(*e)))) << "item " << e->No;
  }
  // Guards the loop above: if a kind had been absent, its icon would have gone unchecked.
  EXPECT_EQ(kinds.size(), 7u);
  TapEntry(&OwnedEntries().front()->gameObject());
  EXPECT_TRUE(Same(map().SelectItemUi.Icon.lock()->sprite, gc().ItemIcon(KindOf(*OwnedEntries().front()))))
      << "the selected item's box";
  Tap(Hub("ItemBoxPanel/BackButton"));
  TapHub("DownUiBox/EquipMenuButton");
  for (int slot = 0; slot < 8; ++slot) {
    const GetItemData* worn = record().FindItem(record().EquipItemNo[size_t(slot)]);
    ASSERT_TRUE(worn);
    // Slots 0 to 3 are the samurai's and 4 to 7 the shrine maiden's, with the buttons numbered
    // from 0 on each side. Slot 5, for example, is Button1 of MiEquipBox.
    const std::string path = std::string(slot < 4 ? "EquipPanel/SaEquipBox" : "EquipPanel/MiEquipBox") + "/Button" +
                             std::to_string(slot % 4) + "/Image";
    EXPECT_TRUE(Same(Hub(path)->GetComponent<Image>()->sprite, gc().ItemIcon(MapController::ItemType(worn->Name))))
        << "slot " << slot;
  }
  map().BackButton();
  // The speed offers of the red box wear each hero's footwear: the samurai's tabi, the shrine maiden's sandals.
  world->random.ScriptInts({3, 0, 7, 0, 0, 0});
  Tap(Hub("UpUiBox/RedTresureBoxButton"));
  ASSERT_TRUE(Shown("RedTresureBoxPanel"));
  EXPECT_TRUE(Same(ImageOf(Hub("RedTresureBoxPanel"), "SelectButton0/Image"), gc().ItemIcon(2)));
  EXPECT_TRUE(Same(ImageOf(Hub("RedTresureBoxPanel"), "SelectButton1/Image"), gc().ItemIcon(6)));
}

TEST_F(ItemIconTest, TheMenuButtonsShowWhatTheyOpen) {
  OpenHub();
  struct Case {
    const char* button;
    const char* file;
  } cases[] = {{"ShopMenuButton", "Money"},      {"EquipMenuButton", "Equip"},  {"SkillMenuButton", "SkillScroll"},
               {"ItemBoxMenuButton", "ItemBox"}, {"ReiMenuButton", "Offering"}, {"RibirthMenuButton", "Rebirth"}};
  for (const Case& c : cases) {
    SpriteRef icon = ImageOf(Hub(std::string("DownUiBox/") + c.button), "Icon");
    auto file = EmbeddedFile(std::string("art/icons/") + c.file + ".svg");
    // Both are needed before the next line follows them, and an assert ends the test where an
    // expect would go on into a null reference.
    ASSERT_TRUE(icon && file) << c.button;
    EXPECT_EQ(icon->svg.data(), file->data()) << c.button;
    for (int kind = 0; kind < 7; ++kind) EXPECT_FALSE(Same(icon, gc().ItemIcon(kind))) << c.button << " is no item";
  }
}

}  // namespace
}  // namespace kagura
