// The stage camera at window shapes other than the portrait reference: it keeps
// the reference view whole (widening its vertical view on narrower windows, seeing
// more sideways on wider ones), and its screen-to-world rays match what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/Camera.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {
namespace {

struct Window {
  int w, h;
};
// The reference, narrow, landscape, a large portrait and a very narrow one.
constexpr Window kWindows[] = {{540, 960}, {360, 960}, {900, 700}, {1080, 1920}, {300, 1200}};
// Windows below this width to height ratio count as narrow: 360 by 960 is 0.375 and 300 by 1200 is
// 0.25, against 0.5625 for 540 by 960.
constexpr float kReferenceAspect = kReferenceSize.x / kReferenceSize.y;

class CameraShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* o = w.CreateObject("Main Camera");
    o->tag = "MainCamera";
    // The camera stands off centre and looks slightly down, so a mix-up of world axes and camera
    // axes would show in the results.
    o->transform.localPosition = {0.5f, 3.f, -10.f};
    o->transform.LookAt({0.f, 1.f, 0.f});
    cam = o->AddComponent<Camera>();
    cam->fieldOfView = 55.f;
  }
  // A point `depth` ahead of the camera, moved by (x, y) along its right and up.
  glm::vec3 Ahead(float depth, float x, float y) const {
    const Transform& t = cam->transform();
    return t.position() + t.forward() * depth + t.right() * x + t.up() * y;
  }
  World w;
  Camera* cam = nullptr;
};

TEST_F(CameraShapes, TheReferenceViewFitsEveryWindowAndTouchesTwoOfItsEdges) {
  const float depth = 12.f;
  // Half the height seen at this depth is 12 * tan(27.5 degrees), about 6.25 units. The width
  // follows from the reference shape and not from the window, since that is the part each window
  // has to show.
  const float halfH = depth * std::tan(glm::radians(cam->fieldOfView * 0.5f));
  const float halfW = halfH * kReferenceAspect;
  for (auto [sw, sh] : kWindows) {
    SCOPED_TRACE(testing::Message() << sw << "x" << sh);
    auto right = cam->WorldToScreen(Ahead(depth, halfW, 0.f), sw, sh);
    auto left = cam->WorldToScreen(Ahead(depth, -halfW, 0.f), sw, sh);
    auto top = cam->WorldToScreen(Ahead(depth, 0.f, halfH), sw, sh);
    auto bottom = cam->WorldToScreen(Ahead(depth, 0.f, -halfH), sw, sh);
    // A projection can come back empty, so the four are checked before they are read.
    ASSERT_TRUE(right && left && top && bottom);
    const float tol = 0.01f;
    EXPECT_GE(left->x, -tol);
    EXPECT_LE(right->x, float(sw) + tol);
    // Screen y grows downward, so the top of the view lies near 0 and the bottom near the window
    // height.
    EXPECT_GE(top->y, -tol);
    EXPECT_LE(bottom->y, float(sh) + tol);
    const float aspect = float(sw) / float(sh);
    // The window with the same shape as the reference but twice its size takes the other branch,
    // where the field of view must stay as it was set.
    if (aspect < kReferenceAspect) {
      EXPECT_NEAR(right->x, float(sw), tol) << "a narrow window keeps the reference width";
      EXPECT_GT(top->y, 1.f) << "and sees more above and below";
    } else {
      EXPECT_NEAR(top->y, 0.f, tol) << "a wide window keeps the reference height";
      EXPECT_NEAR(cam->VerticalFieldOfView(aspect), cam->fieldOfView, 1e-4f);
    }
  }
}

TEST_F(CameraShapes, RaysFromScreenPointsMeetWhatIsDrawnThere) {
  for (auto [sw, sh] : kWindows) {
    SCOPED_TRACE(testing::Message() << sw << "x" << sh);
    for (glm::vec2 share : {glm::vec2(0.5f), glm::vec2(0.02f, 0.03f), glm::vec2(0.97f, 0.9f), glm::vec2(0.1f, 0.6f)}) {
      const glm::vec2 px = share * glm::vec2(float(sw), float(sh));
      Ray ray = cam->ScreenPointToRay(px, sw, sh);
      EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-4f);
      // Each point along a ray falls on the same pixel, so the distance of 9 is free to choose as
      // long as it lies in front of the camera.
      auto back = cam->WorldToScreen(ray.origin + ray.direction * 9.f, sw, sh);
      ASSERT_TRUE(back);
      EXPECT_NEAR(back->x, px.x, 0.02f);
      EXPECT_NEAR(back->y, px.y, 0.02f);
    }
  }
}

TEST_F(CameraShapes, AColliderAtTheReferenceEdgeIsHitThroughTheUiScreen) {
  // A ball at the very side of the reference view, where a narrow window used to crop.
  const float depth = 12.f;
  const float halfW = depth * std::tan(glm::radians(cam->fieldOfView * 0.5f)) * kReferenceAspect;
  auto* ball = w.CreateObject("Ball");
  // The centre is 0.4 inside the edge and the radius is 0.3, so the whole ball stays 0.1 within
  // the reference view.
  ball->transform.localPosition = Ahead(depth, halfW - 0.4f, 0.f);
  ball->AddComponent<Collider>()->radius = 0.3f;
  for (auto [sw, sh] : kWindows) {
    SCOPED_TRACE(testing::Message() << sw << "x" << sh);
    // RaycastFromScreen is given no window size, so the screen service must hold the same one that
    // the projection below uses, or the ray would pass through another point.
    w.services.screen->width = sw;
    w.services.screen->height = sh;
    auto p = cam->WorldToScreen(ball->transform.position(), sw, sh);
    ASSERT_TRUE(p);
    EXPECT_LT(p->x, float(sw)) << "on screen";
    auto hit = RaycastFromScreen(w, {p->x, p->y});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), ball);
  }
}

TEST_F(CameraShapes, FocalPixelsGiveTheProjectedSizeOfAThing) {
  for (auto [sw, sh] : kWindows) {
    SCOPED_TRACE(testing::Message() << sw << "x" << sh);
    const float depth = 8.f;
    auto a = cam->WorldToScreen(Ahead(depth, -0.5f, 0.f), sw, sh);
    auto b = cam->WorldToScreen(Ahead(depth, 0.5f, 0.f), sw, sh);
    ASSERT_TRUE(a && b);
    // The two points are one unit apart, so their distance in pixels is the focal length divided
    // by the depth. In a 540 by 960 window that is about 922 / 8, or 115 pixels.
    EXPECT_NEAR(b->x - a->x, cam->FocalPixels(sw, sh) / depth, 0.01f);
  }
}

TEST_F(CameraShapes, AnEmptyScreenProjectsNothingAndCastsAlongTheView) {
  // A side of 0 leaves no usable aspect ratio. The projection must come back empty and the ray
  // must fall back to the view direction, whatever point was asked for.
  for (auto [sw, sh] : {Window{0, 960}, Window{540, 0}, Window{0, 0}}) {
    EXPECT_FALSE(cam->WorldToScreen(Ahead(5.f, 0.f, 0.f), sw, sh));
    Ray ray = cam->ScreenPointToRay({10.f, 10.f}, sw, sh);
    EXPECT_NEAR(glm::dot(ray.direction, cam->transform().forward()), 1.f, 1e-5f);
  }
}

}  // namespace
}  // namespace kagura
