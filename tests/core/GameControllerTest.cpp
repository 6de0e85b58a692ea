/*
 * These tests drive the persistent game controller inside a running game world and step its frames
 * by hand. Most start in the hub after the opening; the last starts from a first run. Fades, scene
 * changes and store requests only advance while frames are stepped, so the tests act, play some
 * time and then look. They read the outcome from the controller's fields, the active scene, the
 * saved file and the store service's record of calls. Waits are bracketed by checking a frame or
 * so before and after the moment they end.
 */
#include <gtest/gtest.h>

#include "battle/BattleController.h"
#include "platform/Ui.h"
#include "story/EndingCredit.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

// A run whose opening has been seen, standing in the hub with the screen clear.
class ControllerTest : public GameFixture {
 protected:
  void SetUp() override {
    // A full fade takes half a second, so one second leaves the screen clear before a test begins;
    // the fade tests depend on starting from opacity 0.
    BootAfterOpening();
    PlaySeconds(1.f);
  }
  // The opacity handed to the fade's material, as opposed to FadeValue, the controller's own
  // number; the fade test checks that both arrive at 1.
  float Alpha() { return gc().MTradition->GetFloat("_Alpha"); }
};

TEST_F(ControllerTest, StartUpSetsTheHostAndFindsThePanels) {
  EXPECT_EQ(world->time.targetFrameRate, 30);
  EXPECT_TRUE(world->application.screenNeverSleeps);
  EXPECT_FALSE(world->application.multiTouchEnabled);
  EXPECT_FALSE(gc().ConfigPanel.expired());
  EXPECT_FALSE(gc().ConfigPanel.lock()->activeSelf());
  EXPECT_FALSE(gc().SelectButton[0].lock()->activeSelf());
  EXPECT_FALSE(gc().MusouImage.lock()->activeSelf());
  EXPECT_EQ(gc().SaEquipOpArray.size(), 20u);
  EXPECT_EQ(gc().MiEquipSkillOpArray.size(), 43u);
  EXPECT_EQ(gc().RankColors[3], (Color{1.f, 0.6f, 0.34509805f, 1.f}));
  EXPECT_EQ(gc().ItemIconSprite.size(), 7u);
  EXPECT_GT(gc().SaEquipStatus[0], 1000) << "equipment totals computed at start";
  gc().GameControlerStart();  // a second call is harmless
  // The size is still 20, so the second call has not appended the entries again.
  EXPECT_EQ(gc().SaEquipOpArray.size(), 20u);
}

TEST_F(ControllerTest, LoopDayOfTheExtremeRun) {
  // Days count from 1 and repeat every 120, so the values follow (m - 1) % 120 + 1. Day 240 gives
  // 239 % 120 + 1 = 120 and not 0, and day 241 starts again at 1.
  for (auto [m, want] :
       std::vector<std::pair<int, int>>{{1, 1}, {120, 120}, {121, 1}, {240, 120}, {241, 1}, {242, 2}}) {
    record().MNowDay = m;
    EXPECT_EQ(gc().MNowDayLoopCal(), want) << m;
  }
}

TEST_F(ControllerTest, FullFadeTakesHalfASecondAndHaltsAtTimeScaleZero) {
  ASSERT_FLOAT_EQ(gc().FadeValue, 0.f);
  gc().FadeAppearStart();
  // Time is stopped after the fade has been asked for, so the check shows that a pending fade
  // stays where it is and does not finish or get lost.
  world->time.timeScale = 0.f;
  PlaySeconds(1.f);
  EXPECT_FLOAT_EQ(gc().FadeValue, 0.f) << "no fixed steps while time stands still";
  world->time.timeScale = 1.f;
  // A fixed step is 0.02 s and adds 0.04 of opacity, so the fade needs 25 steps. These 14 frames
  // cover about 23 of them, and the two frames further on take it past the 25th.
  world->StepFrames(14);  // 0.467 s
  EXPECT_LT(gc().FadeValue, 1.f);
  EXPECT_EQ(gc().FadePanelFade, 1);
  world->StepFrames(2);  // 0.533 s
  EXPECT_FLOAT_EQ(gc().FadeValue, 1.f);
  EXPECT_FLOAT_EQ(Alpha(), 1.f);
  // FadePanelFade is 1 while the screen darkens and returns to 0 once the fade is done.
  EXPECT_EQ(gc().FadePanelFade, 0);
}

