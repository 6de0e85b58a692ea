#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SvgCache.h"
#include "support/TempDir.h"

namespace kagura {
namespace {

constexpr int kW = 270, kH = 480;

// A figure drawing: one red bar standing on the bottom edge's centre, as tall as the art.
constexpr std::string_view kBar =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 512 512'>"
    "<g id='body'><rect x='206' y='12' width='100' height='488' fill='#FF0000'/></g></svg>";

// Bounds of matching pixels, both ends included, hence the + 1 in the sizes. It starts inside out
// so that the first pixel sets all four edges; until then the sizes and centre mean nothing, so
// check empty() first.
struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
  int w() const { return maxX - minX + 1; }
  int h() const { return maxY - minY + 1; }
  float cx() const { return float(minX + maxX) * 0.5f; }
};

// Where the surface's pixels pass the test.
Box Where(const SDL_Surface& s, const std::function<bool(int r, int g, int b)>& test) {
  Box box;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      // The pitch is in bytes and the pixels are 32 bits wide, so it is divided by 4 to index a
      // row. The shifts expect red in bits 16 to 23, as in ARGB8888; alpha is ignored.
      Uint32 p = static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
      if (!test(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF))) continue;
      box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
      box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
    }
  return box;
}

bool Red(int r, int g, int b) { return r > 150 && g < 90 && b < 90; }
bool Blue(int r, int g, int b) { return b > 150 && r < 90 && g < 90; }
bool Green(int r, int g, int b) { return g > 150 && r < 90 && b < 90; }
// The same colours reddened by a hurt figure's tint.
bool Bluish(int r, int g, int b) { return b > 100 && r < 90 && g < 90; }
bool Greenish(int r, int g, int b) { return g > 100 && r < 90 && b < 90; }

// A figure in parts: green legs, a blue body (inked, over the legs' top) holding a
// yellow sheathed hilt, a red weapon arm hanging from its shoulder with a white blade.
constexpr std::string_view kParts =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 512 512'>"
    "<g id=\"legs\" data-pivot=\"256 300\"><rect x='216' y='296' width='80' height='204' fill='#00FF00'/></g>"
    "<g id=\"body\" data-pivot=\"256 300\"><rect x='206' y='120' width='100' height='190' fill='#0000FF' "
    "stroke='#1b1420' stroke-width='8'/><g id=\"hilt\"><rect x='190' y='280' width='40' height='14' "
    "fill='#FFFF00'/></g></g>"
    "<g id=\"arm_front\" data-pivot=\"300 140\"><rect x='290' y='130' width='24' height='170' fill='#FF0000' "
    "stroke='#1b1420' stroke-width='6'/><g id=\"blade\"><rect x='300' y='60' width='8' height='230' "
    "fill='#FFFFFF'/></g></g></svg>";

bool Yellow(int r, int g, int b) { return r > 150 && g > 150 && b < 90; }
bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

TEST(SvgArt, RecolorSwapsEveryColourOnceInAnyCase) {
  std::string svg = "<path fill='#B8322A' stroke='#2f4a3a'/><g data-x='#b8322a0' fill='#b8322a'/>";
  // Each colour maps to the other, so replacing one after the other would turn everything into a
  // single colour; both must be swapped in one pass.
  SvgColorSwaps swap = {{"#b8322a", "#2F4A3A"}, {"#2F4A3A", "#b8322a"}};
  EXPECT_EQ(RecolorSvg(svg, swap), "<path fill='#2F4A3A' stroke='#b8322a'/><g data-x='#b8322a0' fill='#2F4A3A'/>")
      << "a swap never feeds another, and longer hex runs are not colours";
  EXPECT_EQ(RecolorSvg(svg, {}), svg);
  EXPECT_EQ(RecolorSvg("#b8322", swap), "#b8322") << "a cut-off colour at the end is left alone";
}

