/*
 * Follows the rebirth from end to end: the result box pays magatama for the cleared days, the
 * benefit box spends them, the day list picks where to wake up, and a last question confirms it. A
 * wiped-out party is put into this flow on arrival and must finish it, while a willing one enters
 * from the menu, is paid nothing and may walk away. The result tap and the confirmation each save,
 * so the tests compare record() with Saved() after both. In between, a tapped day already stands
 * in the live record although it must not reach the file.
 */
#include <gtest/gtest.h>

#include "hub/HubFixture.h"
#include "hub/SelectRibirthDayButton.h"
#include "platform/Services.h"

namespace kagura {
namespace {

class RebirthTest : public HubFixture {
 protected:
  // A party wiped out after `clearDays` cleared days, back in the hub.
  void OpenWiped(int clearDays, const std::function<void(SaveData&)>& edit = {}) {
    OpenHub([&](SaveData& d) {
      d.PDead = true;
      d.ClearDays = clearDays;
      d.NowDay = d.MaxDay = 30;
      d.Tutorial[5] = 1;
      // Runs last, so that a test can override the values set above.
      if (edit) edit(d);
    });
  }
  AdService& ads() { return *world->services.ads; }
  GameObject* ResultBox() { return Hub("RibirthPanel/RibirthResultBox"); }
  void TapDouble() { Tap(Hub("RibirthPanel/RibirthResultBox/ResultFrame/AdDoubleButton")); }
  // The button has no direct handle, so it is reached as the parent of its price label. A label
  // that is gone gives null.
  GameObject* UpButton(int n) {
    auto label = map().RiMagaValTxArrow[size_t(n)].lock();
    return label ? label->gameObject().parent() : nullptr;
  }
  // Picks one of the three labels of benefit n: 0 is the present value, 1 the value after the next
  // purchase, and 2 the price or the reason it cannot be bought.
  std::string Row(int n, int which) {
    const auto& labels = which == 0   ? map().RiNowValTxArrow
                         : which == 1 ? map().RiUpValTxArrow
                                      : map().RiMagaValTxArrow;
    auto t = labels[size_t(n)].lock();
    return t ? t->text : "<none>";
  }
  std::vector<int> Days() {
    std::vector<SelectRibirthDayButton*> entries;
    // The true also collects inactive entries, so the list can be read while it is hidden. Entries
    // already being destroyed may still hang in the tree and are left out.
    Hub("RibirthPanel/RibirthDaySelectBox")->GetComponentsInChildren(entries, true);
    std::vector<int> days;
    for (auto* e : entries)
      if (!e->gameObject().destroying()) days.push_back(e->Ribirthday);
    return days;
  }
  // Considers only active entries, unlike Days, as a hidden one cannot be tapped. FAIL leaves just
  // this helper, so the calling test records the failure and runs on.
  void TapDay(int day) {
    std::vector<SelectRibirthDayButton*> entries;
    Hub("RibirthPanel/RibirthDaySelectBox")->GetComponentsInChildren(entries);
    for (auto* e : entries)
      if (e->Ribirthday == day && !e->gameObject().destroying()) return TapEntry(&e->gameObject());
    FAIL() << "no day " << day;
  }
  void ToDays() { Tap(Hub("RibirthPanel/RibirthBenefitUpBox/DaySelectButton")); }
  void Confirm() { Tap(Hub("RibirthPanel/RibirthDaySelectBox/RibirthDayDecideBox/YesButton")); }
};

TEST_F(RebirthTest, TheResultBoxPaysTheClearedDaysOnceAndSaves) {
  // 25 cleared days are worth 30 magatama, which with the 5 already held makes 35.
  OpenWiped(25, [](SaveData& d) { d.Maga = 5; });
  EXPECT_TRUE(Shown("RibirthPanel/RibirthResultBox"));
  EXPECT_FALSE(Shown("RibirthPanel/RibirthBenefitUpBox"));
  EXPECT_FALSE(Shown("DownUiBox"));
  EXPECT_FALSE(Shown("RibirthPanel/BackButton")) << "a wiped-out party cannot walk away";
  EXPECT_EQ(Label("RibirthPanel/RibirthResultBox/ResultFrame/RibirthResultTx"), " を30獲得しました");
  EXPECT_EQ(audio().music, "") << "no hub music before the rebirth";
  ClearEffects();
  Tap(ResultBox());
  EXPECT_EQ(record().Maga, 35);
  EXPECT_EQ(record().ClearDays, 0);
  EXPECT_EQ(map().RibirthMagaGetVal, 0);
  EXPECT_EQ(Effects(0), 1);
  EXPECT_TRUE(Shown("RibirthPanel/RibirthBenefitUpBox"));
  EXPECT_EQ(Label("RibirthPanel/MagaTxBox/MagaTx"), "35");
  const SaveData saved = Saved();
  EXPECT_EQ(saved.Maga, 35);
  // The payment and the cleared count reach the file together. If only the payment were saved, a
  // restart would pay the same days again.
  EXPECT_EQ(saved.ClearDays, 0);
  EXPECT_TRUE(saved.PDead) << "the rebirth itself is still to come";
  // The box is gone; a stray second call pays nothing.
  map().RibirthResultBoxVanish();
  EXPECT_EQ(record().Maga, 35);
}

TEST_F(RebirthTest, ARestartBeforeTheTapOffersTheMagatamaAgainAndAfterItOffersNothing) {
  OpenWiped(25);
  // Nothing has been saved since the hub opened, so the file still holds 25 cleared days and the
  // offer comes back in full.
  Boot();
  PlaySeconds(0.6f);
  EXPECT_EQ(Label("RibirthPanel/RibirthResultBox/ResultFrame/RibirthResultTx"), " を30獲得しました");
  Tap(ResultBox());
  EXPECT_EQ(record().Maga, 30);
  Boot();
  PlaySeconds(0.6f);
  EXPECT_TRUE(Shown("RibirthPanel/RibirthResultBox")) << "still wiped out";
  // The box depends on the party being wiped out and not on the amount, so it is shown once more
  // with 0 to collect.
  EXPECT_EQ(Label("RibirthPanel/RibirthResultBox/ResultFrame/RibirthResultTx"), " を0獲得しました");
  Tap(ResultBox());
  EXPECT_EQ(record().Maga, 30);
}

TEST_F(RebirthTest, TheDoublingPaysTwiceOnlyForAnAdvertisementWatchedToTheEnd) {
  enum class Ad { Watched, ClosedEarly, FailsToShow, NotLoadedRetryClosed };
  struct Case {
    Ad ad;
    int maga;
  } cases[] = {{Ad::Watched, 60}, {Ad::ClosedEarly, 30}, {Ad::FailsToShow, 30}, {Ad::NotLoadedRetryClosed, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.ad));
    FreshDir();
    OpenWiped(25);
    ASSERT_TRUE(ad().RewardedAdLoaded);
    if (c.ad == Ad::FailsToShow) ads().failShows = true;
    if (c.ad == Ad::NotLoadedRetryClosed) {
      // Both the service's advertisement and the controller's flag are cleared, so the two agree
      // that nothing is loaded.
      ads().Destroy(AdService::Kind::Rewarded);
      ad().RewardedAdLoaded = false;
    }
    TapDouble();
    // A show that fails ends the flow at once; every other waits for its outcome.
    EXPECT_EQ(map().TouchEnable, c.ad == Ad::FailsToShow);
    if (c.ad == Ad::NotLoadedRetryClosed) {
      ASSERT_TRUE(Overlay("ReViewAdRePanel")->activeSelf());
      // Declines the retry, which must end the flow without a doubling.
      Tap(Overlay("ReViewAdRePanel/AdReBox/RewardBackButton"));
    } else if (c.ad != Ad::FailsToShow) {
      ASSERT_TRUE(ads().showing());
      // Only the watched case lets the full show time pass. The early close comes at once, before
      // the reward is earned.
      if (c.ad == Ad::Watched) PlaySeconds(ads().showSeconds + 0.2f);
      ads().Close();
      world->StepFrames(1);
      // Until the reward is decided the result box stays shut, or a tap would pay before it.
      EXPECT_FALSE(map().TouchEnable);
      Tap(ResultBox());
      EXPECT_EQ(record().Maga, 0);
    }
    PlaySeconds(1.f);
    EXPECT_TRUE(map().TouchEnable) << "the flow is over either way";
    // When the box is still open, the payment has to be collected by hand. An advertisement that
    // gave no reward must leave the plain 30 available.
    if (Shown("RibirthPanel/RibirthResultBox")) Tap(ResultBox());
    EXPECT_EQ(record().Maga, c.maga);
    EXPECT_EQ(Saved().Maga, c.maga);
    EXPECT_FALSE(Shown("RibirthPanel/RibirthResultBox"));
    // A late second reward of the same flow pays nothing more.
    map().RewardRibirthMagaGetDoubleFunk();
    EXPECT_EQ(record().Maga, c.maga);
  }
}

TEST_F(RebirthTest, BenefitPricesValuesAndLimits) {
  // Each edit puts one row into a state of its own: benefit 0 can be bought, 10 is at its top
  // level, 11 lacks one samurai level, and 12 lacks one reached day.
  OpenWiped(0, [](SaveData& d) {
    d.Maga = 45;
    d.RiUp[0] = 3;
    d.RiUp[10] = 1;
    d.MLv[0] = 5;
    d.MaxDay = 40;
    d.RiUp[12] = 2;
  });
  Tap(ResultBox());
  world->StepFrames(1);  // the list is laid out once it is shown
  EXPECT_EQ(Row(0, 0), "3%");
  EXPECT_EQ(Row(0, 1), "4%");
  EXPECT_EQ(Row(0, 2), "40") << "10 + 10 x 3";
  EXPECT_EQ(Row(4, 0), "Lv0");
  EXPECT_EQ(Row(10, 2), "最大") << "at its one level";
  EXPECT_EQ(Row(10, 1), "");
  EXPECT_EQ(Row(11, 0), "1");
  EXPECT_EQ(Row(11, 2), "<size=28>" + gc().SaName + "Lv6から</size>") << "the samurai has not had level 6";
  EXPECT_EQ(Row(11, 1), "6") << "what it would give";
  // Two levels of the wake-up benefit reach day 1 + 2 x 10 = 21, and the third would reach 31.
  EXPECT_EQ(Row(12, 0), "21");
  EXPECT_EQ(Row(12, 2), "<size=28>41日目から</size>") << "a third wake-up day needs day 41";
  struct Refusal {
    int n;
  } refused[] = {{10}, {11}, {12}};
  for (auto [n] : refused) {
    SCOPED_TRACE(n);
    // Cleared in each round, so the count of 1 belongs to this refusal alone. Effect 1 marks a
    // refusal and effect 0 a purchase.
    ClearEffects();
    TapEntry(UpButton(n));
    EXPECT_EQ(Effects(1), 1);
    EXPECT_EQ(record().Maga, 45);
  }
  ClearEffects();
  TapEntry(UpButton(0));
  EXPECT_EQ(Effects(0), 1);
  // 45 - 40 = 5. The next level costs 10 + 10 x 4 = 50, so the tap that follows is refused.
  EXPECT_EQ(record().Maga, 5);
  EXPECT_EQ(record().RiUp[0], 4);
  EXPECT_EQ(Row(0, 0), "4%");
  EXPECT_EQ(Row(0, 2), "50");
  EXPECT_EQ(Label("RibirthPanel/MagaTxBox/MagaTx"), "5");
  TapEntry(UpButton(0));
  EXPECT_EQ(record().RiUp[0], 4) << "too few magatama";
  EXPECT_EQ(Effects(1), 1);
  // The requirements, just met.
  record().Maga = 100;
  record().MLv[0] = 6;
  // MaxDay and the samurai's level are changed in the record only. The purchases must judge by the
  // record as it is now, not by the texts drawn earlier.
  record().MaxDay = 41;
  TapEntry(UpButton(11));
  TapEntry(UpButton(12));
  EXPECT_EQ(record().RiUp[11], 1);
  EXPECT_EQ(record().RiUp[12], 3);
  EXPECT_EQ(Row(11, 2), "<size=28>" + gc().SaName + "Lv11から</size>") << "level 2 needs the samurai at 11";
  record().MLv[0] = 11;
  TapEntry(UpButton(11));
  EXPECT_EQ(record().RiUp[11], 2);
}

TEST_F(RebirthTest, TheDayListFollowsTheWakeUpBenefitAndNoKeepsTheTappedDay) {
  for (int level : {0, 2}) {
    SCOPED_TRACE(level);
    FreshDir();
    OpenWiped(0, [&](SaveData& d) { d.RiUp[12] = level; });
    Tap(ResultBox());
    ToDays();
    // Each level adds one day ten further on, starting from day 1, which is there without the
    // benefit.
    EXPECT_EQ(Days(), (level == 0 ? std::vector<int>{1} : std::vector<int>{1, 11, 21}));
    EXPECT_FALSE(Shown("RibirthPanel/RibirthBenefitUpBox"));
    // With one day on offer there is no other to choose, so the question is tried at level 2 only.
    if (level == 0) continue;
    TapDay(11);
    // The tap writes the day into the live record at once, before anyone has confirmed it.
    EXPECT_EQ(record().NowDay, 11);
    EXPECT_EQ(Label("RibirthPanel/RibirthDaySelectBox/RibirthDayDecideBox/DaySelectTx"),
              "11日目に目覚めてもよろしいですか？\n二人のレベルはLv1になります。");
    EXPECT_FALSE(Shown("RibirthPanel/RibirthDaySelectBox/RibirthDayScrollBox"));
    Tap(Hub("RibirthPanel/RibirthDaySelectBox/RibirthDayDecideBox/NoButton"));
    EXPECT_TRUE(Shown("RibirthPanel/RibirthDaySelectBox/RibirthDayScrollBox"));
    EXPECT_EQ(record().NowDay, 11) << "kept until another day is tapped";
    Tap(Hub("RibirthPanel/RibirthDaySelectBox/BenefitBackButton"));
    EXPECT_TRUE(Shown("RibirthPanel/RibirthBenefitUpBox"));
  }
}

TEST_F(RebirthTest, TheRebirthStartsBothHeroesAtTheBenefitsLevelOnTheChosenDay) {
  // k is the level of benefit 11 and level what both heroes must start with. The steps are not an
  // even 5: by 5 a level, k = 9 would give 46, but 47 is expected.
  struct Case {
    int k, level;
  } cases[] = {{0, 1}, {1, 6}, {2, 11}, {9, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    FreshDir();
    OpenWiped(10, [&](SaveData& d) {
      d.RiUp[11] = c.k;
      // Experience and highest levels far above the starting level, so that a hero who was not
      // reset would stand out.
      d.PExp = {90000, 80000};
      d.MLv = {60, 55};
      d.Money = 1234;
    });
    Tap(ResultBox());
    ToDays();
    TapDay(1);
    Confirm();
    EXPECT_FALSE(record().PDead);
    EXPECT_EQ(record().NowDay, 1);
    EXPECT_EQ(gc().LvCal(0), c.level);
    EXPECT_EQ(gc().LvCal(1), c.level);
    if (c.k == 1) EXPECT_EQ(record().PExp[0], gc().NeedExp(7) + 2);
    EXPECT_EQ(record().MLv, (std::vector<int>{60, 55})) << "the highest levels stay";
    EXPECT_EQ(record().Money, 1234);
    EXPECT_FALSE(Shown("RibirthPanel"));
    EXPECT_TRUE(Shown("DownUiBox"));
    EXPECT_EQ(audio().music, "bgm_0");
    const SaveData saved = Saved();
    EXPECT_FALSE(saved.PDead);
    EXPECT_EQ(saved.PExp, record().PExp);
    std::array<int, 7> fresh{};
    // Works the samurai's totals out afresh for comparison with the stored ones, which would
    // differ if they had been left at the old level.
    gc().EquipStatusCal(fresh, 0);
    EXPECT_EQ(gc().SaEquipStatus, fresh) << "totals follow the new level";
    // The limit is 1000 + 60 x 100 / 2 = 4000.
    EXPECT_LT(fresh[0], 1000 + 60 * 100 / 2) << "and are below those of level 60";
  }
}

TEST_F(RebirthTest, TheStartingLevelRowShowsTheLevelTheRebirthGivesAtEveryBenefitLevel) {
  // A level of 1000 lifts the samurai's requirement, so the row shows a next value up to the top
  // instead of stopping at a level he lacks.
  OpenHub([](SaveData& d) { d.MLv[0] = 1000; });
  // Carries the next value shown at one benefit level into the following round, where it must be
  // the present value. The chain starts at 1, the level without any benefit.
  std::string promised = "1";
  for (int k = 0; k <= 100; ++k) {
    SCOPED_TRACE(k);
    record().RiUp[11] = k;
    // The benefit was changed behind the panel's back, so the panel is opened anew to draw the
    // row.
    TapHub("DownUiBox/RibirthMenuButton");
    const std::string shown = Row(11, 0);
    EXPECT_EQ(shown, promised) << "the level one level below promised as its next";
    promised = Row(11, 1);
    ToDays();
    TapDay(1);
    Confirm();
    EXPECT_EQ(shown, std::to_string(gc().LvCal(0))) << "the level the rebirth gave";
    EXPECT_EQ(shown, std::to_string(gc().LvCal(1)));
    if (k == 9) EXPECT_EQ(shown, "47");
    if (k == 18) EXPECT_EQ(shown, "90");
    if (k == 100) EXPECT_EQ(shown, "494");
  }
  EXPECT_EQ(promised, "") << "nothing beyond the top level";
}

TEST_F(RebirthTest, ASaveWhileTheDayQuestionIsPendingWritesTheDayThePanelOpenedWith) {
  OpenHub([](SaveData& d) {
    d.NowDay = 11;
    d.MaxDay = 40;
    // Three levels offer the days 1, 11, 21 and 31, so that day 31 can be tapped below.
    d.RiUp[12] = 3;
    d.PExp = {90000, 80000};
  });
  TapHub("DownUiBox/RibirthMenuButton");
  ToDays();
  TapDay(31);
  Tap(Hub("ConfigButton"));
  // Closing the settings writes a save. It is used here to force one while the live record already
  // holds the tapped day 31.
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  EXPECT_EQ(Saved().NowDay, 11) << "the day was not confirmed";
  EXPECT_EQ(Saved().PExp, (std::vector<int>{90000, 80000}));
  Tap(Hub("RibirthPanel/RibirthDaySelectBox/RibirthDayDecideBox/NoButton"));
  Tap(Hub("ConfigButton"));
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  // No leaves the tapped day in the live record, so the file must still be given the day the panel
  // opened with.
  EXPECT_EQ(Saved().NowDay, 11) << "nor after No";
  TapDay(31);
  Confirm();
  EXPECT_EQ(Saved().NowDay, 31);
  Tap(Hub("ConfigButton"));
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  EXPECT_EQ(Saved().NowDay, 31) << "a confirmed day is saved";
}

TEST_F(RebirthTest, BackIsIgnoredWhileWipedButLeavesAWillingRebirthWithItsDayUntouched) {
  OpenWiped(10);
  Tap(ResultBox());
  ToDays();
  TapDay(1);
  // Called directly, because the panel's own back button is hidden for a wiped-out party. The
  // Escape key is no substitute for a tap here, so the controller itself has to refuse.
  map().BackButton();
  world->StepFrames(1);
  EXPECT_TRUE(Shown("RibirthPanel")) << "the wiped-out party stays in its rebirth";
  // Completing this rebirth ends the wiped-out state, which is what makes the next visit a willing
  // one.
  Confirm();
  // A willing visit: no result box, nothing paid, the cleared days kept, Back allowed.
  record().ClearDays = 7;
  record().NowDay = 15;
  record().Maga = 3;
  Tap(Hub("DownUiBox/RibirthMenuButton"));
  EXPECT_TRUE(Shown("RibirthPanel/RibirthBenefitUpBox"));
  EXPECT_FALSE(Shown("RibirthPanel/RibirthResultBox"));
  EXPECT_TRUE(Shown("RibirthPanel/BackButton"));
  ToDays();
  TapDay(1);
  Tap(Hub("RibirthPanel/BackButton"));
  EXPECT_FALSE(Shown("RibirthPanel"));
  // Tapping day 1 had changed the record, so backing out has to restore 15 and not merely close
  // the panel.
  EXPECT_EQ(record().NowDay, 15) << "an unconfirmed day is not kept";
  EXPECT_EQ(record().ClearDays, 7);
  EXPECT_EQ(record().Maga, 3);
  Tap(Hub("DownUiBox/RibirthMenuButton"));
  ToDays();
  TapDay(1);
  Confirm();
  EXPECT_EQ(record().NowDay, 1);
  // A willing rebirth keeps the cleared days even when confirmed, so they remain to be paid after
  // a later defeat.
  EXPECT_EQ(record().ClearDays, 7);
  EXPECT_EQ(Saved().NowDay, 1);
}

}  // namespace
}  // namespace kagura
