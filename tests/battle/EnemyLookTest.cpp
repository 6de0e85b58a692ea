// The youkai's attacks as the window shows them, drawn offscreen in the real
// battle scene: a charge glows on the boss in its element's colour until the
// release, and the release bursts at the hero in its own.
#include <SDL.h>

#include <functional>

#include "battle/BattleDay.h"
#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/Transform.h"
#include "platform/sdl/SdlHost.h"

namespace kagura {
namespace {

class EnemyLook : public BattleDay {
 protected:
  static constexpr int kW = 540, kH = 960;

  void SetUp() override {
    EnterBattle([](SaveData& r) {
      r.NowDay = 12;
      r.BAuto = false;
    });
    ASSERT_GE(StepUntilRegistered(), 0);
    ClearAndHold();
    PlaySeconds(1.f);  // the last death effects fade
  }

  BEnemyContoroller* Boss(const std::string& kind) {
    GameObject* o = world->Instantiate("Enemy/" + kind, bc().EnemyBox.lock().get());
    o->name = kind;
    o->transform.localPosition = bc().EPosition32;
    o->transform.localRotation = Transform::Euler({0.f, 180.f, 0.f});
    auto* e = o->GetComponent<BEnemyContoroller>();
    e->Lv = 10;
    e->EnemyType = 0;
    e->EnemyStart();
    e->EnemyNo = 0;
    bc().EnemyControllerList.push_back(RefTo(e));
    return e;
  }

  // Plays the turn (with the given draws) until `until` holds, at most 5 s.
  void TurnUntil(BEnemyContoroller* e, std::initializer_list<int> draws, const std::function<bool()>& until) {
    world->random.ScriptInts(draws);
    bc().MainBattleSituation = BattleSituation::EnemyTurn;
    e->EnemyATKFunk();
    for (int i = 0; i < 150 && !until(); ++i) world->StepFrames(1);
    world->random.ClearScript();
    ASSERT_TRUE(until());
  }
  void TurnToEnd(BEnemyContoroller* e, std::initializer_list<int> draws) {
    TurnUntil(e, draws, [&] { return e->CharcterSituation == Situation::None; });
  }

  // Pixels near that colour in a box of `half` pixels around the world point.
  int ColourNear(glm::vec3 at, Color c, int half = 70) {
    const Camera* cam = world->FindWithTag("MainCamera")->GetComponent<Camera>();
    auto p = cam->WorldToScreen(at, kW, kH);
    if (!p) return 0;
    SurfacePtr s = RenderToSurface(*world, kW, kH);
    if (!s) return 0;
    SDL_LockSurface(s.get());
    int n = 0;
    for (int y = std::max(0, int(p->y) - half); y < std::min(kH, int(p->y) + half); ++y)
      for (int x = std::max(0, int(p->x) - half); x < std::min(kW, int(p->x) + half); ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b);
        if (std::abs(r - c.R8()) < 40 && std::abs(g - c.G8()) < 40 && std::abs(b - c.B8()) < 40) ++n;
      }
    SDL_UnlockSurface(s.get());
    return n;
  }
  static glm::vec3 Middle(BaseCharacter& c) { return c.transform().position() + glm::vec3(0.f, 1.2f, 0.f); }
};

TEST_F(EnemyLook, AChargeGlowsInItsElementsColourUntilTheReleaseBurstsAtTheHero) {
  BEnemyContoroller* oni = Boss("Oni");
  ParticleSystem* glow = oni->gameObject().Find("EffTame")->GetComponent<ParticleSystem>();
  const Color fire = glow->color;
  PlaySeconds(0.5f);
  const int before = ColourNear(Middle(*oni), fire);
  TurnToEnd(oni, {79});
  ASSERT_TRUE(glow->isPlaying());
  PlaySeconds(0.3f);
  const int charged = ColourNear(Middle(*oni), fire);
  EXPECT_GT(charged, before + 40) << "the charge glows on the oni";

  ParticleSystem* blast = oni->gameObject().Find("EffOnigouka")->GetComponent<ParticleSystem>();
  const int onHero = ColourNear(Middle(mi()), blast->color);
  TurnUntil(oni, {99}, [&] { return blast->isPlaying() && blast->playTime > 0.3f; });
  EXPECT_GT(ColourNear(Middle(mi()), blast->color), onHero + 40) << "hellfire on the shrine maiden";
  for (int i = 0; i < 150 && oni->CharcterSituation != Situation::None; ++i) world->StepFrames(1);
  ASSERT_EQ(oni->CharcterSituation, Situation::None);
  EXPECT_FALSE(glow->isPlaying());
  PlaySeconds(0.3f);
  EXPECT_LT(ColourNear(Middle(*oni), fire), charged / 2) << "the glow is gone with the release";
}

}  // namespace
}  // namespace kagura
