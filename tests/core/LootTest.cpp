/*
 * Drives the loot generator with scripted random draws and checks both the item it makes and where
 * that item goes. The second argument of GetItem picks the destination: 0 appends to the record's
 * list, 1 hands the item to the shop's Scroll through ShopStock, and 2 leaves it in the
 * controller's Create fields until SpecialBoxItemSave stores it. Scripts are positional, so one
 * more or one fewer draw in the generator shifts the values after it; AllDrawn catches a script
 * that was not used up. Other tests leave the draws to the generator and check sets and rules
 * instead. The last group builds the odds panel's object tree and compares its text in full.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GetItemTable.h"
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "hub/SkillItemButtonData.h"
#include "platform/Ui.h"

namespace kagura {
namespace {

using Thresholds = std::array<int, 3>;

// Draw order of one item: kind, hero, level (none for a prize), rank roll (none when forced),
// first bonus skill and slot, second bonus skill (redrawn while equal) and slot, options.
class LootTest : public CoreFixture {
 protected:
  // The item that a scripted drop stores.
  GetItemData Drop(std::initializer_list<int> draws, bool meihin = false, int enemyType = 0) {
    // Scripted values are used first and in order. Draws beyond the script come from the
    // generator, so a test may script just the part it checks.
    world.random.ScriptInts(draws);
    saveJson->GetItem(meihin, 0, enemyType);
    // Returned by value, because the next drop grows the list and could leave a reference to its
    // last item dangling.
    return rec().GetItemList.back();
  }

  // ScriptInts takes a braced list, which cannot be made from a vector at run time, so the values
  // are queued one by one. Each call adds behind the values already waiting.
  void Script(const std::vector<int>& draws) {
    for (int d : draws) world.random.ScriptInts({d});
  }

  // Whether every scripted draw was taken.
  bool AllDrawn() const { return !world.random.HasScripted(); }

  // Type 1 loot reaches a Scroll only through the link set here, so this must run before a test
  // asks for shop stock and reads the offer back.
  Scroll* ShopList() {
    auto* o = world.CreateObject("BuyContent");
    auto* s = o->AddComponent<Scroll>();
    saveJson->ShopStock = s->OfferWriter();
    return s;
  }

  // An offer has no item number or lock of its own yet. Both are set to 0 so that the whole offer
  // can be compared with one ==.
  static GetItemData Offer(const Scroll& s) {
    return GetItemData{.No = 0,
                       .Lv = s.CreateLv,
                       .Rank = s.CreateRank,
                       .SkNo1 = s.CreateSkNo1,
                       .SkEff1 = s.CreateSkEff1,
                       .SkNo2 = s.CreateSkNo2,
                       .SkEff2 = s.CreateSkEff2,
                       .Name = s.CreateName,
                       .Lock = 0,
                       .OpList = s.CreateOpList};
  }

  // Unlike a shop offer, a prize already carries a number, so CreateNo is part of the comparison.
  GetItemData Prize() const {
    return GetItemData{.No = gc->CreateNo,
                       .Lv = gc->CreateLv,
                       .Rank = gc->CreateRank,
                       .SkNo1 = gc->CreateSkNo1,
                       .SkEff1 = gc->CreateSkEff1,
                       .SkNo2 = gc->CreateSkNo2,
                       .SkEff2 = gc->CreateSkEff2,
                       .Name = gc->CreateName,
                       .Lock = 0,
                       .OpList = gc->CreateOpList};
  }
};

TEST_F(LootTest, RankThresholdsFollowTheBetterLootBenefit) {
  // Row n belongs to benefit level n, read from RiUp[4]. The three numbers are the rolls at which
  // ranks 1, 2 and 3 begin.
  const Thresholds tables[] = {{50, 80, 95}, {40, 70, 90}, {20, 50, 80}, {20, 40, 70},
                               {10, 20, 60}, {10, 20, 50}, {1, 10, 40},  {1, 5, 30}};
  for (int level = 0; level < 8; ++level) {
    rec().RiUp[4] = level;
    saveJson->RankDecideValCal();
    EXPECT_EQ(saveJson->RankDecideVal, tables[level]) << "benefit level " << level;
  }
  for (int level : {8, -1}) {
    // A marker that is no real table: if it is still there after the call, an out-of-range level
    // wrote nothing.
    saveJson->RankDecideVal = {1, 2, 3};
    rec().RiUp[4] = level;
    saveJson->RankDecideValCal();
    EXPECT_EQ(saveJson->RankDecideVal, (Thresholds{1, 2, 3})) << "benefit level " << level << " keeps the last table";
  }
  // The marker {1, 2, 3} is still in place from the loop above, so finding the level 0 table
  // proves that a missing entry is written as level 0 and not skipped.
  rec().RiUp.clear();
  saveJson->RankDecideValCal();
  EXPECT_EQ(saveJson->RankDecideVal, tables[0]) << "a missing benefit list counts as level 0";
}

TEST_F(LootTest, RankFromTheRoll) {
  struct Case {
    int benefit, roll, rank;
  };
  // The rolls sit on both sides of the limits. With benefit 0 the table is {50, 80, 95}, so 49
  // gives rank 0, 50 gives rank 1 and 95 gives rank 3. With benefit 4 it is {10, 20, 60}, so 59 is
  // still rank 2 and 60 is rank 3.
  const Case cases[] = {{0, 0, 0}, {0, 49, 0}, {0, 50, 1}, {0, 79, 1}, {0, 80, 2}, {0, 94, 2}, {0, 95, 3}, {0, 100, 3},
                        {4, 9, 0}, {4, 10, 1}, {4, 59, 2}, {4, 60, 3}, {7, 0, 0},  {7, 1, 1},  {7, 29, 2}, {7, 30, 3}};
  for (const Case& c : cases) {
    rec().RiUp[4] = c.benefit;
    // Only kind, hero, level and roll are scripted. Bonuses and options are left to the generator,
    // since the rank is settled before them.
    const GetItemData item = Drop({0, 0, 0, c.roll});
    world.random.ClearScript();
    EXPECT_EQ(item.Rank, c.rank) << "benefit " << c.benefit << " roll " << c.roll;
    EXPECT_EQ(saveJson->GetItemRank, c.rank);
  }
}

TEST_F(LootTest, ForcedTopRankSkipsTheRoll) {
  for (int level = 0; level < 8; ++level) {
    rec().RiUp[4] = level;
    // With no rank roll, the fourth value, 1, is the first bonus skill. Were a roll still taken,
    // it would swallow that 1 and the following 0 would become SkNo1. The rest reads as slot 0,
    // skill 2, slot 1, options 5 and 6.
    const GetItemData item = Drop({0, 0, 0, 1, 0, 2, 1, 5, 6}, true);
    EXPECT_TRUE(AllDrawn()) << "benefit level " << level;
    EXPECT_EQ(item.Rank, 3);
    EXPECT_EQ(item.SkNo1, 1) << "the first draw after the level is the first bonus";
    EXPECT_EQ(item.SkNo2, 2);
    EXPECT_EQ(item.OpList, (std::vector<int>{5, 6}));
  }
}

TEST_F(LootTest, EachRankDrawsItsBonusesAndOptions) {
  struct Case {
    const char* what;
    std::vector<int> draws;
    GetItemData item;  // No and Lv are filled in below
  };
  auto item = [](int kind, int rank, int sk1, int eff1, int sk2, int eff2, std::vector<int> ops) {
    return MakeItem(0, kind, 1, rank, std::move(ops), sk1, eff1, sk2, eff2);
  };
  // Skill draws are positions in the early pool 0, 1, 2, 10, 11, 12. In the redrawn rank 2 case, 3
  // gives skill 10 with slot 0, then 3 and 3 repeat skill 10 and are dropped, 5 gives skill 12
  // with slot 1, and 2 is the option. The rank 3 orb needs three different options, so 4, 4, 7, 4,
  // 7, 9 ends as 4, 7, 9.
  const Case cases[] = {
      {"rank 0", {0, 0, 0, 0, 7}, item(0, 0, -1, 0, -1, 0, {7})},
      {"rank 1", {0, 0, 0, 60, 4, 1, 9}, item(0, 1, 11, 1, -1, 0, {9})},
      {"rank 2, second skill redrawn", {0, 0, 0, 85, 3, 0, 3, 3, 5, 1, 2}, item(0, 2, 10, 0, 12, 1, {2})},
      {"rank 3 sword, option redrawn", {0, 0, 0, 99, 0, 0, 1, 0, 4, 4, 7}, item(0, 3, 0, 0, 1, 0, {4, 7})},
      {"rank 3 orb", {3, 0, 0, 99, 0, 0, 1, 0, 4, 4, 7, 4, 7, 9}, item(3, 3, 0, 0, 1, 0, {4, 7, 9})},
      {"rank 2 orb", {8, 0, 0, 85, 0, 1, 1, 0, 4, 4, 7}, item(8, 2, 0, 1, 1, 0, {4, 7})},
      {"rank 1 orb", {7, 0, 0, 60, 0, 0, 3}, item(7, 1, 0, 0, -1, 0, {3})},
  };
  for (const Case& c : cases) {
    // The counter before the drop is the number the new item must get; it grows with each case, so
    // it cannot be written in the table.
    const int no = rec().GetItemSum;
    Script(c.draws);
    saveJson->GetItem(false, 0, 0);
    EXPECT_TRUE(AllDrawn()) << c.what;
    GetItemData expected = c.item;
    expected.No = no;
    EXPECT_EQ(rec().GetItemList.back(), expected) << c.what;
    EXPECT_EQ(rec().GetItemSum, no + 1) << c.what;
  }
}

// Whatever the draws, an item has what its rank allows and no repeats.
TEST_F(LootTest, GeneratedItemsKeepTheirRules) {
  // Level 3 uses the table {20, 40, 70}, which leaves a fair share of rolls for each rank, so 400
  // items are enough to meet all four. Day 30 opens the full skill pool.
  rec().RiUp[4] = 3;
  rec().NowDay = 30;
  std::array<int, 4> perRank{};
  for (int i = 0; i < 400; ++i) {
    const int before = rec().GetItemSum;
    // Every fifth item has its top rank forced, and the loot kinds 0 to 3 take turns, so both
    // paths and the special kinds go through the same checks.
    saveJson->GetItem(i % 5 == 0, 0, i % 4);
    const GetItemData& it = rec().GetItemList.back();
    ASSERT_EQ(it.No, before);
    ASSERT_GE(it.Rank, 0);
    ASSERT_LE(it.Rank, 3);
    ++perRank[size_t(it.Rank)];
    const bool orb = SkillItemData::Item(it.Name)->Type == 3;
    // Rank 3 has two options and lower ranks one; an orb adds one more from rank 2 up. A rank 2
    // orb thus has 1 + 1 = 2 and a rank 3 orb 2 + 1 = 3.
    const size_t options = (it.Rank == 3 ? 2u : 1u) + (orb && it.Rank >= 2 ? 1u : 0u);
    EXPECT_EQ(it.OpList.size(), options) << "rank " << it.Rank << " kind " << it.Name;
    EXPECT_EQ(std::set<int>(it.OpList.begin(), it.OpList.end()).size(), it.OpList.size());
    for (int o : it.OpList) EXPECT_TRUE(o >= 0 && o < 20);
    EXPECT_EQ(it.SkNo1 >= 0, it.Rank >= 1);
    EXPECT_EQ(it.SkNo2 >= 0, it.Rank >= 2);
    if (it.Rank >= 2) {
      EXPECT_NE(it.SkNo1, it.SkNo2);
    }
    EXPECT_TRUE(it.SkEff1 == 0 || it.SkEff1 == 1);
    EXPECT_TRUE(it.SkEff2 == 0 || it.SkEff2 == 1);
    EXPECT_EQ(it.Lock, 0);
  }
  // Guards the loop above: the checks for a rank would prove nothing if no item of that rank had
  // come up.
  for (int r = 0; r < 4; ++r) EXPECT_GT(perRank[size_t(r)], 0) << "rank " << r;
}

TEST_F(LootTest, KindFromTheLootKind) {
  struct Case {
    int enemyType, draw, kind, type;
  };
  // Loot kind 0 draws from kinds 0 to 14, and a draw of 99 lands on 14. Loot kinds 1 to 3 choose
  // between two kinds of their own, from 15 + 2 * (loot kind - 1): loot kind 2 with draw 1 gives
  // 15 + 2 + 1 = 18. Values outside 0 to 3 act like 0.
  const Case cases[] = {{0, 0, 0, 0},  {0, 3, 3, 3},  {0, 14, 14, 6}, {0, 99, 14, 6}, {1, 0, 15, 0}, {1, 1, 16, 4},
                        {2, 0, 17, 1}, {2, 1, 18, 5}, {3, 0, 19, 2},  {3, 1, 20, 6},  {4, 0, 0, 0},  {-1, 0, 0, 0}};
  for (const Case& c : cases) {
    const GetItemData item = Drop({c.draw, 0, 0, 0, 0}, false, c.enemyType);
    EXPECT_TRUE(AllDrawn()) << "loot kind " << c.enemyType;
    EXPECT_EQ(item.Name, c.kind) << "loot kind " << c.enemyType << " draw " << c.draw;
    // GetItemName holds the type of the item, not its kind number, which is what item.Name holds.
    EXPECT_EQ(saveJson->GetItemName, c.type) << "kind " << c.kind;
  }
}

// A scripted level outside the drawn range lands on its nearest end, which shows the range.
TEST_F(LootTest, LevelRanges) {
  struct Case {
    int getType, highest, draw, stored;
  };
  // Drops are drawn from highest - 3 to highest, shop stock from highest - 10 to highest - 3, and
  // the result is then held to 1 to 100. With highest 50, a drop draw of 40 lands on 47 and a shop
  // draw of 60 also on 47. With highest 105, a drop draw of 102 is in range but stored as 100.
  const Case cases[] = {
      {0, 2, -1, 1},   {0, 2, 0, 1},    {0, 2, 1, 1},       {0, 2, 2, 2},       {0, 2, 3, 2},    {0, 2, -9, 1},
      {0, 50, 51, 50}, {0, 50, 40, 47}, {0, 105, 102, 100}, {0, 105, 105, 100}, {1, 2, -8, 1},   {1, 2, -1, 1},
      {1, 2, 5, 1},    {1, 50, 60, 47}, {1, 50, 0, 40},     {1, 105, 200, 100}, {1, 105, 0, 95},
  };
  Scroll* shop = ShopList();
  for (const Case& c : cases) {
    // The hero draw is 0, so the first entry counts. The 7 belongs to the other hero and would
    // show up if the wrong level were read.
    rec().MLv = {c.highest, 7};
    world.random.ScriptInts({0, 0, c.draw, 0, 0});
    saveJson->GetItem(false, c.getType, 0);
    EXPECT_TRUE(AllDrawn());
    const int lv = c.getType == 0 ? rec().GetItemList.back().Lv : shop->CreateLv;
    EXPECT_EQ(lv, c.stored) << "type " << c.getType << " highest " << c.highest << " draw " << c.draw;
  }
}

TEST_F(LootTest, PrizeLevelIsTheHighestLevel) {
  struct Case {
    int highest, stored;
  };
  // The prize takes the drawn hero's level as it stands, held to 1 to 100, so 0 becomes 1 and 105
  // becomes 100.
  const Case cases[] = {{50, 50}, {2, 2}, {0, 1}, {105, 100}};
  for (const Case& c : cases) {
    rec().MLv = {7, c.highest};
    world.random.ScriptInts({0, 1, 0, 0});  // kind, hero 1, roll, option: no level draw
    saveJson->GetItem(false, 2, 0);
    EXPECT_TRUE(AllDrawn());
    EXPECT_EQ(gc->CreateLv, c.stored) << "highest " << c.highest;
  }
}

TEST_F(LootTest, GeneratedLevelsCoverTheirRanges) {
  struct Case {
    int getType, highest;
    std::set<int> levels;
  };
  // These are the same ranges met with free draws. Drops at highest 105 draw 102 to 105, which all
  // become 100, while shop stock draws 95 to 102 and so keeps 95 to 100.
  const Case cases[] = {
      {0, 2, {1, 2}},
      {0, 50, {47, 48, 49, 50}},
      {0, 105, {100}},
      {1, 2, {1}},
      {1, 50, {40, 41, 42, 43, 44, 45, 46, 47}},
      {1, 105, {95, 96, 97, 98, 99, 100}},
  };
  Scroll* shop = ShopList();
  for (const Case& c : cases) {
    rec().MLv = {c.highest, c.highest};
    std::set<int> seen;
    int ones = 0;
    for (int i = 0; i < 400; ++i) {
      saveJson->GetItem(false, c.getType, 0);
      const int lv = c.getType == 0 ? rec().GetItemList.back().Lv : shop->CreateLv;
      seen.insert(lv);
      ones += lv == 1;
    }
    EXPECT_EQ(seen, c.levels) << "type " << c.getType << " highest " << c.highest;
    // At highest 2 the draws are -1, 0, 1 and 2, and the first three are stored as 1. About 300 of
    // 400 are expected; the limits leave wide room for chance. An even choice between 1 and 2
    // would give about 200 and fail.
    if (c.getType == 0 && c.highest == 2) {
      EXPECT_GT(ones, 240) << "three of the four drawn levels are stored as 1";
      EXPECT_LT(ones, 360);
    }
  }
}

TEST_F(LootTest, SkillPoolGrowsOnDay15) {
  const std::set<int> early{0, 1, 2, 10, 11, 12};
  const std::set<int> all{0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32};
  struct Case {
    int day;
    std::set<int> pool;
  };
  const Case cases[] = {{14, early}, {15, all}, {1, early}, {120, all}};
  for (const Case& c : cases) {
    rec().NowDay = c.day;
    std::set<int> seen;
    // With at most 12 numbers in the pool, 300 draws miss one of them with negligible chance, so
    // the sets can be compared for equality.
    for (int i = 0; i < 300; ++i) seen.insert(saveJson->SKillNoDeceide());
    EXPECT_EQ(seen, c.pool) << "day " << c.day;
  }
  rec().NowDay = 14;
  // The same draw shows the pool size. On day 14, position 11 is beyond the six entries and lands
  // on the last, skill 12; on day 15 it is the twelfth entry, skill 32.
  world.random.ScriptInts({11});
  EXPECT_EQ(saveJson->SKillNoDeceide(), 12) << "day 14 draws from six numbers";
  rec().NowDay = 15;
  world.random.ScriptInts({11});
  EXPECT_EQ(saveJson->SKillNoDeceide(), 32);
}

TEST_F(LootTest, ItemBonusesOnDay14NameNoLateSkills) {
  for (int day : {14, 15}) {
    rec().NowDay = day;
    bool late = false;
    for (int i = 0; i < 200; ++i) {
      // The top rank is forced so that each item carries two bonus skills, which gives 400 chances
      // a day for a late one to appear.
      saveJson->GetItem(true, 0, 0);
      const GetItemData& it = rec().GetItemList.back();
      late = late || it.SkNo1 >= 20 || it.SkNo2 >= 20;
    }
    EXPECT_EQ(late, day == 15) << "day " << day;
  }
}

TEST_F(LootTest, ShopStockGoesToTheBuyList) {
  Scroll* shop = ShopList();
  // Leftover options from an earlier offer, which the new offer must replace and not extend.
  shop->CreateOpList = {1, 2, 3};
  rec().RiUp[4] = 7;  // the shop keeps its own thresholds
  rec().MLv = {30, 40};
  const auto owned = rec().GetItemList;
  const int sum = rec().GetItemSum;
  struct Case {
    std::vector<int> draws;
    GetItemData offer;
  };
  // The rolls tell the shop's thresholds from the loot tables. A 35 is rank 0 here, while benefit
  // level 7, {1, 5, 30}, would make it rank 3. A 90 is rank 3 here, while level 0, {50, 80, 95},
  // would make it rank 2. Levels 35 and 22 lie within 30 to 37 and 20 to 27, the ranges of heroes
  // at 40 and 30.
  const Case cases[] = {
      {{4, 1, 35, 35, 12}, {.Lv = 35, .Rank = 0, .SkNo1 = -1, .SkNo2 = -1, .Name = 4, .OpList = {12}}},
      {{5, 0, 22, 90, 2, 1, 4, 0, 6, 6, 18},
       {.Lv = 22, .Rank = 3, .SkNo1 = 2, .SkEff1 = 1, .SkNo2 = 11, .Name = 5, .OpList = {6, 18}}},
  };
  for (const Case& c : cases) {
    Script(c.draws);
    saveJson->GetItem(false, 1, 0);
    EXPECT_TRUE(AllDrawn());
    EXPECT_EQ(Offer(*shop), c.offer);
  }
  EXPECT_EQ(rec().GetItemList, owned) << "stock is not owned";
  EXPECT_EQ(rec().GetItemSum, sum);

  // The link may be absent, and then the stock must not fall through to the player's own items.
  saveJson->ShopStock = nullptr;
  saveJson->GetItem(false, 1, 0);
  EXPECT_EQ(rec().GetItemList, owned) << "without a buy list the stock goes nowhere";
}

TEST_F(LootTest, SpecialBoxPrizeWaitsOnTheController) {
  rec().MLv = {10, 30};
  gc->CreateOpList = {9, 9, 9};
  const auto owned = rec().GetItemList;
  // Eight values are enough for a forced prize, as it has neither level draw nor rank roll: kind
  // 5, hero 1, skill 0 with slot 0, skill 1 with slot 1, options 2 and 3. Level 30 comes from hero
  // 1's entry in MLv.
  world.random.ScriptInts({5, 1, 0, 0, 1, 1, 2, 3});
  saveJson->GetItem(true, 2, 0);
  EXPECT_TRUE(AllDrawn());
  const GetItemData expected{.No = 8,
                             .Lv = 30,
                             .Rank = 3,
                             .SkNo1 = 0,
                             .SkEff1 = 0,
                             .SkNo2 = 1,
                             .SkEff2 = 1,
                             .Name = 5,
                             .Lock = 0,
                             .OpList = {2, 3}};
  EXPECT_EQ(Prize(), expected);
  EXPECT_EQ(rec().GetItemList, owned);
  // The prize already shows number 8, but the counter moves only when the prize is stored. Until
  // then nothing is owned.
  EXPECT_EQ(rec().GetItemSum, 8);

  saveJson->SpecialBoxItemSave(gc);
  EXPECT_EQ(rec().GetItemList.back(), expected);
  EXPECT_EQ(rec().GetItemSum, 9);
  // A null controller adds nothing, so the list stays one longer than at the start.
  saveJson->SpecialBoxItemSave(nullptr);
  EXPECT_EQ(rec().GetItemList.size(), owned.size() + 1);

  // Without its tag the controller is not found, and the prize from before stays as it was.
  owner->tag = "";
  saveJson->GetItem(true, 2, 1);
  EXPECT_EQ(Prize(), expected) << "no controller, no prize";
}

TEST_F(LootTest, BoughtOfferIsStored) {
  auto* mapObj = world.CreateObject("MapController");
  auto* map = mapObj->AddComponent<MapController>();
  // The entries differ in No, Name, Lv and the second option, so a purchase from the wrong
  // position would be noticed.
  for (int i = 0; i < 2; ++i) {
    auto* e = world.CreateObject("Item", mapObj)->AddComponent<SkillItemButtonData>();
    e->No = i;
    e->Name = 10 + i;
    e->Lv = 20 + i;
    e->Rank = 2;
    e->SkNo1 = 1;
    e->SkEff1 = 1;
    e->SkNo2 = 11;
    e->Lock = 1;
    e->OpList = {3, 4 + i};
    map->BuyItemButtonDataList.push_back(RefTo(e));
  }
  // An empty reference at index 2: inside the list, but with no entry behind it.
  map->BuyItemButtonDataList.push_back({});
  const size_t owned = rec().GetItemList.size();
  // Covers an index below the list, one past its end, and the empty reference.
  for (int touch : {-1, 3, 2}) map->BuyFunkSave(*saveJson, touch);
  EXPECT_EQ(rec().GetItemList.size(), owned) << "nothing bought from a missing entry";

  map->BuyFunkSave(*saveJson, 1);
  // The purchase copies the entry's stats but not its No 1 or its Lock 1: the item takes the next
  // number from the counter, 8, and starts unlocked.
  const GetItemData expected{.No = 8,
                             .Lv = 21,
                             .Rank = 2,
                             .SkNo1 = 1,
                             .SkEff1 = 1,
                             .SkNo2 = 11,
                             .SkEff2 = 0,
                             .Name = 11,
                             .Lock = 0,
                             .OpList = {3, 5}};
  EXPECT_EQ(rec().GetItemList.back(), expected);
  EXPECT_EQ(rec().GetItemSum, 9);
}

TEST_F(LootTest, UnknownGetTypeMakesNothing) {
  const auto before = rec();
  // This value must still be waiting afterwards, which shows that an unknown type is turned away
  // before the first draw.
  world.random.ScriptInts({5});
  saveJson->GetItem(false, 3, 0);
  EXPECT_EQ(rec(), before);
  EXPECT_FALSE(AllDrawn()) << "no draw taken";
}

// --- the odds panel

constexpr const char* kOddsHead =
    "装備に付与される能力強化、技強化はランダムになります。\n能力強化のそれぞれの要素の確率は一律で5.00%となります\n"
    "技強化のそれぞれの要素の確率は一律で4.16%となります。\n付与される能力強化は以下のものとなります。"
    "\n体力 +\n攻撃力 +\n守備力 +\n素早さ +\n回避率 +\n会心率 +\n技回復 +\n奥義たまりやすさ +\n毎ターン体力回復 +"
    "\n使用技力減少 \n敵から少し狙われやすくなる\n敵から少し狙われにくくなる\n会心威力 +\n崩し時体力回復 +"
    "\n崩し時1ターン攻撃増加 +\n崩し時技力回復 +\n回避時体力回復 +\n回避時1ターン攻撃増加 +\n戦闘開始時霊力 +\n崩し +";
constexpr const char* kBonusHead = "\n\n付与される技強化は以下のものとなります。";
// Twelve skills with two bonuses each make 24 lines, and 1 / 24 is the 4.16% quoted in the head
// text. The 5.00% there is likewise 1 / 20 for its twenty options.
constexpr const char* kSamuraiBonuses =
    "\n[閃刃]威力+20%\n[閃刃]会心+20%\n[瞬影刃]回避+10%\n[瞬影刃]技回復+10\n[居合い]回避+10%\n[居合い]体力回復5%"
    "\n[一閃]崩し+20%\n[一閃]会心+20%\n[見切り]回避+20%\n[見切り]回避時技回復+5\n[瞑想]体力回復+5%\n[瞑想]技回復+10"
    "\n[必烈閃]威力+25%\n[必烈閃]技回復+10\n[朧影刃]回避+20%\n[朧影刃]技回復+10\n[居合い・崩]崩し+20%"
    "\n[居合い・崩]反撃時体力回復5%\n[乱れ閃風刃]威力+25%\n[乱れ閃風刃]会心威力+50%\n[幻影の太刀]威力+15%"
    "\n[幻影の太刀]技回復 +10\n[居合い・激]威力+20%\n[居合い・激]反撃が全体攻撃になる";
// Also 24 lines, one per skill and bonus slot, so the two equal lines for [集霊] both belong.
constexpr const char* kMikoBonuses =
    "\n[神光矢嵐]威力+20%\n[神光矢嵐]敵が2体以上の時、威力+30%\n[招魂]崩し+20%\n[招魂]崩し時威力+5%で追撃"
    "\n[攻防の陣]攻撃+10%\n[攻防の陣]守備+10%\n[つむじ風]威力+30%\n[つむじ風]技が40以上の時、威力+40%"
    "\n[幽魂乱舞]威力+25%\n[幽魂乱舞]崩し+20%\n[誘爆連鎖]威力+50%\n[誘爆連鎖]会心+20%\n[八咫烏]崩し+20%"
    "\n[八咫烏]体力10%消費して威力+50%\n[魂送り]威力+50%\n[魂送り]崩し+20%\n[集霊]技回復+10\n[集霊]技回復+10"
    "\n[神の裁き]威力+30%\n[神の裁き]崩し状態時、威力+40%\n[荒魂招雷]崩し+20%\n[荒魂招雷]崩し時威力+10%で追撃"
    "\n[神託の儀]回避+10%\n[神託の儀]会心+20%";

class OddsPanelTest : public CoreFixture {
 protected:
  // The overlay path down to the list content; the canvas hangs under `parent` (a root when null).
  GameObject* BuildPanel(GameObject* parent) {
    // Each new object becomes the parent of the next, so the loop builds one chain. The panel is
    // remembered on the way down, because it is what gets shown and hidden, while the returned
    // Content is where the text goes.
    GameObject* o = world.CreateObject("FadeCanvas", parent);
    o->tag = "FadeCanvas";
    for (const char* name : {"ResolutionChangePanelObj", "GetItemTablePanel", "ScrollView", "Viewport", "Content"}) {
      o = world.CreateObject(name, o);
      if (o->name == "GetItemTablePanel") panel = o;
    }
    return o;
  }

  // Start looks up the panel and hides it, so a test that needs the panel must build it before
  // calling this.
  GetItemTable* Table() {
    auto* t = world.CreateObject("GetItemTable")->AddComponent<GetItemTable>();
    t->Start();
    return t;
  }

  GameObject* panel = nullptr;
};

TEST_F(OddsPanelTest, TextForEachKind) {
  auto* text = BuildPanel(nullptr)->AddComponent<Text>();
  GetItemTable* table = Table();
  EXPECT_FALSE(panel->activeSelf()) << "hidden at start";
  struct Case {
    int type;
    std::string text;
  };
  // Types 0 and 1 each add their own skill list; other types, such as 2 and 5, show the head text
  // alone.
  const Case cases[] = {
      {0, std::string(kOddsHead) + kBonusHead + kSamuraiBonuses},
      {1, std::string(kOddsHead) + kBonusHead + kMikoBonuses},
      {2, kOddsHead},
      {5, kOddsHead},
  };
  for (const Case& c : cases) {
    // Hidden again before each press, so that the check below proves this press opened it.
    panel->SetActive(false);
    table->ItemTableGetEquipType = c.type;
    table->UpEffectTableButton();
    EXPECT_EQ(text->text, c.text) << "type " << c.type;
    EXPECT_TRUE(panel->activeSelf());
  }
}

TEST_F(OddsPanelTest, FindsItsTextUnderThePersistentObject) {
  GameObject* content = BuildPanel(owner);
  // A child without a Text comes first, so the search has to go on to the next child.
  world.CreateObject("Spacer", content);
  auto* label = world.CreateObject("Label", content)->AddComponent<Text>();
  GetItemTable* table = Table();
  EXPECT_FALSE(panel->activeSelf());
  table->ItemTableGetEquipType = 2;
  table->UpEffectTableButton();
  EXPECT_EQ(label->text, kOddsHead) << "the first text below the content";
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(OddsPanelTest, WithoutThePanelNothingBreaks) {
  GetItemTable* table = Table();
  table->UpEffectTableButton();
  EXPECT_TRUE(table->GetItemTableTx.expired());
}

}  // namespace
}  // namespace kagura
