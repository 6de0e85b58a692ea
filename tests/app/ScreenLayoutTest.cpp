// The hub, the first-launch tutorial page and the settings panel drawn offscreen
// at window sizes of every shape, at each quality level and with and without a
// safe area: the whole interface stays on the picture and inside the safe area,
// keeps its proportions, and its text is drawn one to one at the window's resolution.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextCache.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

enum class Shown { Hub, Tutorial, Settings };

struct Size {
  int w, h;
};

const SafeAreaInset kInsets[] = {{0, 0, 0, 0}, {0, 0, 0, 80}, {30, 60, 30, 80}};  // left, bottom, right, top

// A drawn text: where it went and the size of its texture.
struct DrawnText {
  SDL_FRect place;
  int w, h;
};

struct Picture {
  SurfacePtr surface;
  std::vector<DrawnText> texts;
};

Uint32 Pixel(const SDL_Surface& s, int x, int y) {
  return static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x] & 0xFFFFFFu;
}

int Brightness(Uint32 p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); }

// A rectangle in screen pixels, origin top-left.
struct Box {
  float x0, y0, x1, y1;
  bool Within(const Box& o, float slack = 0.5f) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class ScreenLayoutTest : public GameFixture, public ::testing::WithParamInterface<std::tuple<Shown, Size>> {
 protected:
  Shown shown() const { return std::get<0>(GetParam()); }
  Size size() const { return std::get<1>(GetParam()); }

  // The screen as a player first meets it, in a window of the reference size.
  void Open() {
    if (shown() == Shown::Tutorial) {
      Boot();
    } else {
      BootAfterOpening();
    }
    PlaySeconds(1.f);
    if (shown() == Shown::Settings) Tap(world->Find("Canvas/ResolutionChangePanelObj/ConfigButton"));
    ASSERT_EQ(Overlay("ConfigPanel")->activeSelf(), shown() == Shown::Settings);
    ASSERT_EQ(Overlay("TutorialPanel")->activeSelf(), shown() == Shown::Tutorial);
  }
  // The window takes another size, as a player drags it.
  void Resize(const SafeAreaInset& inset) {
    ApplyScreenSize(*world->services.screen, size().w, size().h, inset);
    world->StepFrames(2);
  }
  Picture Render() {
    Picture p;
    p.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, size().w, size().h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(p.surface.get());
    EXPECT_TRUE(renderer);
    if (!renderer) return p;
    {
      SdlRenderer painter(renderer);
      painter.Draw(*world, size().w, size().h);
      SDL_RenderFlush(renderer);
      for (const DrawOp& op : painter.ui().ops())
        if (op.kind == DrawOp::Kind::Text) p.texts.push_back({op.rect, op.text->w, op.text->h});
    }
    SDL_DestroyRenderer(renderer);
    return p;
  }
  Box OnScreen(const GameObject& o) {
    Rect r = o.GetComponent<RectTransform>()->CanvasRect();
    glm::vec2 a = world->input.CanvasToScreen(r.min), b = world->input.CanvasToScreen(r.max);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  Box SafeBox(const SafeAreaInset& in) const {
    return {float(in.left), float(in.top), float(size().w - in.right), float(size().h - in.bottom)};
  }
  // Every shown button outside scroll lists (which may scroll theirs out of view).
  std::vector<GameObject*> Buttons() {
    std::vector<GameObject*> out;
    for (auto* b : world->FindComponents<Button>()) {
      GameObject* o = &b->gameObject();
      bool listed = false;
      for (GameObject* p = o->parent(); p; p = p->parent()) listed |= p->GetComponent<ScrollRect>() != nullptr;
      if (!listed && o->GetComponent<RectTransform>()) out.push_back(o);
    }
    return out;
  }
  const char* TitlePath() const {
    switch (shown()) {
      case Shown::Hub:
        return "Canvas/ResolutionChangePanelObj/TitleTx";
      case Shown::Tutorial:
        return "GameController/FadeCanvas/ResolutionChangePanelObj/TutorialPanel/TitleTx";
      default:
        return "GameController/FadeCanvas/ResolutionChangePanelObj/ConfigPanel/ConfigBox/TitleTx";
    }
  }
};

TEST_P(ScreenLayoutTest, WholeInterfaceInsideThePictureAndTheSafeAreaSharpAtEveryQuality) {
  Open();
  for (const SafeAreaInset& inset : kInsets) {
    SCOPED_TRACE("safe-area inset " + std::to_string(inset.left) + "," + std::to_string(inset.bottom) + "," +
                 std::to_string(inset.right) + "," + std::to_string(inset.top));
    Resize(inset);
    const Box picture{0, 0, float(size().w), float(size().h)}, safe = SafeBox(inset);

    // The content panels keep the portrait proportions, inside the safe area.
    for (const char* panel :
         {"Canvas/ResolutionChangePanelObj", "GameController/FadeCanvas/ResolutionChangePanelObj"}) {
      Box b = OnScreen(*world->Find(panel));
      EXPECT_TRUE(b.Within(safe)) << panel;
      EXPECT_NEAR((b.x1 - b.x0) / (b.y1 - b.y0), 540.f / 960.f, 0.01f) << panel;
      EXPECT_TRUE(std::abs(b.x1 - b.x0 - (safe.x1 - safe.x0)) < 1.f ||
                  std::abs(b.y1 - b.y0 - (safe.y1 - safe.y0)) < 1.f)
          << panel << " fills the safe area's width or height";
    }
    auto buttons = Buttons();
    ASSERT_GE(buttons.size(), 1u);
    for (GameObject* b : buttons)
      if (b->activeInHierarchy()) EXPECT_TRUE(OnScreen(*b).Within(safe)) << b->name;
    if (shown() == Shown::Tutorial)
      EXPECT_FALSE(
          OnScreen(*Overlay("TutorialPanel/TitleTx")).Overlaps(OnScreen(*Overlay("TutorialPanel/TutorialBox"))))
          << "the title keeps clear of the page";

    // The quality level lowers the stage only: the interface is the same picture at every level.
    gc().ResolutionChangeForToggleButton(0);
    Picture full = Render();
    ASSERT_TRUE(full.surface);
    for (int level : {1, 2}) {
      gc().ResolutionChangeForToggleButton(level);
      Picture low = Render();
      ASSERT_TRUE(low.surface);
      int differ = 0;
      for (int y = 0; y < size().h; ++y)
        for (int x = 0; x < size().w; ++x) differ += Pixel(*low.surface, x, y) != Pixel(*full.surface, x, y);
      EXPECT_EQ(differ, 0) << "quality " << level;
    }
    gc().ResolutionChangeForToggleButton(0);

    // Text is laid on whole pixels at its texture's own size: never scaled, never shifted by half a pixel.
    for (const DrawnText& t : full.texts) {
      EXPECT_EQ(t.place.x, std::round(t.place.x));
      EXPECT_EQ(t.place.y, std::round(t.place.y));
      EXPECT_EQ(t.place.w, float(t.w));
      EXPECT_EQ(t.place.h, float(t.h));
    }
    if (!FontCache::FindJapaneseFont()) continue;
    EXPECT_GT(full.texts.size(), 3u);
    // The title's glyphs are drawn with anti-aliased edges, on the picture.
    Box title = OnScreen(*world->Find(TitlePath()));
    ASSERT_TRUE(title.Within(picture));
    int lo = 1 << 30, hi = 0;
    std::vector<int> levels;
    for (int y = int(title.y0); y < int(title.y1); ++y)
      for (int x = int(title.x0); x < int(title.x1); ++x) {
        int v = Brightness(Pixel(*full.surface, x, y));
        levels.push_back(v);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    ASSERT_GT(hi - lo, 200) << "the title is drawn";
    long edges = std::count_if(levels.begin(), levels.end(), [&](int v) { return v > lo + 40 && v < hi - 40; });
    EXPECT_GT(edges, 20) << "grey levels at the glyphs' edges";
  }
}

using SettingsDimmer = ScreenLayoutTest;

// Dimmers and fades reach past the interface, over the bars beside it.
TEST_P(SettingsDimmer, CoversTheBarsBesideTheInterface) {
  Open();
  Resize(kInsets[1]);
  Picture dimmed = Render();
  Overlay("ConfigPanel")->SetActive(false);
  Picture plain = Render();
  for (auto [x, y] : {std::pair{1, 1}, std::pair{size().w - 2, size().h - 2}, std::pair{1, size().h / 2}})
    EXPECT_LT(Brightness(Pixel(*dimmed.surface, x, y)), Brightness(Pixel(*plain.surface, x, y))) << x << "," << y;
}

std::string Name(const testing::TestParamInfo<ScreenLayoutTest::ParamType>& info) {
  const char* screens[] = {"Hub", "Tutorial", "Settings"};
  Size s = std::get<1>(info.param);
  return std::string(screens[int(std::get<0>(info.param))]) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
}

const auto kSizes = testing::Values(Size{540, 960}, Size{900, 700}, Size{360, 960}, Size{1080, 1920});

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         testing::Combine(testing::Values(Shown::Hub, Shown::Tutorial, Shown::Settings), kSizes), Name);
INSTANTIATE_TEST_SUITE_P(Screens, SettingsDimmer, testing::Combine(testing::Values(Shown::Settings), kSizes), Name);

}  // namespace
}  // namespace kagura
