#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/sdl/PostEffect.h"
#include "platform/sdl/SdlHost.h"

namespace kagura {
namespace {

constexpr int kW = 180, kH = 320;

// A picture drawn by the software renderer over a patterned ground, so that blending shows.
SurfacePtr Paint(const std::function<void(SDL_Renderer*, PostEffect&)>& draw) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s.get()) : nullptr;
  if (!r) return nullptr;
  for (int y = 0; y < kH; y += 20)
    for (int x = 0; x < kW; x += 20) {
      SDL_SetRenderDrawColor(r, Uint8(x), Uint8(y / 2), Uint8(200 - x / 2), 255);
      SDL_Rect cell{x, y, 20, 20};
      SDL_RenderFillRect(r, &cell);
    }
  {
    DrawCalls clip(r);
    PostEffect post(clip);
    draw(r, post);
    SDL_RenderFlush(r);
  }
  SDL_DestroyRenderer(r);
  return s;
}

bool Same(const SDL_Surface& a, const SDL_Surface& b) {
  for (int y = 0; y < kH; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                    static_cast<const Uint8*>(b.pixels) + y * b.pitch, size_t(kW) * 4) != 0)
      return false;
  return true;
}

TEST(SdlPostEffect, TheLookCopiedFromItsStageSizedTextureIsTheStretchedLook) {
  for (float weight : {1.f, 0.6f}) {
    SurfacePtr stretched = Paint([&](SDL_Renderer*, PostEffect& p) { p.ApplyLook(kW, kH, weight); });
    SurfacePtr copied = Paint([&](SDL_Renderer*, PostEffect& p) {
      p.PrepareLook(kW, kH);
      p.ApplyLook(kW, kH, weight);
    });
    SurfacePtr plain = Paint([](SDL_Renderer*, PostEffect&) {});
    ASSERT_TRUE(stretched && copied && plain);
    EXPECT_TRUE(Same(*stretched, *copied)) << "weight " << weight;
    EXPECT_FALSE(Same(*plain, *copied)) << "the look shows at weight " << weight;
  }
}

// A stage of another size than the prepared one still gets its whole look.
TEST(SdlPostEffect, ALookOfAnotherSizeIsStretchedAsBefore) {
  SurfacePtr stretched = Paint([](SDL_Renderer*, PostEffect& p) { p.ApplyLook(kW / 2, kH / 2, 1.f); });
  SurfacePtr other = Paint([](SDL_Renderer*, PostEffect& p) {
    p.PrepareLook(kW, kH);
    p.ApplyLook(kW / 2, kH / 2, 1.f);
  });
  ASSERT_TRUE(stretched && other);
  EXPECT_TRUE(Same(*stretched, *other));
}

// Drawn in a clipped place, the glow of spots outside it is left out; the picture is the same.
TEST(SdlPostEffect, GlowInAPlaceDrawsWhatTheClipWouldLeave) {
  const std::vector<GlowSpot> spots = {{{10, 10, 40, 40}, {1, 0.8f, 0.3f, 1}},
                                       {{100, 200, 50, 60}, {0.4f, 0.6f, 1, 0.8f}},
                                       {{-80, 280, 60, 30}, {1, 1, 1, 1}}};
  for (SDL_Rect within : {SDL_Rect{0, 0, 90, 90}, SDL_Rect{80, 150, 100, 170}, SDL_Rect{0, 0, kW, kH}}) {
    auto draw = [&](bool narrowed) {
      return Paint([&](SDL_Renderer* r, PostEffect& p) {
        SDL_RenderSetClipRect(r, &within);
        p.ApplyGlow(1.f, spots, narrowed ? &within : nullptr);
      });
    };
    SurfacePtr all = draw(false), narrowed = draw(true);
    ASSERT_TRUE(all && narrowed);
    EXPECT_TRUE(Same(*all, *narrowed)) << within.x << "," << within.y;
  }
}

// A glow is drawn only as far as it adds a shade: past its reach the picture is
// the plain one, and within it the soft spot is all there, as bright as it should be.
TEST(SdlPostEffect, GlowIsDrawnAsFarAsItShows) {
  struct Case {
    const char* what;
    Color color;
    bool near;  // drawn only near its middle
  };
  const Case cases[] = {
      {"a bright spot", {1, 0.9f, 0.6f, 1}, false},
      {"a faint ground patch", {0.16f, 0.28f, 0.18f, 0.4f}, true},
      {"a dark patch", {0.10f, 0.08f, 0.14f, 0.85f}, true},
  };
  SurfacePtr plain = Paint([](SDL_Renderer*, PostEffect&) {});
  ASSERT_TRUE(plain);
  for (const Case& c : cases) {
    const GlowSpot spot{{40, 60, 100, 100}, c.color};
    const float reach = PostEffect::GlowReach(spot, 1.f);
    EXPECT_GT(reach, 0.f) << c.what;
    EXPECT_EQ(reach < 0.9f, c.near) << c.what;
    SurfacePtr lit = Paint([&](SDL_Renderer*, PostEffect& p) { p.ApplyGlow(1.f, {spot}); });
    ASSERT_TRUE(lit);
    const SDL_FRect r = PostEffect::GlowRect(spot);
    const float alpha = float(Color{1, 1, 1, 0.3f * c.color.a}.A8()) / 255.f;
    int worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float u = (float(x) + 0.5f - r.x) / r.w * 2.f - 1.f, v = (float(y) + 0.5f - r.y) / r.h * 2.f - 1.f;
        const float d = std::sqrt(u * u + v * v), glow = alpha * std::pow(std::max(0.f, 1.f - d), 2.f);
        const Uint32 a = static_cast<const Uint32*>(plain->pixels)[y * plain->pitch / 4 + x];
        const Uint32 b = static_cast<const Uint32*>(lit->pixels)[y * lit->pitch / 4 + x];
        const int channels[3] = {c.color.R8(), c.color.G8(), c.color.B8()};
        for (int k = 0; k < 3; ++k) {
          const int shift = 16 - 8 * k;
          const int added = int((b >> shift) & 0xFF) - int((a >> shift) & 0xFF);
          worst = std::max(worst, std::abs(added - int(std::lround(float(channels[k]) * glow))));
        }
      }
    // The glow texture is 64 pixels across, so its shades step a little.
    EXPECT_LE(worst, c.near ? 2 : 3) << c.what;
  }
  const GlowSpot unseen{{40, 60, 100, 100}, {0.004f, 0.004f, 0.004f, 0.2f}};
  EXPECT_EQ(PostEffect::GlowReach(unseen, 1.f), 0.f) << "a glow too faint to add a shade";
  EXPECT_EQ(PostEffect::GlowReach({{40, 60, 100, 100}, {1, 1, 1, 1}}, 0.f), 0.f) << "no weight, no glow";
}

}  // namespace
}  // namespace kagura