TEST_F(ControllerTest, FadeAskedDuringAnotherContinuesFromTheCurrentOpacity) {
  gc().FadeAppearStart();
  world->StepFrames(6);  // 0.2 s: 10 steps, opacity 0.4
  float mid = gc().FadeValue;
  // The tolerance is one step of 0.04 and a little for rounding, since a step may fall on either
  // side of the frame's end.
  EXPECT_NEAR(mid, 0.4f, 0.041f);
  gc().FadeVanishStart();
  world->StepFrames(1);
  // One frame holds one or two fixed steps, so the opacity drops from about 0.4 to 0.36 or 0.32. A
  // fade that restarted from 1 would fail this check, and one that restarted from 0 would fail the
  // next.
  EXPECT_LT(gc().FadeValue, mid);
  EXPECT_GT(gc().FadeValue, 0.2f);
  PlaySeconds(0.5f);
  EXPECT_FLOAT_EQ(gc().FadeValue, 0.f);
  EXPECT_TRUE(gc().FadePanelImage.lock()->gameObject().activeSelf()) << "the panel stays shown";
  EXPECT_FALSE(gc().FadePanelImage.lock()->raycastTarget) << "a clear fade lets taps through";
}

TEST_F(ControllerTest, SceneChangeToAnUnknownNumberDarkensAndLoadsNothing) {
  gc().SceneChangeFunk(2);
  PlaySeconds(1.1f);
  // The number is recorded even though no scene belongs to it. The hub stays loaded and the screen
  // stays dark, as no new scene arrives to brighten it.
  EXPECT_EQ(gc().NowSceneNo, 2);
  EXPECT_EQ(world->activeScene(), "Map");
  EXPECT_FLOAT_EQ(gc().FadeValue, 1.f);
}

TEST_F(ControllerTest, SceneChangeWaitsOneSecondThenLoads) {
  gc().SceneChangeFunk(1);
  // 29 frames are 0.967 s and the two below make 1.033 s, so the load must fall at the one-second
  // mark between them.
  world->StepFrames(29);
  EXPECT_EQ(world->activeScene(), "Map");
  world->StepFrames(2);
  EXPECT_EQ(world->activeScene(), "Battle");
  EXPECT_EQ(gc().NowSceneNo, 1);
  EXPECT_NE(world->FindWithTag("GameController"), nullptr) << "the persistent object survives";
}

TEST_F(ControllerTest, SettingsPanelStopsTimeAndClosingSavesAndRestores) {
  GameObject* hubConfig = world->Find("Canvas/ResolutionChangePanelObj/ConfigButton");
  Tap(hubConfig);
  EXPECT_TRUE(gc().ConfigPanel.lock()->activeSelf());
  EXPECT_FLOAT_EQ(world->time.timeScale, 0.f);
  // Changed only in memory while the panel is open, so finding 4321 in the file shows that closing
  // the panel wrote it.
  record().Money = 4321;
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  EXPECT_FALSE(gc().ConfigPanel.lock()->activeSelf());
  EXPECT_FLOAT_EQ(world->time.timeScale, 1.f);
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 4321);
  // Longer than the one-second wait of a scene change, so a change started by closing the panel
  // would have happened by now.
  PlaySeconds(1.5f);
  EXPECT_EQ(world->activeScene(), "Map") << "after the opening, closing only saves";
}

TEST_F(ControllerTest, SettingsClosedInBattleRestoresTheBattleSpeed) {
  record().TimeSpeed = 2;
  gc().SceneChangeFunk(1);
  PlaySeconds(1.2f);
  ASSERT_EQ(world->activeScene(), "Battle");
  gc().ConfigPanelAppearOrVanish(true);
  EXPECT_FLOAT_EQ(world->time.timeScale, 0.f);
  gc().ConfigPanelAppearOrVanish(false);
  EXPECT_FLOAT_EQ(world->time.timeScale, 2.f);
  // The record still asks for speed 2, but a running story event takes precedence when the panel
  // closes and time goes back to 1.
  world->FindWithTag("BattleController")->GetComponent<BattleController>()->EventNow = true;
  gc().ConfigPanelAppearOrVanish(true);
  gc().ConfigPanelAppearOrVanish(false);
  EXPECT_FLOAT_EQ(world->time.timeScale, 1.f) << "a story event runs at normal speed";
}

