#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/sdl/DrawCalls.h"
#include "platform/sdl/SdlHost.h"

namespace kagura {
namespace {

constexpr int kW = 64, kH = 48;

// A software renderer over a patterned ground, and a see-through texture with soft edges to draw.
struct SdlDrawCalls : ::testing::Test {
  SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
  SDL_Texture* art = nullptr;

  void SetUp() override {
    ASSERT_TRUE(renderer);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 20, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(s);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const Uint32 a = Uint32(std::min(255, 40 + 12 * x)), c = Uint32(200 - 8 * y);
        static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = (a << 24) | (c << 16) | (Uint32(90) << 8) | 250u;
      }
    art = SDL_CreateTextureFromSurface(renderer, s.get());
    ASSERT_TRUE(art);
    SDL_SetTextureBlendMode(art, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(art, SDL_ScaleModeLinear);
  }
  void TearDown() override {
    if (art) SDL_DestroyTexture(art);
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  void Ground() {
    for (int y = 0; y < kH; y += 8)
      for (int x = 0; x < kW; x += 8) {
        SDL_SetRenderDrawColor(renderer, Uint8(x * 4), Uint8(y * 5), 120, 255);
        SDL_Rect cell{x, y, 8, 8};
        SDL_RenderFillRect(renderer, &cell);
      }
  }
  // The picture after drawing over the ground; each pixel's channels packed as read.
  std::vector<Uint32> Picture(const std::function<void()>& draw) {
    Ground();
    draw();
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const Uint32*>(target->pixels);
    return {p, p + kW * kH};
  }
};

int Farthest(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
  return most;
}

// A tint held over frames is drawn from a copy made once, and looks as the tinted
// texture does: tinted colour and alpha, blended, added and stretched. The copy is one
// new texture, drawn into with two switches of the render target.
TEST_F(SdlDrawCalls, AHeldTintDrawsFromACopyThatLooksTheSame) {
  struct Case {
    const char* what;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_FRect dst;
    int tolerance;  // the alpha is rounded twice
  };
  const Case cases[] = {
      {"tinted", SDL_BLENDMODE_BLEND, 200, 120, 90, 255, {5, 6, 20, 16}, 1},
      {"faded", SDL_BLENDMODE_BLEND, 255, 255, 255, 140, {5, 6, 20, 16}, 2},
      {"stretched", SDL_BLENDMODE_BLEND, 180, 255, 200, 200, {3, 2, 50, 40}, 2},
      {"added", SDL_BLENDMODE_ADD, 150, 100, 255, 120, {10, 8, 30, 24}, 1},
  };
  for (const Case& c : cases) {
    DrawCalls draw(renderer);
    SDL_SetTextureBlendMode(art, c.blend);
    SDL_SetTextureColorMod(art, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(art, c.a);
    auto frame = [&] {
      auto picture = Picture([&] { draw.Copy(art, nullptr, c.dst); });
      draw.EndFrame();
      return picture;
    };
    const std::vector<Uint32> first = frame();
    EXPECT_EQ(draw.made(), 0) << c.what << ": asked for, not yet made";
    EXPECT_EQ(draw.created(), 0) << c.what;
    const std::vector<Uint32> second = frame();
    EXPECT_EQ(draw.made(), 1) << c.what;
    EXPECT_LE(Farthest(first, second), c.tolerance) << c.what;
    EXPECT_EQ(frame(), second) << c.what << ": the same copy again";
    EXPECT_NE(first, Picture([] {})) << c.what << ": the texture shows";
    EXPECT_EQ(draw.created(), 1) << c.what;
    EXPECT_EQ(draw.targetSwitches(), 2) << c.what << ": into the copy and back";
    EXPECT_EQ(draw.destroyed(), 0) << c.what;
  }
}

// A small part held in its tint (a rounded box's corner, plain or a little stretched) is
// drawn tinted as it is, frame after frame: no copy, no texture, no target switch.
TEST_F(SdlDrawCalls, ASmallPartHeldInItsTintGetsNoCopy) {
  const SDL_Rect corner{2, 3, 8, 8};
  for (const SDL_FRect dst : {SDL_FRect{5, 6, 8, 8}, SDL_FRect{5, 6, 12, 12}}) {
    DrawCalls draw(renderer);
    SDL_SetTextureBlendMode(art, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(art, 200, 120, 90);
    SDL_SetTextureAlphaMod(art, 200);
    const std::vector<Uint32> direct = Picture([&] { SDL_RenderCopyF(renderer, art, &corner, &dst); });
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(Picture([&] { draw.Copy(art, &corner, dst); }), direct) << dst.w << ", frame " << frame;
      draw.EndFrame();
    }
    EXPECT_EQ(draw.made(), 0) << dst.w;
    EXPECT_EQ(draw.created(), 0) << dst.w;
    EXPECT_EQ(draw.targetSwitches(), 0) << dst.w;
  }
}

// A stretch whose tint changes every frame (a spark fading) is drawn from one copy of
// the stretch alone, tinted as it is drawn, and looks as the tinted stretch does; an
// unstretched one, whose tinted draw is no slower than a copy's, gets none.
TEST_F(SdlDrawCalls, AFadingStretchDrawsFromOneCopyOfTheStretch) {
  for (const SDL_FRect dst : {SDL_FRect{3, 2, 50, 40}, SDL_FRect{5, 6, 20, 16}}) {
    const bool stretched = dst.w != 20.f;
    DrawCalls draw(renderer);
    SDL_SetTextureBlendMode(art, SDL_BLENDMODE_ADD);
    for (Uint8 alpha = 250; alpha > 150; alpha -= 20) {
      SDL_SetTextureColorMod(art, 200, alpha, 90);
      SDL_SetTextureAlphaMod(art, alpha);
      const std::vector<Uint32> direct = Picture([&] { SDL_RenderCopyF(renderer, art, nullptr, &dst); });
      const std::vector<Uint32> drawn = Picture([&] { draw.Copy(art, nullptr, dst); });
      draw.EndFrame();
      EXPECT_LE(Farthest(direct, drawn), 2) << int(alpha);
    }
    EXPECT_EQ(draw.made(), stretched ? 1 : 0);
    EXPECT_EQ(draw.hits(), stretched ? 3 : 0) << "the frames after the copy was made";
  }
}

// A turned texture is sampled without filtering: every pixel lands within a texel of the
// filtered picture, and the texture keeps its own filtering for its other draws. Untinted
// it is turned straight from the texture, nothing made or drawn into; with a held tint,
// from a copy tinted at the texture's own size once the tint is seen again, which looks
// as the tinted turn does.
TEST_F(SdlDrawCalls, ATurnedTextureLandsWhereTheFilteredTurnDoes) {
  auto covered = [&](const std::vector<Uint32>& p, const std::vector<Uint32>& ground) {
    int n = 0;
    for (size_t i = 0; i < p.size(); ++i) n += p[i] != ground[i];
    return n;
  };
  const std::vector<Uint32> ground = Picture([] {});
  const SDL_FRect dst{15, 10, 30, 24};
  const int filtered =
      covered(Picture([&] { SDL_RenderCopyExF(renderer, art, nullptr, &dst, 20.0, nullptr, SDL_FLIP_NONE); }), ground);
  struct Case {
    const char* what;
    Uint8 r, g, b;
    long long copies;
  };
  for (const Case& c : {Case{"untinted", 255, 255, 255, 0}, Case{"tinted", 200, 160, 255, 1}}) {
    DrawCalls draw(renderer);
    SDL_SetTextureColorMod(art, c.r, c.g, c.b);
    auto frame = [&] {
      auto picture = Picture([&] { draw.Copy(art, nullptr, dst, 20.0); });
      draw.EndFrame();
      return picture;
    };
    const std::vector<Uint32> first = frame(), second = frame();
    EXPECT_NEAR(covered(first, ground), filtered, filtered / 10) << c.what;
    EXPECT_LE(Farthest(first, second), 2) << c.what;
    EXPECT_EQ(frame(), second) << c.what;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(art, &mode);
    EXPECT_EQ(mode, SDL_ScaleModeLinear) << c.what;
    EXPECT_EQ(draw.made(), c.copies) << c.what;
    EXPECT_EQ(draw.created(), c.copies) << c.what;
    EXPECT_EQ(draw.targetSwitches(), 2 * c.copies) << c.what;
  }
}

// A look that comes back (a figure breathing through its sizes) finds its copy kept; a
// fleeting one never gets one; copies go when long unused, over the budget (the least
// used first) and with their texture.
TEST_F(SdlDrawCalls, CopiesAreKeptForLooksThatComeBackWithinABudget) {
  DrawCalls draw(renderer);
  auto ask = [&](const SDL_FRect& dst = {0, 0, 20, 16}) {
    draw.Copy(art, nullptr, dst);
    draw.EndFrame();
  };
  SDL_SetTextureColorMod(art, 100, 200, 250);
  ask();
  ask();
  ASSERT_EQ(draw.made(), 1);
  for (Uint8 shade = 10; shade < 60; shade += 10) {
    SDL_SetTextureColorMod(art, shade, 200, 250);
    ask();
  }
  for (long long f = 0; f < DrawCalls::kSweepFrames; ++f) draw.EndFrame();
  EXPECT_EQ(draw.made(), 1) << "a tint of one frame each gets no copy";
  EXPECT_EQ(draw.copies(), 1u) << "the fleeting ones are forgotten, the held one kept";
  SDL_SetTextureColorMod(art, 10, 200, 250);
  for (int gap = 0; gap < 4; ++gap) {
    ask();
    for (int f = 0; f < 3; ++f) draw.EndFrame();
  }
  EXPECT_EQ(draw.made(), 1) << "nor one that comes back now and then, each time a first";
  SDL_SetTextureColorMod(art, 100, 200, 250);
  const long long hits = draw.hits();
  ask();
  EXPECT_EQ(draw.made(), 1) << "the look came back to its copy";
  EXPECT_EQ(draw.hits(), hits + 1);
  for (long long f = 0; f <= DrawCalls::kKeepCopyFrames + DrawCalls::kSweepFrames; ++f) draw.EndFrame();
  EXPECT_EQ(draw.copies(), 0u) << "long unused";
  EXPECT_EQ(draw.destroyed(), 1);

  // Large looks, each held two frames: the budget holds, the latest look stays.
  const int side = 1200;
  for (int i = 0; i < 8; ++i) {
    const SDL_FRect big{0, 0, float(side + i), float(side)};
    ask(big);
    ask(big);
    EXPECT_LE(draw.pixels(), DrawCalls::kCopyBudgetPixels);
  }
  EXPECT_EQ(draw.made(), 1 + 8);
  const long long made = draw.made();
  ask({0, 0, float(side + 7), float(side)});
  EXPECT_EQ(draw.made(), made) << "the latest stayed";
  ask({0, 0, float(side), float(side)});
  ask({0, 0, float(side), float(side)});
  EXPECT_EQ(draw.made(), made + 1) << "the least used went";

  ASSERT_GT(draw.copies(), 0u);
  draw.Destroy(art);
  art = nullptr;
  EXPECT_EQ(draw.copies(), 0u);
  EXPECT_EQ(draw.pixels(), 0);
  EXPECT_EQ(draw.destroyed(), draw.created() + 1) << "every copy went, and the texture";
}

// A texture that is drawn into shows what it holds now, however it is drawn.
TEST_F(SdlDrawCalls, ATextureDrawnIntoIsNeverCopied) {
  DrawCalls draw(renderer);
  SDL_Texture* stage = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 12);
  ASSERT_TRUE(stage);
  SDL_SetTextureScaleMode(stage, SDL_ScaleModeLinear);
  SDL_SetTextureAlphaMod(stage, 200);
  auto frame = [&](Uint8 shade) {
    SDL_SetRenderTarget(renderer, stage);
    SDL_SetRenderDrawColor(renderer, shade, shade, shade, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    auto picture = Picture([&] { draw.Copy(stage, nullptr, {0, 0, float(kW), float(kH)}); });
    draw.EndFrame();
    return picture;
  };
  frame(40);
  const std::vector<Uint32> dark = frame(40), light = frame(220);
  EXPECT_EQ(draw.copies(), 0u);
  EXPECT_GT(int(light[kW * 10 + 10] & 255), int(dark[kW * 10 + 10] & 255) + 100) << "the new picture shows";
  draw.Destroy(stage);
}

// An untinted, unturned texture drawn at its own size is drawn as it is.
TEST_F(SdlDrawCalls, APlainTextureNeedsNoCopy) {
  DrawCalls draw(renderer);
  for (int i = 0; i < 3; ++i) {
    draw.Copy(art, nullptr, {4.5f, 4.25f, 20.f, 16.f});
    draw.EndFrame();
  }
  EXPECT_EQ(draw.copies(), 0u);
}

}  // namespace
}  // namespace kagura
