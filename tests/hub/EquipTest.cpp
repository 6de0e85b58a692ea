/*
 * Plays the hub's equipment screens by taps and checks that item and skill changes reach the
 * record, the labels and the worn marks, or are refused without altering the slot. Each test lays
 * out a record, opens the hub on it, picks a slot, highlights an entry in the list that slot
 * opens, then presses the equip button. Hub effect 1 counts as a refusal and effect 2 as an
 * accepted item change, so the effects are cleared just before the press under test. A few steps
 * set the controller's highlight or call its handler directly, to reach states that taps do not
 * offer.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "hub/HubFixture.h"

namespace kagura {
namespace {

class EquipTest : public HubFixture {
 protected:
  void OpenEquip() { TapHub("DownUiBox/EquipMenuButton"); }
  GameObject* EquipButton() { return map().EquipButtonObj.lock().get(); }
  GameObject* EquipSkillButton() { return map().EquipSkillButtonObj.lock().get(); }
};

TEST_F(EquipTest, ABetterSwordByTapsMovesTheMarkAndRaisesTheTotals) {
  int sword = 0;
  // The 0 passed as the number is replaced by AddItemTo with the next free one, and that is what
  // `sword` receives. Kind 15, level 20, rank 2.
  OpenHub([&](SaveData& d) { sword = AddItemTo(d, MakeItem(0, 15, 20, 2)); });
  OpenEquip();
  const int attack = gc().SaEquipStatus[1];
  // The starting sword is kind 0, level 1, rank 0, so the total must rise by the difference
  // between the two swords, not by the new one's full value.
  const int gain = gc().EachStatusCal(1, 15, 20, 2) - gc().EachStatusCal(1, 0, 1, 0);
  TapHub("EquipPanel/SaEquipBox/Button0");
  EXPECT_EQ(Label("ItemBoxPanel/EquipNowDataBox/Fields/NameTx"), "刀");
  TapEntry(&OwnedEntry(sword)->gameObject());
  EXPECT_EQ(Label("ItemBoxPanel/EquipSelectDataBox/Fields/NameTx"), "鬼切丸");
  EXPECT_TRUE(Shown("ItemBoxPanel/EquipSelectDataBox/Fields/OpTx/EquipButton"));
  EXPECT_FALSE(Shown("ItemBoxPanel/EquipSelectDataBox/Fields/OpTx/BuyButton"));
  ClearEffects();
  Tap(EquipButton());
  EXPECT_EQ(Effects(2), 1);
  EXPECT_EQ(record().EquipItemNo[0], sword);
  EXPECT_EQ(gc().SaEquipStatus[1], attack + gain);
  EXPECT_TRUE(OwnedEntry(sword)->gameObject().Find("E")->activeSelf());
  EXPECT_FALSE(OwnedEntry(0)->gameObject().Find("E")->activeSelf()) << "the old sword is free";
  EXPECT_EQ(Label("ItemBoxPanel/EquipNowDataBox/Fields/NameTx"), "鬼切丸");
  EXPECT_EQ(Label("EquipPanel/SaEquipBox/Button0/Tx"), "鬼切丸  Lv20");
  // The status text is the totals, line by line.
  const std::string status = Label("EquipPanel/SaEquipBox/StatusBox/StatusTx");
  EXPECT_NE(status.find("攻撃力　" + std::to_string(attack + gain) + "+0"), std::string::npos) << status;
  // rfind with position 0 can match only at the start, so this is a prefix test: the level line
  // comes first.
  EXPECT_EQ(status.rfind("レベル　" + std::to_string(gc().LvCal(0)) + "\n最　大　", 0), 0u) << status;
  EXPECT_EQ(std::count(status.begin(), status.end(), '\n'), 8);
}

TEST_F(EquipTest, SlotSevenListsOrbsAndRefusesTheOrbTheSamuraiWears) {
  int orb = 0;
  OpenHub([&](SaveData& d) { orb = AddItemTo(d, MakeItem(0, 8, 5)); });
  OpenEquip();
  Tap(Hub("EquipPanel/EquipMiButton"));
  TapHub("EquipPanel/MiEquipBox/Button3");
  // The button index is per hero while the record keeps both heroes in one array: the shrine
  // maiden's button 3 is slot 4 + 3 = 7.
  EXPECT_EQ(map().NowTouchEquipTypeNo, 3);
  auto shown = ShownOwnedEntries();
  ASSERT_EQ(shown.size(), 3u) << "both worn orbs and the free one";
  for (auto* e : shown) EXPECT_EQ(MapController::ItemType(e->Name), 3);
  ClearEffects();
  TapEntry(&OwnedEntry(3)->gameObject());  // the samurai's speed orb
  Tap(EquipButton());
  EXPECT_EQ(Effects(1), 1);
  EXPECT_EQ(record().EquipItemNo[3], 3);
  // A refusal must leave both wearers as they were: orb 3 in the samurai's slot 3, orb 7 in the
  // maiden's slot 7.
  EXPECT_EQ(record().EquipItemNo[7], 7);
  TapEntry(&OwnedEntry(orb)->gameObject());
  Tap(EquipButton());
  EXPECT_EQ(record().EquipItemNo[7], orb);
  EXPECT_EQ(OwnedEntry(orb)->gameObject().Find("E")->GetComponent<Text>()->color, map().MiEquipMarkColor);
}

TEST_F(EquipTest, EquipIsRefusedWithoutAValidHighlight) {
  int sword = 0, hakama = 0;
  OpenHub([&](SaveData& d) {
    sword = AddItemTo(d, MakeItem(0, 9, 9));
    hakama = AddItemTo(d, MakeItem(0, 10, 9));
  });
  OpenEquip();
  TapHub("EquipPanel/SaEquipBox/Button0");
  // The cases share one hub and run in order. The first needs a highlight never touched since
  // opening, so it has to stay first.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"nothing touched", [] {}},
      {"a sort cleared the touch",
       [&] {
         TapEntry(&OwnedEntry(sword)->gameObject());
         Tap(Hub("ItemBoxPanel/ItemBox/SortButton0"));
       }},
      {"another kind", [&] { map().ItemZenTouchNo = hakama; }},
      {"an item nobody owns", [&] { map().ItemZenTouchNo = 9999; }},
      {"the item already in the slot", [&] { map().ItemZenTouchNo = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    ClearEffects();
    // Called directly because the last three cases write the highlight themselves. Effects are
    // cleared after arranging, so sounds from the arranging taps are not counted.
    map().EquipChangeButton();
    EXPECT_EQ(Effects(1), 1);
    EXPECT_EQ(record().EquipItemNo[0], 0);
    // The notice is looked for only after a frame has run.
    world->StepFrames(1);
    EXPECT_TRUE(Shown("NoticeBox")) << "the refusal says why";
  }
  for (int no : record().EquipItemNo) EXPECT_NE(record().FindItem(no), nullptr) << "no slot points at nothing";
}

TEST_F(EquipTest, SkillSlotsListTheHerosFittingSkillsAndRefuseDoublesAndNothing) {
  OpenHub([](SaveData& d) {
    // The index is the skill number and the value its level: this 2 is read back below as "Lv2".
    d.SaSkillList[1] = 2;
    d.SaSkillList[40] = 1;
    d.MiSkillList[2] = 1;
  });
  OpenEquip();
  TapHub("EquipPanel/SaEquipBox/WazaBox/Button1");
  EXPECT_EQ(map().BackButtonSituation, BackSituation::SaSkillList);
  std::vector<int> shown;
  for (auto& r : map().SkillButtonDataList)
    if (auto e = r.lock(); e && e->gameObject().activeSelf()) shown.push_back(e->Character * 100 + e->SkillNo);
  EXPECT_EQ(shown, (std::vector<int>{0, 1})) << "the samurai's normal skills only";
  EXPECT_FALSE(map().NoneCharacterObjSkill.lock()->activeSelf());
  EXPECT_TRUE(SkillEntry(0, 0)->gameObject().Find("E")->activeSelf());
  // Nothing highlighted yet, then a skill already in a slot.
  for (int touch : {-10, 0}) {
    // -10 stands for no tap at all; 0 taps the skill that slot 0 already holds.
    SCOPED_TRACE(touch);
    if (touch >= 0) Tap(&SkillEntry(0, touch)->gameObject());
    ClearEffects();
    Tap(EquipSkillButton());
    if (touch < 0) map().EquipSkillChangeButton();
    // At least one, not exactly one: the untouched pass both taps the button and calls the
    // handler.
    EXPECT_GE(Effects(1), 1);
    EXPECT_EQ(record().SaEqipSkill[1], -1);
  }
  Tap(&SkillEntry(0, 1)->gameObject());
  EXPECT_EQ(Label("ItemBoxPanel/SkillSelectDataBox/Fields/NameTx"), "瞬影刃");
  EXPECT_EQ(Label("ItemBoxPanel/SkillSelectDataBox/Fields/LvTx"), "Lv2");
  Tap(EquipSkillButton());
  EXPECT_EQ(record().SaEqipSkill[1], 1);
  EXPECT_TRUE(SkillEntry(0, 1)->gameObject().Find("E")->activeSelf());
  EXPECT_EQ(Label("ItemBoxPanel/SkillNowDataBox/Fields/NameTx"), "瞬影刃");
  EXPECT_EQ(Label("EquipPanel/SaEquipBox/WazaBox/Button1/Tx"), "瞬影刃");
  // The ultimate slot takes ultimate skills only; the shrine maiden has none yet.
  Tap(Hub("ItemBoxPanel/BackButton"));
  TapHub("EquipPanel/SaEquipBox/WazaBox/OugiBox/Button4");
  // Entries of skills that do not fit the slot still exist but are inactive, so the test asks for
  // activeSelf rather than for a missing entry.
  EXPECT_TRUE(SkillEntry(0, 40)->gameObject().activeSelf());
  EXPECT_FALSE(SkillEntry(0, 1)->gameObject().activeSelf());
  Tap(&SkillEntry(0, 40)->gameObject());
  Tap(EquipSkillButton());
  EXPECT_EQ(record().SaEqipSkill[4], 40);
  Tap(Hub("ItemBoxPanel/BackButton"));
  Tap(Hub("EquipPanel/EquipMiButton"));
  TapHub("EquipPanel/MiEquipBox/WazaBox/OugiBox/Button4");
  EXPECT_TRUE(map().NoneCharacterObjSkill.lock()->activeSelf()) << "no skill to offer: the placeholder";
  EXPECT_EQ(Label("ItemBoxPanel/SkillNowDataBox/Fields/NameTx"), "") << "an empty slot shows nothing";
  // A normal skill cannot be forced into the ultimate slot.
  map().SkillZenTouchNo = 2;
  ClearEffects();
  // The maiden owns skill 2 at level 1, so lack of ownership cannot explain the refusal; the
  // slot's kind must.
  map().EquipSkillChangeButton();
  EXPECT_EQ(Effects(1), 1);
  EXPECT_EQ(record().MiEqipSkill[4], -1);
}

}  // namespace
}  // namespace kagura
