#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// The largest difference of a colour channel between two pictures of kW × kH.
int WorstDifference(const SDL_Surface& a, const SDL_Surface& b) {
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgb p = At(a, x, y), q = At(b, x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return worst;
}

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

// The stage's lights tint its pictures by how they differ from their usual colour: the
// usual light shows the art as drawn, an orange one warms it, no light leaves it alone.
TEST_F(SdlRenderTest, LightsTintThePicturesAgainstTheirUsualColour) {
  Billboard({0, 0, 5}, 1.f, {1, 1, 1, 1});
  EXPECT_EQ(At(*Render(), 135, 240), Of({1, 1, 1, 1})) << "no light";
  const Color usual{0.69f, 0.73f, 1.f, 1.f}, orange{1.f, 0.71f, 0.54f, 1.f};
  Light* lights[2];
  for (Light*& l : lights) {
    l = w.CreateObject("Light")->AddComponent<Light>();
    l->color = l->neutral = usual;
  }
  EXPECT_EQ(At(*Render(), 135, 240), Of({1, 1, 1, 1})) << "the usual light";
  for (Light* l : lights) l->color = orange;
  const Rgb warm = At(*Render(), 135, 240);
  EXPECT_EQ(warm.r, 255);
  EXPECT_LT(warm.b, 150) << "orange light takes the blue out";
  EXPECT_GT(warm.g, warm.b);
}

// Colours of the pixels inside a rectangle that are neither of two given ones.
int Between(const SDL_Surface& s, SDL_Rect r, Rgb a, Rgb b) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += !(At(s, x, y) == a) && !(At(s, x, y) == b);
  return n;
}

