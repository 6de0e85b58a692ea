/*
 * Checks the application at three depths: argument lists go through ParseArguments, short headless
 * runs go through RunGame, and the hub is drawn to a surface whose pixels are examined. The parser
 * cases look at the exit status and the number of error lines, then at the values stored. The run
 * test plays twice from one seed in separate folders and compares the two save files. The picture
 * test converts the title's canvas rectangle to pixels and compares brightness inside and beside
 * it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "app/App.h"
#include "core/SaveData.h"
#include "platform/Ui.h"
#include "platform/sdl/SdlHost.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

// The program name goes in before the pointers are collected, because inserting afterwards could
// move the strings the pointers refer to.
std::optional<int> Parse(std::vector<std::string> args, AppOptions& o) {
  args.insert(args.begin(), "kagura");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseArguments(int(argv.size()), argv.data(), o);
}

TEST(Arguments, GoodAndBadCommandLines) {
  // An empty exit means the game may run; 0 ends it after the help, and 2 is a refusal.
  struct Case {
    std::vector<std::string> args;
    std::optional<int> exit;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--headless", "--seconds", "2", "--seed", "7", "--data-dir", "/tmp/x"}, std::nullopt},
      {{"--safe-area", "0,80,0,60"}, std::nullopt},
      {{"--help"}, 0},
      {{"--seconds", "soon"}, 2},
      {{"--seconds", "-1"}, 2},
      {{"--seconds", "inf"}, 2},
      {{"--seconds", "nan"}, 2},
      {{"--frames", "300"}, std::nullopt},
      {{"--frames", "0"}, 2},
      {{"--frames", "ten"}, 2},
      {{"--screenshot", "shot.JPG"}, std::nullopt},
      {{"--screenshot", "shot.gif"}, 2},
      {{"--screenshot", "png"}, 2},
      {{"--no-such-option"}, 2},
      {{"--safe-area", "1,2,3"}, 2},
      {{"--safe-area", "0,-5,0,0"}, 2},
      {{"--width", "10"}, 2},
      {{"--until", "ending"}, std::nullopt},
      {{"--until", "day:31"}, std::nullopt},
      {{"--until", "day:0"}, 2},
      {{"--until", "day:"}, 2},
      {{"--until", "soon"}, 2},
      {{"--until"}, 2},
      {{"--report", "run.svg"}, std::nullopt},
      {{"--report", "run.SVG"}, std::nullopt},
      {{"--report", "run.png"}, 2},
      {{"--report", ".svg"}, 2},
      {{"--report", "svg"}, 2},
      {{"--scene", "Battle"}, std::nullopt},
      {{"--scene", "Map"}, std::nullopt},
      {{"--scene", "Title"}, 2},
  };
  for (const Case& c : cases) {
    AppOptions o;
    // Output is drained in both streams even when unused, since a second capture of a stream
    // cannot begin while the first is open.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto got = Parse(c.args, o);
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, c.exit) << (c.args.empty() ? "(none)" : c.args[0]);
    if (c.exit == 2) {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
  }
  AppOptions o;
  // An optional holding 0 still counts as true, so this fails for any early exit, not just for
  // status 2.
  ASSERT_FALSE(Parse({"--headless", "--seconds", "2.5", "--seed", "7", "--safe-area", "0,80,0,60"}, o));
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.safeArea[1], 80);
  EXPECT_EQ(o.safeArea[3], 60);
  AppOptions goal;
  ASSERT_FALSE(Parse({"--until", "day:31"}, goal));
  EXPECT_EQ(goal.until.kind, RunGoal::Kind::Day);
  EXPECT_EQ(goal.until.day, 31);
  EXPECT_EQ(o.until.kind, RunGoal::Kind::None) << "no goal unless asked";
}

TEST(HeadlessRun, WritesTheSaveAndTheSameSeedGivesTheSameFile) {
  TempDir a, b;
  // Each run has an empty folder of its own, so the second cannot start from the first one's save.
  for (auto* dir : {&a, &b}) {
    AppOptions o;
    o.headless = true;
    o.seconds = 0.2;
    o.seed = 42;
    o.dataDir = dir->path();
    EXPECT_EQ(RunGame(o), 0);
  }
  auto fa = Storage(a.path()).ReadText(a.path() + "/savedata.json");
  auto fb = Storage(b.path()).ReadText(b.path() + "/savedata.json");
  ASSERT_TRUE(fa && fb);
  EXPECT_TRUE(ParseSaveData(*fa));
  EXPECT_EQ(*fa, *fb);
}

// Adds the three low colour bytes, giving 0 to 765. The pitch is in bytes, hence the division by 4
// for 32-bit pixels; the caller keeps x and y inside the surface.
int Brightness(const SDL_Surface& s, int x, int y) {
  Uint32 p = static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
  return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
}

using TitleScreenshot = GameFixture;

// The hub after the opening: the title drawn in its rectangle, plain background beside it.
TEST_F(TitleScreenshot, TitleTextInsideItsRectangleBackgroundOutside) {
  BootAfterOpening();
  PlaySeconds(1.f);
  auto shot = RenderToSurface(*world, 540, 960);
  ASSERT_TRUE(shot);
  Rect title = world->Find("Canvas/ResolutionChangePanelObj/TitleTx")->GetComponent<RectTransform>()->CanvasRect();
  // Canvas y grows upwards and pixel y downwards, at half scale: canvas (540, 1720) becomes pixel
  // (270, 100).
  auto toPixel = [](glm::vec2 c) { return glm::ivec2(int(c.x * 0.5f), int(960 - c.y * 0.5f)); };
  glm::ivec2 lo = toPixel({title.min.x, title.max.y}), hi = toPixel({title.max.x, title.min.y});
  ASSERT_TRUE(lo.x > 20 && lo.y > 0 && hi.x < 540 && hi.y < 960) << "the title lies on the screen";
  // Column 10 lies left of the title because lo.x was asserted to be above 20.
  const int background = Brightness(*shot, 10, lo.y + 5);
  int textPixels = 0;
  std::set<int> shades;
  for (int y = lo.y; y < hi.y; ++y)
    for (int x = lo.x; x < hi.x; ++x) {
      int v = Brightness(*shot, x, y);
      textPixels += v > background + 200;
      shades.insert(v);
    }
  EXPECT_GT(textPixels, 500) << "bright gold strokes of 神楽";
  EXPECT_GT(shades.size(), 10u) << "anti-aliased glyph edges";
  for (int y = lo.y; y < hi.y; y += 7) EXPECT_EQ(Brightness(*shot, 8, y), background) << "left of the title at " << y;
}

}  // namespace
}  // namespace kagura
