/*
 * Checks the figures and texts worked out from the save record and the fixed data tables, from
 * levels and skill damage to equipment totals, item descriptions and sorting. A test typically
 * changes the record, calls gc and compares the result with numbers worked by hand. EquipStatusCal
 * does two things at once: it fills the array it is given and rebuilds the hero's option and
 * skill-bonus sums inside gc. SkillBreakCal reads those stored sums, so it reflects an equipment
 * change only after the totals are built again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "platform/Ui.h"

namespace kagura {
namespace {

using Stats = std::array<int, 7>;

// The eight starting kinds in their own slots, level 1, rank 0, without options or bonuses.
class StatusCalTest : public CoreFixture {
 protected:
  void SetUp() override {
    rec().GetItemList.clear();
    // Number, kind and slot are the same k here, which lets the tests say Owned(2) for the item
    // worn in slot 2.
    for (int k = 0; k < 8; ++k) rec().GetItemList.push_back(MakeItem(k, k, 1, 0));
  }

  // The number must exist, since the result of FindItem is used without a null check. The
  // reference points into GetItemList, so take it anew after adding or removing items.
  GetItemData& Owned(int no) { return *rec().FindItem(no); }

  // Besides returning the totals, the call rebuilds the hero's sums in gc; some tests call it for
  // that effect alone.
  Stats Totals(int Character) {
    Stats s{};
    gc->EquipStatusCal(s, Character);
    return s;
  }

  void EmptyAllSlots() { rec().EquipItemNo.assign(8, 999); }
};

// --- levels and rewards

TEST_F(StatusCalTest, LevelFromExperience) {
  struct Case {
    int exp, level;
  };
  // 7 is still level 1 and 8 is level 2; 600 and 800 lie on either side of the 707 that NeedExp
  // gives for level 10. Zero or negative experience is level 0, not 1.
  const Case cases[] = {{1, 1}, {7, 1}, {8, 2}, {600, 9}, {800, 10}, {0, 0}, {-5, 0}};
  for (const Case& c : cases) {
    rec().PExp = {c.exp, c.exp};
    EXPECT_EQ(gc->LvCal(0), c.level) << "PExp " << c.exp;
    EXPECT_EQ(gc->LvCal(1), c.level) << "PExp " << c.exp;
    EXPECT_EQ(saveJson->LvCal(0), c.level) << "PExp " << c.exp;
  }
  rec().PExp = {8, 1};
  EXPECT_EQ(gc->LvCal(0), 2) << "each hero has an own experience";
  EXPECT_EQ(gc->LvCal(1), 1);
  EXPECT_EQ(gc->LvCal(2), 0);
  rec().PExp.clear();
  EXPECT_EQ(gc->LvCal(0), 0) << "a damaged record counts as no experience";
}

TEST_F(StatusCalTest, ExperienceAndMoneyRewards) {
  struct Case {
    int lv, need, exp, money;
  };
  const Case cases[] = {{1, 1, 4, 1}, {2, 7, 7, 2}, {10, 707, 31, 10}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(gc->NeedExp(c.lv), c.need) << "Lv " << c.lv;
    EXPECT_EQ(gc->ExpCal(c.lv), c.exp) << "Lv " << c.lv;
    EXPECT_EQ(gc->GetMoneyCal(c.lv), c.money) << "Lv " << c.lv;
  }
}

TEST_F(StatusCalTest, SkillDamageScalesWithSkillLevelAndBenefit) {
  struct Case {
    int character, skill, level, samuraiBenefit, mikoBenefit, damage;
  };
  // The level factor applies to the base damage only and the benefit is added afterwards: 1.5 x
  // 120 + 3 = 183, where scaling both would give 184. The last two rows, a skill number past the
  // table and an unknown hero, give 0 without even the benefit of 1.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 120},  {0, 0, 10, 3, 9, 183},  // (10/20 + 1) x 120 + 3; benefit 2 is the shrine maiden's
      {0, 1, 7, 0, 0, 175},                          // 1.35 x 130 = 175.5, truncated
      {1, 20, 5, 9, 2, 189},                         // 1.25 x 150 + 2 = 189.5
      {1, 40, 0, 0, 4, 354}, {0, 43, 1, 1, 1, 0},   {2, 0, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    auto& levels = c.character == 1 ? rec().MiSkillList : rec().SaSkillList;
    if (c.skill < int(levels.size())) levels[size_t(c.skill)] = c.level;
    rec().RiUp[1] = c.samuraiBenefit;
    rec().RiUp[2] = c.mikoBenefit;
    EXPECT_EQ(gc->SkillDamageCal(c.character, c.skill), c.damage) << c.character << "/" << c.skill;
  }
  rec().RiUp.clear();
  rec().SaSkillList.clear();
  EXPECT_EQ(gc->SkillDamageCal(0, 0), 120) << "missing lists count as level 0";
}

TEST_F(StatusCalTest, SkillBreakUsesTheWearersBreakOption) {
  EXPECT_FLOAT_EQ(gc->SkillBreakCal(0, 2), 1.8f) << "before any totals were built";
  Owned(0).OpList = {19};
  Owned(1).OpList = {19};
  Owned(4).OpList = {19};
  // SkillBreakCal takes option 19 from the sums stored here, so the totals are built after the
  // options are set. Two samurai items of 20 each give 140 percent, the one talisman 120.
  gc->EquipStatusCal(gc->SaEquipStatus, 0);
  gc->EquipStatusCal(gc->MiEquipStatus, 1);
  EXPECT_FLOAT_EQ(gc->SkillBreakCal(0, 2), 2.52f);  // 1.8 x 140 / 100
  EXPECT_FLOAT_EQ(gc->SkillBreakCal(1, 31), 3.6f);  // 3 x 120 / 100
  EXPECT_FLOAT_EQ(gc->SkillBreakCal(0, 43), 0.f);
  EXPECT_FLOAT_EQ(gc->SkillBreakCal(-1, 2), 0.f);
}

// --- item and option contributions

TEST_F(StatusCalTest, ItemContribution) {
  struct Case {
    int stat, kind, lv, rank, value;
  };
  // For attack, defence and speed the level factor is 1 + Lv / 10, so level 20 gives 3; HP is
  // multiplied by the level itself. The product is cut to a whole number before it is halved, and
  // the halving cuts again: 93.5 becomes 93, then 46.
  const Case cases[] = {
      {1, 0, 1, 0, 46},                        // rank-0 sword: (int)(1.1 x 85) / 2
      {0, 1, 10, 3, 372},                      // hakama HP: (int)(1.2 x 62 x 10) / 2
      {0, 6, 3, 1, 44},                        // sandals HP: (int)(0.95 x 31 x 3) = 88
      {2, 1, 10, 3, 72},                       // hakama defence: (int)(2 x 72) / 2
      {3, 2, 20, 2, 157},                      // tabi speed: (int)(3 x 105) / 2
      {1, 9, 15, 1, 106},                      // short sword: (int)(2.5 x 85.5) / 2
      {1, 0, 10, 7, 100},                      // an unknown rank has factor 1
      {1, 0, 10, -1, 100}, {4, 0, 10, 3, 0},   // only HP, attack, defence and speed come from the kind
      {-1, 0, 10, 3, 0},   {1, 99, 10, 0, 0},  // unknown kind
      {1, -1, 10, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gc->EachStatusCal(c.stat, c.kind, c.lv, c.rank), c.value)
        << "stat " << c.stat << " kind " << c.kind << " Lv " << c.lv << " rank " << c.rank;
}

TEST_F(StatusCalTest, OptionContribution) {
  struct Case {
    int option, lv, value;
  };
  // Option 0 gives 7.5 a level, so level 1 yields 7. Options 1 to 3 fit 5 + Lv / 2: level 15 is
  // 12.5, cut to 12. Option 19 is known yet returns 0, because its value goes into the sums of
  // EquipStatusCal and not into a stat.
  const Case cases[] = {
      {0, 10, 75}, {0, 1, 7},   {1, 1, 5},   {2, 10, 10}, {3, 25, 17},
      {1, 15, 12}, {4, 50, 5},  {5, 1, 5},   {6, 99, 3},  // flat, whatever the level
      {7, 10, 0},  {19, 10, 0}, {20, 10, 0}, {-1, 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(gc->OpStatuCal(c.option, c.lv), c.value) << "option " << c.option;
}

// --- equipment totals

TEST_F(StatusCalTest, TotalsOfTheStartingKits) {
  EXPECT_EQ(Totals(0), (Stats{1088, 125, 121, 130, 0, 0, 5}));
  EXPECT_EQ(Totals(1), (Stats{1091, 130, 126, 119, 0, 0, 7}));
}

TEST_F(StatusCalTest, LevelBaseWithoutEquipment) {
  struct Case {
    int character, exp;
    Stats totals;
  };
  // Base HP fits 1000 + 50 x level in these rows. The samurai's attack, defence and speed are
  // still 75 at level 9. The last slot differs by hero, 5 or 7, whatever the equipment.
  const Case cases[] = {
      {0, 1, {1050, 75, 75, 75, 0, 0, 5}},
      {0, 600, {1450, 75, 75, 75, 0, 0, 5}},     // level 9
      {1, 800, {1500, 125, 125, 125, 0, 0, 7}},  // level 10
  };
  EmptyAllSlots();
  for (const Case& c : cases) {
    rec().PExp = {c.exp, c.exp};
    EXPECT_EQ(Totals(c.character), c.totals) << "PExp " << c.exp;
  }
}

TEST_F(StatusCalTest, OptionsAddToStatsAndSums) {
  Owned(0).OpList = {1, 19};
  Owned(1).OpList = {19, 4};
  Owned(2).OpList = {0};
  Owned(3).OpList = {12};
  gc->EquipStatusCal(gc->SaEquipStatus, 0);
  EXPECT_EQ(gc->SaEquipStatus, (Stats{1088 + 7, 125 + 5, 121, 130, 5, 0, 5}));
  ASSERT_EQ(gc->SaEquipOpArray.size(), 20u);
  // The sums hold an option's full value, whatever the item's level, while the stats get the
  // scaled one: option 0 adds 15 here but 7 to HP at level 1. Options 12 and 19 show up only here.
  std::vector<int> sums(20, 0);
  sums[0] = 15;
  sums[1] = 10;
  sums[4] = 5;
  sums[12] = 20;
  sums[19] = 40;
  EXPECT_EQ(gc->SaEquipOpArray, sums);
  EXPECT_EQ(gc->MiEquipOpArray, std::vector<int>()) << "the other hero's sums are left alone";

  Owned(0).OpList.clear();
  gc->EquipStatusCal(gc->SaEquipStatus, 0);
  EXPECT_EQ(gc->SaEquipOpArray[19], 20) << "sums are rebuilt, not accumulated";
}

TEST_F(StatusCalTest, SkillBonusesUseTheWearersTable) {
  Owned(0).SkNo1 = 0;   // sword: 閃刃 bonus 0
  Owned(0).SkNo2 = 10;  // and 一閃 bonus 1
  Owned(0).SkEff2 = 1;
  Owned(1).SkNo1 = 0;   // hakama: 閃刃 bonus 0 again
  Owned(1).SkEff2 = 1;  // no second bonus (skill -1)
  Owned(4).SkNo1 = 0;   // talisman: 神光矢嵐 bonus 1
  Owned(4).SkEff1 = 1;
  // Either hero can wear an orb, so the slot decides whose skill table is read. The samurai's
  // skill 32 has 1 in this place and the shrine maiden's 20, so a wrong table would show.
  Owned(7).SkNo1 = 32;  // orb on the shrine maiden: 神託の儀 bonus 1
  Owned(7).SkEff1 = 1;
  Totals(0);
  Totals(1);
  ASSERT_EQ(gc->SaEquipSkillOpArray.size(), 43u);
  ASSERT_EQ(gc->MiEquipSkillOpArray.size(), 43u);
  // Rows are skills, columns the two bonus slots. Sword and hakama both carry bonus 0 of skill 0,
  // so their 20s add up to 40.
  EXPECT_EQ(gc->SaEquipSkillOpArray[0], (std::array<int, 2>{40, 0}));
  EXPECT_EQ(gc->SaEquipSkillOpArray[10], (std::array<int, 2>{0, 20}));
  EXPECT_EQ(gc->MiEquipSkillOpArray[0], (std::array<int, 2>{0, 30}));
  EXPECT_EQ(gc->MiEquipSkillOpArray[32], (std::array<int, 2>{0, 20})) << "not the samurai's 1";
  int others = 0;
  for (size_t s = 1; s < 43; ++s)
    if (s != 10) others += gc->SaEquipSkillOpArray[s][0] + gc->SaEquipSkillOpArray[s][1];
  EXPECT_EQ(others, 0);
}

TEST_F(StatusCalTest, RedTreasurePointsCountOncePerSlot) {
  const Stats kit = Totals(0);
  // Each of the hero's four slots adds the row's value, so 5 becomes 20 and 3 becomes 12. The
  // second 5 is the shrine maiden's HP row.
  rec().TSUp = {5, 1, 2, 3, 5, 0, 0, 0};
  EXPECT_EQ(Totals(0), (Stats{kit[0] + 20, kit[1] + 4, kit[2] + 8, kit[3] + 12, 0, 0, 5}));
  EXPECT_EQ(Totals(1)[0], 1091 + 20) << "the shrine maiden's group starts at row 4";
  EXPECT_EQ(Totals(1)[1], 130);

  EmptyAllSlots();
  rec().PExp = {1, 1};
  EXPECT_EQ(Totals(0)[0], 1050 + 20) << "empty slots still take their share";

  rec().TSUp = {5};
  EXPECT_EQ(Totals(0)[0], 1070);
  EXPECT_EQ(Totals(1)[0], 1050) << "a short list adds nothing for missing rows";
}

TEST_F(StatusCalTest, StaleSlotAddsNothing) {
  Owned(0).SkNo1 = 0;
  Owned(0).OpList = {1};
  // Item 0 is still owned, with its option and bonus; only the slot's number no longer leads to
  // it.
  rec().EquipItemNo[0] = 999;
  // Read as a level-0 sword with bonus 閃刃/0, the slot would add 42 attack and 20 to the grid.
  EXPECT_EQ(Totals(0), (Stats{1088, 125 - 46, 121, 130, 0, 0, 5}));
  EXPECT_EQ(gc->SaEquipSkillOpArray[0], (std::array<int, 2>{0, 0}));
  EXPECT_EQ(gc->SaEquipOpArray[1], 0);
}

TEST_F(StatusCalTest, FirstItemWithTheSlotsNumberIsWorn) {
  // The search stops at the first item numbered 0, so this level-50 double leaves attack at 125.
  rec().GetItemList.push_back(MakeItem(0, 15, 50, 3));
  EXPECT_EQ(Totals(0)[1], 125);
}

TEST_F(StatusCalTest, DamagedValuesAddNothing) {
  Owned(0) = MakeItem(0, 99, 10, 3, {1}, 0, 0);  // unknown kind: only its option and bonus count
  Owned(1).OpList = {-3, 25, 40, 4};             // unknown options are skipped
  Owned(2).SkNo1 = 99;                           // unknown skill
  Owned(2).SkNo2 = 1;                            // bonus slot out of range
  Owned(2).SkEff2 = 7;
  // The list now ends after slot 2, so the samurai's orb and its 9 speed are lost; reading slot 3
  // would go past the end.
  rec().EquipItemNo.resize(3);  // slot 3 is missing
  const Stats s = Totals(0);
  const int orbSpeed = 9;
  // The sword's 46 attack goes with its kind, but its option 1 still gives 5 + 10 / 2 = 10. Of the
  // hakama's four options only 4 is known, adding 5 evasion.
  EXPECT_EQ(s, (Stats{1088, 125 - 46 + 10, 121, 130 - orbSpeed, 5, 0, 5}));
  EXPECT_EQ(gc->SaEquipOpArray[1], 10);
  EXPECT_EQ(gc->SaEquipOpArray[4], 5);
  EXPECT_EQ(gc->SaEquipSkillOpArray[0], (std::array<int, 2>{20, 0})) << "the unknown kind still wears its bonus";
  EXPECT_EQ(gc->SaEquipSkillOpArray[1], (std::array<int, 2>{0, 0}));

  // Filled with ones to show that the array is cleared: an unknown hero yields zeros, not the
  // caller's old values.
  Stats other{1, 1, 1, 1, 1, 1, 1};
  gc->EquipStatusCal(other, 2);
  EXPECT_EQ(other, Stats{});
  EXPECT_EQ(gc->SaEquipOpArray[1], 10) << "an unknown hero touches no hero's sums";
}

// --- names, colours and prices

TEST_F(StatusCalTest, NamesAndPriceFactors) {
  const char* stats[] = {"体　力", "攻撃力", "守備力", "素早さ", "回避率", "会心率", "技回復"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(gc->StatusName(k), stats[k]);
  EXPECT_EQ(gc->StatusName(7), "");
  EXPECT_EQ(gc->StatusName(-1), "");

  struct Case {
    int rank;
    const char* name;
    float price;
  };
  const Case cases[] = {{0, "並", 0.6f},   {1, "優", 0.9f}, {2, "秀", 1.2f},
                        {3, "名品", 1.8f}, {4, "", 1.f},    {-1, "", 1.f}};
  for (const Case& c : cases) {
    EXPECT_EQ(gc->RankNameDecide(c.rank), c.name) << "rank " << c.rank;
    EXPECT_FLOAT_EQ(gc->RankMoneyChange(c.rank), c.price) << "rank " << c.rank;
  }
}

TEST_F(StatusCalTest, RankColours) {
  // The red parts differ so that a wrong index would show; ranks outside the list get a default
  // Color.
  gc->RankColors = {Color{0, 0, 0, 1}, Color{0.1f, 0, 0, 1}, Color{0.2f, 0, 0, 1}, Color{0.3f, 0, 0, 1}};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(gc->RankColorChange(r), gc->RankColors[size_t(r)]);
  EXPECT_EQ(gc->RankColorChange(4), Color{});
  EXPECT_EQ(gc->RankColorChange(-1), Color{});
}

// --- texts

TEST_F(StatusCalTest, SkillDescriptions) {
  struct Case {
    int character, skill, level;
    std::string text;
  };
  // A line for each raised stat follows the skill's explanation. Samurai skill 41 multiplies its
  // 30 by the level, while shrine-maiden skill 22 still shows +20 at level 3. Level 0 shows the
  // table value, not zero, as the +10% of skill 32 does. An unknown hero or skill gives an empty
  // text.
  const Case cases[] = {
      {0, 12, 0, "自分の体力を回復する\n体力回復 10%"},
      {0, 12, 5, "自分の体力を回復する\n体力回復 10%"},  // its heal is flat
      {0, 20, 3, "必ず会心になる\n会心率 +100%"},
      {0, 40, 0, "奥義ゲージがたまると使用可能\n必ず会心になる全体攻撃\n会心率 +100%"},
      {0, 41, 1, "奥義ゲージがたまると使用可能\n2ターン素早さが上昇\n素早さ +30%"},
      {0, 41, 4, "奥義ゲージがたまると使用可能\n2ターン素早さが上昇\n素早さ +120%"},  // level x 30
      {0, 1, 1, "2ターン速さ,回避が上昇\n素早さ +20%\n回避率 +20%"},
      {0, 2, 9, "居合の構えを取り攻撃を受けると反撃。2ターン防御力+40%"},
      {1, 2, 1, "2ターン攻撃、守備を上昇\n攻撃力 +10%\n守備力 +10%"},
      {1, 32, 0, "2ターン回避、会心が上昇\n回避率 +10%\n会心率 +10%"},
      {1, 22, 3, "技を回復する\n技回復 +20"},
      {1, 12, 0, "会心の高い攻撃\n会心率 +30%"},  // what its routine applies
      {1, 12, 7, "会心の高い攻撃\n会心率 +30%"},
      {1, 10, 0, ""},
      {2, 0, 0, ""},
      {0, 43, 0, ""},
  };
  for (const Case& c : cases) {
    auto& levels = c.character == 1 ? rec().MiSkillList : rec().SaSkillList;
    if (c.skill < int(levels.size())) levels[size_t(c.skill)] = c.level;
    EXPECT_EQ(gc->SkillExplainTx(c.character, c.skill), c.text) << c.character << "/" << c.skill << " Lv " << c.level;
  }
}

constexpr const char* kOpHead = "<color=#CB7C37><size=36>能力強化</size><color=#FFFFFF>\n";
constexpr const char* kSkillHead = "<color=#CB7C37><size=36>技強化</size><color=#FFFFFF> \n";

// The item view of a rank-3 item: its option block, then its skill-bonus block.
TEST_F(StatusCalTest, ItemTextsOfEachWearerKind) {
  struct Case {
    const char* what;
    GetItemData item;
    std::string text;
  };
  // The last four MakeItem arguments are pairs of skill and bonus slot, while SkillOpTxChange
  // wants both skills before both slots. Option amounts follow the item's level: option 0 at level
  // 5 is 37.5, cut to 37. The orb has skills set yet gets no skill block, not even the heading.
  const Case cases[] = {
      {"samurai sword", MakeItem(20, 0, 20, 3, {1, 10}, 0, 0, 10, 1),
       std::string(kOpHead) + " ・攻撃力 +15\n ・敵から少し狙われやすくなる\n" + kSkillHead +
           " (閃刃) 威力+20%\n (一閃) 会心+20%\n"},
      {"shrine-maiden talisman", MakeItem(21, 4, 5, 3, {0, 11}, 0, 1, 20, 0),
       std::string(kOpHead) + " ・体力 +37\n ・敵から少し狙われにくくなる\n" + kSkillHead +
           " (神光矢嵐) 敵が2体以上の時、威力+30%\n (八咫烏) 崩し+20%\n"},
      {"samurai hakama", MakeItem(22, 1, 1, 3, {2, 3}, 32, 1, 31, 1),
       std::string(kOpHead) + " ・守備力 +5\n ・素早さ +5\n" + kSkillHead +
           " (居合い・激) 反撃が全体攻撃になる\n (幻影の太刀) 技回復 +10\n"},
      {"shrine-maiden robe", MakeItem(23, 13, 1, 3, {8, 9}, 22, 0, 2, 1),
       std::string(kOpHead) + " ・毎ターン体力回復 +1%\n ・使用技力減少 5%\n" + kSkillHead +
           " (集霊) 技回復+10\n (攻防の陣) 守備+10%\n"},
      {"orb", MakeItem(24, 7, 1, 3, {6, 12, 18}, 0, 0, 1, 1),
       std::string(kOpHead) + " ・技回復 +3\n ・会心威力 +20%\n ・戦闘開始時霊力 +20\n"},
  };
  for (const Case& c : cases) {
    Text t;
    // OpListTxChange replaces the text and SkillOpTxChange appends to it, so they must run in this
    // order, and the old word must be gone.
    t.text = "old";
    gc->OpListTxChange(c.item.OpList, &t, c.item.Lv);
    gc->SkillOpTxChange(c.item.Name, c.item.SkNo1, c.item.SkNo2, c.item.SkEff1, c.item.SkEff2, &t);
    EXPECT_EQ(t.text, c.text) << c.what;
  }
}

TEST_F(StatusCalTest, OptionLineEndings) {
  Text t;
  // Lines follow the order of the list, and the unknown 25 and -1 leave none. Option 3 at level 10
  // is 5 + 10 / 2 = 10.
  gc->OpListTxChange({3, 4, 7, 15, 19, 13, 25, -1}, &t, 10);
  EXPECT_EQ(t.text, std::string(kOpHead) +
                        " ・素早さ +10\n ・回避率 +5%\n ・奥義たまりやすさ +5\n ・崩し時技力回復 +10\n"
                        " ・崩し +20%\n ・崩し時体力回復 +5%\n");
  gc->OpListTxChange({}, &t, 10);
  EXPECT_EQ(t.text, kOpHead);
  gc->OpListTxChange({1}, nullptr, 10);
}

TEST_F(StatusCalTest, SkillBonusBlockSkipsWhatItCannotName) {
  struct Case {
    int kind, sk1, sk2, eff1, eff2;
    std::string appended;
  };
  // The kind picks the skill table: 0 and 2 read the samurai's, 6 the shrine maiden's, and 3, 8
  // and 99 append nothing at all. For a hero's own kind the heading appears even when neither
  // skill can be named, as in the first row.
  const Case cases[] = {
      {0, -1, -1, 0, 0, kSkillHead},
      {0, 0, 1, 2, 0, std::string(kSkillHead) + " (瞬影刃) 回避+10%\n"},  // a bad first slot is skipped
      {0, 0, 1, 0, -1, std::string(kSkillHead) + " (閃刃) 威力+20%\n"},
      {0, 99, 2, 0, 1, std::string(kSkillHead) + " (居合い) 体力回復5%\n"},
      {2, 32, -1, 1, 0, std::string(kSkillHead) + " (居合い・激) 反撃が全体攻撃になる\n"},  // tabi: samurai
      {6, 12, -1, 0, 0, std::string(kSkillHead) + " (誘爆連鎖) 威力+50%\n"},
      {3, 0, 1, 0, 0, ""},
      {8, 0, 1, 0, 0, ""},
      {99, 0, 1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    Text t;
    t.text = "x";
    gc->SkillOpTxChange(c.kind, c.sk1, c.sk2, c.eff1, c.eff2, &t);
    EXPECT_EQ(t.text, "x" + c.appended) << "kind " << c.kind << " " << c.sk1 << "/" << c.sk2;
  }
  gc->SkillOpTxChange(0, 0, 1, 0, 0, nullptr);
}

// --- sorting

TEST_F(StatusCalTest, SortByEachKey) {
  // Item k stands at position k, which lets the loop below find an item's original by its number.
  // Two items share rank 3, and their order between themselves is left open.
  rec().GetItemList = {MakeItem(0, 7, 5, 1), MakeItem(1, 2, 30, 0), MakeItem(2, 15, 1, 3), MakeItem(3, 0, 12, 2),
                       MakeItem(4, 4, 7, 3)};
  const auto original = rec().GetItemList;
  struct Case {
    int sortNo;
    int (*key)(const GetItemData&);
    std::vector<int> keys;
  };
  // Level and rank sort from high to low, the kind from low to high.
  const Case cases[] = {
      {0, [](const GetItemData& i) { return i.Lv; }, {30, 12, 7, 5, 1}},
      {1, [](const GetItemData& i) { return i.Rank; }, {3, 3, 2, 1, 0}},
      {2, [](const GetItemData& i) { return i.Name; }, {0, 2, 4, 7, 15}},
  };
  for (const Case& c : cases) {
    rec().GetItemList = original;
    gc->ItemSort(c.sortNo);
    std::vector<int> keys, nos;
    for (const auto& i : rec().GetItemList) {
      keys.push_back(c.key(i));
      nos.push_back(i.No);
    }
    EXPECT_EQ(keys, c.keys) << "sort " << c.sortNo;
    std::sort(nos.begin(), nos.end());
    EXPECT_EQ(nos, (std::vector<int>{0, 1, 2, 3, 4})) << "sort " << c.sortNo << " keeps every item whole";
    for (const auto& i : rec().GetItemList) EXPECT_EQ(i, original[size_t(i.No)]);
  }
  for (int other : {3, -1}) {
    rec().GetItemList = original;
    gc->ItemSort(other);
    EXPECT_EQ(rec().GetItemList, original) << "sort " << other;
  }
}

}  // namespace
}  // namespace kagura