// A lower quality draws the stage at a share of the resolution, stretched smoothly;
// the interface stays as sharp as at full quality.
TEST_F(SdlRenderTest, QualityLowersTheStageOnly) {
  auto* ring = Box("Ring", canvas, {540, 1440}, {600, 600}, {1, 1, 1, 1});  // screen 60..210 × 45..195
  ring->sprite = Shape(Sprite::Shape::Circle, {1, 0.5f, 0, 1}, {0, 0, 0, 1});
  Billboard({0, -1.5f, 6}, 1.5f, {0, 1, 0, 1});  // lower half of the screen
  auto full = Render();
  for (int share : {2, 3}) {
    w.services.screen->SetResolution(kW / share, kH / share, false);
    auto low = Render();
    for (int y = 0; y < kH / 2; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(At(*low, x, y), At(*full, x, y)) << "interface at " << x << "," << y;
    const SDL_Rect stage{0, kH / 2, kW, kH / 2};
    EXPECT_EQ(Between(*full, stage, Of(kBackground), Of({0, 1, 0, 1})), 0) << "a sharp billboard at full quality";
    EXPECT_GT(Between(*low, stage, Of(kBackground), Of({0, 1, 0, 1})), 20) << "softened edges at 1/" << share;
  }
}

// Glyphs land on whole pixels: at a half-pixel offset no stroke of 三 or 川 is lost or doubled.
TEST_F(SdlRenderTest, TextKeepsEveryStrokeAtHalfPixelOffsets) {
  if (!FontCache::FindJapaneseFont()) GTEST_SKIP() << "no Japanese font installed";
  auto* text = Element("Label", canvas, {540, 960}, {400, 400})->AddComponent<Text>();
  text->fontSize = 160;
  text->alignment = TextAnchor::MiddleCenter;
  auto lines = [&](bool rows) {
    auto s = Render();
    int runs = 0;
    bool inside = false;
    for (int i = 0; i < (rows ? kH : kW); ++i) {
      bool lit = false;
      for (int j = 0; j < (rows ? kW : kH) && !lit; ++j) lit = At(*s, rows ? j : i, rows ? i : j).r > 200;
      runs += lit && !inside;
      inside = lit;
    }
    return runs;
  };
  for (auto [glyph, rows] : {std::pair{"三", true}, std::pair{"川", false}}) {
    text->text = glyph;
    text->gameObject().GetComponent<RectTransform>()->anchoredPosition = {540, 960};
    int whole = lines(rows);
    text->gameObject().GetComponent<RectTransform>()->anchoredPosition = {542, 958};  // half a pixel off
    EXPECT_EQ(lines(rows), whole) << glyph;
    EXPECT_EQ(whole, 3) << glyph;
  }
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

// The vignette lies over the scenery; an actor in front of it is shaded by the
// vignette where it stands, darker in a corner than in the middle.
TEST_F(SdlRenderTest, VignetteLiesOverTheSceneryAndShadesTheActors) {
  Billboard({0, 0, 20}, 60.f, {0.8f, 0.8f, 0.8f, 1});       // far and wide: the scenery
  Billboard({1.2f, 2.1f, 5}, 0.3f, {0.5f, 0.5f, 0.5f, 1});  // near the top-right corner
  Billboard({0, 0, 5}, 0.3f, {0.5f, 0.5f, 0.5f, 1});        // in the middle
  w.CreateObject("Volume")->AddComponent<PostProcessVolume>();
  auto s = Render();
  EXPECT_LT(At(*s, kW - 3, kH - 3).r + 60, At(*s, kW / 2, kH / 2 + 40).r) << "the scenery's corner is darker";
  auto* cam = WorldPainter::MainCamera(w);
  auto corner = cam->WorldToScreen({1.2f, 2.1f, 5}, kW, kH), middle = cam->WorldToScreen({0, 0, 5}, kW, kH);
  EXPECT_LT(At(*s, int(corner->x), int(corner->y)).r + 20, At(*s, int(middle->x), int(middle->y)).r);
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

// One on an element of the interface plays about that element, in the interface's
// layer, and the stage behind draws nothing of it.
TEST_F(SdlRenderTest, InterfaceParticlesPlayAboutTheirElement) {
  auto* ps = Element("Catch", canvas, {900, 1700}, {200, 100})->AddComponent<ParticleSystem>();
  ps->color = {1, 1, 0, 1};
  ps->Play();
  ps->playTime = 0.3f;
  auto s = Render();
  // The element's place in the picture: canvas y up, a quarter of the canvas's size.
  const SDL_Rect near{(900 - 200) / 4, kH - (1700 + 150) / 4, 400 / 4, 300 / 4};
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (At(*s, x, y) == Of(kBackground)) continue;
      const bool in = x >= near.x && x < near.x + near.w && y >= near.y && y < near.y + near.h;
      (in ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  Soft soft;
  SdlRenderer painter(soft.renderer);
  painter.Draw(w, kW, kH);
  EXPECT_TRUE(painter.stageOps().empty()) << "nothing of it on the stage";
}

// A rounded box is laid in pieces; a see-through one still tints each pixel once.
TEST_F(SdlRenderTest, SeeThroughRoundedBoxesAreEven) {
  auto* panel = Box("Panel", canvas, {540, 960}, {800, 600}, {1, 1, 1, 0.5f});
  panel->sprite = Shape(Sprite::Shape::RoundRect, {1, 1, 1, 1});
  auto* dot = Box("Dot", canvas, {540, 1500}, {160, 160}, {1, 1, 1, 0.5f});
  dot->sprite = Shape(Sprite::Shape::Circle, {1, 1, 1, 1});
  auto s = Render();
  // Inside the panel: its middle, beside a corner piece, on a flat edge piece.
  const Rgb middle = At(*s, kW / 2, kH / 2);
  EXPECT_NE(middle, Of(kBackground));
  for (auto [x, y] : {std::pair{kW / 2 - 95, kH / 2 - 70}, {kW / 2 - 97, kH / 2}, {kW / 2, kH / 2 - 72}})
    EXPECT_EQ(At(*s, x, y), middle) << x << "," << y;
  EXPECT_EQ(At(*s, kW / 2 - 99, kH / 2 - 74), Of(kBackground)) << "the corner is round";
  EXPECT_EQ(At(*s, kW / 2, kH - 1500 / 4), middle) << "the dot's middle";
}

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

// The frames' lists are compared step by step, a text step by its texture. A list kept
// from an earlier frame may name a texture since let go, and a texture made later may
// take its address: it must still count as another text.
TEST_F(SdlRenderTest, ATextMadeAfterAnotherWasLetGoIsNeverTakenForIt) {
  if (!FontCache::FindJapaneseFont()) GTEST_SKIP() << "no Japanese font installed";
  Soft soft;
  ASSERT_TRUE(soft.renderer);
  SdlRenderer painter(soft.renderer);
  TextCache& texts = painter.texts();
  const TextStyle style;
  DrawOp before;
  before.kind = DrawOp::Kind::Text;
  before.SetText(*texts.Get("体力", style));
  DrawOp again = before;
  again.SetText(*texts.Get("体力", style));
  EXPECT_TRUE(again == before) << "a text still kept is the same step";
  int reused = 0;
  for (int i = 0; i < 20; ++i) {
    for (long long f = 0; f <= TextCache::kKeepFrames; ++f) texts.EndFrame();
    ASSERT_EQ(texts.size(), 0u) << "every text let go";
    DrawOp now = before;
    now.SetText(*texts.Get("攻撃" + std::to_string(i), style));
    reused += now.text == before.text;
    EXPECT_FALSE(now == before) << "text " << i << (now.text == before.text ? ", at the old address" : "");
  }
  RecordProperty("textsAtALetGoAddress", reused);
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

// The window draws a frame only when it would differ from the one before, and
// leaves the picture alone otherwise.
TEST_F(SdlRenderTest, OnlyChangedFramesAreDrawn) {
  if (!FontCache::FindJapaneseFont()) GTEST_SKIP() << "no Japanese font installed";
  auto* box = Box("Box", canvas, {540, 960}, {200, 200}, {1, 0, 0, 1});
  auto* label = Element("Label", canvas, {540, 400}, {800, 200})->AddComponent<Text>();
  label->text = "体力";
  Soft soft;
  SdlRenderer painter(soft.renderer);
  ASSERT_TRUE(painter.DrawFrameIfChanged(w, kW, kH)) << "the first frame";
  SDL_FillRect(soft.surface.get(), nullptr, 0);
  EXPECT_FALSE(painter.DrawFrameIfChanged(w, kW, kH)) << "nothing changed";
  EXPECT_EQ(At(*soft.surface, 135, 240), (Rgb{0, 0, 0})) << "a skipped frame leaves the picture as it was";
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a colour", [&] { box->color = {0, 1, 0, 1}; }},
      {"a position", [&] { box->gameObject().GetComponent<RectTransform>()->anchoredPosition.x += 4; }},
      {"a text", [&] { label->text = "攻撃"; }},
      {"a hidden object", [&] { box->gameObject().SetActive(false); }},
      {"the background", [&] { w.FindWithTag("MainCamera")->GetComponent<Camera>()->background = {1, 1, 1, 1}; }},
      {"the window uncovered", [&] { painter.Invalidate(); }},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_TRUE(painter.DrawFrameIfChanged(w, kW, kH)) << c.what;
    EXPECT_FALSE(painter.DrawFrameIfChanged(w, kW, kH)) << c.what << ": drawn once";
  }
  EXPECT_TRUE(painter.DrawFrameIfChanged(w, kW / 2, kH / 2)) << "another output size";
  auto* billboard = Billboard({0, 0, 5}, 1.f, {1, 0, 0, 1});
  EXPECT_TRUE(painter.DrawFrameIfChanged(w, kW / 2, kH / 2));
  EXPECT_FALSE(painter.DrawFrameIfChanged(w, kW / 2, kH / 2)) << "a stage that stands still";
  billboard->gameObject().transform.localPosition.x += 0.1f;
  EXPECT_TRUE(painter.DrawFrameIfChanged(w, kW / 2, kH / 2)) << "a stage that moved";
}

// Where the output keeps its picture, a frame draws again only where something
// changed, and the picture is still the one that drawing it whole gives.
TEST_F(SdlRenderTest, FramesDrawnInPartsMakeTheWholePicture) {
  if (!FontCache::FindJapaneseFont()) GTEST_SKIP() << "no Japanese font installed";
  auto* box = Box("Box", canvas, {270, 1600}, {200, 200}, {1, 0, 0, 1});
  auto* label = Element("Label", canvas, {540, 300}, {800, 200})->AddComponent<Text>();
  label->text = "体力";
  label->fontSize = 80;
  auto* billboard = Billboard({1, 0, 6}, 1.f, {0, 1, 0, 1});
  auto* volume = w.CreateObject("Volume")->AddComponent<PostProcessVolume>();
  Soft soft;
  SdlRenderer painter(soft.renderer);
  painter.SetKeepsPicture(true);
  ASSERT_TRUE(painter.DrawFrameIfChanged(w, kW, kH));
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a moved billboard", [&] { billboard->gameObject().transform.localPosition.x -= 0.3f; }},
      {"a recoloured box", [&] { box->color = {0, 0, 1, 1}; }},
      {"a new text", [&] { label->text = "攻撃力"; }},
      {"a bar filling up", [&] { box->fillAmount = 0.6f; }},
      {"a box gone", [&] { box->gameObject().SetActive(false); }},
      {"a weaker look", [&] { volume->weight = 0.5f; }},
  };
  for (const Change& c : changes) {
    c.make();
    ASSERT_TRUE(painter.DrawFrameIfChanged(w, kW, kH)) << c.what;
    SurfacePtr whole = RenderToSurface(w, kW, kH);
    // The software renderer stretches a clipped texture from a slightly different
    // origin, so the vignette may differ by a shade where a part was drawn again.
    EXPECT_LE(WorstDifference(*soft.surface, *whole), 4) << c.what;
  }
  billboard->gameObject().transform.localPosition.x += 0.05f;
  ASSERT_TRUE(painter.DrawFrameIfChanged(w, kW, kH));
  EXPECT_LT(painter.lastDrawnShare(), 0.25f) << "a small move draws a small part";
}

// The scenery with its look is kept in a texture while actors move in front of
// it, and drawn again once the camera moves, the field changes or the look
// changes: every frame is still the picture that drawing it whole gives.
TEST_F(SdlRenderTest, KeptSceneryIsRedrawnWhenTheCameraOrTheFieldChanges) {
  // Far, and wide enough to be scenery, with its left edge in view.
  auto* scenery = Billboard({4, 0, 20}, 18.f, {0.8f, 0.6f, 0.4f, 1});
  Billboard({-0.6f, -0.4f, 6}, 0.6f, {0.3f, 0.3f, 0.9f, 1});  // an actor standing still
  auto* actor = Billboard({0.4f, 0, 5}, 0.5f, {0, 1, 0, 1});
  auto* volume = w.CreateObject("Volume")->AddComponent<PostProcessVolume>();
  Soft soft;
  SdlRenderer painter(soft.renderer);
  painter.SetKeepsPicture(true);
  auto worstAgainstWhole = [&] {
    SurfacePtr whole = RenderToSurface(w, kW, kH);
    return WorstDifference(*soft.surface, *whole);
  };
  // The actor takes a step each frame; the scenery is kept once two frames agree on it.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      actor->gameObject().transform.localPosition.y += 0.03f;
      ASSERT_TRUE(painter.DrawFrameIfChanged(w, kW, kH));
    }
  };
  frames(3);
  ASSERT_GT(painter.backdropSteps(), 0u) << "the scenery is kept";
  const int built = painter.backdropsBuilt();
  frames(4);
  EXPECT_EQ(painter.backdropsBuilt(), built) << "an actor's steps leave the kept scenery alone";
  EXPECT_LE(worstAgainstWhole(), 4);
  auto* cam = w.FindWithTag("MainCamera");
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"the camera moved", [&] { cam->transform.localPosition.x += 0.25f; }},
      {"the camera moved back", [&] { cam->transform.localPosition.x -= 0.25f; }},
      {"the field changed", [&] { scenery->color = {0.5f, 0.9f, 0.6f, 1}; }},
      {"the look weakened", [&] { volume->weight = 0.4f; }},
  };
  for (const Change& c : changes) {
    const int before = painter.backdropsBuilt();
    c.make();
    frames(1);
    EXPECT_LE(worstAgainstWhole(), 4) << c.what << ": the first frame after";
    frames(3);
    EXPECT_GT(painter.backdropsBuilt(), before) << c.what << ": the scenery is kept anew";
    EXPECT_LE(worstAgainstWhole(), 4) << c.what << ": from the scenery kept anew";
  }
}

// A screen-filling image covers the whole output and takes taps there; its
// children keep to its own rectangle.
TEST_F(SdlRenderTest, ScreenFillReachesTheEdges) {
  auto* panel = Box("Dimmer", canvas, {540, 960}, {400, 400}, {1, 1, 0, 1});  // 85..185 × 190..290
  panel->gameObject().AddComponent<ScreenFill>();
  Box("Child", &panel->gameObject(), {0, 0}, {40, 40}, {1, 0, 1, 1});  // on its lower-left corner: 80..90 × 285..295
  auto s = Render();
  for (auto [x, y] : {std::pair{1, 1}, std::pair{kW - 2, kH - 2}, std::pair{10, 240}})
    EXPECT_EQ(At(*s, x, y), Of({1, 1, 0, 1})) << x << "," << y;
  EXPECT_EQ(At(*s, 85, 290), Of({1, 0, 1, 1}));
  EXPECT_EQ(w.input.HitTest({10, 10}), &panel->gameObject()) << "taps beyond its rectangle stop at it";
}

}  // namespace
}  // namespace kagura