TEST_F(ControllerTest, HubToBattleAndBackByButtons) {
  record().Tutorial[0] = record().Tutorial[1] = 1;  // no page opens over the rest panel
  Tap(world->Find("Canvas/ResolutionChangePanelObj/DownUiBox/BattleButton"));
  Tap(world->Find("Canvas/ResolutionChangePanelObj/BattlePanel/BattleBox/BattleYesButton"));
  PlaySeconds(1.1f);
  ASSERT_EQ(world->activeScene(), "Battle");
  PlaySeconds(0.6f);
  EXPECT_FLOAT_EQ(gc().FadeValue, 0.f) << "the battle scene brightens";
  // The day ends; its rest panel leads back.
  world->FindWithTag("BattleController")->GetComponent<BattleController>()->OpenGoRestPanelFunk();
  PlaySeconds(2.1f);
  Tap(world->Find("Canvas/ResolutionChangePanelObj/BattleUIBox/GoRestPanel/RestBox/RestButton"));
  PlaySeconds(1.1f);
  EXPECT_EQ(world->activeScene(), "Map");
}

TEST_F(ControllerTest, EndingRestClosesTheEndingSavesAndReturnsToTheHub) {
  gc().SceneChangeFunk(1);
  PlaySeconds(1.5f);
  ASSERT_EQ(world->activeScene(), "Battle");
  // The ending is put together by hand and given to the controller directly, with just the panel
  // this button has to close.
  auto* ending = world->CreateObject("EndingCredit");
  auto* credit = ending->AddComponent<EndingCredit>();
  auto* panel = world->CreateObject("EndingCreditPanel", ending);
  credit->EndingCreditPanel = panel->handle();
  gc().EndingCreditScript = RefTo(credit);
  record().Money = 777;
  gc().EndingRestButton();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(gc().FadePanelFade, 1);
  // The two waits run one after the other: about a second to the save, then the ordinary
  // one-second wait of a scene change. The hub therefore appears about two seconds after the tap.
  world->StepFrames(29);
  EXPECT_NE(ParseSaveData(*FileText())->Money, 777) << "saved only after the 1 s wait";
  world->StepFrames(2);
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 777);
  EXPECT_EQ(world->activeScene(), "Battle") << "the scene change waits 1 s more";
  PlaySeconds(1.1f);
  EXPECT_EQ(world->activeScene(), "Map");
}

TEST_F(ControllerTest, EndingReviewAsksInAppFirstThenOpensTheStore) {
  auto* ending = world->CreateObject("EndingCredit");
  auto* credit = ending->AddComponent<EndingCredit>();
  auto* label = world->CreateObject("Tx", ending)->AddComponent<Text>();
  credit->ReviewButtonTx = RefTo(label);
  gc().EndingCreditScript = RefTo(credit);
  // The first tap asks inside the app and changes the caption; the second opens the store page.
  // EndingReviewNo remembers which tap comes next.
  gc().EndingReviewButton();
  EXPECT_EQ(gc().EndingReviewNo, 1);
  EXPECT_EQ(label->text, "ストアへ");
  // The request and the launch run in a routine over several frames, so nothing is counted until
  // some time has been played.
  PlaySeconds(0.2f);
  EXPECT_EQ(world->services.store->launches, 1);
  EXPECT_TRUE(world->services.store->openedUrls.empty());
  gc().EndingReviewButton();
  EXPECT_EQ(world->services.store->openedUrls, std::vector<std::string>{gc().StorePageUrl});
  gc().GoPrivacyPoricy();
  // The opened addresses add up over the test, so the newest one is at the back.
  EXPECT_EQ(world->services.store->openedUrls.back(), gc().PrivacyPolicyUrl);
}

