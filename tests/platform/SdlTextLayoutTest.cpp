#include <gtest/gtest.h>

#include "platform/Markup.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/TextLayout.h"

namespace kagura {
namespace {

constexpr int kSize = 20;
const Color kWhite{1, 1, 1, 1};

struct SdlTextLayoutTest : ::testing::Test {
  FontCache fonts;
  void SetUp() override {
    if (!fonts.available()) GTEST_SKIP() << "no Japanese font installed";
  }
  // The width the layout gives a string: the sum of its characters' advances.
  float Width(const std::string& s) {
    LaidText t = TextLayout(fonts).Lay({{s, kWhite, kSize}}, 0, TextAnchor::UpperLeft, 1.f);
    return t.lines.empty() ? 0.f : t.lines[0].width;
  }
  std::vector<std::string> Lines(const std::string& markup, float box) {
    std::vector<std::string> out;
    for (auto& l : TextLayout(fonts).Lay(ParseMarkup(markup, kWhite, kSize), box, TextAnchor::UpperLeft, 1.f).lines)
      out.push_back(l.Joined());
    return out;
  }
};

// A text that grows on screen asks for a size a frame: the sizes kept stay bounded, the least
// used go first, and those the frame used stay until it ends.
TEST_F(SdlTextLayoutTest, OpenSizesAreBoundedAndTheLeastUsedClose) {
  const size_t cap = FontCache::kMaxFonts;
  ASSERT_TRUE(fonts.Get(kSize));
  for (int frame = 0; frame < 3 * int(cap); ++frame) {
    ASSERT_TRUE(fonts.Get(kSize + 1 + frame)) << "a growing label";
    ASSERT_TRUE(fonts.Get(kSize)) << "a label that stays";
    fonts.EndFrame();
    ASSERT_LE(fonts.size(), cap);
  }
  const long long opens = fonts.opens();
  fonts.Get(kSize);
  EXPECT_EQ(fonts.opens(), opens) << "the size used every frame stayed open";
  fonts.Get(kSize + 1);
  EXPECT_EQ(fonts.opens(), opens + 1) << "the size used longest ago was closed";
  // Within one frame nothing closes, however many sizes it asks for.
  std::vector<TTF_Font*> held;
  for (int s = 0; s < int(cap) + 8; ++s) held.push_back(fonts.Get(200 + s));
  EXPECT_EQ(fonts.size(), cap + 1 + cap + 8);
  for (TTF_Font* f : held) EXPECT_GT(TTF_FontHeight(f), 0) << "still open";
  fonts.EndFrame();
  EXPECT_EQ(fonts.size(), 2 + cap + 8) << "the frame's sizes stay, the others over the bound go";
}

TEST_F(SdlTextLayoutTest, LineBreakRules) {
  struct Case {
    const char* text;
    const char* fits;  // the box is just wide enough for this
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"あいうえお。かき", "あいうえお", {"あいうえ", "お。かき"}},
      {"あいうえおっかき", "あいうえお", {"あいうえ", "おっかき"}},
      {"アイウエオァカ", "アイウエオ", {"アイウエ", "オァカ"}},
      {"あいうえおーか", "あいうえお", {"あいうえ", "おーか"}},
      {"あいうえお、か", "あいうえお", {"あいうえ", "お、か"}},
      {"あいう!", "あいう", {"あい", "う!"}},
      {"あいう「えお", "あいう「", {"あいう", "「えお"}},
      {"あい(う", "あい(", {"あい", "(う"}},
      {"あいうえ」。か", "あいうえ」", {"あいう", "え」。か"}},
      {"あーーーい", "あー", {"あーーー", "い"}},
      {"あい\nうえ", "あいうえお", {"あい", "うえ"}},
      {"あい\n\nう\n", "あいうえお", {"あい", "", "う", ""}},
      {"あいうhello", "あいうhel", {"あいう", "hello"}},
      {"hello world", "hello wo", {"hello", "world"}},
      {"abcdefghij", "abcd", {"abcd", "efgh", "ij"}},
      {"<color=#FF0000>あいう</color>えおか", "あいうえ", {"あいうえ", "おか"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, Width(c.fits) + 1.f), c.lines) << c.text;
}

TEST_F(SdlTextLayoutTest, EveryWidthKeepsTheRules) {
  const std::string text =
      "「今日は、いい天気ですね。」と彼女は言った。ちょっと待って！シャッターを切る。"
      "Kagura is a game, isn't it? （そう、ゲームだ）ーーと。";
  for (int chars = 4; chars <= 14; ++chars) {
    float box = Width("あ") * float(chars) + 1.f;
    auto laid = TextLayout(fonts).Lay({{text, kWhite, kSize}}, box, TextAnchor::UpperLeft, 1.f);
    std::string joined;
    for (size_t i = 0; i < laid.lines.size(); ++i) {
      std::string line = laid.lines[i].Joined();
      joined += line;
      EXPECT_LE(laid.lines[i].width, box) << chars << ": " << line;
      ASSERT_FALSE(line.empty());
      if (i > 0) {
        std::string first = line.substr(0, line[0] & 0x80 ? 3 : 1);
        EXPECT_FALSE(TextLayout::NoLineStart(first)) << chars << " starts: " << line;
      }
      if (i + 1 < laid.lines.size()) {
        std::string last = line.substr(line.size() - (line.back() & 0x80 ? 3 : 1));
        EXPECT_FALSE(TextLayout::NoLineEnd(last)) << chars << " ends: " << line;
      }
    }
    std::string spaced = text;
    std::erase(spaced, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, spaced) << "nothing lost or doubled at " << chars;
  }
}

TEST_F(SdlTextLayoutTest, RunColoursAndSizesSurviveAWrap) {
  auto runs = ParseMarkup("<color=#FF0000>あいうえおかき</color>く<size=40>け</size>", kWhite, kSize);
  auto laid = TextLayout(fonts).Lay(runs, Width("あいうえお") + 1.f, TextAnchor::UpperLeft, 1.f);
  ASSERT_EQ(laid.lines.size(), 2u);
  ASSERT_EQ(laid.lines[1].pieces.size(), 3u);
  const auto& p = laid.lines[1].pieces;
  EXPECT_EQ(laid.lines[0].pieces[0].color, Color::Rgb255(255, 0, 0));
  EXPECT_EQ(p[0].text, "かき");
  EXPECT_EQ(p[0].color, Color::Rgb255(255, 0, 0));
  EXPECT_EQ(p[1].text, "く");
  EXPECT_EQ(p[1].color, kWhite);
  EXPECT_FLOAT_EQ(p[1].x, p[0].width);
  EXPECT_EQ(p[2].size, 40);
  EXPECT_GT(p[1].y, p[2].y) << "a smaller run sits on the larger one's baseline";
  EXPECT_GT(laid.lines[1].height, laid.lines[0].height);
}

TEST_F(SdlTextLayoutTest, AlignmentAndSpacing) {
  float box = Width("あいうえお") + 1.f, two = Width("あい");
  struct Case {
    TextAnchor anchor;
    float x;
  };
  for (Case c : {Case{TextAnchor::UpperLeft, 0.f}, Case{TextAnchor::MiddleCenter, (box - two) / 2},
                 Case{TextAnchor::LowerRight, box - two}}) {
    auto laid = TextLayout(fonts).Lay({{"あい", kWhite, kSize}}, box, c.anchor, 1.f);
    ASSERT_EQ(laid.lines.size(), 1u);
    EXPECT_FLOAT_EQ(laid.lines[0].pieces[0].x, c.x) << int(c.anchor);
  }
  auto single = TextLayout(fonts).Lay({{"あ\nい", kWhite, kSize}}, box, TextAnchor::UpperLeft, 1.f);
  auto wide = TextLayout(fonts).Lay({{"あ\nい", kWhite, kSize}}, box, TextAnchor::UpperLeft, 2.f);
  EXPECT_FLOAT_EQ(wide.lines[1].y, 2.f * single.lines[1].y);
  auto unwrapped = TextLayout(fonts).Lay({{"あいうえおかきくけこ", kWhite, kSize}}, 0, TextAnchor::UpperLeft, 1.f);
  EXPECT_EQ(unwrapped.lines.size(), 1u) << "no box, no wrap";
}

}  // namespace
}  // namespace kagura
