#include <gtest/gtest.h>

#include <string>

#include "content/UiKit.h"
#include "platform/Ui.h"
#include "story/Dialogue.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

// The cut-or-spare choice waits on the fade panel over an uncovered battle
// stage: the panel must keep the stage's taps while its buttons take theirs.
class ChoiceBlockTest : public GameFixture {
 protected:
  void SetUp() override {
    // The battle's first pages read, so none opens over the probe.
    BootAfterOpening([](SaveData& r) { r.Tutorial[0] = r.Tutorial[1] = 1; });
    gc().SceneChangeFunk(1);
    PlaySeconds(2.f);
    ASSERT_EQ(world->activeScene(), "Battle");
    ASSERT_FLOAT_EQ(gc().FadeValue, 0.f);
    stage = StageProbe();
  }
  // A full-screen target on top of the scene's own canvas, below every
  // overlay, counting the taps that reach the scene.
  GameObject* StageProbe() {
    auto* o = ui::Stretched(*world, world->FindWithTag("Canvas"), "StageProbe");
    o->AddComponent<Image>();
    o->AddComponent<EventTrigger>()->onPointerClick.AddListener([this](PointerEvent&) { ++stageTaps; });
    return o;
  }
  // As the tengu's rampage leaves the choice: the panel shown at its
  // opacity, the two buttons on it.
  void OfferChoice() {
    gc().FadePanelAppear();
    gc().FadePanelBlocksInput(true);
    for (const auto& b : gc().SelectButton) b.lock()->SetActive(true);
  }
  GameObject* FadePanel() { return Overlay("FadePanel"); }
  GameObject* ChoiceButton(int i) { return Overlay("FadePanel/Button" + std::to_string(i)); }
  // What a tap at the middle of the screen lands on.
  GameObject* HitAtCentre() {
    auto rect = stage->GetComponent<RectTransform>()->CanvasRect();
    return world->input.HitTest(rect.center());
  }

  GameObject* stage = nullptr;
  int stageTaps = 0;
};

TEST_F(ChoiceBlockTest, AClearFadePanelLetsTapsThroughUnlessTheStoryBlocksThem) {
  gc().FadePanelAppear();
  Tap(stage);
  EXPECT_EQ(stageTaps, 1) << "a shown but clear panel is no wall";
  gc().FadePanelBlocksInput(true);
  EXPECT_EQ(HitAtCentre(), FadePanel());
  Tap(stage);
  EXPECT_EQ(stageTaps, 1);
  // A fade run over it leaves the block in place once the screen is clear again.
  gc().FadeAppearAndVanish();
  PlaySeconds(2.f);
  ASSERT_FLOAT_EQ(gc().FadeValue, 0.f);
  Tap(stage);
  EXPECT_EQ(stageTaps, 1);
  gc().FadePanelBlocksInput(false);
  Tap(stage);
  EXPECT_EQ(stageTaps, 2);
}

TEST_F(ChoiceBlockTest, TheChoiceButtonsTakeTheirTapsAboveTheBlockAndTheChoiceLiftsIt) {
  struct Case {
    int button;
    int script;
  };
  for (const Case c : {Case{1, 19}, Case{0, 20}}) {
    SCOPED_TRACE(c.button);
    OfferChoice();
    Tap(ChoiceButton(c.button));
    EXPECT_EQ(gc().DialogueScript.lock()->TxTypeNo, c.script);
    EXPECT_FALSE(gc().FadePanelBlocks);
    EXPECT_FALSE(ChoiceButton(c.button)->activeSelf());
    gc().DialoguePanelAppearOrVanish(false);
  }
  EXPECT_EQ(stageTaps, 0);
}

TEST_F(ChoiceBlockTest, ALoadedSceneStartsWithoutTheBlock) {
  OfferChoice();
  gc().SceneChangeFunk(0);
  PlaySeconds(2.f);
  ASSERT_EQ(world->activeScene(), "Map");
  ASSERT_FLOAT_EQ(gc().FadeValue, 0.f);
  EXPECT_FALSE(gc().FadePanelBlocks);
  GameObject* hub = StageProbe();
  Tap(hub);
  EXPECT_EQ(stageTaps, 1) << "the hub takes taps once it has brightened";
}

}  // namespace
}  // namespace kagura