TEST_F(ControllerTest, ReviewAndAdRetryBoxes) {
  gc().AdReBoxAppear();
  EXPECT_TRUE(gc().ReViewAdRePanel.lock()->activeSelf());
  EXPECT_FALSE(gc().ReviewBox.lock()->activeSelf());
  EXPECT_EQ(gc().AdReTx.lock()->text, "広告の取得に失敗しました。\n再取得しますか？");
  // Both boxes sit in the same panel, so showing one has to hide the other.
  gc().ReviewBoxAppear();
  EXPECT_TRUE(gc().ReviewBox.lock()->activeSelf());
  EXPECT_FALSE(gc().AdReBox.lock()->activeSelf());
  Tap(Overlay("ReViewAdRePanel/ReviewBox/Button0"));
  auto caption = [&] { return Overlay("ReViewAdRePanel/ReviewBox/Button0/Text")->GetComponent<Text>()->text; };
  EXPECT_EQ(caption(), "ストアへ");
  ASSERT_EQ(world->services.store->openedUrls.size(), 1u);
  EXPECT_EQ(world->services.store->openedUrls[0], gc().StorePageUrl);
  gc().ReviewAdPanelVanish();
  // Hiding the panel puts the first caption back, so the next showing begins with the review
  // wording and not with the store's.
  EXPECT_EQ(caption(), "レビューする");
  EXPECT_FALSE(gc().ReViewAdRePanel.lock()->activeSelf());
}

TEST_F(ControllerTest, StoreReviewRunsTwoStepsAndStopsSilentlyOnFailure) {
  auto& store = *world->services.store;
  gc().EventEndReview();
  PlaySeconds(0.2f);
  EXPECT_EQ(store.launches, 1);
  // With the first step failing, the count must stay at the 1 left by the successful run above.
  store.requestOk = false;
  gc().EventEndReview();
  PlaySeconds(0.2f);
  EXPECT_EQ(store.launches, 1) << "a failed request launches nothing";
  // The failed routine has ended and is not left waiting.
  EXPECT_EQ(world->routineCount(), 0);
}

TEST_F(ControllerTest, PauseAndResumeFollowTheAppState) {
  world->SendApplicationPause(true);
  EXPECT_FALSE(world->application.screenNeverSleeps);
  world->SendApplicationPause(false);
  EXPECT_TRUE(world->application.screenNeverSleeps);
  // Resuming must ask for the wake lock again, because pausing gave it up.
  world->SendApplicationQuit();
  EXPECT_FALSE(world->application.screenNeverSleeps);
}

TEST_F(ControllerTest, DialogueAndTutorialPanelsFoundAgainWhenTheirReferenceIsGone) {
  // Looked up in the overlay and not through the controller, so the checks show that the
  // controller acted on the panel that is really in the scene.
  GameObject* dialogue = Overlay("DialoguePanel");
  ASSERT_NE(dialogue, nullptr);
  gc().DialoguePanelAppearOrVanish(true);
  EXPECT_TRUE(dialogue->activeSelf());
  gc().DialoguePanelAppearOrVanish(false);
  EXPECT_FALSE(dialogue->activeSelf());
  gc().TutorialPanelAppearOrVanish(true);
  EXPECT_TRUE(Overlay("TutorialPanel")->activeSelf());
}

using FirstRunTest = GameFixture;

TEST_F(FirstRunTest, StartsCoveredAndClosingTheSettingsStartsTheOpeningBattle) {
  Boot();
  // On a first run the cover is there from the start with no fade played, so the controller's
  // number and the material must both already be at 1.
  EXPECT_FLOAT_EQ(gc().FadeValue, 1.f);
  EXPECT_FLOAT_EQ(gc().MTradition->GetFloat("_Alpha"), 1.f);
  // The welcome page comes first; closing it opens the settings.
  ASSERT_TRUE(Overlay("TutorialPanel")->activeSelf());
  EXPECT_FALSE(gc().ConfigPanel.lock()->activeSelf());
  Tap(Overlay("TutorialPanel"));
  EXPECT_FALSE(Overlay("TutorialPanel")->activeSelf());
  ASSERT_TRUE(gc().ConfigPanel.lock()->activeSelf());
  // The same button that only saves in the hub after the opening here starts the scene change, and
  // the 1.1 s below cover its one-second wait.
  Tap(Overlay("ConfigPanel/ConfigBox/CloseButton"));
  PlaySeconds(1.1f);
  EXPECT_EQ(world->activeScene(), "Battle");
}

}  // namespace
}  // namespace kagura
