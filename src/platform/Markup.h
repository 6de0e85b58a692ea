#pragma once
// Text mark-up: <color=#RRGGBB>, <color=#RRGGBBAA>, <size=N> and their closing
// tags, nested. Anything else that looks like a tag is shown as written.
#include <string>
#include <vector>

#include "platform/Color.h"

namespace kagura {

struct TextRun {
  std::string text;  // may hold '\n'
  Color color;
  int size = 0;
  bool operator==(const TextRun&) const = default;
};

// Splits text into runs of one colour and size; adjacent runs always differ.
std::vector<TextRun> ParseMarkup(const std::string& text, Color baseColor, int baseSize);
// The text with every recognised tag removed.
std::string StripMarkup(const std::string& text);

}  // namespace kagura
