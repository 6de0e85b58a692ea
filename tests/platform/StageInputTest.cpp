#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Layout.h"
#include "platform/World.h"

namespace kagura {
namespace {

// Takes the stage touch of each frame it sees one, as the battle's target tap does.
struct StageReader : Component {
  std::vector<glm::vec2> taken;
  void Update() override {
    if (auto p = world().input.StageTouchBegan()) {
      taken.push_back(*p);
      world().input.ConsumeStageTouch();
    }
  }
};

// Counts stage touches seen in fixed steps, which run before the frame's input.
struct FixedPeeker : Component {
  int sightings = 0;
  void FixedUpdate() override { sightings += world().input.StageTouchBegan().has_value(); }
};

// Notes the frames in which a key was seen going down.
struct KeyReader : Component {
  std::string key;
  std::vector<long long> frames;
  void Update() override {
    if (world().input.WasKeyPressed(key)) frames.push_back(world().time.frameCount);
  }
};

// A 540 × 960 screen, a canvas with one button in the middle, a camera looking down +Z.
struct StageFixture : ::testing::Test {
  World w;
  GameObject* canvas = nullptr;
  GameObject* button = nullptr;
  int clicks = 0;
  void SetUp() override {
    w.services.screen->width = 540;
    w.services.screen->height = 960;
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    button = Element("Button", canvas, {0.5f, 0.5f}, {300, 120});
    button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    auto* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform.localPosition = {0, 0, -10};
  }
  GameObject* Element(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 size) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Place(anchor, size);
    o->AddComponent<Image>();
    return o;
  }
  GameObject* Target(const char* name, glm::vec3 at, GameObject* parent = nullptr) {
    auto* o = w.CreateObject(name, parent);
    o->transform.localPosition = at;
    o->AddComponent<Collider>();
    return o;
  }
  void Frame() { w.Step(1.f / 30.f); }
};

TEST_F(StageFixture, StageTouchIsTakenOnceAndOnlyInItsFrame) {
  auto* first = w.CreateObject("First")->AddComponent<StageReader>();
  auto* second = w.CreateObject("Second")->AddComponent<StageReader>();
  auto* peeker = w.CreateObject("Peeker")->AddComponent<FixedPeeker>();
  Frame();
  w.input.PointerDown(100, 150);
  w.input.PointerUp(100, 150);
  w.input.PointerDown(400, 800);  // a second press in the same frame: the first one counts
  EXPECT_FALSE(w.input.StageTouchBegan()) << "nothing before the frame's input is dispatched";
  Frame();
  ASSERT_EQ(first->taken.size(), 1u);
  EXPECT_EQ(first->taken[0], glm::vec2(100, 150)) << "screen pixels, origin top-left";
  EXPECT_TRUE(second->taken.empty()) << "consumed by the first reader";
  w.input.PointerUp(400, 800);
  w.input.PointerDown(200, 100);
  Frame();
  second->enabled = false;
  first->enabled = false;
  EXPECT_EQ(first->taken.size(), 2u);
  // Left unconsumed, it lasts its frame only; the next frame's fixed steps do not see it.
  w.input.PointerUp(200, 100);
  w.input.PointerDown(200, 100);
  Frame();
  EXPECT_TRUE(w.input.StageTouchBegan());
  Frame();
  EXPECT_FALSE(w.input.StageTouchBegan());
  EXPECT_EQ(peeker->sightings, 0);
}

TEST_F(StageFixture, APressOnUiNeverReachesTheStage) {
  auto* reader = w.CreateObject("Reader")->AddComponent<StageReader>();
  Frame();
  w.input.Tap(button);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(reader->taken.empty()) << "the button took it";
  // A plain picture with a raycast target takes presses too; one without does not.
  auto* picture = Element("Picture", canvas, {0.5f, 0.9f}, {200, 100});
  glm::vec2 on = w.input.CanvasToScreen(picture->GetComponent<RectTransform>()->CanvasRect().center());
  w.input.PointerDown(on.x, on.y);
  Frame();
  EXPECT_TRUE(reader->taken.empty());
  w.input.PointerUp(on.x, on.y);
  picture->GetComponent<Image>()->raycastTarget = false;
  w.input.PointerDown(on.x, on.y);
  Frame();
  ASSERT_EQ(reader->taken.size(), 1u);
  EXPECT_EQ(reader->taken[0], on);
}

TEST_F(StageFixture, RaycastFromScreenHitsTheNearestShownCollider) {
  auto* far = Target("Far", {0, 0, 5});
  auto* near = Target("Near", {0, 0, 0});
  Target("Aside", {3, 0, 0});
  auto hit = RaycastFromScreen(w, {270, 480});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), near);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  // An enemy being destroyed this frame: its collider sits on a grandchild.
  auto* enemy = w.CreateObject("Enemy");
  auto* model = w.CreateObject("Model", enemy);
  Target("Hit", {0, 0, -2}, model);
  hit = RaycastFromScreen(w, {270, 480});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().parent()->parent(), enemy) << "the grandparent is the enemy";
  w.Destroy(enemy);
  hit = RaycastFromScreen(w, {270, 480});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), near);
  near->SetActive(false);
  EXPECT_EQ(&RaycastFromScreen(w, {270, 480})->collider->gameObject(), far);
  EXPECT_FALSE(RaycastFromScreen(w, {10, 10}));
  w.FindWithTag("MainCamera")->SetActive(false);
  EXPECT_FALSE(RaycastFromScreen(w, {270, 480})) << "no camera, no ray";
}

