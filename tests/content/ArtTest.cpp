#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/EmbeddedData.h"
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

}  // namespace
}  // namespace kagura
