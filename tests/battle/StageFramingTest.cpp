// The battle stage at window shapes other than the portrait reference: both heroes
// and a full wave of three youkai, with their gauges, stay on screen, and a tap on a
// youkai where it is drawn reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleDay.h"
#include "platform/Camera.h"

namespace kagura {
namespace {

struct Window {
  int w, h;
};
// The reference, narrow, landscape and a large portrait window.
constexpr Window kWindows[] = {{540, 960}, {360, 960}, {900, 700}, {1080, 1920}};
// Half a figure's drawn body as a share of its picture's width, with its arms and props.
constexpr float kFigureHalfWidth = 0.3f;

class StageFraming : public BattleDay {
 protected:
  void SetUp() override {
    EnterBattle([](SaveData& r) {
      r.NowDay = 6;
      r.BAuto = false;
    });
    ASSERT_GE(StepUntilRegistered(), 0);
    ClearAndHold();
    Spawn(3);
    ASSERT_EQ(Enemies().size(), 3u);
  }
  const Camera& MainCam() { return *world->FindWithTag("MainCamera")->GetComponent<Camera>(); }
  std::vector<BaseCharacter*> Combatants() {
    std::vector<BaseCharacter*> all{&sa(), &mi()};
    for (auto* e : Enemies()) all.push_back(e);
    return all;
  }
  // Every shown picture of a combatant (the figure is its largest) with the box it covers on screen.
  void ExpectOnScreen(BaseCharacter& c, int sw, int sh) {
    std::vector<SpriteRenderer*> pictures;
    c.gameObject().GetComponentsInChildren(pictures);
    std::erase_if(pictures, [](SpriteRenderer* r) { return !Shown(*r) || !r->sprite; });
    ASSERT_FALSE(pictures.empty()) << c.gameObject().name;
    const float figure = std::ranges::max(pictures, {}, [](SpriteRenderer* r) { return r->size.y; })->size.y;
    const Camera& cam = MainCam();
    for (SpriteRenderer* r : pictures) {
      auto p = cam.WorldToScreen(r->transform().position(), sw, sh);
      ASSERT_TRUE(p) << r->gameObject().name;
      const float ppu = cam.FocalPixels(sw, sh) / p->z;
      const float half = r->size.x * ppu * (r->size.y == figure ? kFigureHalfWidth : 0.5f);
      const float top = p->y - r->size.y * ppu * (1.f - r->pivot.y), bottom = p->y + r->size.y * ppu * r->pivot.y;
      EXPECT_GE(p->x - half, 0.f) << c.gameObject().name << "/" << r->gameObject().name << " left";
      EXPECT_LE(p->x + half, float(sw)) << c.gameObject().name << "/" << r->gameObject().name << " right";
      EXPECT_GE(top, 0.f) << c.gameObject().name << "/" << r->gameObject().name << " top";
      EXPECT_LE(bottom, float(sh)) << c.gameObject().name << "/" << r->gameObject().name << " bottom";
    }
  }
};

TEST_F(StageFraming, HeroesAndAThreeYoukaiWaveStayOnScreenAndTapsReachTheYoukai) {
  for (auto [sw, sh] : kWindows) {
    SCOPED_TRACE(testing::Message() << sw << "x" << sh);
    world->services.screen->width = sw;
    world->services.screen->height = sh;
    world->services.screen->safeArea = {0, 0, sw, sh};
    world->StepFrames(1);
    for (BaseCharacter* c : Combatants()) ExpectOnScreen(*c, sw, sh);
    for (BEnemyContoroller* e : Enemies()) {
      auto* hit = e->gameObject().GetComponentInChildren<Collider>();
      ASSERT_NE(hit, nullptr);
      const glm::vec3 centre = hit->transform().position() + hit->center;
      auto p = MainCam().WorldToScreen(centre, sw, sh);
      ASSERT_TRUE(p);
      Ray ray = MainCam().ScreenPointToRay({p->x, p->y}, sw, sh);
      const glm::vec3 along = ray.origin + ray.direction * glm::dot(centre - ray.origin, ray.direction);
      EXPECT_LT(glm::length(along - centre), 1e-3f) << "the ray passes where the youkai is drawn";
      auto tapped = RaycastFromScreen(*world, {p->x, p->y});
      ASSERT_TRUE(tapped) << e->gameObject().name;
      EXPECT_EQ(tapped->collider, hit) << e->gameObject().name;
    }
  }
}

TEST_F(StageFraming, TheBackdropCoversTheWholeWindow) {
  // The battle's camera, then a story scene's, moved and turned to the side.
  for (bool turned : {false, true})
    for (auto [sw, sh] : kWindows) {
      SCOPED_TRACE(testing::Message() << sw << "x" << sh << (turned ? " turned" : ""));
      if (turned) {
        Transform& cam = world->FindWithTag("MainCamera")->transform;
        cam.SetPosition({6.4f, 1.35f, -11.f});
        cam.LookAt({0.2f, 0.9f, -1.f});
      }
      world->services.screen->width = sw;
      world->services.screen->height = sh;
      world->StepFrames(1);
      float left = 1e9f, right = -1e9f;
      for (const char* name : {"Backdrop", "BackdropLeft", "BackdropRight"}) {
        GameObject* o = world->Find(std::string("BackGroundBox/") + name);
        ASSERT_NE(o, nullptr) << name;
        auto* r = o->GetComponent<SpriteRenderer>();
        auto p = MainCam().WorldToScreen(o->transform.position(), sw, sh);
        ASSERT_TRUE(p) << name;
        const float ppu = MainCam().FocalPixels(sw, sh) / p->z;
        // Pinned at its top edge's middle.
        EXPECT_LE(p->y, 0.f) << name << " top";
        EXPECT_GE(p->y + r->size.y * ppu, float(sh)) << name << " bottom";
        left = std::min(left, p->x - r->size.x * ppu * 0.5f);
        right = std::max(right, p->x + r->size.x * ppu * 0.5f);
      }
      EXPECT_LE(left, 0.f);
      EXPECT_GE(right, float(sw));
    }
}

}  // namespace
}  // namespace kagura
