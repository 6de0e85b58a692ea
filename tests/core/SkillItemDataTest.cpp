/*
 * Checks the fixed tables of skills, items, options and rewards: row counts, numbering, chosen
 * values and texts, and the lookups by number. The tables are static and shared by the whole
 * suite, so they are filled once before the first test and then read in place. One rule carries
 * much of it: a row's number is its index. Gaps in the skill numbering are therefore held by
 * placeholder rows, which have their own test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/SkillItemData.h"

namespace kagura {
namespace {

using D = SkillItemData;

class SkillItemDataTest : public ::testing::Test {
 protected:
  // Runs once for the suite, not per test. Rows are indexed without a size check below, so the
  // tables must be full before the first test body.
  static void SetUpTestSuite() { D::FillAll(); }

  struct TableSize {
    const char* name;
    size_t actual;
    size_t expected;
  };

  // The sizes are read at the moment of the call, so a call made after a second fill sees what
  // that fill did.
  static std::vector<TableSize> Sizes() {
    return {
        {"SaSkillData", D::SaSkillData::Skills.size(), 43},
        {"MiSkillData", D::MiSkillData::Skills.size(), 43},
        {"ItemData", D::ItemData::Items.size(), 21},
        {"OpData", D::OpData::Ops.size(), 20},
        {"RedTresureStatuUp", D::RedTresureStatuUp::RedTresureStatuUps.size(), 8},
        {"RibirthBenefit", D::RibirthBenefit::RibirthBenefits.size(), 13},
        {"RBarSuccessEff", D::RBarSuccessEff::RBSE.size(), 5},
        {"SpecialBox", D::SpecialBox::SpecialBoxs.size(), 10},
    };
  }
};

// These point to the vector objects, not to their rows, so they can be set up before the tables
// are filled and stay right if filling moves the rows.
const std::vector<D::SkillRecord>* const kSkillTables[] = {&D::SaSkillData::Skills, &D::MiSkillData::Skills};

// Below 40, each group of ten has three real skills, at last digits 0 to 2: 12 is real, 13 to 19
// are gaps. Numbers 40 to 42 are real too, which leaves 28 gap rows among the 43.
bool IsPlaceholderNo(int no) { return no < 40 && no % 10 >= 3; }

TEST_F(SkillItemDataTest, EveryTableHasItsRowCount) {
  for (const auto& t : Sizes()) {
    EXPECT_EQ(t.actual, t.expected) << t.name;
  }
}

TEST_F(SkillItemDataTest, FillingTwiceKeepsTheTablesAsTheyAre) {
  // Filling has to replace the rows. If it appended them, SaSkillData would now hold 86 rows
  // instead of 43.
  D::FillAll();
  for (const auto& t : Sizes()) {
    EXPECT_EQ(t.actual, t.expected) << t.name;
  }
}

// Field is a pointer to a data member, so one loop serves row types whose number is called
// SkillNo, ItemNo, OpNo or No.
template <typename Row, typename Field>
void ExpectNumbersAreIndices(const std::vector<Row>& table, Field field, const char* name) {
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].*field, static_cast<int>(i)) << name << " row " << i;
  }
}

TEST_F(SkillItemDataTest, EveryRowNumberEqualsItsIndex) {
  ExpectNumbersAreIndices(D::SaSkillData::Skills, &D::SkillRecord::SkillNo, "Sa");
  ExpectNumbersAreIndices(D::MiSkillData::Skills, &D::SkillRecord::SkillNo, "Mi");
  ExpectNumbersAreIndices(D::ItemData::Items, &D::ItemData::ItemNo, "Item");
  ExpectNumbersAreIndices(D::OpData::Ops, &D::OpData::OpNo, "Op");
  ExpectNumbersAreIndices(D::RedTresureStatuUp::RedTresureStatuUps, &D::RedTresureStatuUp::No, "RedTresure");
  ExpectNumbersAreIndices(D::RibirthBenefit::RibirthBenefits, &D::RibirthBenefit::No, "Ribirth");
  ExpectNumbersAreIndices(D::RBarSuccessEff::RBSE, &D::RBarSuccessEff::No, "RBSE");
  ExpectNumbersAreIndices(D::SpecialBox::SpecialBoxs, &D::SpecialBox::No, "SpecialBox");
}

TEST_F(SkillItemDataTest, GapRowsAreEmptyPlaceholdersAndRealRowsAreNot) {
  for (const auto* table : kSkillTables) {
    for (const auto& r : *table) {
      SCOPED_TRACE(r.SkillNo);
      // A real row just needs a name other than the placeholder's; the checks after the continue
      // describe gap rows only.
      if (!IsPlaceholderNo(r.SkillNo)) {
        EXPECT_NE(r.SkillName, "なし");
        continue;
      }
      EXPECT_EQ(r.SkillName, "なし");
      EXPECT_EQ(r.Target, "敵単体");
      EXPECT_EQ(r.Damage, 0);
      EXPECT_EQ(r.Break, 0.0f);
      EXPECT_EQ(r.CoolTime, 1);
      EXPECT_EQ(r.ReiCost, 0);
      EXPECT_EQ(r.Status, (std::array<int, 7>{}));
      EXPECT_EQ(r.AddSkillEffectVal, (std::array<int, 7>{}));
      EXPECT_EQ(r.Explanation, "");
      EXPECT_EQ(r.AddSkillEffect1, "なし");
      EXPECT_EQ(r.AddSkillEffect2, "なし");
    }
  }
}

TEST_F(SkillItemDataTest, GaugeSkillsAreFreeAndSayTheyNeedTheGauge) {
  const std::string note = "奥義ゲージがたまると使用可能\n";
  for (const auto* table : kSkillTables) {
    for (int no = 40; no <= 42; ++no) {
      const auto& r = (*table)[no];
      SCOPED_TRACE(no);
      EXPECT_EQ(r.CoolTime, 0);
      EXPECT_EQ(r.ReiCost, 0);
      EXPECT_EQ(r.AddSkillEffectVal, (std::array<int, 7>{}));
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // text begins with the note. The size check after it requires some text of the skill's own
      // behind the note.
      EXPECT_EQ(r.Explanation.rfind(note, 0), 0u) << r.Explanation;
      EXPECT_GT(r.Explanation.size(), note.size());
    }
  }
}

// Only bonus slots 0 and 1 exist; an item bonus reads nothing beyond them.
TEST_F(SkillItemDataTest, OnlyTheFirstTwoBonusValuesAreSet) {
  for (const auto* table : kSkillTables) {
    for (const auto& r : *table) {
      for (size_t i = 2; i < r.AddSkillEffectVal.size(); ++i) {
        EXPECT_EQ(r.AddSkillEffectVal[i], 0) << r.SkillNo;
      }
    }
  }
}

TEST_F(SkillItemDataTest, SkillStatsLandInTheirStatSlots) {
  struct Case {
    const std::vector<D::SkillRecord>* table;
    int no;
    std::array<int, 7> status;
  };
  // Slots run HP, attack, defence, speed, evasion, critical, skill recovery. Samurai skill 1,
  // whose text promises speed and evasion, has its 20s in slots 3 and 4.
  const Case cases[] = {
      {&D::SaSkillData::Skills, 0, {0, 0, 0, 0, 0, 20, 0}},  {&D::SaSkillData::Skills, 1, {0, 0, 0, 20, 20, 0, 0}},
      {&D::SaSkillData::Skills, 11, {0, 0, 0, 0, 50, 0, 0}}, {&D::SaSkillData::Skills, 12, {10, 0, 0, 0, 0, 0, 0}},
      {&D::SaSkillData::Skills, 41, {0, 0, 0, 30, 0, 0, 0}}, {&D::MiSkillData::Skills, 2, {0, 10, 10, 0, 0, 0, 0}},
      {&D::MiSkillData::Skills, 22, {0, 0, 0, 0, 0, 0, 20}}, {&D::MiSkillData::Skills, 32, {0, 0, 0, 0, 10, 10, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((*c.table)[c.no].Status, c.status) << c.no;
  }
}

TEST_F(SkillItemDataTest, SkillNumbersSpotChecks) {
  const auto& sa = D::SaSkillData::Skills;
  const auto& mi = D::MiSkillData::Skills;
  // The counter of this stance turns into an attack on all: a flag, not a percent.
  EXPECT_EQ(sa[32].AddSkillEffectVal[1], 1);
  EXPECT_EQ(sa[32].AddSkillEffect2, "反撃が全体攻撃になる");
  // Compared exactly, so the f suffix matters: 1.8 as a double is not the same value as 1.8f.
  EXPECT_EQ(sa[2].Break, 1.8f);
  EXPECT_EQ(sa[22].Break, 2.5f);
  EXPECT_EQ(sa[41].Break, 0.5f);
  EXPECT_EQ(sa[42].Break, 3.5f);
  EXPECT_EQ(mi[11].Break, 1.5f);
  EXPECT_EQ(sa[2].ReiCost, 5);
  EXPECT_EQ(sa[2].AddSkillEffectVal[1], 5);
  EXPECT_EQ(mi[30].CoolTime, 5);
  EXPECT_EQ(mi[30].ReiCost, 40);
  EXPECT_EQ(mi[22].ReiCost, 0);
}

TEST_F(SkillItemDataTest, ShownTextsAreExact) {
  const auto& sa = D::SaSkillData::Skills;
  const auto& mi = D::MiSkillData::Skills;
  const auto& ri = D::RibirthBenefit::RibirthBenefits;
  struct Case {
    // A reference into the table, not a copy; it stays valid because nothing refills the tables
    // while the test runs.
    const std::string& actual;
    const char* expected;
  };
  // Blanks and line breaks count: samurai skill 31 has a blank before +10, skill 1 has none, and
  // option 9 ends in a blank.
  const Case cases[] = {
      {sa[40].Explanation, "奥義ゲージがたまると使用可能\n必ず会心になる全体攻撃"},
      {sa[42].Explanation, "奥義ゲージがたまると使用可能\n居合の構えを取り攻撃を受けると反撃。2ターン回避率+50%"},
      {sa[1].Explanation, "2ターン速さ,回避が上昇"},
      {sa[22].SkillName, "居合い・崩"},
      {sa[31].AddSkillEffect2, "技回復 +10"},
      {sa[1].AddSkillEffect2, "技回復+10"},
      {sa[11].Target, "自分"},
      {mi[10].Explanation, ""},
      {mi[41].Explanation, "奥義ゲージがたまると使用可能\n全体攻撃。3ターン厳士郎の守備+30%"},
      {mi[0].AddSkillEffect2, "敵が2体以上の時、威力+30%"},
      {mi[2].Target, "味方全体"},
      {mi[22].Target, "味方"},
      {ri[5].Explanation, "霊力バータップ成功時\n侍のHP回復"},
      {ri[8].Explanation, "霊力バータップ成功時\n巫女の奥義ゲージ増加"},
      {ri[3].Explanation, "装備、宝箱出現率増加"},
      {D::OpData::Ops[9].Explanation, "使用技力減少 "},
      {D::OpData::Ops[0].Explanation, "体力 +"},
      {D::OpData::Ops[14].Explanation, "崩し時1ターン攻撃増加 +"},
      {D::ItemData::Items[18].ItemName, "巫女装束・雪"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST_F(SkillItemDataTest, StartingKindsAndBaseStats) {
  const auto& items = D::ItemData::Items;
  // A new save owns items 0-7, one per equipment slot, so these must be the
  // kinds of slots 0-7: samurai sword, hakama, tabi, orb; then the shrine
  // maiden's talisman, robe, sandals, orb.
  const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 3};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(items[k].Type, kinds[k]) << k;
  // Whatever the kind, the rows give only HP, attack, defence and speed.
  for (const auto& item : items) {
    EXPECT_GE(item.Type, 0);
    EXPECT_LE(item.Type, 6);
    EXPECT_EQ(item.Status[4] + item.Status[5] + item.Status[6], 0) << item.ItemNo;
  }
  EXPECT_EQ(items[6].Status, (std::array<int, 7>{31, 0, 50, 95, 0, 0, 0}));
  EXPECT_EQ(items[20].Status, (std::array<int, 7>{31, 0, 50, 105, 0, 0, 0}));
}

TEST_F(SkillItemDataTest, RedTreasureGroupsMirrorEachOther) {
  const auto& rows = D::RedTresureStatuUp::RedTresureStatuUps;
  const char* labels[] = {"の体力+", "の攻撃力+", "の守備力+", "の素早さ+"};
  const int ups[] = {5, 1, 1, 1};
  // Rows 0 to 3 and rows 4 to 7 are two groups in the same stat order. Row 6, for example, is 4 +
  // 2: defence, worth 1, while the HP rows are worth 5.
  for (int base : {0, 4}) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(rows[base + k].Explanation, labels[k]) << base + k;
      EXPECT_EQ(rows[base + k].StatusUp, ups[k]) << base + k;
    }
  }
}

TEST_F(SkillItemDataTest, BenefitAndBarLimits) {
  const auto& ri = D::RibirthBenefit::RibirthBenefits;
  // The loot generator has rank tables up to this level only.
  EXPECT_EQ(ri[4].MaxLv, 7);
  EXPECT_EQ(ri[4].IncMagatamaVal, 500);
  EXPECT_EQ(ri[10].MaxLv, 1);
  EXPECT_EQ(ri[11].IncStatusVal, 5);
  EXPECT_EQ(ri[12].IncStatusVal, 10);
  const auto& bar = D::RBarSuccessEff::RBSE;
  EXPECT_EQ(bar[4].IncMaxVal, 0);
  EXPECT_EQ(bar[4].MaxLv, 100);
  EXPECT_EQ(bar[1].IncVal, 4);
  EXPECT_EQ(bar[1].IncMaxVal, 40);
}

TEST_F(SkillItemDataTest, SpecialBoxTextsOnlyForFixedRewards) {
  const auto& boxes = D::SpecialBox::SpecialBoxs;
  EXPECT_EQ(boxes[0].Explanation, "侍へ最大Lv1分の経験値");
  EXPECT_EQ(boxes[5].Explanation, "巫女の技量+1");
  for (int no : {2, 3, 6, 7, 8, 9}) EXPECT_EQ(boxes[no].Explanation, "") << no;
}

TEST_F(SkillItemDataTest, LookupsReturnTheRowOrNullptr) {
  // Addresses are compared, so a lookup must hand out the row in the table itself, not a copy.
  EXPECT_EQ(D::SaSkill(0), &D::SaSkillData::Skills[0]);
  EXPECT_EQ(D::SaSkill(42), &D::SaSkillData::Skills[42]);
  EXPECT_EQ(D::MiSkill(42), &D::MiSkillData::Skills[42]);
  EXPECT_EQ(D::Item(20), &D::ItemData::Items[20]);
  EXPECT_EQ(D::Op(19), &D::OpData::Ops[19]);
  // 43 is the first number past the last skill row, so with -1 it tests both edges of the range.
  for (int bad : {-1, 43, 1000}) {
    EXPECT_EQ(D::SaSkill(bad), nullptr) << bad;
    EXPECT_EQ(D::MiSkill(bad), nullptr) << bad;
  }
  EXPECT_EQ(D::Item(-1), nullptr);
  EXPECT_EQ(D::Item(21), nullptr);
  EXPECT_EQ(D::Op(-1), nullptr);
  EXPECT_EQ(D::Op(20), nullptr);
}

}  // namespace
}  // namespace kagura
