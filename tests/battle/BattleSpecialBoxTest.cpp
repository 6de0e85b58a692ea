#include <gtest/gtest.h>

#include "battle/BattleDay.h"
#include "core/GameController.h"
#include "core/SaveData.h"
#include "hub/SpecialBox.h"
#include "platform/Presentation.h"
#include "platform/Services.h"

namespace kagura {
namespace {

// The special box in battle: opened from its button, decided by the player,
// paid for (or not) by a stand-in advertisement.
class BattleSpecialBox : public BattleDay {
 protected:
  // A battle at the fastest speed with auto battle chosen; the turns held still, so
  // nothing but the box moves the clocks under test.
  void Enter(const std::function<void(SaveData&)>& edit = {}) {
    EnterBattle([&](SaveData& r) {
      r.BAuto = true;
      r.TimeSpeed = 2;
      if (edit) edit(r);
    });
    bc().NowEnemyDeath = true;
  }
  SpecialBox& box() { return *bc().SpecialBoxPanel.lock()->GetComponent<SpecialBox>(); }
  AdService& ads() { return *world->services.ads; }
  bool PanelShown() { return bc().SpecialBoxPanel.lock()->activeSelf(); }
  bool ButtonShown() { return bc().SpecialBoxButton.lock()->activeSelf(); }
  // Waits for the timer's button and opens the panel from it.
  void OpenFromButton() {
    for (int f = 0; f < 30 * 30 && !ButtonShown(); ++f) world->StepFrames(1);
    ASSERT_TRUE(ButtonShown());
    Tap(Ui("SpecialBoxButton"));
    ASSERT_TRUE(PanelShown());
  }
  SaveData Saved() { return *ParseSaveData(*FileText()); }
  GameObject* RetryBack() { return Overlay("ReViewAdRePanel")->FindDescendant("RewardBackButton"); }

