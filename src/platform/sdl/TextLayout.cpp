/*
 * Turns runs of styled text into positioned lines. Lay splits the runs into single UTF-8
 * characters with their advances, cuts them into paragraphs at newlines, and lets BreakAt choose
 * where each wrapped line ends. MakeLine then gathers characters of the same run into pieces, and
 * Align shifts the pieces into place once the widest line is known. Indices into the one character
 * list tie these steps together.
 */
#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "platform/sdl/FontCache.h"

namespace kagura {

namespace {

constexpr std::string_view kNoStart = "。、」』）】！？ー・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ，．!?)]";
constexpr std::string_view kNoEnd = "「『（【([";

// Bytes in the UTF-8 sequence that starts with lead.
size_t SequenceLength(unsigned char lead) {
  // Tested from the highest down: a lead of 0xE3 gives 3. A stray continuation byte counts as 1,
  // so the scan still advances.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsWordChar(const std::string& ch) { return ch.size() == 1 && ch[0] > ' ' && ch[0] < 0x7F; }

float Advance(TTF_Font* font, const std::string& ch) {
  int w = 0;
  if (font && ch != "\n") TTF_SizeUTF8(font, ch.c_str(), &w, nullptr);
  return float(w);
}

}  // namespace

std::string TextLine::Joined() const {
  std::string s;
  for (auto& p : pieces) s += p.text;
  return s;
}

bool TextLayout::NoLineStart(const std::string& ch) {
  // find reports an empty string at position 0, so that case is ruled out first.
  return !ch.empty() && kNoStart.find(ch) != std::string_view::npos;
}

bool TextLayout::NoLineEnd(const std::string& ch) { return !ch.empty() && kNoEnd.find(ch) != std::string_view::npos; }

std::vector<TextLayout::Char> TextLayout::Split(const std::vector<TextRun>& runs) const {
  std::vector<Char> cs;
  for (size_t r = 0; r < runs.size(); ++r) {
    TTF_Font* font = fonts_.Get(runs[r].size, bold_);
    const std::string& t = runs[r].text;
    for (size_t i = 0; i < t.size();) {
      // A sequence cut short by the end of the text is clamped to the bytes left.
      size_t n = std::min(SequenceLength(static_cast<unsigned char>(t[i])), t.size() - i);
      std::string ch = t.substr(i, n);
      cs.push_back({ch, int(r), Advance(font, ch)});
      i += n;
    }
  }
  return cs;
}

// End (exclusive) of the line that starts at start, within a paragraph ending at end.
size_t TextLayout::BreakAt(const std::vector<Char>& cs, size_t start, size_t end, float boxWidth) const {
  if (boxWidth <= 0) return end;
  float w = 0;
  // The first character is taken even when wider than the box, so each line makes progress and
  // Lay's loop ends.
  size_t b = start;
  while (b < end && (b == start || w + cs[b].advance <= boxWidth)) w += cs[b++].advance;
  if (b == end) return end;
  if (IsWordChar(cs[b].utf8) && IsWordChar(cs[b - 1].utf8)) {
    size_t word = b;
    while (word > start && IsWordChar(cs[word - 1].utf8)) --word;
    // A word filling the line from its start stays cut at b. With 10-pixel characters and a
    // 50-pixel box, "ab cdefg" first stops at 5, then moves back to 3.
    if (word > start) b = word;
  }
  auto breaksRule = [&](size_t at) { return NoLineStart(cs[at].utf8) || NoLineEnd(cs[at - 1].utf8); };
  size_t r = b;
  while (r > start + 1 && breaksRule(r)) --r;
  if (!breaksRule(r)) return r;
  // Nothing can move down: the marks hang past the edge instead.
  while (b < end && breaksRule(b)) ++b;
  return b;
}

TextLine TextLayout::MakeLine(const std::vector<Char>& cs, const std::vector<TextRun>& runs, size_t from, size_t to,
                              int emptySize, float lineSpacing) const {
  while (to > from && cs[to - 1].utf8 == " ") --to;  // trailing spaces take no room
  TextLine line;
  int ascent = 0, skip = 0;
  auto measure = [&](TTF_Font* f) {
    if (!f) return;
    ascent = std::max(ascent, TTF_FontAscent(f));
    skip = std::max(skip, TTF_FontLineSkip(f));
  };
  for (size_t i = from; i < to; ++i) {
    const TextRun& run = runs[size_t(cs[i].run)];
    // At i == from pieces is empty, so cs[i - 1] is never read before the line.
    if (line.pieces.empty() || cs[i].run != cs[i - 1].run) {
      line.pieces.push_back({"", run.color, run.size, line.width, 0, 0});
      measure(fonts_.Get(run.size, bold_));
    }
    line.pieces.back().text += cs[i].utf8;
    line.pieces.back().width += cs[i].advance;
    line.width += cs[i].advance;
  }
  if (line.pieces.empty()) measure(fonts_.Get(emptySize, bold_));
  // Puts mixed sizes on one baseline: with ascents 30 and 20, the smaller piece moves down 10.
  for (auto& p : line.pieces)
    if (TTF_Font* f = fonts_.Get(p.size, bold_)) p.y = float(ascent - TTF_FontAscent(f));
  line.height = float(skip) * lineSpacing;
  return line;
}

void TextLayout::Align(LaidText& text, float boxWidth, TextAnchor alignment) const {
  float room = boxWidth > 0 ? boxWidth : text.width;
  float share = float(int(alignment) % 3) * 0.5f;  // left, centre, right
  float y = 0;
  for (auto& line : text.lines) {
    // A line of 60 in a room of 100 moves 20 when centred; one hanging past the edge stays at the
    // left.
    float dx = std::max(0.f, (room - line.width) * share);
    for (auto& p : line.pieces) {
      p.x += dx;
      p.y += y;
    }
    line.y = y;
    y += line.height;
  }
  text.height = y;
}

LaidText TextLayout::Lay(const std::vector<TextRun>& runs, float boxWidth, TextAnchor alignment,
                         float lineSpacing) const {
  LaidText out;
  std::vector<Char> cs = Split(runs);
  if (cs.empty()) return out;
  for (size_t i = 0;;) {
    size_t end = i;
    while (end < cs.size() && cs[end].utf8 != "\n") ++end;
    // An empty paragraph takes its height from its newline's run, or from the last character's
    // after a trailing newline.
    int emptySize = runs[size_t(cs[std::min(end, cs.size() - 1)].run)].size;
    if (i == end) out.lines.push_back(MakeLine(cs, runs, i, i, emptySize, lineSpacing));
    for (size_t s = i; s < end;) {
      size_t b = BreakAt(cs, s, end, boxWidth);
      out.lines.push_back(MakeLine(cs, runs, s, b, emptySize, lineSpacing));
      // Spaces at a wrap are dropped; those opening a paragraph stay.
      for (s = b; s < end && cs[s].utf8 == " ";) ++s;
    }
    if (end == cs.size()) break;
    i = end + 1;
  }
  // Must precede Align, which uses this width when the box has none.
  for (auto& line : out.lines) out.width = std::max(out.width, line.width);
  Align(out, boxWidth, alignment);
  return out;
}

}  // namespace kagura
