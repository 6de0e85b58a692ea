/*
 * Checks rich-text parsing, canvas layout, pointer input, widgets and camera picking on a world
 * built in memory. The UI tests share a fixture whose 540x960 screen is half the 1080x1920 canvas,
 * so a pointer position doubles on its way to canvas units and its y is flipped: screen y runs
 * down, canvas y runs up. Clicks and drags go in through the world's input, and a world step runs
 * before their effects are checked. The camera test builds its own world and needs no canvas.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Markup.h"
#include "platform/World.h"

namespace kagura {
namespace {

TEST(Markup, RunsOfColourAndSize) {
  Color white{1, 1, 1, 1};
  // Neither colour tag is closed, so the second one overrides the first from there on. Tags that
  // follow each other with no text between them add no empty run, which is why two runs come out.
  auto runs = ParseMarkup("<color=#CB7C37><size=36>能力強化</size><color=#FFFFFF>\n ・体力 +7\n", white, 30);
  // Fatal on purpose: the lines below index the runs and would read past the end of a shorter
  // result.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "能力強化");
  EXPECT_EQ(runs[0].size, 36);
  EXPECT_EQ(runs[0].color, Color::Rgb255(0xCB, 0x7C, 0x37));
  EXPECT_EQ(runs[1].text, "\n ・体力 +7\n");
  // The closing size tag brings back the base size of 30 passed in, not a size from the markup.
  EXPECT_EQ(runs[1].size, 30);
  EXPECT_EQ(runs[1].color, white);
}

TEST(Markup, AlphaNestingAndUnknownTags) {
  Color base{0, 0, 0, 1};
  // Eight hex digits carry alpha in the last two, here 80, about half opaque. The bold tag and the
  // size without a number do not split their run, so the third run keeps them along with c, d and
  // e.
  auto runs = ParseMarkup("a<color=#FF000080>b</color>c<b>d</b><size=x>e<size=20>f", base, 10);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color.A8(), 0x80);
  EXPECT_EQ(runs[2].text, "c<b>d</b><size=x>e") << "unknown or malformed tags stay as text";
  EXPECT_EQ(runs[3].text, "f");
  EXPECT_EQ(runs[3].size, 20) << "an unclosed tag lasts to the end";
  EXPECT_EQ(StripMarkup("<size=5>x</size></color>y"), "xy") << "a stray closing tag is dropped";
  EXPECT_TRUE(ParseMarkup("", base, 10).empty());
}

// A canvas of the reference size with one full-screen panel.
struct UiFixture : ::testing::Test {
  World w;
  GameObject* canvas = nullptr;
  // Exactly half the reference size in both directions, so the canvas scale is 0.5 and the pixel
  // (270, 480) is the canvas centre (540, 960).
  void SetUp() override {
    w.services.screen->width = 540;
    w.services.screen->height = 960;
    canvas = MakeCanvas("Canvas", 0);
  }
  GameObject* MakeCanvas(const char* name, int order) {
    auto* c = w.CreateObject(name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    return c;
  }
  // A box is centred on its anchor point, and its Image is what makes it a target for hit tests.
  // An object with just a RectTransform, like Panel in the layout test, gets none from here.
  GameObject* Box(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Place(anchor, size);
    o->AddComponent<Image>();
    return o;
  }
};

TEST_F(UiFixture, RectLayoutAnchorsPivotAndScale) {
  auto* panel = w.CreateObject("Panel", canvas);
  // Insets of 40 at the sides and 100 at top and bottom leave the panel spanning x 40 to 1040 and
  // y 100 to 1820.
  panel->AddComponent<RectTransform>()->Stretch(40, 100, 40, 100);
  auto* b = w.CreateObject("B", panel);
  auto* rt = b->AddComponent<RectTransform>();
  // Anchor and pivot are both the top-right corner, so that corner lands at (1040 - 10, 1820 - 20)
  // = (1030, 1800), and the width of 200 puts the left edge at 830.
  rt->Place({1, 1}, {200, 100}, {-10, -20}, {1, 1});
  Rect r = rt->CanvasRect();
  EXPECT_FLOAT_EQ(r.max.x, 1030.f);
  EXPECT_FLOAT_EQ(r.max.y, 1800.f);
  EXPECT_FLOAT_EQ(r.min.x, 830.f);
  b->transform.localScale = {2, 2, 1};  // grows about its pivot, the top-right corner
  r = rt->CanvasRect();
  // Doubled to 400x200 with the corner fixed: 1030 - 400 = 630 and 1800 - 200 = 1600.
  EXPECT_FLOAT_EQ(r.min.x, 630.f);
  EXPECT_FLOAT_EQ(r.max.x, 1030.f);
  EXPECT_FLOAT_EQ(r.min.y, 1600.f);
}

TEST_F(UiFixture, ScreenToCanvasFitsAndExpands) {
  EXPECT_EQ(w.input.ScreenToCanvas({0, 960}), glm::vec2(0, 0));
  EXPECT_EQ(w.input.ScreenToCanvas({540, 0}), glm::vec2(1080, 1920));
  // The smaller of the two ratios wins: 960 / 1920 = 0.5 against 1000 / 1080. The spare width then
  // becomes extra canvas, 1000 / 0.5 = 2000.
  auto wide = CanvasScaler::For(1000, 960);  // a wider window: the canvas gets wider
  EXPECT_FLOAT_EQ(wide.scale, 0.5f);
  EXPECT_FLOAT_EQ(wide.size.x, 2000.f);
  EXPECT_FLOAT_EQ(wide.size.y, 1920.f);
}

TEST_F(UiFixture, HitTestFindsTopmostShownElement) {
  auto* under = Box("Under", canvas, {0.5f, 0.5f}, {400, 400});
  auto* over = Box("Over", canvas, {0.5f, 0.5f}, {200, 200});
  auto* overlay = MakeCanvas("FadeCanvas", 10);
  auto* cover = Box("Cover", overlay, {0.5f, 0.5f}, {100, 100});
  // HitTest takes canvas units, unlike the pointer calls, which take screen pixels.
  glm::vec2 mid{540, 960};
  EXPECT_EQ(w.input.HitTest(mid), cover) << "a higher sort order is on top";
  cover->SetActive(false);
  EXPECT_EQ(w.input.HitTest(mid), over) << "a later sibling is on top";
  over->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(w.input.HitTest(mid), under);
  // At x 690 the point is outside Over (440 to 640) but still inside Under (340 to 740).
  EXPECT_EQ(w.input.HitTest({540 + 150, 960}), under);
  EXPECT_EQ(w.input.HitTest({10, 10}), nullptr);
  // Over still has its raycastTarget off here, so Under is the topmost candidate left in the scene
  // canvas.
  overlay->GetComponent<Canvas>()->sortingOrder = -1;
  cover->SetActive(true);
  EXPECT_EQ(w.input.HitTest(mid), under) << "now below the scene canvas";
}

TEST_F(UiFixture, ClickGoesToButtonThroughItsLabelOnlyIfReleasedOnIt) {
  auto* b = Box("Button", canvas, {0.5f, 0.5f}, {300, 120});
  int clicks = 0;
  b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  auto* label = Box("Label", b, {0.5f, 0.5f}, {200, 80});  // hit first, bubbles to the button
  EXPECT_TRUE(w.input.Tap(label));
  w.Step(1.f / 30.f);
  EXPECT_EQ(clicks, 1);
  // The press lands on the label at the centre and the release falls outside the button, so press
  // and release do not agree on a target.
  w.input.PointerDown(270, 480);
  w.input.PointerMove(10, 10);
  w.input.PointerUp(10, 10);
  w.Step(1.f / 30.f);
  EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
  b->GetComponent<Button>()->interactable = false;
  w.input.Tap(b);
  w.Step(1.f / 30.f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PointerDownUpEnterOnTrigger) {
  auto* o = Box("Bar", canvas, {0.5f, 0.5f}, {300, 120});
  auto* t = o->AddComponent<EventTrigger>();
  std::vector<std::string> log;
  t->onPointerDown.AddListener([&](PointerEvent&) { log.push_back("down"); });
  t->onPointerUp.AddListener([&](PointerEvent&) { log.push_back("up"); });
  t->onPointerEnter.AddListener([&](PointerEvent&) { log.push_back("enter"); });
  w.input.PointerMove(270, 480);
  w.input.PointerDown(270, 480);
  // The release is far from the bar, yet the bar still logs it: the up event goes to the object
  // that took the press, not to whatever lies under the pointer.
  w.input.PointerUp(0, 0);
  w.Step(1.f / 30.f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up"}));
}

TEST_F(UiFixture, SliderToggleGroupAndScrollList) {
  auto* s = Box("Slider", canvas, {0.5f, 0.5f}, {400, 40});
  auto* slider = s->AddComponent<Slider>();
  float seen = -1;
  slider->onValueChanged.AddListener([&](float v) { seen = v; });
  // Canvas x 640 is three quarters along a 400-wide slider centred at 540.
  w.input.PointerDown(320, 480);
  w.input.PointerUp(320, 480);
  w.Step(1.f / 30.f);
  EXPECT_FLOAT_EQ(seen, 0.75f);
  // Values are clamped to the range, whose upper end is 1 here.
  slider->SetValue(3.f);
  EXPECT_FLOAT_EQ(slider->value(), 1.f);

  auto* g = w.CreateObject("Group", canvas)->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // The anchors put the centres at x 216, 540 and 864, so boxes 100 wide do not overlap and a
    // tap reaches the intended toggle.
    auto* t = Box(("T" + std::to_string(i)).c_str(), canvas, {0.2f + 0.3f * float(i), 0.2f}, {100, 100})
                  ->AddComponent<Toggle>();
    t->SetGroup(g);
    toggles.push_back(t);
  }
  toggles[0]->SetIsOn(true);
  w.input.Tap(&toggles[2]->gameObject());
  w.Step(1.f / 30.f);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  // Tapping the toggle that is already on would switch it off if it had no group.
  w.input.Tap(&toggles[2]->gameObject());
  w.Step(1.f / 30.f);
  EXPECT_TRUE(toggles[2]->isOn()) << "the group keeps one on";

  auto* view = Box("ScrollView", canvas, {0.5f, 0.8f}, {400, 300});
  auto* content = w.CreateObject("Content", view)->AddComponent<RectTransform>();
  // Stretched across the top edge of the view with the pivot at its own top, so anchoredPosition.y
  // is the distance the content has been scrolled up.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 900};
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = RefTo(content);
  // Position 0 is the bottom and 1 the top. Content 900 high in a view 300 high can travel 600, so
  // the bottom sits at y 600.
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.f);
  scroll->ScrollToTop();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f);
}

TEST(Camera, RayHitsTheNearerOfTwoColliders) {
  World w;
  w.services.screen->width = 540;
  w.services.screen->height = 960;
  auto* camObj = w.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  camObj->transform.localPosition = {0, 0, -10};
  auto* far = w.CreateObject("Far");
  far->transform.localPosition = {0, 0, 5};
  far->AddComponent<Collider>();
  auto* near = w.CreateObject("Near");
  near->transform.localPosition = {0, 0, 0};
  auto* box = near->AddComponent<Collider>();
  box->shape = Collider::Shape::Box;
  // The centre pixel gives a ray straight along +z from the camera at z -10.
  Ray ray = cam->ScreenPointToRay({270, 480}, 540, 960);
  EXPECT_NEAR(ray.direction.z, 1.f, 1e-4f);
  auto hit = Raycast(w, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), near);
  // The box's front face is at z -0.5, half a unit before its centre, so the hit is 9.5 from the
  // camera.
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  near->SetActive(false);
  hit = Raycast(w, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), far);
  // A ray through the screen corner passes beside the remaining collider.
  EXPECT_FALSE(Raycast(w, cam->ScreenPointToRay({0, 0}, 540, 960)));

  auto screen = cam->WorldToScreen({0, 0, 0}, 540, 960);
  ASSERT_TRUE(screen);
  EXPECT_NEAR(screen->x, 270.f, 1e-3f);
  EXPECT_NEAR(screen->y, 480.f, 1e-3f);
  EXPECT_FALSE(cam->WorldToScreen({0, 0, -20}, 540, 960)) << "behind the camera";
}

}  // namespace
}  // namespace kagura
