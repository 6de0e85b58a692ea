/*
 * Plays the ending on a darkened battle stage, from the credits to the return to the hub. Showing
 * the panel and raising EndingScrollStart sets the credits moving until they reach kScrollEnd. The
 * closing picture follows 4 s later, and at 8 s a tap is accepted, which darkens the screen and
 * brings up the clear panel with its buttons. The tests step game time to just before and just
 * after these moments, so a changed duration means changed numbers here. One test stands apart and
 * checks that the game's two addresses lie on reserved domains.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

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
    // The battle's first pages read, so none opens over the ending.
    BootAfterOpening([](SaveData& r) { r.Tutorial[0] = r.Tutorial[1] = 1; });
    gc().SceneChangeFunk(1);
    PlaySeconds(1.5f);
    ASSERT_EQ(world->activeScene(), "Battle");
    StagePictures();
    gc().FadeAppearStart();
    PlaySeconds(0.6f);
  }
  // The closing picture, hidden on the battle stage.
  void StagePictures() {
    // The controller and the pictures belong to the loaded battle scene, so this must run again
    // after each return to it, as the second ending does.
    battle = world->FindWithTag("BattleController")->GetComponent<BattleController>();
    for (auto* slot : {&battle->MoonBackSprite, &battle->SaSprite}) {
      auto* o = world->CreateObject("Picture");
      o->SetActive(false);
      *slot = o->handle();
    }
  }
  EndingCredit& ending() { return *gc().EndingCreditScript.lock(); }
  RectTransform& content() { return *ending().ContentRect.lock(); }
  GameObject* panel() { return Overlay("EndingCreditPanel"); }
  GameObject* clear() { return Overlay("EndingCreditPanel/ClearReviewPanel"); }
  // As the last story scene starts it; the credits then placed at startY.
  void StartEnding(std::optional<float> startY = std::nullopt) {
    ending().EndFadeAppearButtonPushEnable = false;
    panel()->SetActive(true);
    // Placed after the panel is shown and before the scroll starts, so the scroll begins at this
    // height. Without a value the credits stay where the game put them, which the second ending
    // checks.
    if (startY) content().anchoredPosition.y = *startY;
    ending().EndingScrollStart = true;
  }
  // Once the closing picture is complete: the tap, the darkening, the clear panel.
  void PlayTheTapToTheClearPanel() {
    // The tap is accepted only once this flag is up, so calling this too early stops here and not
    // at the missing clear panel.
    ASSERT_TRUE(ending().EndFadeAppearButtonPushEnable);
    Tap(panel());
    PlaySeconds(2.1f);
    ASSERT_TRUE(clear()->activeSelf());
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
  // Time since the start, with the scroll ending at 51 s: 50.9 still scrolling, 53.9 before the
  // picture, 55.1 after it, 58.6 with taps still closed, 59.1 with them open.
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
  // The brightening may be under way or already finished at this point, so either state passes.
  EXPECT_TRUE(gc().FadePanelFade == 2 || gc().FadeValue == 0.f) << "the stage brightens";
  PlaySeconds(3.5f);
  EXPECT_FALSE(ending().EndFadeAppearButtonPushEnable);
  PlaySeconds(0.5f);  // 8 s after the scroll stopped
  EXPECT_TRUE(ending().EndFadeAppearButtonPushEnable);
  Tap(panel());
  // 1.9 s and then 0.2 s more lie on either side of the 2 s darkening.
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
  // Credits already beyond the end are left where they are, not pulled back to it.
  EXPECT_FLOAT_EQ(content().anchoredPosition.y, EndingCredit::kScrollEnd + 10.f);
}

TEST_F(EndingTest, ClearPanelButtonsReviewThenReturnToTheHubSaving) {
  // Starting at the end stops the scroll at once, so 8.5 s is enough to open the tap.
  StartEnding(EndingCredit::kScrollEnd);
  PlaySeconds(8.5f);
  Tap(panel());
  PlaySeconds(2.2f);
  ASSERT_TRUE(clear()->activeSelf());
  GameObject* review = Overlay("EndingCreditPanel/ClearReviewPanel/ReviewButton");
  Tap(review);
  // The first press only changes the label; the second one opens the page.
  EXPECT_EQ(review->Find("Text")->GetComponent<Text>()->text, "ストアへ");
  EXPECT_TRUE(world->services.store->openedUrls.empty()) << "the first press asks in the game";
  Tap(review);
  ASSERT_EQ(world->services.store->openedUrls.size(), 1u);
  EXPECT_EQ(world->services.store->openedUrls[0], gc().StorePageUrl);
  // Set only in the running record. Finding it in the file below shows that leaving through this
  // button saved the game.
  record().Event[19] = 1;
  Tap(Overlay("EndingCreditPanel/ClearReviewPanel/RestButton"));
  EXPECT_FALSE(panel()->activeSelf());
  PlaySeconds(2.2f);
  EXPECT_EQ(world->activeScene(), "Map");
  EXPECT_EQ(ParseSaveData(*FileText())->Event[19], 1);
}

// The host of an address on a domain reserved for examples, which no one can
// own: "example.com", "example.net", "example.org" and their subdomains, or
// any name under ".example".
bool OnReservedExampleDomain(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const size_t start = scheme + 3;
  const std::string host = url.substr(start, url.find_first_of("/:?#", start) - start);
  const auto endsWith = [&host](const std::string& tail) {
    return host.size() >= tail.size() && host.compare(host.size() - tail.size(), tail.size(), tail) == 0;
  };
  // The dot put before the domain keeps out a name that merely ends in the same letters, such as
  // "notexample.com".
  for (const std::string domain : {"example.com", "example.net", "example.org"})
    if (host == domain || endsWith("." + domain)) return true;
  return endsWith(".example");
}

TEST_F(EndingTest, TheStorePageAndThePrivacyPolicyArePlaceholdersNoOneCanOwn) {
  for (const std::string& url : {gc().StorePageUrl, gc().PrivacyPolicyUrl})
    EXPECT_TRUE(OnReservedExampleDomain(url)) << url;
  // In turn: an ordinary domain, one that differs by a letter, one with the reserved name only at
  // its front, and a bare host without a scheme.
  for (const char* url : {"https://play.google.com/store/apps/details?id=com.kagura.game", "https://examples.com/a",
                          "https://example.com.evil.net/", "example.com"})
    EXPECT_FALSE(OnReservedExampleDomain(url)) << url;
}

TEST_F(EndingTest, ASecondEndingInTheSameRunStartsFromTheTopWithTheClearPanelHidden) {
  // Taken by value before the first scroll, as the position the second ending has to start from.
  const glm::vec2 start = content().anchoredPosition;
  StartEnding();
  PlaySeconds(51.f + 8.1f);
  PlayTheTapToTheClearPanel();
  ASSERT_GE(content().anchoredPosition.y, EndingCredit::kScrollEnd);
  Tap(Overlay("EndingCreditPanel/ClearReviewPanel/RestButton"));
  PlaySeconds(2.2f);
  ASSERT_EQ(world->activeScene(), "Map");
  // A later day 120 in the same run.
  gc().SceneChangeFunk(1);
  PlaySeconds(1.5f);
  ASSERT_EQ(world->activeScene(), "Battle");
  StagePictures();
  StartEnding();
  EXPECT_EQ(content().anchoredPosition, start);
  EXPECT_FALSE(clear()->activeSelf());
  EXPECT_FALSE(ending().EndFadeAppearButtonPushEnable);
  // And it plays through as the first did, the whole scroll again.
  PlaySeconds(50.9f);
  // Still scrolling after 50.9 s, so the second run covers the full distance and does not resume
  // near the end.
  EXPECT_TRUE(ending().EndingScrollStart);
  PlaySeconds(8.2f);
  PlayTheTapToTheClearPanel();
}

}  // namespace
}  // namespace kagura
