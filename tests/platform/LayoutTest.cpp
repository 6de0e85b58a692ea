/*
 * Places rows and cells with layout groups inside a scroll view and checks where they land and how
 * far they scroll. The fixture builds canvas, viewport and content; each test adds a layout group
 * to the content, fills it with rows, then either calls Layout directly or steps whole frames.
 * Results are read back as canvas rectangles and measured from the view's top and left edges.
 * Scrolling comes from simulated wheel and pointer input and shows in the content's anchored y,
 * which is 0 at the top and grows toward the last row.
 */
#include <gtest/gtest.h>

#include "platform/Layout.h"
#include "platform/World.h"

namespace kagura {
namespace {

// A scroll view 600 × 400 (canvas units) in the middle of the canvas, its content
// anchored along its top edge inside a masked viewport, as the hub builds its lists.
struct ListFixture : ::testing::Test {
  World w;
  GameObject* canvas = nullptr;
  GameObject* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  void SetUp() override {
    w.services.screen->width = 540;
    w.services.screen->height = 960;
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    view = w.CreateObject("ScrollView", canvas);
    view->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {600, 400});
    view->AddComponent<Image>();
    auto* port = w.CreateObject("Viewport", view);
    port->AddComponent<RectTransform>()->Stretch();
    port->AddComponent<RectMask>();
    content = w.CreateObject("Content", port)->AddComponent<RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    // The anchors span the viewport's width, so a zero delta makes the content exactly as wide as
    // the view; its height stays zero until a group fits it.
    content->sizeDelta = {0, 0};
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = RefTo(content);
  }
  // Adds a child under the content with the given size and an image; the layout group decides its
  // final place, so the centre anchor is just a start.
  RectTransform* Row(glm::vec2 size) {
    auto* o = w.CreateObject("Row", &content->gameObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->Place({0.5f, 0.5f}, size);
    o->AddComponent<Image>();
    return rt;
  }
  Rect ViewRect() const { return view->GetComponent<RectTransform>()->CanvasRect(); }
  void Frame() { w.Step(1.f / 30.f); }
  // A wheel turn over the list, in notches (positive: up, toward the top).
  void Wheel(float notches) {
    // The wheel has to turn over the list to reach it, so the view's centre is converted to screen
    // coordinates first.
    glm::vec2 at = w.input.CanvasToScreen(ViewRect().center());
    w.input.Scroll(at.x, at.y, notches);
    Frame();
  }
};

TEST_F(ListFixture, VerticalGroupStacksShownRowsAndFitsTheContent) {
  auto* group = content->gameObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: the checks below find 15 at the left edge, 5 at the
  // right, 20 above and 30 below.
  group->padding = {15, 5, 20, 30};
  group->spacing = 10;
  std::vector<RectTransform*> rows;
  for (float h : {100.f, 150.f, 80.f, 120.f}) rows.push_back(Row({200, h}));
  rows[2]->gameObject().SetActive(false);
  group->Layout();
  const Rect v = ViewRect();
  // Three shown rows have two gaps between them, so the height is 440; a gap kept for the hidden
  // row would make it 450.
  EXPECT_FLOAT_EQ(content->LocalRect().size().y, 20 + 100 + 10 + 150 + 10 + 120 + 30) << "hidden rows take no room";
  struct Expect {
    int row;
    float top, height;
  };
  // Each top is the previous top plus that row's height and the spacing: 20, then 20 + 100 + 10 =
  // 130, then 130 + 150 + 10 = 290, passing over hidden row 2.
  for (Expect e : {Expect{0, 20, 100}, Expect{1, 130, 150}, Expect{3, 290, 120}}) {
    Rect r = rows[size_t(e.row)]->CanvasRect();
    EXPECT_FLOAT_EQ(v.max.y - r.max.y, e.top) << e.row;
    EXPECT_FLOAT_EQ(r.size().y, e.height) << e.row;
    EXPECT_FLOAT_EQ(r.min.x, v.min.x + 15) << "stretched over the inside";
    EXPECT_FLOAT_EQ(r.max.x, v.max.x - 5);
  }
  // Rows keeping their own width sit by the alignment.
  group->childControlWidth = false;
  // The first layout stretched the rows to 580, so their own width is set again before alignment
  // can show.
  for (auto* r : rows) r->sizeDelta.x = 200;
  // Of the 600 wide view, padding leaves 580 inside. A row of 200 therefore starts at 15 + 190 =
  // 205 when centred and at 15 + 380 = 395 when set right.
  for (auto [anchor, left] : {std::pair{TextAnchor::UpperCenter, 15.f + (580.f - 200.f) * 0.5f},
                              std::pair{TextAnchor::UpperRight, 15.f + 580.f - 200.f}}) {
    group->childAlignment = anchor;
    group->Layout();
    EXPECT_FLOAT_EQ(rows[0]->CanvasRect().min.x - v.min.x, left);
    EXPECT_FLOAT_EQ(rows[0]->CanvasRect().size().x, 200.f);
  }
  // Without fitting, a short block sits at the middle of a taller content.
  group->fitHeight = false;
  group->childAlignment = TextAnchor::MiddleLeft;
  // The block is 440 tall with its padding, so 560 is spare in a content of 1000; half of it goes
  // above, and the first row starts at 20 + 280 = 300.
  content->sizeDelta.y = 1000;
  group->Layout();
  float block = 20 + 100 + 10 + 150 + 10 + 120 + 30;
  EXPECT_FLOAT_EQ(v.max.y - rows[0]->CanvasRect().max.y, 20 + (1000 - block) * 0.5f);
}

TEST_F(ListFixture, GridFillsRowsOfCellsWithFixedOrFittingColumns) {
  auto* grid = content->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {120, 100};
  grid->spacing = {20, 10};
  grid->padding = {10, 10, 5, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(Row({50, 50}));
  const Rect v = ViewRect();
  struct Case {
    int constraint, columns;
  };
  // Inside width 580: (580 + 20) / 140 gives 4 columns when they fit by themselves.
  for (Case c : {Case{0, 4}, Case{3, 3}}) {
    // Zero leaves the column count to the width; a positive number fixes it.
    grid->constraintCount = c.constraint;
    grid->Layout();
    ASSERT_EQ(grid->ColumnCount(), c.columns);
    // Division rounding up, so a part-filled last row counts: 7 cells make 2 rows of 4 columns or
    // 3 rows of 3, giving heights of 220 and 330.
    int rowsOfCells = (7 + c.columns - 1) / c.columns;
    EXPECT_FLOAT_EQ(content->LocalRect().size().y, 5 + 5 + 100.f * float(rowsOfCells) + 10.f * float(rowsOfCells - 1));
    for (int i = 0; i < 7; ++i) {
      Rect r = cells[size_t(i)]->CanvasRect();
      // A column's step is cell width plus spacing, 120 + 20, and a row's is 100 + 10. With 4
      // columns, cell 5 is in column 1 of row 1, at 150 from the left and 115 from the top.
      EXPECT_FLOAT_EQ(r.min.x - v.min.x, 10.f + 140.f * float(i % c.columns)) << i;
      EXPECT_FLOAT_EQ(v.max.y - r.max.y, 5.f + 110.f * float(i / c.columns)) << i;
      // The cells were made 50 by 50; the grid overrides their own size.
      EXPECT_EQ(r.size(), glm::vec2(120, 100));
    }
  }
}

TEST_F(ListFixture, WheelAndLayoutKeepTheContentWithinItsRange) {
  content->gameObject().AddComponent<VerticalLayoutGroup>();
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(Row({600, 100}));
  Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
  Wheel(-3.f);  // down three notches
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 3.f * scroll->scrollSensitivity);
  Wheel(-100.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1000.f - 400.f) << "stops at the last row";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
  Wheel(1.f);
  // The excess of the last turn is not remembered: one notch back moves the list at once.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.f - scroll->scrollSensitivity);
  // Half the rows hidden: the list is shorter and the view follows it back.
  for (int i = 5; i < 10; ++i) rows[size_t(i)]->gameObject().SetActive(false);
  Frame();
  // Five rows are 500 tall, which leaves a range of 100, and the old position lay beyond it.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 500.f - 400.f);
  for (int i = 1; i < 10; ++i) rows[size_t(i)]->gameObject().SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f) << "a list shorter than its view does not scroll";
  Wheel(-2.f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f);
  // With nothing to scroll, asking for the bottom changes nothing and the position still reads as
  // the top.
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
}

TEST_F(ListFixture, AFlickGlidesOnSlowingDownUnlessInertiaIsOff) {
  content->gameObject().AddComponent<VerticalLayoutGroup>();
  for (int i = 0; i < 40; ++i) Row({600, 100});
  Frame();
  auto flick = [&] {
    glm::vec2 at = w.input.CanvasToScreen(ViewRect().center());
    w.input.PointerDown(at.x, at.y);
    // Four moves of 15 lower the screen y by 60 in all, and the content's anchored y rises with
    // them.
    for (int i = 1; i <= 4; ++i) w.input.PointerMove(at.x, at.y - 15.f * float(i));
    // Released where the last move ended, so letting go adds no travel of its own.
    w.input.PointerUp(at.x, at.y - 60.f);
    Frame();
  };
  flick();
  float released = content->anchoredPosition.y;
  EXPECT_GT(scroll->velocity(), 0.f);
  std::vector<float> steps;
  // The cap of 120 frames, 4 seconds, keeps a glide that never ends from hanging the test; the
  // check for zero velocity below then fails instead.
  for (int i = 0; i < 120 && scroll->velocity() != 0.f; ++i) {
    float before = content->anchoredPosition.y;
    Frame();
    steps.push_back(content->anchoredPosition.y - before);
  }
  // Must stop the test here when there are too few steps, since steps[0] is read next.
  ASSERT_GT(steps.size(), 3u);
  EXPECT_EQ(scroll->velocity(), 0.f) << "it comes to rest";
  EXPECT_GT(steps[0], 0.f);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1]) << "each frame glides less";
  EXPECT_GT(content->anchoredPosition.y, released);
  EXPECT_LE(content->anchoredPosition.y, 4000.f - 400.f);

  scroll->inertia = false;
  flick();
  // The drag itself still moves the content without inertia, so the position is taken after the
  // flick's own frame.
  float stopped = content->anchoredPosition.y;
  Frame();
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, stopped) << "no glide without inertia";
}

}  // namespace
}  // namespace kagura