TEST(SvgArt, RasterizesToFitAndRefusesWhatDoesNotParse) {
  // The caller owns the returned surface and must free it.
  SDL_Surface* s = RasterizeSvg(kBar, 64, 64);
  ASSERT_TRUE(s) << IMG_GetError();
  EXPECT_EQ(s->w, 64);
  EXPECT_EQ(s->h, 64);
  SDL_FreeSurface(s);
  for (std::string_view bad : {"no drawing here", "<svg xmlns='http://www.w3.org/2000/svg'><rect/></svg>", "<svg"})
    EXPECT_EQ(RasterizeSvg(bad, 64, 64), nullptr) << bad;
  EXPECT_EQ(RasterizeSvg(kBar, 0, 64), nullptr);
}

// The cache on a software renderer drawing into a plain surface.
struct SvgCacheTest : ::testing::Test {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  // Optional because both can be built only once the renderer exists, and must be gone before it
  // is.
  std::optional<DrawCalls> draw;
  std::optional<SvgCache> cache;
  void SetUp() override {
    ASSERT_TRUE(renderer);
    draw.emplace(renderer);
    cache.emplace(*draw);
  }
  void TearDown() override {
    // The reverse of the order of creation: the cache draws through the draw calls, these through
    // the renderer, and the renderer writes into the surface.
    cache.reset();
    draw.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  bool Draw(const Sprite& sprite, float w, float h) { return cache->Draw(sprite, {0, 0, w, h}, Color{}); }
};

TEST_F(SvgCacheTest, RasterizesOncePerSpriteAndNotableSize) {
  Sprite bar;
  bar.svg = kBar;
  Sprite blue = bar;
  // The key is in lower case while the art says #FF0000, so the match must ignore case.
  blue.svgColors = {{"#ff0000", "#0000ff"}};
  struct Step {
    const Sprite* sprite;
    float w, h;
    // The running total since the test began, not the number this step adds.
    int rasterizations;
  };
  const Step steps[] = {
      {&bar, 100, 100, 1},   // first sight
      {&bar, 100, 100, 1},   // the same again
      {&bar, 106, 104, 1},   // breathing: close enough
      {&bar, 200, 200, 2},   // a real change of size
      {&bar, 100, 100, 2},   // the small one is still kept
      {&blue, 100, 100, 3},  // another colour variant is another picture
      {&bar, 100, 300, 5},   // stretched: drawn to fit, then large enough to cover
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Draw(*s.sprite, s.w, s.h));
    EXPECT_EQ(cache->rasterizations(), s.rasterizations) << s.w << " x " << s.h;
  }
  Sprite broken;
  broken.svg = "<svg broken";
  EXPECT_FALSE(Draw(broken, 100, 100));
  // Another size is no reason to parse again: two failed draws raise the total from 5 to 6 just
  // once.
  EXPECT_FALSE(Draw(broken, 300, 300));
  EXPECT_EQ(cache->rasterizations(), 6) << "art that does not parse is tried once";
  EXPECT_FALSE(Draw(Sprite{}, 100, 100)) << "no art: the shape is drawn instead";
}

// Past its budget the cache lets the art used least lately go, never what this frame or the last
// drew: a screen whose art passes the budget keeps it, instead of rasterizing it every frame.
TEST_F(SvgCacheTest, KeepsItsBudgetButNeverTheArtOfTheLastTwoFrames) {
  SvgCache small(*draw, 3 * 100 * 100);
  Sprite bar;
  bar.svg = kBar;
  auto draw = [&](float side) { return small.Draw(bar, {0, 0, side, side}, Color{}); };
  int64_t most = 0;
  // A label that grows through many sizes, beside one drawn every frame.
  for (int frame = 0; frame < 12; ++frame) {
    ASSERT_TRUE(draw(100));
    ASSERT_TRUE(draw(40.f + 20.f * float(frame)));
    small.EndFrame();
    most = std::max(most, small.pixels());
  }
  EXPECT_LE(most, 3 * 100 * 100 + 2 * 260 * 260) << "at most the budget and the last two frames' sizes";
  const int made = small.rasterizations();
  ASSERT_TRUE(draw(100));
  EXPECT_EQ(small.rasterizations(), made) << "the art drawn every frame was never let go";
  // One frame's art far past the budget: kept through the next frame, none rasterized again.
  for (int frame = 0; frame < 3; ++frame) {
    for (float side : {400.f, 480.f, 580.f, 700.f}) ASSERT_TRUE(draw(side));
    small.EndFrame();
  }
  EXPECT_EQ(small.rasterizations(), made + 4) << "each size made once";
  EXPECT_GE(small.pixels(), 700 * 700 + 580 * 580 + 480 * 480 + 400 * 400);
}

