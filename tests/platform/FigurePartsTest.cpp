/*
 * Checks how a figure's SVG drawing is taken apart and put together again in a pose.
 * ParseFigureLayout() lists the groups that are parts, each with its joint and the part that
 * carries it; PartOnly() and WithoutGroups() cut the drawing's text; PlaceParts() works out where
 * the parts go in a FigurePose, and PosedSvg() writes that into the drawing. Parts are addressed
 * by their index in the layout, which for kFigure is 0 legs, 1 body, 2 prop, 3 front arm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/FigureParts.h"

namespace kagura {
namespace {

// Legs, a body with a nested group, a weapon arm holding a prop, an empty glow.
constexpr std::string_view kFigure =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 512 512'>\n"
    "<style>.main{fill:#2d3f73}</style>\n"
    "<g id=\"legs\" data-pivot=\"256 300\"><rect x='216' y='300' width='80' height='200'/></g>\n"
    "<g id=\"body\" data-pivot=\"256 300\"><g id=\"hilt\"><rect x='1' y='1' width='2' height='2'/></g>"
    "<rect x='206' y='140' width='100' height='170'/></g>\n"
    "<g id=\"prop\" data-pivot=\"300 300\"><circle cx='300' cy='320' r='10'/></g>\n"
    "<g id=\"arm_front\" data-pivot=\"296 160\"><rect x='286' y='150' width='20' height='150'/></g>\n"
    "<g id=\"fx\"/>\n"
    "</svg>";

TEST(FigureParts, ALayoutListsThePartsInDrawingOrderWithTheirJointsAndCarriers) {
  auto layout = ParseFigureLayout(kFigure);
  ASSERT_TRUE(layout);
  struct Want {
    // Parts come in drawing order, so a carrier may stand after what it carries: the prop at 2
    // follows the arm at 3. Count as carrier means none, as for the legs.
    FigurePart part, follows;
    float x, y;
  } want[] = {{FigurePart::Legs, FigurePart::Count, 256, 300},
              {FigurePart::Body, FigurePart::Legs, 256, 300},
              {FigurePart::Prop, FigurePart::ArmFront, 300, 300},
              {FigurePart::ArmFront, FigurePart::Body, 296, 160}};
  ASSERT_EQ(layout->parts.size(), std::size(want)) << "the empty glow is left out";
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layout->parts[i].part, want[i].part);
    EXPECT_EQ(layout->parts[i].follows, want[i].follows);
    EXPECT_EQ(layout->parts[i].pivot, (glm::vec2{want[i].x, want[i].y}));
  }
  // One part alone keeps the drawing's head and styles, and none of the other parts.
  const std::string arm = PartOnly(kFigure, *layout, 3);
  EXPECT_NE(arm.find("<style>"), std::string::npos);
  EXPECT_NE(arm.find("id=\"arm_front\""), std::string::npos);
  for (const char* other : {"id=\"legs\"", "id=\"body\"", "id=\"hilt\"", "id=\"prop\""})
    EXPECT_EQ(arm.find(other), std::string::npos) << other;
  EXPECT_NE(arm.find("</svg>"), std::string::npos);
}

TEST(FigureParts, DrawingsWithoutABodyAndLegsWithJointsHaveNoParts) {
  // The first has neither legs nor a joint on its body, the second has the joint but no legs, the
  // third has no groups and the last is empty. Each gives an empty result, so callers must test it
  // before use.
  for (std::string_view svg :
       {std::string_view("<svg viewBox='0 0 512 512'><g id='body'><rect width='9' height='9'/></g></svg>"),
        std::string_view("<svg viewBox='0 0 512 512'><g id=\"body\" data-pivot=\"1 2\"><rect/></g></svg>"),
        std::string_view("<svg viewBox='0 0 512 512'><rect width='9' height='9'/></svg>"), std::string_view("")})
    EXPECT_FALSE(ParseFigureLayout(svg)) << svg;
}

TEST(FigureParts, LeftOutGroupsGoWithEverythingInsideThem) {
  const std::string without = WithoutGroups(kFigure, {"hilt", "arm_front"});
  EXPECT_EQ(without.find("id=\"hilt\""), std::string::npos);
  EXPECT_EQ(without.find("id=\"arm_front\""), std::string::npos);
  EXPECT_EQ(without.find("x='1'"), std::string::npos) << "the nested group's contents go too";
  EXPECT_NE(without.find("x='206'"), std::string::npos) << "its parent's other contents stay";
  auto layout = ParseFigureLayout(without);
  ASSERT_TRUE(layout) << "still a figure";
  EXPECT_EQ(layout->parts.size(), 3u);
  EXPECT_EQ(layout->parts[2].follows, FigurePart::Body) << "a prop whose hand is gone hangs on the body";
  EXPECT_EQ(WithoutGroups(kFigure, {}), kFigure);
}

// A cut turns the weapon arm about its shoulder, the body over the legs, and what the
// hand holds goes with it; the legs' joint stays put.
TEST(FigureParts, PartsAreCarriedByTheirCarriers) {
  auto layout = ParseFigureLayout(kFigure);
  ASSERT_TRUE(layout);
  FigurePose pose;
  pose.part(FigurePart::Body).angle = 10.f;
  pose.part(FigurePart::ArmFront).angle = 80.f;
  for (float facing : {1.f, -1.f}) {
    SCOPED_TRACE(facing);
    auto at = PlaceParts(*layout, pose, facing);
    EXPECT_EQ(at[0].pivot, (glm::vec2{256, 300}));
    EXPECT_FLOAT_EQ(at[0].angle, 0.f);
    EXPECT_FLOAT_EQ(at[1].angle, 10.f * facing);
    EXPECT_FLOAT_EQ(at[3].angle, 90.f * facing) << "the arm turns with the body and on its own";
    // The shoulder, 140 above the hip and 40 aside, swings the way the figure faces.
    const float a = 10.f * facing * 3.14159265f / 180.f;
    // The shoulder starts 40 right of the hip and 140 above it, with y growing downward. Turned by
    // 10 degrees about (256, 300) it lands near (319.7, 169.1) for facing 1 and (271.1, 155.2) for
    // facing -1. The arm's own 80 degrees do not shift its joint.
    EXPECT_NEAR(at[3].pivot.x, 256.f + 40.f * std::cos(a) + 140.f * std::sin(a), 0.01f);
    EXPECT_NEAR(at[3].pivot.y, 300.f + 40.f * std::sin(a) - 140.f * std::cos(a), 0.01f);
    EXPECT_FLOAT_EQ(at[2].angle, 90.f * facing) << "the prop goes with the hand";
  }
  // Folded legs lower everything they carry and keep the feet on the ground.
  FigurePose sit;
  sit.part(FigurePart::Legs).squash = 0.5f;
  auto at = PlaceParts(*layout, sit, 1.f);
  // The legs reach from 300 to 500. Halved from the feet up, they put the hip at 400, which is 100
  // lower, and the shoulder drops by the same 100 to 260.
  EXPECT_FLOAT_EQ(at[0].pivot.y, 500.f - 200.f * 0.5f);
  EXPECT_FLOAT_EQ(at[3].pivot.y, 160.f + 100.f) << "the shoulder comes down with the hip";
  EXPECT_FLOAT_EQ(at[3].squash, 1.f) << "a carried part keeps its own height";
}

TEST(FigureParts, EveryMotionPosesTheParts) {
  for (FigureMotion m : {FigureMotion::Run, FigureMotion::Strike, FigureMotion::Recoil, FigureMotion::Fall,
                         FigureMotion::Stagger, FigureMotion::Retreat, FigureMotion::Sit, FigureMotion::Talk,
                         FigureMotion::Stance, FigureMotion::Sweep, FigureMotion::Slam, FigureMotion::Charged}) {
    bool moved = false;
    // Ten phases from 0.05 to 0.95 are tried, and one that moves a part is enough, since a motion
    // may pass through rest on its way.
    for (float p = 0.05f; p < 1.f; p += 0.1f) moved = moved || !MotionPose(m, p).PartsAtRest();
    EXPECT_TRUE(moved) << int(m);
  }
  // Idle breathes by scaling the whole figure and moves no part.
  for (float p : {0.f, 0.3f, 0.7f}) EXPECT_TRUE(MotionPose(FigureMotion::Idle, p).PartsAtRest());
  // A figure drawn whole folds by the share its legs would have lost.
  FigurePose sit = MotionPose(FigureMotion::Sit, 0.f);
  EXPECT_NEAR(sit.WholeScale().y, 0.74f, 0.01f);
  FigurePose half = Mix(FigurePose{}, sit, 0.5f);
  EXPECT_FLOAT_EQ(half.part(FigurePart::Legs).squash, 0.5f * (1.f + sit.part(FigurePart::Legs).squash));
}

TEST(FigureParts, APosedDrawingWrapsEachPartInItsPlace) {
  auto layout = ParseFigureLayout(kFigure);
  ASSERT_TRUE(layout);
  // Each of the four parts gains one wrapper of this length and the empty glow gains none.
  // Comparing sizes works because the numbers have a fixed count of decimals and at rest are all 0
  // or 1.
  EXPECT_EQ(
      PosedSvg(kFigure, *layout, FigurePose{}, 1.f).size(),
      kFigure.size() +
          4 * (std::string_view("<g transform=\"matrix(1.00000 0.00000 -0.00000 1.00000 0.000 0.000)\"></g>").size()))
      << "at rest: identity";
  FigurePose pose;
  pose.part(FigurePart::ArmFront).angle = 90.f;
  const std::string posed = PosedSvg(kFigure, *layout, pose, 1.f);
  // The matrix begins with cos, sin, -sin, cos. The cosine of a float right angle falls just below
  // zero and prints as -0.00000. The search stops before the shift, which depends on the joint.
  EXPECT_NE(posed.find("matrix(-0.00000 1.00000 -1.00000 -0.00000"), std::string::npos) << posed;
}

}  // namespace
}  // namespace kagura
