#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <regex>
#include <string>

#include "core/CoreFixture.h"
#include "core/SaveBounds.h"
#include "platform/Ui.h"

namespace kagura {
namespace {

// Numbers a damaged or hand-edited file can hold, and what the game then does with them.
class SaveBoundsTest : public CoreFixture {
 protected:
  // Loads a file's text as start-up does: parsed, then repaired.
  SaveData Loaded(const std::string& text) {
    auto parsed = ParseSaveData(text);
    EXPECT_TRUE(parsed) << text;
    SaveData d = parsed.value_or(SaveData{});
    SaveJson::Repair(d);
    return d;
  }
  std::array<std::array<int, 7>, 2> Totals(const SaveData& d) {
    rec() = d;
    std::array<std::array<int, 7>, 2> t{};
    gc->EquipStatusCal(t[0], 0);
    gc->EquipStatusCal(t[1], 1);
    return t;
  }
  // Every text the hub shows for the record's items and skills.
  std::string Texts() {
    std::string all;
    Text label;
    for (const auto& it : rec().GetItemList) {
      gc->OpListTxChange(it.OpList, &label, it.Lv);
      gc->SkillOpTxChange(it.Name, it.SkNo1, it.SkNo2, it.SkEff1, it.SkEff2, &label);
      all += label.text;
    }
    for (int c = 0; c < 2; ++c)
      for (int n = 0; n < int(SkillItemData::SaSkillData::Skills.size()); ++n) all += gc->SkillExplainTx(c, n);
    return all;
  }
};

TEST_F(SaveBoundsTest, EveryCounterIsHeldToItsBoundByTheLoaderAndByAdditions) {
  for (const SaveBounds::Counter& c : SaveBounds::Counters) {
    SCOPED_TRACE(c.key);
    const SaveBound b = c.bound;
    auto read = [&](const SaveData& d) { return c.number ? d.*c.number : (d.*c.list).at(0); };
    auto file = [&](long long v) {
      const std::string n = std::to_string(v);
      return std::string("{\"") + c.key + "\":" + (c.number ? n : "[" + n + "]") + "}";
    };
    // The item counter is the next item's number: the loader leaves loot room under its
    // bound, numbering the items again from 0 where it stood above half of it.
    const bool itemCounter = c.number == &SaveData::GetItemSum;
    EXPECT_EQ(read(Loaded(file(b.hi + 1LL))), itemCounter ? 0 : b.hi) << "a file beyond the bound";
    EXPECT_EQ(read(Loaded(file(b.hi))), itemCounter ? 0 : b.hi);
    EXPECT_EQ(read(Loaded(file(b.lo - 1LL))), b.lo);
    if (itemCounter) EXPECT_EQ(read(Loaded(file(b.hi / 2))), b.hi / 2) << "half the bound is room enough";
    // Additions saturate where the loader would have put them.
    EXPECT_EQ(SaveBounds::Add(b.hi - 1, 1, b), b.hi);
    EXPECT_EQ(SaveBounds::Add(b.hi - 1, 2, b), b.hi);
    EXPECT_EQ(SaveBounds::Add(b.hi, INT_MAX, b), b.hi);
    EXPECT_EQ(SaveBounds::Add(b.lo + 1, -2, b), b.lo);
    EXPECT_EQ(SaveBounds::Add(b.lo, 0, b), b.lo);
  }
  // A counter that was never repaired is not pushed further out.
  EXPECT_EQ(SaveBounds::Add(INT_MAX, 5, SaveBounds::Amount), INT_MAX);
  EXPECT_EQ(SaveBounds::Add(INT_MAX, -5, SaveBounds::Amount), INT_MAX - 5);
}

TEST_F(SaveBoundsTest, NumbersThatOverflowLaterAreBoundedAtLoad) {
  const std::string cases[] = {
      R"({"GetItemList":[{"No":2147483647,"Name":0}]})",
      R"({"TSUp":[2147483647]})",
      R"({"GetItemList":[{"No":0,"Name":0,"Lv":2147483647,"OpList":[0]}],"EquipItemNo":[0]})",
      std::string(R"({"GetItemList":[{"No":0,"Name":0,"Lv":2147483647,"OpList":[0,1]},)") +
          R"({"No":1,"Name":1,"Lv":2147483647,"OpList":[0,2]}],"EquipItemNo":[0,1]})",
      R"({"SaSkillList":[2147483647],"MiSkillList":[2147483647,2147483647]})",
      R"({"GetItemSum":2147483647})",
      std::string(R"({"GetItemList":[{"No":2147483647,"Name":0},{"No":2147483646,"Name":4}],)") +
          R"("EquipItemNo":[2147483647,0,0,0,2147483646]})",
  };
  for (const std::string& text : cases) {
    SaveData d = Loaded(text);
    SaveData again = d;
    EXPECT_FALSE(SaveJson::Repair(again)) << text << ": a repaired record needs no second repair";

    // Equipment totals: whatever is worn or won only adds, so they never fall below the bare hero's.
    SaveData bare = d;
    bare.GetItemList.clear();
    std::fill(bare.TSUp.begin(), bare.TSUp.end(), 0);
    // Nor does an item count for more than the best that loot makes of its kind and options.
    SaveData best = d;
    for (auto& it : best.GetItemList) {
      it.Lv = SaveJson::kMaxItemLv;
      it.Rank = 3;
    }
    const auto base = Totals(bare), top = Totals(best), worn = Totals(d);
    for (int h = 0; h < 2; ++h)
      for (int k = 0; k < 7; ++k) {
        EXPECT_GE(worn[h][k], base[h][k]) << text << " hero " << h << " stat " << k;
        EXPECT_LE(worn[h][k], top[h][k]) << text << " hero " << h << " stat " << k;
      }

    // A skill hits no harder than at its top level.
    SaveData learnt = d;
    for (auto* levels : {&learnt.SaSkillList, &learnt.MiSkillList}) std::fill(levels->begin(), levels->end(), 10);
    std::array<std::vector<int>, 2> strongest;
    rec() = learnt;
    for (int c = 0; c < 2; ++c)
      for (int n = 0; n < int(SkillItemData::SaSkillData::Skills.size()); ++n)
        strongest[size_t(c)].push_back(gc->SkillDamageCal(c, n));
    rec() = d;
    for (int c = 0; c < 2; ++c)
      for (int n = 0; n < int(SkillItemData::SaSkillData::Skills.size()); ++n)
        EXPECT_LE(gc->SkillDamageCal(c, n), strongest[size_t(c)][size_t(n)]) << text << " hero " << c << " skill " << n;

    // Texts show stats and levels, never a negative number.
    const std::string shown = Texts();
    EXPECT_FALSE(std::regex_search(shown, std::regex("-[0-9]"))) << text;

    // The next drop takes a number no owned item has, and the counter stays above them all.
    saveJson->GetItem(false, 0, 0);
    const GetItemData& dropped = rec().GetItemList.back();
    for (size_t i = 0; i + 1 < rec().GetItemList.size(); ++i) EXPECT_NE(rec().GetItemList[i].No, dropped.No) << text;
    for (const auto& it : rec().GetItemList) EXPECT_GT(rec().GetItemSum, it.No) << text;
  }
}

TEST_F(SaveBoundsTest, RenumberedItemStaysWorn) {
  SaveData d = Loaded(R"({"GetItemList":[{"No":2147483647,"Name":1,"Lv":5},{"No":3,"Name":2,"Lv":5}],)"
                      R"("EquipItemNo":[7,2147483647,3,7,7,7,7,7],"GetItemSum":4})");
  ASSERT_EQ(d.GetItemList.size(), 2u);
  const int renumbered = d.GetItemList[0].No;
  EXPECT_NE(renumbered, 3);
  EXPECT_EQ(d.EquipItemNo[1], renumbered) << "the slot follows its item";
  EXPECT_EQ(d.EquipItemNo[2], 3);
  EXPECT_GT(d.GetItemSum, renumbered);
  EXPECT_EQ(d.GetItemList[1].No, 3) << "a usable number stays";
}

// A repaired record repaired again changes nothing: numbers stay inside their bound, so the
// next start finds nothing to repair and keeps no second original.
TEST_F(SaveBoundsTest, ItemRepairSettles) {
  std::string many = R"({"GetItemList":[)";
  for (int k = 0; k < 5; ++k) many += R"({"No":)" + std::to_string(999999990 + k) + R"(,"Name":1,"Lv":1},)";
  many += R"({"No":-4,"Name":2,"Lv":1},{"No":1000000000,"Name":3,"Lv":1},{"No":2147483647,"Name":3,"Lv":1}],)"
          R"("EquipItemNo":[999999990,-4,2147483647,1000000000,7,7,7,7],"GetItemSum":999999999})";
  const char* texts[] = {
      R"({"GetItemList":[{"No":1000000000,"Name":0,"Lv":1}],"GetItemSum":1000000000})",
      R"({"GetItemList":[{"No":999999999,"Name":0,"Lv":1},{"No":1000000000,"Name":1,"Lv":1}],"GetItemSum":5})",
      R"({"GetItemList":[{"No":-1,"Name":0,"Lv":1},{"No":3,"Name":1,"Lv":1}],"EquipItemNo":[-1,3,0,0,0,0,0,0]})",
      R"({"GetItemSum":2147483647})",
      many.c_str(),
  };
  for (const char* text : texts) {
    const SaveData parsed = ParseSaveData(text).value_or(SaveData{});
    SaveData d = Loaded(text);
    SaveData again = d;
    EXPECT_FALSE(SaveJson::Repair(again)) << text;
    EXPECT_EQ(again, d) << text;
    EXPECT_LE(d.GetItemSum, 1'000'000'000) << text;
    // Played on: loot numbered from the counter is no repair's business either.
    rec() = d;
    for (int drop = 0; drop < 3; ++drop) saveJson->GetItem(false, 0, 0);
    SaveData played = rec();
    EXPECT_FALSE(SaveJson::Repair(played)) << text << ": after loot";
    std::vector<int> numbers;
    for (const auto& it : d.GetItemList) {
      EXPECT_GE(it.No, 0) << text;
      EXPECT_LT(it.No, d.GetItemSum) << text;
      numbers.push_back(it.No);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << text << ": numbers differ";
    // Each worn item is still worn, under its new number.
    for (size_t slot = 0; slot < parsed.EquipItemNo.size(); ++slot)
      for (size_t i = 0; i < parsed.GetItemList.size(); ++i)
        if (parsed.GetItemList[i].No == parsed.EquipItemNo[slot] && parsed.EquipItemNo[slot] != 7 &&
            std::none_of(parsed.GetItemList.begin(), parsed.GetItemList.begin() + std::ptrdiff_t(i),
                         [&](const GetItemData& e) { return e.No == parsed.EquipItemNo[slot]; }))
          EXPECT_EQ(d.EquipItemNo[slot], d.GetItemList[i].No) << text << ": slot " << slot;
  }
}

// A list no play makes is read only as far as its bound (the rest stays in the file), and a
// file nested deeper than a record is damaged, refused before it is parsed.
TEST(SaveParse, ItemsPastTheBoundAreLeftUnreadAndDeepNestingIsDamage) {
  std::string items = R"({"Money":5,"GetItemList":[)";
  for (size_t k = 0; k < kMaxSavedItems + 10; ++k) items += R"({"No":)" + std::to_string(k) + R"(,"Name":1},)";
  items.back() = ']';
  items += R"(,"GetItemSum":7})";
  bool trimmed = false;
  auto d = ParseSaveData(items, &trimmed);
  ASSERT_TRUE(d);
  EXPECT_TRUE(trimmed);
  EXPECT_EQ(d->GetItemList.size(), kMaxSavedItems);
  EXPECT_EQ(d->GetItemList.back().No, int(kMaxSavedItems) - 1) << "the first ones are kept";
  EXPECT_EQ(d->Money, 5);
  EXPECT_EQ(d->GetItemSum, 7) << "what follows the list is read";
  ASSERT_TRUE(ParseSaveData(R"({"GetItemList":[{"No":1,"OpList":[1]}]})", &trimmed));
  EXPECT_FALSE(trimmed);

  const std::string deep =
      R"({"Money":)" + std::string(size_t(kMaxSaveDepth), '[') + std::string(size_t(kMaxSaveDepth), ']') + "}";
  EXPECT_FALSE(ParseSaveData(deep));
  EXPECT_FALSE(ParseSaveData(std::string(25'000'000, '[')));
  EXPECT_TRUE(ParseSaveData(R"({"Money":1,"x":"[[[[[[[[[[[[[[[[[[[[[[[["})")) << "brackets in a string do not nest";
}

TEST(SaveParse, IntegersBeyondIntAreWrongTypes) {
  struct Case {
    const char* text;
    bool parses;
  };
  const Case cases[] = {
      {R"({"Money":18446744073709551615})", false},
      {R"({"Money":2147483648})", false},
      {R"({"Money":-2147483649})", false},
      {R"({"PExp":[1,4294967295]})", false},
      {R"({"GetItemList":[{"No":9223372036854775808}]})", false},
      {R"({"Money":2147483647})", true},
      {R"({"Money":-2147483648})", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSaveData(c.text).has_value(), c.parses) << c.text;
}

// With every counter at the largest int, the sums and products that hub, battle and rebirth
// form from the record still fit an int once the record is repaired.
TEST(SaveRepair, CountersLeaveRoomForTheGamesArithmetic) {
  SkillItemData::FillAll();
  std::string text = "{";
  for (const char* key :
       {"NowDay", "MaxDay", "MNowDay", "MMaxDay", "Maga", "Money", "RTBox", "ClearDays", "GetItemSum"})
    text += std::string("\"") + key + "\":2147483647,";
  for (const char* key : {"PExp", "MLv", "SP", "TSUp", "RiUp", "RBarEffI", "RBarEffM", "SaSkillList", "MiSkillList"})
    text += std::string("\"") + key + "\":[" +
            "2147483647,2147483647,2147483647,2147483647,2147483647,2147483647,2147483647,2147483647],";
  text.back() = '}';
  auto parsed = ParseSaveData(text);
  ASSERT_TRUE(parsed);
  SaveData d = *parsed;
  EXPECT_TRUE(SaveJson::Repair(d));
  const int64_t enemyLv = int64_t(d.MNowDay) + 110;
  const int64_t perDay = 6 * 3 * (3 * enemyLv + 1);  // a day's waves of enemies, each worth 3 Lv + 1
  const int64_t fits = INT_MAX;
  EXPECT_LE(int64_t(d.MaxDay) * 8, fits) << "special-box magatama";
  for (int h = 0; h < 2; ++h) {
    EXPECT_LE(int64_t(d.MLv[size_t(h)]) * 60, fits) << "special-box money";
    EXPECT_LE(int64_t(d.PExp[size_t(h)]) + perDay, fits) << "experience";
    EXPECT_LE(int64_t(d.SP[size_t(h)]) + d.MLv[size_t(h)], fits) << "skill points";
  }
  EXPECT_LE(int64_t(d.Money) + perDay, fits) << "money";
  EXPECT_LE(int64_t(d.Maga) + int64_t(double(d.ClearDays) * 1.2 * 2), fits) << "doubled rebirth magatama";
  EXPECT_LE(int64_t(d.ClearDays) + d.MNowDay + 100, fits) << "cleared days";
  EXPECT_LE((enemyLv / 5 + 1) * 100 * 4, fits) << "enemy HP at the run's level";
  EXPECT_LE(int64_t(d.GetItemSum) + 1, fits) << "the next item number";
  for (int v : d.TSUp) EXPECT_LE(int64_t(v) * 4 + 5 * 4, fits) << "red-treasure points, four times in the totals";
  const auto& benefits = SkillItemData::RibirthBenefit::RibirthBenefits;
  for (size_t i = 0; i < benefits.size(); ++i) EXPECT_LE(d.RiUp[i], benefits[i].MaxLv) << "benefit " << i;
  const auto& offerings = SkillItemData::RBarSuccessEff::RBSE;
  for (size_t i = 0; i < offerings.size(); ++i) {
    EXPECT_LE(d.RBarEffI[i], offerings[i].MaxLv);
    EXPECT_LE(d.RBarEffM[i], offerings[i].MaxLv);
  }
}

}  // namespace
}  // namespace kagura