// Only the part of a drawing that shows is drawn; an opaque drawing is drawn whole.
TEST_F(SvgCacheTest, CoverIsThePartThatShows) {
  // The bar spans 206 to 306 of 512, about 0.40 to 0.60 of the width. A fully clear drawing gives
  // an empty part at 0, which is still an answer and not a failure.
  struct Case {
    const char* what;
    std::string_view svg;
    float x0, x1;  // the part's left and right edges, shares of the width (±0.02)
    bool solid;
  };
  const Case cases[] = {
      {"a bar in the middle", kBar, 206.f / 512.f, 306.f / 512.f, false},
      {"a filled square",
       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
       "<rect width='10' height='10' fill='#00ff00'/></svg>",
       0.f, 1.f, true},
      {"nothing but clear",
       "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
       "<rect width='10' height='10' fill='#00ff00' fill-opacity='0'/></svg>",
       0.f, 0.f, false},
  };
  for (const Case& c : cases) {
    Sprite art;
    art.svg = c.svg;
    auto cover = cache->Cover(art, 100, 100);
    ASSERT_TRUE(cover) << c.what;
    EXPECT_NEAR(cover->part.x, c.x0, 0.02f) << c.what;
    EXPECT_NEAR(cover->part.x + cover->part.w, c.x1, 0.02f) << c.what;
    EXPECT_EQ(cover->solid, c.solid) << c.what;
  }
  Sprite bar;
  bar.svg = kBar;
  // A blue ground under the drawing, so that red pixels come from the bar alone.
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 255));
  ASSERT_TRUE(Draw(bar, 200, 200));
  Box red = Where(*target, Red), blue = Where(*target, Blue);
  EXPECT_NEAR(red.cx(), 100.f, 1.5f);
  // The bar takes 100 of the art's 512 units, so about 39 of the 200 pixels drawn.
  EXPECT_NEAR(float(red.w()), 200.f * 100.f / 512.f, 2.f);
  EXPECT_EQ(blue.w(), 400) << "the clear sides are left as they were";
}

// A camera looking down +Z at a figure standing on the origin, 4 units tall.
struct FigureDrawTest : ::testing::Test {
  World w;
  GameObject* figure = nullptr;
  SpriteRenderer* renderer = nullptr;
  Animator* animator = nullptr;
  void SetUp() override {
    auto* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->background = Color::Rgb255(0, 0, 128);
    cam->transform.localPosition = {0, 2, -10};
    figure = w.CreateObject("Samurai");
    renderer = figure->AddComponent<SpriteRenderer>();
    renderer->size = {4, 4};
    renderer->pivot = {0.5f, 0.f};
    animator = figure->AddComponent<Animator>();
    UseArt(kBar, {});
    w.StepFrames(1);
  }
  void UseArt(std::string_view svg, SvgColorSwaps swaps) {
    Sprite s;
    s.shape = Sprite::Shape::None;
    s.svg = svg;
    s.svgColors = std::move(swaps);
    renderer->sprite = MakeSprite(s);
  }
  void UseShape() {
    Sprite s;
    s.fill = {1, 0, 0, 1};
    renderer->sprite = MakeSprite(s);
  }
  // Faces the way on screen: +1 right, -1 left.
  void Face(float side) { figure->transform.LookAt({side, 0, 0}); }
  // Plays the state to its end (or a good while into a loop).
  void PlayOut(const std::string& state) {
    animator->Play(state);
    w.StepFrames(int(std::ceil(animator->currentStateInfo().length * 30.f)) + 2);
  }
  Box RedNow() {
    SurfacePtr s = RenderToSurface(w, kW, kH);
    EXPECT_TRUE(s);
    return s ? Where(*s, Red) : Box{};
  }
  // The frame drawn afresh, the figures by their parts even at rest when asked.
  SurfacePtr Frame(bool partsAlways = false) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface.get());
    {
      SdlRenderer painter(soft);
      painter.figures().partsAlways = partsAlways;
      painter.DrawFrame(w, kW, kH);
      SDL_RenderFlush(soft);
    }
    SDL_DestroyRenderer(soft);
    return surface;
  }
  // Plays `state` for a share of its length.
  void PlayInto(const std::string& state, float share) {
    animator->Play(state);
    w.StepFrames(std::max(1, int(share * animator->currentStateInfo().length * 30.f)));
  }
};

