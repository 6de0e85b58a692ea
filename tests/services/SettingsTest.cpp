/*
 * Checks that the settings widgets, the save record and the sound, screen and post effect behind
 * them agree. Moving a slider or toggle changes the record and the device at once, and closing the
 * panel writes the file. A fresh save opens on the welcome page, so tests that use the widgets
 * there call PastWelcomePage() first. ToHubAfterOpening() includes that call and goes on through
 * the first battle to the hub.
 */
#include <gtest/gtest.h>

#include "battle/BattleController.h"
#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Ui.h"
#include "services/ResolutionChangePanel.h"
#include "services/SoundManager.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

class SettingsTest : public GameFixture {
 protected:
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(*world->services.audio); }
  SoundManager& sound() { return *world->Find("GameController/SoundManeger")->GetComponent<SoundManager>(); }
  GameObject* Config(const std::string& path) { return Overlay("ConfigPanel/ConfigBox/" + path); }
  Slider* SliderAt(const char* name) { return Config(name)->GetComponent<Slider>(); }
  // The index is also the value stored: Toggle2 of GraphicBox stands for Gra 2.
  Toggle* ToggleAt(const char* group, int i) {
    return Config(std::string(group) + "/Toggle" + std::to_string(i))->GetComponent<Toggle>();
  }
  // Taps through the first-run welcome page, which opens the settings panel,
  // and gives the panel's widgets the frame in which they start.
  void PastWelcomePage() {
    Tap(Overlay("TutorialPanel"));
    world->StepFrames(1);
  }
  // Leaves the first-run settings panel and comes back to the hub.
  void ToHubAfterOpening() {
    PastWelcomePage();
    Tap(Config("CloseButton"));
    // Closing the first-run panel leads into the battle. The scene must have changed before its
    // controller is asked to rest.
    PlaySeconds(1.5f);
    // Rest, as the rest panel's button does.
    world->FindWithTag("BattleController")->GetComponent<BattleController>()->IntersticialRestButton();
    PlaySeconds(1.5f);
    ASSERT_EQ(world->activeScene(), "Map");
  }
};

TEST_F(SettingsTest, FirstLaunchMusicAtPointThreeEffectsAtFullScaleFullResolution) {
  Boot();
  ToHubAfterOpening();
  EXPECT_EQ(audio().music, "bgm_0");
  EXPECT_FLOAT_EQ(audio().musicVolume, 0.3f);
  audio().effects.clear();
  sound().SEAudioOneShot(sound().SEMapAudioClip[3]);
  ASSERT_EQ(audio().effects.size(), 1u);
  EXPECT_FLOAT_EQ(audio().effects[0].volume, 1.f);
  EXPECT_EQ(world->services.screen->resolutionWidth, 540);
  EXPECT_EQ(world->services.screen->resolutionHeight, 960);
  EXPECT_TRUE(ToggleAt("GraphicBox", 0)->isOn());
  EXPECT_TRUE(ToggleAt("PostEffBox", 0)->isOn());
}

// Three one-shots are asked for and two are heard: the null clip adds nothing, and the same clip
// played twice counts twice. At() answers null for an index outside the list, which the play calls
// accept.
TEST_F(SettingsTest, MusicReplacesMusicAndAnEmptyClipPlaysNothing) {
  Boot();
  sound().BGMAutioStart(sound().BGMAudioClip[2]);
  EXPECT_EQ(audio().music, "bgm_2");
  sound().BGMAutioStart(nullptr);
  EXPECT_EQ(audio().music, "") << "the old track stops, nothing new plays";
  audio().effects.clear();
  sound().SEAudioOneShot(nullptr);
  sound().SEAudioOneShot(sound().SEBattleAudioClip[1]);
  sound().SEAudioOneShot(sound().SEBattleAudioClip[1]);
  EXPECT_EQ(audio().effects.size(), 2u) << "effects overlap";
  EXPECT_EQ(SoundManager::At(sound().SEEnemyAudioClip, 4), nullptr);
  EXPECT_EQ(SoundManager::At(sound().SEEnemyAudioClip, -1), nullptr);
}

// The effect slider counts twice, once as the source's volume and once as the scale of the
// one-shot: 0.5 x 0.5 = 0.25. The record keeps whole percent, so 0.666 is stored as 66 while the
// source plays at 0.666.
TEST_F(SettingsTest, EffectSliderAtHalfStoresFiftyAndEffectsPlayAtAQuarter) {
  Boot();
  PastWelcomePage();
  SliderAt("SESlider")->SetValue(0.5f);
  EXPECT_EQ(record().AudioVol[1], 50);
  EXPECT_FLOAT_EQ(sound().SEAudioSource.lock()->volume, 0.5f);
  audio().effects.clear();
  sound().SEAudioOneShot(sound().SEMapAudioClip[0]);
  ASSERT_EQ(audio().effects.size(), 1u);
  EXPECT_FLOAT_EQ(audio().effects[0].volume, 0.25f);
  SliderAt("BGMSlider")->SetValue(0.666f);
  EXPECT_EQ(record().AudioVol[0], 66) << "truncated, not rounded";
  EXPECT_FLOAT_EQ(sound().BGMAudioSource.lock()->volume, 0.666f);
}

