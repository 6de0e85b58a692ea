/*
 * Checks how text is broken into lines, placed and drawn with whichever Japanese font is
 * installed. Strings or parsed markup go through the layout, and the tests read back the lines and
 * their pieces: text, colour, size, position and width. Box widths are themselves measured by
 * laying out a sample string without a box, so no expectation depends on one font's metrics. A
 * separate test compares the cache's resized faces with freshly opened ones, pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Markup.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/TextLayout.h"

namespace kagura {
namespace {

constexpr int kSize = 20;
const Color kWhite{1, 1, 1, 1};

struct SdlTextLayoutTest : ::testing::Test {
  // Google Test builds a new fixture for each test, so the counts of faces and opens start afresh.
  FontCache fonts;
  void SetUp() override {
    // A skip here keeps the test body from running, so the tests may dereference fonts.file()
    // without checking it.
    if (!fonts.available()) GTEST_SKIP() << "no Japanese font installed";
  }
  // The width the layout gives a string: the sum of its characters' advances.
  float Width(const std::string& s) {
    // A box of 0 turns wrapping off, so a string without a newline comes back as one line.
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

// The same glyphs, pixel for pixel, as the font opened at that size would draw.
::testing::AssertionResult SameDrawing(TTF_Font* a, TTF_Font* b, const char* text) {
  if (TTF_FontAscent(a) != TTF_FontAscent(b) || TTF_FontLineSkip(a) != TTF_FontLineSkip(b))
    return ::testing::AssertionFailure() << "other metrics";
  SDL_Surface* x = TTF_RenderUTF8_Blended(a, text, SDL_Color{255, 255, 255, 255});
  SDL_Surface* y = TTF_RenderUTF8_Blended(b, text, SDL_Color{255, 255, 255, 255});
  // A failed rendering leaves a null surface, which counts as a difference and keeps the loop from
  // reading it.
  bool same = x && y && x->w == y->w && x->h == y->h;
  // Rows are compared one at a time over w * 4 bytes, since the pitch may include padding whose
  // content means nothing.
  for (int row = 0; same && row < x->h; ++row)
    same = std::memcmp(static_cast<Uint8*>(x->pixels) + row * x->pitch, static_cast<Uint8*>(y->pixels) + row * y->pitch,
                       size_t(x->w) * 4) == 0;
  SDL_FreeSurface(x);
  SDL_FreeSurface(y);
  return same ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "other pixels";
}

// A text that grows on screen asks for a size a frame: one face a weight stays open however
// many sizes pass, and each size draws as the font opened at that size.
TEST_F(SdlTextLayoutTest, OneFaceAWeightDrawsEverySize) {
  const FontFile& file = *fonts.file();
  // kSize comes back at the end, after larger and smaller sizes, to show that a face resized away
  // and back still draws the same.
  for (int size : {kSize, 11, 87, kSize + 1, 40, kSize}) {
    for (bool bold : {false, true}) {
      TTF_Font* asked = fonts.Get(size, bold);
      ASSERT_TRUE(asked);
      // The fresh font belongs to the test and is closed each round; the asked one stays with the
      // cache.
      TTF_Font* fresh = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
      ASSERT_TRUE(fresh);
      if (bold) TTF_SetFontStyle(fresh, TTF_STYLE_BOLD);
      EXPECT_TRUE(SameDrawing(asked, fresh, "神楽 Lv 12 ・ 妖怪退治！")) << "size " << size << (bold ? " bold" : "");
      TTF_CloseFont(fresh);
    }
  }
  // Twelve requests, six sizes in two weights, leave one regular and one bold face.
  EXPECT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts.opens(), 2) << "sizes change the open faces, they open no others";
  EXPECT_EQ(fonts.Get(0), nullptr);
}

TEST_F(SdlTextLayoutTest, LineBreakRules) {
  struct Case {
    const char* text;
    const char* fits;  // the box is just wide enough for this
    std::vector<std::string> lines;
  };
  // In the first case the box holds five characters and 。 would come sixth. It may not start a
  // line, so お goes down with it. In あーーーい no ー may start a line, so four characters stay together
  // in a box for two and overflow it. A space at a break is dropped, and a word wider than the box
  // is cut.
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
  // The extra unit keeps rounding from pushing out the last character that should just fit.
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
        // In UTF-8 the kana, kanji and full-width marks of this text take three bytes, all with
        // the high bit set; the rest is one-byte ASCII. A character of two or four bytes in the
        // text would break this cut.
        std::string first = line.substr(0, line[0] & 0x80 ? 3 : 1);
        EXPECT_FALSE(TextLayout::NoLineStart(first)) << chars << " starts: " << line;
      }
      // The rule concerns breaks only, so the end of the whole text is exempt, as its beginning is
      // above.
      if (i + 1 < laid.lines.size()) {
        std::string last = line.substr(line.size() - (line.back() & 0x80 ? 3 : 1));
        EXPECT_FALSE(TextLayout::NoLineEnd(last)) << chars << " ends: " << line;
      }
    }
    // Breaks swallow spaces, so both sides are compared without them.
    std::string spaced = text;
    std::erase(spaced, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, spaced) << "nothing lost or doubled at " << chars;
  }
}

TEST_F(SdlTextLayoutTest, RunColoursAndSizesSurviveAWrap) {
  auto runs = ParseMarkup("<color=#FF0000>あいうえおかき</color>く<size=40>け</size>", kWhite, kSize);
  // The red run has seven characters and the box holds five, so かき wraps and shares the second
  // line with く and け, making three pieces.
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
  // y grows downward, so the smaller piece's top lies lower.
  EXPECT_GT(p[1].y, p[2].y) << "a smaller run sits on the larger one's baseline";
  EXPECT_GT(laid.lines[1].height, laid.lines[0].height);
}

TEST_F(SdlTextLayoutTest, AlignmentAndSpacing) {
  float box = Width("あいうえお") + 1.f, two = Width("あい");
  struct Case {
    TextAnchor anchor;
    float x;
  };
  // If each character advanced 20, the box would be 101 and the text 40 wide, giving x = 0, 30.5
  // and 61.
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
