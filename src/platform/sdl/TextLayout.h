#pragma once
// Lays out marked-up text in a box, measured with the game's font: wraps by
// character (an ASCII word stays whole when it fits), keeps the Japanese
// line-break rules (no line starts with a closing mark or small kana, none ends
// with an opening bracket) and breaks at '\n'. Runs of one colour and size may
// span lines; each line holds the pieces of the runs it shows. Pixels, y down.
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Markup.h"
#include "platform/Ui.h"

namespace kagura {

class FontCache;

struct TextPiece {
  std::string text;
  Color color;
  int size = 0;
  float x = 0, y = 0;  // top-left of the piece's font box
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float y = 0, width = 0, height = 0;
  std::string Joined() const;
};

struct LaidText {
  std::vector<TextLine> lines;
  float width = 0, height = 0;
};

class TextLayout {
 public:
  explicit TextLayout(FontCache& fonts, bool bold = false) : fonts_(fonts), bold_(bold) {}

  // Run sizes are pixel sizes. A box width of 0 or less never wraps; alignment
  // then works within the widest line.
  LaidText Lay(const std::vector<TextRun>& runs, float boxWidth, TextAnchor alignment, float lineSpacing) const;

  static bool NoLineStart(const std::string& ch);
  static bool NoLineEnd(const std::string& ch);

 private:
  struct Char {
    std::string utf8;
    int run = 0;
    float advance = 0;
  };
  std::vector<Char> Split(const std::vector<TextRun>& runs) const;
  size_t BreakAt(const std::vector<Char>& cs, size_t start, size_t end, float boxWidth) const;
  TextLine MakeLine(const std::vector<Char>& cs, const std::vector<TextRun>& runs, size_t from, size_t to,
                    int emptySize, float lineSpacing) const;
  void Align(LaidText& text, float boxWidth, TextAnchor alignment) const;

  FontCache& fonts_;
  bool bold_;
};

}  // namespace kagura