TEST_F(FigureDrawTest, StandingFigureIsDrawnFromItsFeetAndFallsOverWhenDown) {
  for (bool vector : {true, false}) {
    SCOPED_TRACE(vector ? "vector art" : "drawn shape");
    vector ? UseArt(kBar, {}) : UseShape();
    if (!vector) renderer->size = {1, 4};  // the shape fills its rectangle: a bar of the same height
    Face(1.f);
    PlayOut("Idle");
    Box standing = RedNow();
    ASSERT_FALSE(standing.empty());
    // The art's bar is 488 by 100, nearly 5 to 1, and the shape 4 to 1, so both pass 3 to 1 with
    // room for rounding.
    EXPECT_GT(standing.h(), 3 * standing.w());
    // The camera looks at mid-height, so the feet lie half the figure's height below the picture's
    // centre line.
    EXPECT_NEAR(standing.maxY, kH / 2 + standing.h() / 2, 4) << "the feet rest on the ground point";
    PlayOut("Down");
    Box down = RedNow();
    ASSERT_FALSE(down.empty());
    EXPECT_GT(down.w(), 3 * down.h()) << "lying on the ground";
    EXPECT_NEAR(down.maxY, standing.maxY, 6) << "where it stood";
    EXPECT_LT(down.cx(), standing.cx()) << "on its back, away from the way it faces";
    Face(-1.f);
    // No frame is stepped after turning, so the side it falls to has to follow the transform when
    // the picture is drawn.
    EXPECT_GT(RedNow().cx(), standing.cx()) << "facing left it falls to the right";
    renderer->size = {4, 4};
  }
}

TEST_F(FigureDrawTest, EachStateMovesThePicture) {
  Face(1.f);
  PlayOut("Idle");
  Box idle = RedNow();
  // The lunge at its furthest, the recoil at its strongest, seated in the hub.
  animator->Play("NATK");
  // Stops at 45 percent of the attack, cut down to whole frames: a one second state would run 13.
  w.StepFrames(int(0.45f * animator->currentStateInfo().length * 30.f));
  EXPECT_GT(RedNow().cx(), idle.cx() + 10) << "lunges the way it faces";
  animator->Play("Damage");
  w.StepFrames(5);  // past the blend from the lunge, still well knocked back
  EXPECT_LT(RedNow().cx(), idle.cx() - 5) << "knocked back";
  PlayOut("Sit");
  Box seated = RedNow();
  EXPECT_LT(seated.h(), idle.h() * 0.85f);
  EXPECT_NEAR(seated.maxY, idle.maxY, 3) << "sitting on the same spot";
}

// The weapon arm turns about its shoulder through a cut while the legs keep their shape;
// hurt, the body is thrown back from the hips over legs that stay.
TEST_F(FigureDrawTest, APosedFigureMovesItsPartsAgainstEachOther) {
  UseArt(kParts, {});
  Face(1.f);
  PlayOut("Idle");
  SurfacePtr rest = Frame();
  const Box arm = Where(*rest, Red), legs = Where(*rest, Green);
  ASSERT_FALSE(arm.empty() || legs.empty());
  ASSERT_GT(arm.h(), 4 * arm.w()) << "the arm hangs";
  PlayInto("NATK", 0.45f);  // the blade at the end of the cut
  SurfacePtr cut = Frame();
  const Box armCut = Where(*cut, Red), legsCut = Where(*cut, Green);
  EXPECT_GT(armCut.w(), armCut.h()) << "the arm has swung about its shoulder";
  EXPECT_NEAR(legsCut.h(), legs.h(), legs.h() * 0.1f) << "the legs stand as they did";
  EXPECT_NEAR(legsCut.w(), legs.w(), legs.w() * 0.4f);
  PlayOut("Idle");
  PlayInto("Damage", 0.3f);  // past the change from the rest, still well thrown back
  SurfacePtr hurt = Frame();
  const Box body = Where(*rest, Blue), bodyHurt = Where(*hurt, Bluish), legsHurt = Where(*hurt, Greenish);
  ASSERT_FALSE(bodyHurt.empty() || legsHurt.empty());
  EXPECT_LT(bodyHurt.minX - legsHurt.minX, body.minX - legs.minX - 5) << "the body leans back over the legs";
  EXPECT_NEAR(legsHurt.h(), legs.h(), legs.h() * 0.1f);
}

