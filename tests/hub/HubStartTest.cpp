#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "services/Admob.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

using HubStartTest = GameFixture;

TEST_F(HubStartTest, FirstLaunchShowsTheWelcomePageWithTheHubMusic) {
  Boot();
  EXPECT_TRUE(Overlay("TutorialPanel")->activeSelf());
  EXPECT_EQ(static_cast<HeadlessAudio&>(*world->services.audio).music, "bgm_0");
}

TEST_F(HubStartTest, LaterStartsCapTheDayCountPlayTimeAndFadeIn) {
  BootAfterOpening([](SaveData& d) { d.NowDay = 131; });
  EXPECT_EQ(record().NowDay, 120);
  auto* ad = world->FindWithTag("GameController")->GetComponent<Admob>();
  EXPECT_TRUE(ad->InterstitialTimeCountEnable);
  float before = ad->InterstitialTimeCount;
  world->time.timeScale = 0.f;  // even with the settings panel open
  PlaySeconds(2.f);
  EXPECT_NEAR(ad->InterstitialTimeCount - before, 2.f, 0.05f);
  EXPECT_FALSE(std::isnan(ad->InterstitialTimeCount));
  world->time.timeScale = 1.f;
  PlaySeconds(0.6f);
  EXPECT_FLOAT_EQ(gc().FadeValue, 0.f);
  EXPECT_TRUE(gc().PowerUpSliderMove);
}

}  // namespace
}  // namespace kagura
