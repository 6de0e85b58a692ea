#include <gtest/gtest.h>

#include "battle/BattleController.h"
#include "platform/Ui.h"
#include "story/EndingCredit.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

// The ending as the last story scene starts it, in the battle scene on a dark screen.
class EndingTest : public GameFixture {
 protected:
  void SetUp() override {
    BootAfterOpening();
    gc().SceneChangeFunk(1);
    PlaySeconds(1.5f);
    ASSERT_EQ(world->activeScene(), "Battle");
    battle = world->FindWithTag("BattleController")->GetComponent<BattleController>();
    for (auto* slot : {&battle->MoonBackSprite, &battle->SaSprite}) {
      auto* o = world->CreateObject("Picture");
      o->SetActive(false);
      *slot = o->handle();
    }
    gc().FadeAppearStart();
    PlaySeconds(0.6f);
  }
  EndingCredit& ending() { return *gc().EndingCreditScript.lock(); }
  RectTransform& content() { return *ending().ContentRect.lock(); }
  GameObject* panel() { return Overlay("EndingCreditPanel"); }
  GameObject* clear() { return Overlay("EndingCreditPanel/ClearReviewPanel"); }
  void StartEnding(float startY) {
    content().anchoredPosition.y = startY;
    ending().EndFadeAppearButtonPushEnable = false;
    panel()->SetActive(true);
    ending().EndingScrollStart = true;
  }
  BattleController* battle = nullptr;
};

TEST_F(EndingTest, RegisteredHiddenWithItsCreditsFromTheData) {
  ASSERT_FALSE(gc().EndingCreditScript.expired());
  EXPECT_FALSE(panel()->activeSelf());
  EXPECT_FALSE(clear()->activeSelf());
  const std::string& credits = content().gameObject().GetComponent<Text>()->text;
  EXPECT_EQ(credits.rfind("神楽", 0), 0u) << "the credits text comes from data/credits.txt";
}

TEST_F(EndingTest, ScrollLastsFiftyOneSecondsAndTheTapWorksEightSecondsLater) {
  StartEnding(0.f);
  PlaySeconds(50.9f);
  EXPECT_TRUE(ending().EndingScrollStart);
  Tap(panel());
  PlaySeconds(3.f);
  EXPECT_FALSE(clear()->activeSelf()) << "a tap during the scroll does nothing";
  EXPECT_FALSE(ending().EndingScrollStart);
  EXPECT_GE(content().anchoredPosition.y, EndingCredit::kScrollEnd);
  EXPECT_FALSE(battle->MoonBackSprite.lock()->activeSelf()) << "the picture comes 4 s after the scroll";
  PlaySeconds(1.2f);
  EXPECT_TRUE(battle->MoonBackSprite.lock()->activeSelf());
  EXPECT_TRUE(battle->SaSprite.lock()->activeSelf());
  EXPECT_TRUE(gc().FadePanelFade == 2 || gc().FadeValue == 0.f) << "the stage brightens";
  PlaySeconds(3.5f);
  EXPECT_FALSE(ending().EndFadeAppearButtonPushEnable);
  PlaySeconds(0.5f);  // 8 s after the scroll stopped
  EXPECT_TRUE(ending().EndFadeAppearButtonPushEnable);
  Tap(panel());
  PlaySeconds(1.9f);
  EXPECT_FALSE(clear()->activeSelf());
  PlaySeconds(0.2f);
  EXPECT_TRUE(clear()->activeSelf());
  EXPECT_FLOAT_EQ(gc().FadeValue, 1.f);
}

TEST_F(EndingTest, ContentAlreadyAtTheEndStopsOnTheFirstFrame) {
  StartEnding(EndingCredit::kScrollEnd + 10.f);
  world->StepFrames(1);
  EXPECT_FALSE(ending().EndingScrollStart);
  EXPECT_FLOAT_EQ(content().anchoredPosition.y, EndingCredit::kScrollEnd + 10.f);
}

TEST_F(EndingTest, ClearPanelButtonsReviewThenReturnToTheHubSaving) {
  StartEnding(EndingCredit::kScrollEnd);
  PlaySeconds(8.5f);
  Tap(panel());
  PlaySeconds(2.2f);
  ASSERT_TRUE(clear()->activeSelf());
  GameObject* review = Overlay("EndingCreditPanel/ClearReviewPanel/ReviewButton");
  Tap(review);
  EXPECT_EQ(review->Find("Text")->GetComponent<Text>()->text, "ストアへ");
  record().Event[19] = 1;
  Tap(Overlay("EndingCreditPanel/ClearReviewPanel/RestButton"));
  EXPECT_FALSE(panel()->activeSelf());
  PlaySeconds(2.2f);
  EXPECT_EQ(world->activeScene(), "Map");
  EXPECT_EQ(ParseSaveData(*FileText())->Event[19], 1);
}

}  // namespace
}  // namespace kagura
