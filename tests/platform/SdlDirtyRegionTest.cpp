#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/DirtyRegion.h"

namespace kagura {
namespace {

constexpr int kW = 540, kH = 960;

long Area(const DirtyRegion& d) {
  long a = 0;
  for (const SDL_Rect& r : d.rects()) a += long(r.w) * r.h;
  return a;
}

// Whether some rectangle of the region holds the whole place.
bool Holds(const DirtyRegion& d, const SDL_FRect& f) {
  for (const SDL_Rect& r : d.rects())
    if (float(r.x) <= f.x && float(r.y) <= f.y && f.x + f.w <= float(r.x + r.w) && f.y + f.h <= float(r.y + r.h))
      return true;
  return false;
}

DrawOp Fill(float x, float y, float w, float h, Color c = {1, 0, 0, 1}) {
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.rect = {x, y, w, h};
  op.color = c;
  return op;
}

DrawOp Clip(int x, int y, int w, int h) {
  DrawOp op;
  op.kind = DrawOp::Kind::Clip;
  op.clip = {x, y, w, h};
  return op;
}

DrawOp Unclip() { return Clip(0, 0, -1, -1); }

TEST(SdlDirtyRegion, PlacesJoinOnlyWhereThatDrawsLittleMore) {
  struct Case {
    const char* what;
    std::vector<SDL_FRect> places;
    size_t rects;
  };
  const Case cases[] = {
      {"one inside another", {{100, 100, 200, 200}, {150, 150, 50, 50}}, 1},
      {"side by side", {{100, 100, 100, 100}, {200, 100, 100, 100}}, 1},
      {"far apart", {{10, 10, 50, 50}, {400, 800, 50, 50}}, 2},
      // Touching at a corner, their union would draw two large empty squares.
      {"an L of long bars", {{0, 400, 400, 20}, {380, 0, 20, 400}}, 2},
  };
  for (const Case& c : cases) {
    DirtyRegion d(kW, kH);
    for (const SDL_FRect& p : c.places) d.Add(p);
    EXPECT_EQ(d.rects().size(), c.rects) << c.what;
    for (const SDL_FRect& p : c.places) EXPECT_TRUE(Holds(d, p)) << c.what;
  }
}

TEST(SdlDirtyRegion, ManyPlacesStayFewAndStillCoverEverything) {
  DirtyRegion d(kW, kH);
  std::vector<SDL_FRect> places;
  for (int i = 0; i < 12; ++i) places.push_back({float(40 * i), float(70 * i), 20, 20});
  for (const SDL_FRect& p : places) d.Add(p);
  EXPECT_LE(d.rects().size(), size_t(DirtyRegion::kMaxRects));
  for (const SDL_FRect& p : places) EXPECT_TRUE(Holds(d, p)) << p.x << "," << p.y;
  EXPECT_FALSE(d.all());
  d.Add({0, 0, kW * 0.8f, kH * 0.8f});
  EXPECT_TRUE(d.all()) << "most of the output: drawn whole";
}

// Steps both frames draw in the same order paint the same; only the others count.
TEST(SdlDirtyRegion, OnlyTheStepsThatChangedAreMarked) {
  // Steps 1 and 2 overlap: which lies on top shows.
  const std::vector<DrawOp> base = {Fill(0, 0, 540, 960, {0.2f, 0.2f, 0.2f, 1}), Fill(20, 100, 60, 60),
                                    Fill(50, 120, 60, 60, {0, 0, 1, 1}), Fill(20, 700, 60, 60), Fill(300, 700, 60, 60)};
  const SDL_FRect added{200, 400, 40, 40};
  std::vector<DrawOp> inserted = base;
  inserted.insert(inserted.begin() + 3, Fill(added.x, added.y, added.w, added.h, {0, 1, 0, 1}));
  std::vector<DrawOp> removed = base;
  removed.erase(removed.begin() + 2);
  std::vector<DrawOp> swapped = base;
  std::swap(swapped[1], swapped[2]);
  struct Case {
    const char* what;
    const std::vector<DrawOp>& before;
    const std::vector<DrawOp>& now;
    SDL_FRect place;  // what must be drawn again
  };
  const Case cases[] = {
      {"a step added among others", base, inserted, added},
      {"a step gone from among others", base, removed, {50, 120, 60, 60}},
      {"two steps in another order", base, swapped, {50, 120, 30, 40}},
  };
  for (const Case& c : cases) {
    DirtyRegion d(kW, kH);
    AddDifferences(c.before, c.now, 1.f, d);
    EXPECT_TRUE(Holds(d, c.place)) << c.what;
    EXPECT_LT(Area(d), 2 * 70 * 70) << c.what << ": the unchanged steps are not drawn again";
  }
  DirtyRegion same(kW, kH);
  AddDifferences(base, base, 1.f, same);
  EXPECT_TRUE(same.empty());
}

// A clip paints nothing, but the steps drawn in it paint elsewhere once it changes.
TEST(SdlDirtyRegion, AStepDrawnInAnotherClipIsMarked) {
  const DrawOp panel = Fill(100, 100, 300, 300);
  const std::vector<DrawOp> clipped = {Fill(0, 0, 10, 10), Clip(150, 150, 100, 100), panel, Unclip()};
  const std::vector<DrawOp> open = {Fill(0, 0, 10, 10), panel};
  for (auto [before, now] : {std::pair{&clipped, &open}, std::pair{&open, &clipped}}) {
    DirtyRegion d(kW, kH);
    AddDifferences(*before, *now, 1.f, d);
    EXPECT_TRUE(Holds(d, panel.rect));
    EXPECT_FALSE(Holds(d, {0, 0, 3, 3})) << "a lifted clip marks no corner";
  }
}

// A bar that fills up is one step drawn in a clip that grows: only the strip it gained
// (or lost) changes, unless the step also moved among the others, over which it then lies otherwise.
TEST(SdlDirtyRegion, AFillingBarMarksOnlyItsNewStrip) {
  const DrawOp bar = Fill(20, 100, 300, 20), under = Fill(0, 90, 540, 40, {0, 0, 1, 1});
  auto filled = [&](int w) { return std::vector<DrawOp>{under, Clip(20, 100, w, 20), bar, Unclip()}; };
  struct Case {
    const char* what;
    std::vector<DrawOp> before, now;
    SDL_FRect place;  // what must be drawn again
    long most;        // pixels at most
  };
  const Case cases[] = {
      {"filling up", filled(100), filled(110), {120, 100, 10, 20}, 16 * 26},
      {"emptying", filled(110), filled(100), {120, 100, 10, 20}, 16 * 26},
      {"put under the other in another clip",
       filled(100),
       {Clip(20, 100, 110, 20), bar, Unclip(), under},
       {20, 100, 110, 20},
       120 * 26},
  };
  for (const Case& c : cases) {
    DirtyRegion d(kW, kH);
    AddDifferences(c.before, c.now, 1.f, d);
    EXPECT_TRUE(Holds(d, c.place)) << c.what;
    EXPECT_LE(Area(d), c.most) << c.what;
  }
}

TEST(SdlDirtyRegion, HiddenStepsChangeNothing) {
  const std::vector<DrawOp> before = {Fill(100, 100, 50, 50), Fill(0, 0, 540, 960)};
  const std::vector<DrawOp> now = {Fill(100, 100, 50, 50, {0, 0, 1, 1}), Fill(0, 0, 540, 960)};
  const std::vector<bool> hidden = {true, false};
  DirtyRegion d(kW, kH);
  AddDifferences(before, now, 1.f, d, &hidden, &hidden);
  EXPECT_TRUE(d.empty());
}

}  // namespace
}  // namespace kagura