// Laid on each other at rest the parts are the whole drawing, to within a shade at the edges.
TEST_F(FigureDrawTest, ThePartsAtRestAreTheWholeDrawing) {
  UseArt(kParts, {});
  Face(1.f);
  PlayOut("Idle");
  SurfacePtr whole = Frame(false), parts = Frame(true);
  const Box drawn = Where(*whole, [](int r, int g, int b) { return r + g + b > 200; });
  ASSERT_FALSE(drawn.empty());
  int off = 0, worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Uint32 p = static_cast<Uint32*>(whole->pixels)[y * (whole->pitch / 4) + x];
      Uint32 q = static_cast<Uint32*>(parts->pixels)[y * (parts->pitch / 4) + x];
      int d = 0;
      for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
      worst = std::max(worst, d);
      off += d > 16;
    }
  EXPECT_LE(off, drawn.w() * drawn.h() / 100) << "pixels off by more than a shade (worst " << worst << ")";
}

// A drawing without parts (no joints) is drawn whole in every pose: seated, it folds as one.
TEST_F(FigureDrawTest, ADrawingWithoutPartsIsDrawnWhole) {
  Face(1.f);
  PlayOut("Idle");
  SurfacePtr rest = Frame(true);
  const Box standing = Where(*rest, Red);
  ASSERT_FALSE(standing.empty());
  PlayInto("NATK", 0.25f);
  SurfacePtr cut = Frame(true);
  EXPECT_NEAR(float(Where(*cut, Red).w()), float(standing.w()), standing.w() * 0.5f + 4.f)
      << "one bar, not pieces flung apart";
  PlayOut("Sit");
  EXPECT_LT(Where(*Frame(true), Red).h(), standing.h() * 0.8f);
}

// A sword in hand leaves the hip's hilt out, a sheathed one the blade in the hand, drawn
// whole or in parts; a figure that carries no sword shows both.
TEST_F(FigureDrawTest, TheSwordIsDrawnWhereItIsCarried) {
  UseArt(kParts, {});
  Face(1.f);
  auto* sword = figure->AddComponent<SwordCarry>();
  for (const char* state : {"Idle", "NATK"}) {
    SCOPED_TRACE(state);
    PlayInto(state, 0.45f);
    sword->drawn = true;
    SurfacePtr drawn = Frame();
    EXPECT_TRUE(Where(*drawn, Yellow).empty()) << "no hilt at the hip";
    EXPECT_FALSE(Where(*drawn, White).empty()) << "the blade in hand";
    EXPECT_FALSE(Where(*drawn, Blue).empty()) << "the rest of the hip's part stays";
    sword->drawn = false;
    SurfacePtr sheathed = Frame();
    EXPECT_FALSE(Where(*sheathed, Yellow).empty());
    EXPECT_TRUE(Where(*sheathed, White).empty());
    EXPECT_FALSE(Where(*sheathed, Red).empty()) << "the hand stays";
    sword->enabled = false;
    SurfacePtr both = Frame();
    EXPECT_FALSE(Where(*both, Yellow).empty());
    EXPECT_FALSE(Where(*both, White).empty());
    sword->enabled = true;
  }
}

TEST_F(FigureDrawTest, ColourVariantRecolorsTheArt) {
  UseArt(kBar, {{"#ff0000", "#0000ff"}});
  SurfacePtr s = RenderToSurface(w, kW, kH);
  ASSERT_TRUE(s);
  // No red may be left, which shows that the swap replaced the colour and did not draw over it.
  EXPECT_TRUE(Where(*s, Red).empty());
  EXPECT_FALSE(Where(*s, Blue).empty());
}

