/*
 * Turns text with nested colour and size tags into runs of a single style. ParseMarkup walks the
 * text, calls ReadTag at each '<', and keeps separate stacks for colours and sizes; their tops
 * style the text up to the next tag. StripMarkup joins the texts of those same runs.
 */
#include "platform/Markup.h"

#include <charconv>

namespace kagura {

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
  // Alpha stays 255 when only six digits are given.
  int v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
    auto [p, ec] = std::from_chars(hex.data() + 1 + i * 2, hex.data() + 3 + i * 2, v[i], 16);
    // The end pointer is checked too, because from_chars stops at the first bad character without
    // an error: "1G" would read as 1.
    if (ec != std::errc() || p != hex.data() + 3 + i * 2) return std::nullopt;
  }
  return Color::Rgb255(v[0], v[1], v[2], v[3]);
}

namespace {

struct Tag {
  enum Kind { None, OpenColor, CloseColor, OpenSize, CloseSize } kind = None;
  size_t length = 0;
  Color color;
  int size = 0;
};

// Reads a recognised tag at text[pos] ('<'), or returns kind None.
Tag ReadTag(const std::string& text, size_t pos) {
  size_t end = text.find('>', pos);
  if (end == std::string::npos) return {};
  std::string_view body(text.data() + pos + 1, end - pos - 1);
  Tag t;
  // Counts both brackets, so "<size=20>" is 9 and the parser can skip the whole tag.
  t.length = end - pos + 1;
  if (body == "/color") {
    t.kind = Tag::CloseColor;
  } else if (body == "/size") {
    t.kind = Tag::CloseSize;
  } else if (body.starts_with("color=")) {
    auto c = Color::FromHex(body.substr(6));
    if (!c) return {};
    t.kind = Tag::OpenColor;
    t.color = *c;
  } else if (body.starts_with("size=")) {
    auto num = body.substr(5);
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), t.size);
    if (ec != std::errc() || p != num.data() + num.size() || t.size <= 0) return {};
    t.kind = Tag::OpenSize;
  } else {
    return {};
  }
  return t;
}

}  // namespace

std::vector<TextRun> ParseMarkup(const std::string& text, Color baseColor, int baseSize) {
  std::vector<Color> colors{baseColor};
  std::vector<int> sizes{baseSize};
  std::vector<TextRun> runs;
  auto append = [&](const std::string& s) {
    if (s.empty()) return;
    if (!runs.empty() && runs.back().color == colors.back() && runs.back().size == sizes.back())
      runs.back().text += s;
    else
      runs.push_back({s, colors.back(), sizes.back()});
  };
  std::string pending;
  for (size_t i = 0; i < text.size();) {
    Tag t = text[i] == '<' ? ReadTag(text, i) : Tag{};
    if (t.kind == Tag::None) {
      // Takes only the '<', not everything up to '>', so in "a < b <size=20>" the real tag is
      // still found.
      pending += text[i++];
      continue;
    }
    append(pending);
    pending.clear();
    if (t.kind == Tag::OpenColor) colors.push_back(t.color);
    if (t.kind == Tag::OpenSize) sizes.push_back(t.size);
    // The base style is never popped; a stray closing tag just disappears from the text.
    if (t.kind == Tag::CloseColor && colors.size() > 1) colors.pop_back();
    if (t.kind == Tag::CloseSize && sizes.size() > 1) sizes.pop_back();
    i += t.length;
  }
  append(pending);
  return runs;
}

std::string StripMarkup(const std::string& text) {
  std::string out;
  for (auto& r : ParseMarkup(text, {}, 1)) out += r.text;
  return out;
}

}  // namespace kagura