  enum class Decision { Close, NoAdLoaded, ShowFails, ClosedEarly, Watched };
  // Plays one decision through to its end, half a second after any reward.
  void Decide(Decision d) {
    if (d == Decision::NoAdLoaded) {
      ads().Destroy(AdService::Kind::Rewarded);
      admob().RewardedAdLoaded = false;
    }
    ads().failShows = d == Decision::ShowFails;
    Tap(Ui(d == Decision::Close ? "SpecialBoxPanel/SpecialBoxBox/CloseButton"
                                : "SpecialBoxPanel/SpecialBoxBox/TakeButton"));
    EXPECT_FALSE(PanelShown());
    if (d == Decision::NoAdLoaded) {
      ASSERT_TRUE(Overlay("ReViewAdRePanel")->activeSelf());
      EXPECT_EQ(admob().RewardType, 1) << "the retry box belongs to the battle's flow";
      Tap(RetryBack());
    }
    if (d == Decision::ClosedEarly || d == Decision::Watched) {
      ASSERT_TRUE(ads().showing());
      // The countdown runs in real seconds; a frame is 1/30 s of them.
      world->StepFrames(d == Decision::Watched ? int(ads().showSeconds * 30.f) + 6 : 30);
      ads().Close();
    }
    world->StepFrames(30);
  }
};

TEST_F(BattleSpecialBox, EachDecisionRestartsTheTimerResumesAutoBattleAndEndsTheRewardFlow) {
  struct Case {
    Decision decision;
    float nextBox;
    bool paid;
  } cases[] = {{Decision::Close, 120.f, false},
               {Decision::NoAdLoaded, 120.f, false},
               {Decision::ShowFails, 120.f, false},
               {Decision::ClosedEarly, 120.f, false},
               {Decision::Watched, 300.f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.decision));
    FreshDir();
    Enter([](SaveData& r) { r.MaxDay = 40; });
    OpenFromButton();
    EXPECT_FALSE(bc().AutoBattle) << "the panel holds the heroes";
    EXPECT_EQ(admob().RewardType, 1);
    // Magatama first (entry 3 of the candidates 0-9), then a skill point for the samurai.
    const int maga = record().Maga, sp = record().SP[0];
    box().SelectNo = {SpecialBox::kMagatama, SpecialBox::kSaPoint};
    box().MagatamaVal = 320;
    Decide(c.decision);
    EXPECT_EQ(gc().SpecialBoxAppearTime, c.nextBox);
    EXPECT_TRUE(gc().SpecialBoxTimerStart);
    EXPECT_FALSE(ButtonShown());
    EXPECT_TRUE(bc().AutoBattle) << "auto battle is back";
    EXPECT_EQ(admob().RewardType, 0);
    EXPECT_EQ(world->time.timeScale, 2.f) << "the chosen speed is back";
    EXPECT_EQ(record().Maga, maga + (c.paid ? 320 : 0));
    EXPECT_EQ(record().SP[0], sp + (c.paid ? 1 : 0));
    if (c.paid) EXPECT_EQ(Saved().Maga, maga + 320) << "a paid box is saved";
  }
}

TEST_F(BattleSpecialBox, TheBoxComesBackAfterTenThenOneHundredTwentySecondsOfBattleTime) {
  Enter([](SaveData& r) { r.TimeSpeed = 0; });
  // Scene start: ten seconds; the frames of the start already counted a little.
  const float first = 10.f - gc().SpecialBoxTimeCount;
  PlaySeconds(first - 0.2f);
  EXPECT_FALSE(ButtonShown());
  PlaySeconds(0.3f);
  ASSERT_TRUE(ButtonShown());
  Tap(Ui("SpecialBoxButton"));
  Tap(Ui("SpecialBoxPanel/SpecialBoxBox/CloseButton"));
  // At the fastest speed the same 120 s of battle time pass in half the frames.
  record().TimeSpeed = 2;
  bc().StartTimeSpeedChange();
  ASSERT_EQ(world->time.timeScale, 2.f);
  PlaySeconds(59.8f);
  EXPECT_FALSE(ButtonShown());
  PlaySeconds(0.3f);
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(gc().SpecialBoxTimerStart) << "the timer waits for the next decision";
}

TEST_F(BattleSpecialBox, ALevelUpRefreshesTheHeroesStatsAndHpDisplay) {
  Enter([this](SaveData& r) {
    r.MLv = {20, 20};
    // Level 20 exactly, as a rebirth leaves it.
    r.PExp = {gc().NeedExp(21) + 2, gc().NeedExp(21) + 2};
    r.SP = {0, 0};
  });
  ASSERT_EQ(gc().LvCal(0), 20);
  OpenFromButton();
  box().SelectNo = {SpecialBox::kSaExp, SpecialBox::kMiExp};
  BaseCharacter* heroes[] = {&sa(), &mi()};
  int maxHp[2], plays[2];
  for (int c = 0; c < 2; ++c) {
    maxHp[c] = heroes[c]->Status[0];
    plays[c] = (c == 0 ? sa().EffLvUp : mi().EffLvUp).lock()->GetComponentInChildren<ParticleSystem>(true)->plays;
  }
  Decide(Decision::Watched);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    BaseCharacter& hero = *heroes[c];
    EXPECT_EQ(gc().LvCal(c), 21);
    EXPECT_EQ(record().MLv[size_t(c)], 21);
    EXPECT_EQ(record().SP[size_t(c)], 1);
    EXPECT_GT(hero.Status[0], maxHp[c]) << "the battle stats follow the new level";
    EXPECT_EQ(hero.EquipStatus, c == 0 ? gc().SaEquipStatus : gc().MiEquipStatus);
    EXPECT_FLOAT_EQ(hero.HpSlider.lock()->value(), float(hero.NowHp) / float(hero.Status[0]));
    EXPECT_EQ(hero.HpText.lock()->text, std::to_string(hero.NowHp));
    EXPECT_EQ((c == 0 ? sa().EffLvUp : mi().EffLvUp).lock()->GetComponentInChildren<ParticleSystem>(true)->plays,
              plays[c] + 1);
  }
}

TEST_F(BattleSpecialBox, DuringAStoryScriptTimeStaysNormalAndAutoBattleStaysOff) {
  for (Decision d :
       {Decision::Close, Decision::NoAdLoaded, Decision::ShowFails, Decision::ClosedEarly, Decision::Watched}) {
    SCOPED_TRACE(int(d));
    FreshDir();
    Enter();
    OpenFromButton();
    bc().EventNow = true;
    world->time.timeScale = 1.f;
    Decide(d);
    EXPECT_EQ(world->time.timeScale, 1.f);
    EXPECT_FALSE(bc().AutoBattle) << "the script keeps the heroes' hands off";
    EXPECT_EQ(admob().RewardType, 0) << "the reward flow ended";
    EXPECT_EQ(gc().SpecialBoxAppearTime, d == Decision::Watched ? 300.f : 120.f);
  }
}

}  // namespace
}  // namespace kagura