// --- the hosts: frame bounds, keys and the window's own keys

struct KeyLog : Component {
  std::vector<std::string> seen;
  void Update() override {
    for (const char* k : {"Space", "A", "7", "F11", "F12", "Escape"})
      if (world().input.WasKeyPressed(k)) seen.push_back(k);
  }
};

// Queues a key-down with no matching key-up. Whether it counts as a new press rests on the repeat
// flag, so a key can be pressed again in the next frame without being released.
void PushKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

struct HostKeysTest : ::testing::Test {
  World w;
  TempDir dir;
  KeyLog* log = nullptr;
  void SetUp() override {
    // The dummy drivers let the window host run on machines with no display or sound device.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Screenshots are written to this folder, so each test gets an empty one and numbering starts
    // at 1.
    w.services.storage->SetDataDir(dir.path() + "/data");
    log = w.CreateObject("Keys")->AddComponent<KeyLog>();
    auto* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
  }
  void TearDown() override {
    // Hints are global to the process and would otherwise carry over into later tests.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
};

TEST_F(HostKeysTest, HeadlessAndWindowStopAfterTheirFrames) {
  HostOptions o;
  o.width = 135;
  o.height = 240;
  o.frames = 7;
  int seen = 0;
  ASSERT_EQ(RunHeadless(w, o, [&] { ++seen; }), 0);
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(w.time.frameCount, 7);
  // Seven steps of 1/30 second, about 0.233, however fast the loop really ran.
  EXPECT_NEAR(w.time.time, 7.0 / 30.0, 1e-6) << "fixed frames, whatever the wall clock";
  o.frames = 3;
  // With seconds set as well, the frame count still ends the run after exactly 3.
  o.seconds = 5;
  seen = 0;
  ASSERT_EQ(RunWindow(w, o, [&] { ++seen; }), 0);
  EXPECT_EQ(seen, 3);
}

TEST_F(HostKeysTest, WindowPassesKeysAndTakesItsScreenshotAndFullscreenKeys) {
  HostOptions o;
  o.width = 135;
  o.height = 240;
  o.seconds = 5;
  int frame = 0;
  int widthAfterF11 = 0;
  // Called once per frame; the events it queues reach the world through SDL's own queue, like real
  // ones. No frame count is set, so the quit event in frame 6 ends the run.
  auto script = [&] {
    switch (++frame) {
      case 1:
        PushKey(SDLK_SPACE), PushKey(SDLK_a), PushKey(SDLK_7), PushKey(SDLK_F5);
        break;
      case 2:
        PushKey(SDLK_SPACE, true);  // the key held: no new press
        PushKey(SDLK_F12);
        break;
      case 3:
        PushKey(SDLK_F12);
        // Pushed after F12, so the second screenshot is taken at the old size of 135.
        PushKey(SDLK_F11);
        break;
      case 5:
        // Read two frames after F11 was queued, which leaves time for the new size to reach the
        // screen service.
        widthAfterF11 = w.services.screen->width;
        PushKey(SDLK_ESCAPE);
        break;
      case 6: {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        break;
      }
      default:
        break;
    }
  };
  ASSERT_EQ(RunWindow(w, o, script), 0);
  // F11 stands before the second F12 although it was pushed after it, because KeyLog checks it
  // first. Space appears once, as its repeat is dropped, and the window's own keys are still
  // passed on to the world.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"Space", "A", "7", "F12", "F11", "F12", "Escape"}));
  namespace fs = std::filesystem;
  for (const char* name : {"screenshot-0001.png", "screenshot-0002.png"}) {
    std::string path = dir.path() + "/data/" + name;
    ASSERT_TRUE(fs::exists(path)) << name;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 135);
    SDL_FreeSurface(png);
  }
  SDL_DisplayMode desktop;
  // The size is compared only if the desktop can be asked for it and differs from the window's
  // 135, since equal widths would prove nothing.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w != 135)
    EXPECT_EQ(widthAfterF11, desktop.w) << "F11 fills the desktop";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace kagura
