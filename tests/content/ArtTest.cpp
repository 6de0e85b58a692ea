#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BackdropLight.h"
#include "content/EmbeddedData.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/SpriteCache.h"
#include "story/Tutorial.h"
#include "support/GameFixture.h"
#include "support/Pictures.h"

namespace kagura {
namespace {

class ArtTest : public GameFixture {};

// The image layout's three pictures: targeting and attacking; the turn order, the shared
// skill points and the break gauge; a charging youkai and its break.
TEST_F(ArtTest, TheTutorialPicturesAreThreeDrawingsInThePanelsProportions) {
  Boot();
  auto* tutorial = world->FindWithTag("GameController")->GetComponentInChildren<Tutorial>(true);
  ASSERT_TRUE(tutorial);
  constexpr int kW = 220, kH = 140;  // the panel's 880 × 560, a quarter
  std::vector<PicturePtr> pictures;
  for (const SpriteRef& s : tutorial->TutorialSprite) {
    ASSERT_TRUE(s && !s->svg.empty()) << "a drawing, not a lettered stand-in";
    EXPECT_TRUE(s->glyph.empty()) << "no text over the drawing";
    pictures.push_back(Rasterized(s->svg, kW, kH));
    ASSERT_TRUE(pictures.back());
    EXPECT_EQ(pictures.back()->w, kW);
    EXPECT_EQ(pictures.back()->h, kH) << "fills the panel's picture box";
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b)
      EXPECT_GT(DifferingPixels(*pictures[a], *pictures[b]), kW * kH / 8) << "pictures " << a << " and " << b;
}

// The scenery the story shows on the battle stage is drawn, in the game's ink, standing on the
// bottom edge like a figure, not a coloured box.
TEST_F(ArtTest, TheStorysSceneryPropsAreInkedDrawings) {
  BootAfterOpening();
  gc().SceneChangeFunk(1);
  PlaySeconds(1.2f);
  for (const char* prop : {"Bridge", "OldHouse", "Zizou"}) {
    SCOPED_TRACE(prop);
    GameObject* o = world->Find(std::string("BackGroundBox/") + prop);
    ASSERT_TRUE(o);
    auto* r = o->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite && !r->sprite->svg.empty()) << "a drawing";
    EXPECT_NE(r->sprite->svg.find("#1b1420"), std::string::npos) << "the ink outline";
    EXPECT_NE(r->sprite->svg.find("viewBox=\"0 0 512 512\""), std::string::npos);
    auto picture = Rasterized(r->sprite->svg, 128, 128);
    ASSERT_TRUE(picture);
    EXPECT_GT(DifferingPixels(*picture,
                              *Rasterized("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 512 512'/>", 128, 128)),
              128 * 128 / 8)
        << "draws something";
  }
}

// The stage tints a backdrop by its layers and extends its sky sideways, so each field's
// drawing has the four, back to front.
TEST_F(ArtTest, EveryFieldBackdropHasItsFourLayersInOrder) {
  for (const char* field : {"Forest", "SnowField", "Village", "RiverBridge", "Hub"}) {
    SCOPED_TRACE(field);
    auto svg = EmbeddedFile(std::string("art/backdrops/") + field + ".svg");
    ASSERT_TRUE(svg);
    size_t at = 0;
    for (const char* layer : {"sky", "far", "near", "ground"}) {
      size_t found = svg->find(std::string("<g id=\"") + layer + "\"", at);
      ASSERT_NE(found, std::string_view::npos) << layer;
      at = found;
    }
    EXPECT_NE(svg->find("viewBox=\"0 0 540 960\""), std::string_view::npos);
  }
}

// Under a scene's light the sky takes it the most and the ground the least: each layer's
// colours move by the light to its power less one (the world's own tint comes on top).
// The figure pictures' cache holds every figure drawing in each of its colourings, so a
// run never makes one twice; a cache that churned would parse the drawings over and over.
TEST(FigureArt, EveryFigureInEveryColouringFitsTheFigureCache) {
  size_t pictures = 0;
  for (const auto& [path, text] : EmbeddedFiles()) {
    if (!path.starts_with("art/figures/")) continue;
    size_t colourings = 1;
    while (text.find("data-variant" + std::to_string(colourings) + "-") != std::string_view::npos) ++colourings;
    pictures += colourings;
  }
  EXPECT_GT(pictures, 0u);
  EXPECT_LE(pictures, SpriteCache::kMaxSprites);
}

TEST(BackdropLight, EachLayerTakesTheLightByItsPower) {
  constexpr std::string_view kBack =
      "<svg viewBox='0 0 540 960'><defs><linearGradient id=\"sky\"><stop stop-color=\"#808080\"/>"
      "</linearGradient></defs><g id=\"sky\"><rect fill=\"#808080\"/></g><g id=\"far\"><rect fill=\"#808080\"/>"
      "</g><g id=\"near\"><rect fill=\"#808080\"/></g><g id=\"ground\"><rect fill=\"#808080\"/></g></svg>";
  const std::string lit =
      TintLayers(kBack, {Color{0.5f, 1, 1, 1}, Color{1, 0.5f, 1, 1}, Color{1, 1, 0.5f, 1}, Color{2.f, 2.f, 2.f, 1}});
  const std::string want =
      "<svg viewBox='0 0 540 960'><defs><linearGradient id=\"sky\"><stop stop-color=\"#408080\"/>"
      "</linearGradient></defs><g id=\"sky\"><rect fill=\"#408080\"/></g><g id=\"far\"><rect fill=\"#804080\"/>"
      "</g><g id=\"near\"><rect fill=\"#808040\"/></g><g id=\"ground\"><rect fill=\"#ffffff\"/></g></svg>";
  EXPECT_EQ(lit, want) << "the sky's gradient too; a channel stops at 255";
  Sprite base;
  base.svg = kBack;
  SpriteRef sprite = MakeSprite(base);
  EXPECT_EQ(BackdropUnderLight(sprite, {1, 1, 1, 1}), sprite) << "the night it is drawn for";
  const Color dusk{1.f, 0.75f, 0.5f, 1};
  SpriteRef under = BackdropUnderLight(sprite, dusk);
  ASSERT_NE(under, sprite);
  EXPECT_EQ(BackdropUnderLight(sprite, dusk), under) << "drawn once per light";
  // Against the world's uniform tint the sky ends darker in blue than the light alone, the ground lighter.
  const std::string text(under->svg);
  auto blueOf = [&](const char* layer) {
    size_t at = text.find(std::string("<g id=\"") + layer + "\"");
    return std::stoi(text.substr(text.find('#', at) + 5, 2), nullptr, 16);
  };
  EXPECT_LT(blueOf("sky"), 0x80);
  EXPECT_GT(blueOf("ground"), 0x80);
  Sprite plain;
  plain.svg = "<svg viewBox='0 0 10 10'><rect fill='#808080'/></svg>";
  SpriteRef flat = MakeSprite(plain);
  EXPECT_EQ(BackdropUnderLight(flat, dusk), flat) << "a drawing without layers is left to the world's tint";
}

}  // namespace
}  // namespace kagura