TEST_F(StageFixture, KeysArePressedOnlyInTheirFrame) {
  auto* space = w.CreateObject("Space")->AddComponent<KeyReader>();
  space->key = "Space";
  auto* escape = w.CreateObject("Escape")->AddComponent<KeyReader>();
  escape->key = "Escape";
  Frame();
  w.input.KeyDown("Space");
  EXPECT_FALSE(w.input.WasKeyPressed("Space")) << "queued until the frame dispatches it";
  Frame();
  long long pressedIn = w.time.frameCount;
  Frame();
  w.input.KeyDown("Space");
  w.input.KeyDown("Escape");
  Frame();
  EXPECT_EQ(space->frames, (std::vector<long long>{pressedIn, pressedIn + 2}));
  EXPECT_EQ(escape->frames, std::vector<long long>{pressedIn + 2});
  EXPECT_FALSE(w.input.WasKeyPressed("Return"));
}

// A list of three buttons in a scroll view: dragging it scrolls and clicks nothing.
TEST_F(StageFixture, DragPastTheThresholdScrollsAndDoesNotClick) {
  auto* view = Element("List", canvas, {0.5f, 0.25f}, {600, 400});
  view->AddComponent<RectMask>();
  auto* content = w.CreateObject("Content", view);
  auto* crt = content->AddComponent<RectTransform>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  content->AddComponent<VerticalLayoutGroup>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = RefTo(crt);
  scroll->inertia = false;
  int rowClicks = 0;
  for (int i = 0; i < 3; ++i) {
    auto* row = Element("Row", content, {0.5f, 0.5f}, {600, 300});
    row->AddComponent<Button>()->onClick.AddListener([&] { ++rowClicks; });
  }
  Frame();
  GameObject* first = content->GetChild(0);
  glm::vec2 at = w.input.CanvasToScreen(first->GetComponent<RectTransform>()->CanvasRect().center());
  // A tap with a little wobble is still a tap.
  w.input.PointerDown(at.x, at.y);
  w.input.PointerMove(at.x, at.y - 4.f);
  w.input.PointerUp(at.x, at.y - 4.f);
  Frame();
  EXPECT_EQ(rowClicks, 1);
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 0.f) << "short of the threshold: no scroll";
  // Up by 60 screen pixels; the content follows and the row is still under the pointer.
  w.input.PointerDown(at.x, at.y);
  for (int i = 1; i <= 6; ++i) w.input.PointerMove(at.x, at.y - 10.f * float(i));
  w.input.PointerUp(at.x, at.y - 60.f);
  Frame();
  EXPECT_EQ(rowClicks, 1) << "the drag clicked the row under it";
  float perPixel = 1.f / w.input.scaler().scale;
  EXPECT_NEAR(crt->anchoredPosition.y, 60.f * perPixel, 1e-3f) << "the list keeps under the finger";
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace kagura