TEST_F(SettingsTest, SlidersShowTheSavedVolumes) {
  Boot();
  PastWelcomePage();
  EXPECT_FLOAT_EQ(SliderAt("BGMSlider")->value(), 0.3f);
  EXPECT_FLOAT_EQ(SliderAt("SESlider")->value(), 1.f);
}

TEST_F(SettingsTest, ResolutionLevelsAreFractionsOfTheFirstScreen) {
  // The screen is set in the boot hook because its first width is taken as the game starts.
  Boot(1, [](World& w) {
    w.services.screen->width = 1080;
    w.services.screen->height = 2340;
    w.services.screen->safeArea = {0, 0, 1080, 2340};
  });
  PastWelcomePage();
  Screen& screen = *world->services.screen;
  EXPECT_EQ(gc().FirstScreenWidth, 1080);
  struct Case {
    int level, w, h;
  };
  // Level 1 is a half, 2 a third and 0 the whole. Going from 1 to 2 must give 360, a third of
  // 1080; a third of the current 540 would be 180.
  for (Case c : {Case{1, 540, 1170}, Case{2, 360, 780}, Case{0, 1080, 2340}}) {
    ToggleAt("GraphicBox", c.level)->SetIsOn(true);
    EXPECT_EQ(record().Gra, c.level);
    EXPECT_EQ(screen.resolutionWidth, c.w) << c.level;
    EXPECT_EQ(screen.resolutionHeight, c.h) << c.level;
  }
  // Counts requests instead of comparing sizes, so asking again for the size already set would be
  // noticed too.
  int requests = screen.resolutionRequests;
  gc().ResolutionChangeForToggleButton(3);
  gc().ResolutionChangeForToggleButton(-1);
  EXPECT_EQ(screen.resolutionRequests, requests) << "a level outside 0-2 is ignored";
}

// The area is x, y, width and height, and the anchors are its edges as fractions of the screen: 80
// + 820 = 900 of 960 for the top.
TEST_F(SettingsTest, SafeAreaSetsTheAnchorsOnlyWhenItChanged) {
  Boot(1, [](World& w) { w.services.screen->safeArea = {0, 80, 540, 820}; });
  auto* rt = world->Find("Canvas/ResolutionChangePanelObj")->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchorMin.y, 80.f / 960.f);
  EXPECT_FLOAT_EQ(rt->anchorMax.y, 900.f / 960.f);
  rt->anchorMin = {0.25f, 0.25f};  // moved by hand: an unchanged safe area leaves it
  world->StepFrames(2);
  EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.25f);
  world->services.screen->safeArea = {10, 80, 520, 820};
  world->StepFrames(1);
  EXPECT_FLOAT_EQ(rt->anchorMin.x, 10.f / 540.f);
}

// Closing the first-run panel starts the battle, where the volume lives. Eff is 0 for on and 1 for
// off, the reverse of the volume's enabled flag.
TEST_F(SettingsTest, PostEffectToggleStoresAndSwitchesTheBattleVolume) {
  Boot();
  PastWelcomePage();
  Tap(Config("CloseButton"));
  PlaySeconds(1.5f);
  ASSERT_EQ(world->activeScene(), "Battle");
  auto* volume = world->Find("Global Volume")->GetComponent<PostProcessVolume>();
  EXPECT_TRUE(volume->enabled);
  ToggleAt("PostEffBox", 1)->SetIsOn(true);
  EXPECT_EQ(record().Eff, 1);
  EXPECT_FALSE(volume->enabled);
  ToggleAt("PostEffBox", 0)->SetIsOn(true);
  EXPECT_TRUE(volume->enabled);
}

TEST_F(SettingsTest, ClosingThePanelWritesAllFourSettings) {
  Boot();
  ToHubAfterOpening();
  Tap(world->Find("Canvas/ResolutionChangePanelObj/ConfigButton"));
  SliderAt("BGMSlider")->SetValue(0.6f);
  SliderAt("SESlider")->SetValue(0.4f);
  ToggleAt("GraphicBox", 2)->SetIsOn(true);
  ToggleAt("PostEffBox", 1)->SetIsOn(true);
  Tap(Config("CloseButton"));
  auto saved = ParseSaveData(*FileText());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->AudioVol, (std::vector<int>{60, 40}));
  EXPECT_EQ(saved->Gra, 2);
  EXPECT_EQ(saved->Eff, 1);
  // A second start from the file just written. The opening is behind this save, so the settings
  // button is reached without the welcome page.
  Boot();
  Tap(world->Find("Canvas/ResolutionChangePanelObj/ConfigButton"));
  world->StepFrames(1);
  EXPECT_TRUE(ToggleAt("GraphicBox", 2)->isOn()) << "the next start shows the saved choices";
  EXPECT_FALSE(ToggleAt("GraphicBox", 0)->isOn());
  // Level 2 is a third of the 540 wide screen, applied again at the start without a toggle being
  // touched.
  EXPECT_EQ(world->services.screen->resolutionWidth, 180);
}

}  // namespace
}  // namespace kagura
