#include <gtest/gtest.h>

#include <set>

#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlRenderer.h"

namespace kagura {
namespace {

constexpr int kW = 270, kH = 480;  // a quarter of the reference canvas
const Color kBackground = Color::Rgb255(0, 0, 128);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb At(const SDL_Surface& s, int x, int y) {
  Uint32 p = static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

Rgb Of(Color c) { return {c.R8(), c.G8(), c.B8()}; }

SpriteRef Shape(Sprite::Shape shape, Color fill, Color outline = {0, 0, 0, 0}) {
  Sprite s;
  s.shape = shape;
  s.fill = fill;
  s.outline = outline;
  return MakeSprite(s);
}

struct SdlRenderTest : ::testing::Test {
  World w;
  GameObject* canvas = nullptr;
  void SetUp() override {
    auto* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->background = kBackground;
    canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // An element at a canvas point (y up) with a size in canvas units.
  GameObject* Element(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    auto* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Place({0, 0}, size, centre);
    return o;
  }
  Image* Box(const char* name, GameObject* parent, glm::vec2 centre, glm::vec2 size, Color c) {
    auto* image = Element(name, parent, centre, size)->AddComponent<Image>();
    image->color = c;
    return image;
  }
  SpriteRenderer* Billboard(glm::vec3 at, float size, Color fill, int order = 0) {
    auto* o = w.CreateObject("Billboard");
    o->transform.localPosition = at;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = Shape(Sprite::Shape::Rect, fill);
    s->size = {size, size};
    s->sortingOrder = order;
    return s;
  }
  SurfacePtr Render() {
    SurfacePtr s = RenderToSurface(w, kW, kH);
    EXPECT_TRUE(s);
    return s;
  }
};

TEST_F(SdlRenderTest, CanvasImageAndJapaneseText) {
  Box("Red", canvas, {270, 1440}, {400, 400}, {1, 0, 0, 1});                            // screen 17..117 × 70..170
  auto* text = Element("Label", canvas, {540, 480}, {800, 200})->AddComponent<Text>();  // 35..235 × 335..385
  text->text = "日本語の文字";
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleCenter;
  if (!FontCache::FindJapaneseFont()) GTEST_SKIP() << "no Japanese font installed";
  auto s = Render();
  EXPECT_EQ(At(*s, 67, 120), Of({1, 0, 0, 1}));
  int inText = 0, stray = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool inLabel = x >= 34 && x <= 236 && y >= 334 && y <= 386, red = x >= 16 && x <= 119 && y >= 69 && y <= 171;
      bool background = At(*s, x, y) == Of(kBackground);
      if (inLabel && !background) ++inText;
      if (!inLabel && !red && !background) ++stray;
    }
  EXPECT_GT(inText, 200) << "the glyphs are drawn in the text's rectangle";
  EXPECT_EQ(stray, 0) << "nothing outside the elements";
}

TEST_F(SdlRenderTest, ImageFillMaskButtonAndMaterial) {
  Box("Half", canvas, {270, 1600}, {400, 200}, {0, 1, 0, 1})->fillAmount = 0.5f;  // 17..117 × 55..105
  auto* mask = Box("Mask", canvas, {810, 1600}, {200, 200}, {0, 0, 0, 1});        // 177..227 × 55..105
  mask->gameObject().AddComponent<RectMask>();
  Box("Wide", &mask->gameObject(), {100, 100}, {1000, 100}, {1, 1, 1, 1});
  auto* pressed = Box("Pressed", canvas, {270, 1000}, {200, 200}, {1, 1, 1, 1});  // centre 67, 230
  pressed->gameObject().AddComponent<Button>()->pressed = true;
  auto* faded = Box("Faded", canvas, {810, 1000}, {200, 200}, {1, 1, 1, 1});  // centre 202, 230
  faded->material = std::make_shared<Material>("Fade");
  faded->material->SetFloat("_Alpha", 0.f);
  auto* hidden = Box("Hidden", canvas, {540, 300}, {200, 200}, {1, 1, 1, 1});  // centre 135, 405
  hidden->gameObject().SetActive(false);
  auto s = Render();
  EXPECT_EQ(At(*s, 40, 80), Of({0, 1, 0, 1})) << "left of the fill";
  EXPECT_EQ(At(*s, 100, 80), Of(kBackground)) << "right of the fill";
  EXPECT_EQ(At(*s, 200, 80), Of({1, 1, 1, 1})) << "inside the mask";
  EXPECT_EQ(At(*s, 240, 80), Of(kBackground)) << "the child is clipped at the mask";
  EXPECT_LT(At(*s, 67, 230).r, 220) << "a held button is darker";
  EXPECT_GT(At(*s, 67, 230).r, 150);
  EXPECT_EQ(At(*s, 202, 230), Of(kBackground)) << "material alpha 0 hides it";
  EXPECT_EQ(At(*s, 135, 405), Of(kBackground)) << "inactive objects are not drawn";
}

TEST_F(SdlRenderTest, CanvasesInSortOrderAndLaterSiblingsOnTop) {
  auto* over = w.CreateObject("Overlay");
  over->AddComponent<Canvas>()->sortingOrder = 10;
  // The overlay is created first among the canvases' children but sorts higher.
  Box("Top", over, {540, 960}, {200, 200}, {0, 0, 1, 1});
  Box("Under", canvas, {540, 960}, {400, 400}, {1, 0, 0, 1});
  Box("Later", canvas, {540, 960}, {300, 300}, {0, 1, 0, 1});
  auto s = Render();
  EXPECT_EQ(At(*s, 135, 240), Of({0, 0, 1, 1}));
  EXPECT_EQ(At(*s, 135 + 30, 240), Of({0, 1, 0, 1}));
  EXPECT_EQ(At(*s, 135 + 45, 240), Of({1, 0, 0, 1}));
}

TEST_F(SdlRenderTest, NearerBillboardCoversFartherOne) {
  Billboard({0, 0, 5}, 1.f, {1, 0, 0, 1});   // about 83 px across
  Billboard({0, 0, 10}, 4.f, {0, 1, 0, 1});  // about 166 px, drawn behind
  Billboard({0, 0, 2}, 1.f, {1, 1, 0, 1})->gameObject().SetActive(false);
  w.Destroy(&Billboard({0, 0, 3}, 1.f, {1, 1, 1, 1})->gameObject());
  Billboard({0.5f, 2.f, 8}, 1.f, {1, 0, 1, 1}, 1);  // equal depth: the higher order on top
  Billboard({0.5f, 2.f, 8}, 1.f, {0, 1, 1, 1}, 0);
  auto s = Render();
  EXPECT_EQ(At(*s, 135, 240), Of({1, 0, 0, 1}));
  EXPECT_EQ(At(*s, 135 + 60, 240), Of({0, 1, 0, 1}));
  auto* cam = WorldPainter::MainCamera(w);
  auto p = cam->WorldToScreen({0.5f, 2.f, 8}, kW, kH);
  EXPECT_EQ(At(*s, int(p->x), int(p->y)), Of({1, 0, 1, 1}));
}

// Counts 2×2 blocks (on even coordinates) whose pixels are not all the same.
int MixedBlocks(const SDL_Surface& s) {
  int mixed = 0;
  for (int y = 0; y + 1 < s.h; y += 2)
    for (int x = 0; x + 1 < s.w; x += 2) {
      Rgb a = At(s, x, y);
      if (!(At(s, x + 1, y) == a && At(s, x, y + 1) == a && At(s, x + 1, y + 1) == a)) ++mixed;
    }
  return mixed;
}

TEST_F(SdlRenderTest, HalfResolutionIsBlocky) {
  auto* ring = Box("Ring", canvas, {540, 960}, {600, 600}, {1, 1, 1, 1});
  ring->sprite = Shape(Sprite::Shape::Circle, {1, 0.5f, 0, 1}, {0, 0, 0, 1});
  Billboard({1, 1, 6}, 1.f, {0, 1, 0, 1});
  auto full = Render();
  w.services.screen->SetResolution(kW / 2, kH / 2, false);
  auto half = Render();
  EXPECT_EQ(At(*half, 135, 240), Of({1, 0.5f, 0, 1}));
  EXPECT_GT(MixedBlocks(*full), 20) << "full resolution has fine edges";
  EXPECT_EQ(MixedBlocks(*half), 0) << "each pixel of the half picture covers 2×2";
}

TEST_F(SdlRenderTest, PostProcessingDarkensTheCorners) {
  w.FindWithTag("MainCamera")->GetComponent<Camera>()->background = {0.5f, 0.5f, 0.5f, 1};
  auto* volume = w.CreateObject("Volume")->AddComponent<PostProcessVolume>();
  w.services.postProcessing = false;
  auto off = Render();
  w.services.postProcessing = true;
  auto on = Render();
  volume->enabled = false;
  auto noVolume = Render();
  EXPECT_LT(At(*on, 1, 1).r + 40, At(*off, 1, 1).r);
  EXPECT_LT(At(*on, kW - 2, kH - 2).g + 40, At(*off, kW - 2, kH - 2).g);
  EXPECT_GE(At(*on, kW / 2, kH / 2).r, At(*off, kW / 2, kH / 2).r) << "the middle is not darkened";
  EXPECT_EQ(At(*noVolume, 1, 1), At(*off, 1, 1)) << "no enabled volume, no effect";
}

TEST_F(SdlRenderTest, ParticlesShowWhilePlaying) {
  auto* ps = w.CreateObject("Burst")->AddComponent<ParticleSystem>();
  ps->gameObject().transform.localPosition = {0, 0, 5};
  ps->color = {1, 1, 0, 1};
  ps->size = 2.f;
  auto count = [&] {
    auto s = Render();
    int lit = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) lit += !(At(*s, x, y) == Of(kBackground));
    return lit;
  };
  EXPECT_EQ(count(), 0);
  ps->Play();
  ps->playTime = 0.3f;
  int first = count();
  EXPECT_GT(first, 20);
  EXPECT_EQ(count(), first) << "the same time gives the same picture";
  ps->playTime = 2.f;
  EXPECT_EQ(count(), 0) << "over after its duration";
}

// A software renderer over a surface of the test size.
struct Soft {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ~Soft() { SDL_DestroyRenderer(renderer); }
};

TEST_F(SdlRenderTest, TextTexturesAreReusedThenDropped) {
  if (!FontCache::FindJapaneseFont()) GTEST_SKIP() << "no Japanese font installed";
  auto* text = Element("Label", canvas, {540, 960}, {800, 200})->AddComponent<Text>();
  text->text = "体力";
  Soft soft;
  ASSERT_TRUE(soft.renderer);
  SdlRenderer painter(soft.renderer);
  painter.Draw(w, kW, kH);
  text->color.a = 0.5f;
  painter.Draw(w, kW, kH);
  EXPECT_EQ(painter.texts().size(), 1u) << "a fade keeps one texture";
  text->text = "攻撃";
  painter.Draw(w, kW, kH);
  EXPECT_EQ(painter.texts().size(), 2u);
  text->gameObject().SetActive(false);
  for (long long i = 0; i <= TextCache::kKeepFrames; ++i) painter.Draw(w, kW, kH);
  EXPECT_EQ(painter.texts().size(), 0u);
}

TEST_F(SdlRenderTest, MarkupSizesScaleWithTheCanvas) {
  if (!FontCache::FindJapaneseFont()) GTEST_SKIP() << "no Japanese font installed";
  Soft soft;
  SdlRenderer painter(soft.renderer);
  TextStyle style;
  style.scale = 0.5f;
  style.size = 40;
  int small = painter.texts().Get("あ", style)->h;
  int tagged = painter.texts().Get("<size=80>あ</size>", style)->h;
  style.size = 80;
  int large = painter.texts().Get("あ", style)->h;
  EXPECT_EQ(tagged, large);
  EXPECT_GT(large, small + 10);
}

}  // namespace
}  // namespace kagura
