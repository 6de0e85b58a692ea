/*
 * Checks the panel where money raises a bar's increase and magatama raise its maximum. The tests
 * set money and levels through OpenHub, tap the buttons of a numbered row and then compare its
 * labels with the record. ClearEffects comes before a counted tap, because the effect counts add
 * up: effect 3 goes with a paid money raise, effect 1 with a refusal.
 */
#include <gtest/gtest.h>

#include "hub/HubFixture.h"

namespace kagura {
namespace {

class OfferingPanel : public HubFixture {
 protected:
  std::string At(int n, const std::string& label) {
    return Label("ReiPanel/ReiBox/Content" + std::to_string(n) + "/" + label);
  }
  void Raise(int n, bool magatama) {
    Tap(Hub("ReiPanel/ReiBox/Content" + std::to_string(n) + (magatama ? "/MaxUpButton" : "/IncriseUpButton")));
  }
};

TEST_F(OfferingPanel, TheRedRowShowsItsTableValuesAndRaisesByMoneyAndMagatama) {
  OpenHub([](SaveData& d) {
    d.Money = 1000;
    d.Maga = 7;
    d.Tutorial[6] = 1;
  });
  TapHub("DownUiBox/ReiMenuButton");
  ASSERT_TRUE(Shown("ReiPanel"));
  EXPECT_EQ(At(0, "IncriseVal"), "2");
  EXPECT_EQ(At(0, "MaxVal"), "20");
  EXPECT_EQ(At(0, "IncriseUpButton/Money"), "300");
  EXPECT_EQ(At(0, "MaxUpButton/Magatama"), "5");
  EXPECT_EQ(Hub("ReiPanel/ReiBox/Content4/MaxUpButton"), nullptr) << "the hub's bar has no maximum";
  ClearEffects();
  // The price is 300 times the current level, which starts at 1: 1000 - 300 leaves 700, 700 - 600
  // leaves 100, and the third raise at 900 is refused.
  Raise(0, false);
  EXPECT_EQ(record().Money, 700);
  EXPECT_EQ(At(0, "IncriseVal"), "4");
  EXPECT_EQ(At(0, "IncriseUpButton/Money"), "600");
  EXPECT_EQ(Label("ReiPanel/MoneyTxBox/MoneyTx"), "700");
  EXPECT_EQ(Effects(3), 1);
  Raise(0, false);
  EXPECT_EQ(record().Money, 100);
  ClearEffects();
  Raise(0, false);
  EXPECT_EQ(record().RBarEffI[0], 3) << "900 is more than is left";
  EXPECT_EQ(Effects(1), 1);
  // 7 - 5 leaves 2 magatama, too few for the next price of 10.
  Raise(0, true);
  EXPECT_EQ(record().Maga, 2);
  EXPECT_EQ(At(0, "MaxVal"), "40");
  ClearEffects();
  Raise(0, true);
  EXPECT_EQ(record().Maga, 2) << "10 magatama are needed";
  EXPECT_EQ(Effects(1), 1);
}

TEST_F(OfferingPanel, TopLevelsShowTheMaximumAndRefuse) {
  OpenHub([](SaveData& d) {
    d.Money = d.Maga = 1000000;
    // Row 0 ends at level 50, while the increase of row 4 goes on to 100. With a million of each
    // currency, a refusal can come from the level alone.
    d.RBarEffI = {50, 1, 1, 1, 100};
    d.RBarEffM = {50, 1, 1, 1, 1};
    d.Tutorial[6] = 1;
  });
  TapHub("DownUiBox/ReiMenuButton");
  EXPECT_EQ(At(0, "IncriseUpButton/Money"), "最大");
  EXPECT_EQ(At(0, "MaxUpButton/Magatama"), "最大");
  EXPECT_EQ(At(4, "IncriseUpButton/Money"), "最大");
  ClearEffects();
  for (auto [n, magatama] : {std::pair{0, false}, {0, true}, {4, false}}) Raise(n, magatama);
  EXPECT_EQ(Effects(1), 3);
  EXPECT_EQ(record().Money, 1000000);
  EXPECT_EQ(record().Maga, 1000000);
  // Row 4 has no magatama price: the button serves rows 0-3 only.
  map().ReiIncMagatamaButton(4);
  EXPECT_EQ(record().RBarEffM[4], 1);
  EXPECT_EQ(Effects(1), 4);
}

}  // namespace
}  // namespace kagura
