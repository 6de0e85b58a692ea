/*
 * Holds the embedded dialogue scripts to a table of expected shapes, and checks which label the
 * shrine maiden carries in each. Both tests turn a script number into an asset path, fetch the
 * text, parse it and sort the lines by role, found from the start of the speaker label. The table
 * has one row for each number from 0 to 23, so an edit that changes a script's line count, blank
 * lines or speakers must be matched there. The tests share constant data only and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/EmbeddedData.h"
#include "story/Dialogue.h"

namespace kagura {
namespace {

// Who a speaker label belongs to: labels are written per line, so roles are
// told apart by the label's beginning.
const std::vector<std::pair<std::string, std::string>> kRoleLabels = {
    {"samurai", "厳士郎"},  {"miko", "天舞音"}, {"miko", "巫女"},     {"stray samurai", "浪人"},
    {"kappa", "河童"},      {"child", "子供"},  {"villager", "村人"}, {"statue", "地蔵"},
    {"oni", "鬼"},          {"man", "男"},      {"hidden", "？？？"}, {"snow child", "雪ん子"},
    {"snow woman", "雪女"}, {"raizyu", "雷獣"}, {"baku", "獏"},       {"tengu", "天狗"},
};

// The search accepts a match at position 0 only, and the first matching row wins. A label that
// matches no row keeps its text behind "unknown:", so the speaker comparison fails and prints the
// label.
std::string RoleOf(const std::string& label) {
  for (auto& [role, prefix] : kRoleLabels)
    if (label.rfind(prefix, 0) == 0) return role;
  return "unknown:" + label;
}

// Blank, narration and spoken lines together make up the whole script. Script 1 has 10 blank, 3
// narration and 18+8+5+4+2 = 37 spoken lines, which gives its 50.
struct Shape {
  int no;
  int lines;
  std::set<int> blank, narration;  // 1-based
  std::map<std::string, int> speakers;
};

// Both ends are included: Range(1, 3) gives {1, 2, 3}. The set is empty when b is less than a.
std::set<int> Range(int a, int b) {
  std::set<int> s;
  for (int i = a; i <= b; ++i) s.insert(i);
  return s;
}

// The scripts' shapes: line counts, blank and narration lines, and lines per speaker.
const Shape kShapes[] = {
    {0, 8, {8}, {}, {{"miko", 7}}},
    {1,
     50,
     {4, 11, 14, 17, 21, 23, 28, 30, 35, 45},
     Range(1, 3),
     {{"samurai", 18}, {"miko", 8}, {"stray samurai", 5}, {"kappa", 4}, {"child", 2}}},
    {2, 14, {}, {}, {{"samurai", 7}, {"miko", 7}}},
    {3, 15, {6}, {}, {{"miko", 5}, {"samurai", 4}, {"villager", 5}}},
    {4, 27, {3, 8, 11, 15}, {}, {{"miko", 11}, {"samurai", 7}, {"statue", 5}}},
    {5, 11, {3, 6, 9}, {}, {{"samurai", 3}, {"oni", 3}, {"miko", 2}}},
    {6, 26, {4, 6, 9, 16}, {}, {{"miko", 7}, {"samurai", 6}, {"villager", 6}, {"oni", 3}}},
    {7, 9, {5}, {}, {{"man", 2}, {"hidden", 2}, {"samurai", 2}, {"miko", 2}}},
    {8, 24, {10, 15, 18}, {23, 24}, {{"miko", 8}, {"snow child", 7}, {"samurai", 4}}},
    {9, 15, {2, 12}, {}, {{"miko", 7}, {"samurai", 5}, {"statue", 1}}},
    {10, 16, {3, 9, 15}, {}, {{"hidden", 4}, {"miko", 3}, {"samurai", 2}, {"villager", 2}, {"snow woman", 2}}},
    {11, 36, {3, 6, 18, 20, 25, 34}, {36}, {{"snow woman", 14}, {"miko", 7}, {"villager", 6}, {"samurai", 2}}},
    {12, 5, {4}, {}, {{"villager", 3}, {"miko", 1}}},
    {13, 4, {2}, {}, {{"miko", 1}, {"raizyu", 1}, {"samurai", 1}}},
    {14, 29, {10, 20}, {1}, {{"miko", 11}, {"samurai", 8}, {"baku", 6}, {"hidden", 1}}},
    {15, 5, {}, {}, {{"samurai", 2}, {"baku", 2}, {"miko", 1}}},
    {16, 34, {2, 6, 23, 26}, {}, {{"miko", 19}, {"samurai", 10}, {"baku", 1}}},
    {17, 15, {4, 6, 10}, {}, {{"tengu", 5}, {"baku", 3}, {"samurai", 3}, {"miko", 1}}},
    {18, 29, {4, 6, 11, 16}, {}, {{"miko", 15}, {"samurai", 8}, {"tengu", 2}}},
    {19, 1, {}, {}, {{"miko", 1}}},
    {20, 8, {2}, {}, {{"miko", 4}, {"samurai", 3}}},
    {21, 34, {4}, {}, {{"miko", 13}, {"samurai", 12}, {"statue", 8}}},
    {22, 32, {4, 6, 19}, {}, {{"samurai", 14}, {"tengu", 8}, {"miko", 7}}},
    {23, 26, {3, 6, 9, 14, 17, 19, 25}, {}, {{"miko", 9}, {"samurai", 5}, {"tengu", 3}, {"statue", 2}}},
};

// The number is padded to two digits, so 5 gives "dialogue/05.json".
std::string AssetPath(int no) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "dialogue/%02d.json", no);
  return buf;
}

TEST(DialogueScripts, EveryScriptHasItsShape) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE("script " + std::to_string(shape.no));
    auto text = EmbeddedFile(AssetPath(shape.no));
    if (!text) {
      // Records the failure and moves on, where an ASSERT would end the test and leave the later
      // scripts unchecked.
      ADD_FAILURE() << "missing " << AssetPath(shape.no);
      continue;
    }
    auto lines = ParseDialogueScript(*text, shape.no);
    // The loop below indexes up to shape.lines, so the counts must agree first.
    if (int(lines.size()) != shape.lines) {
      ADD_FAILURE() << lines.size() << " lines, not " << shape.lines;
      continue;
    }
    std::map<std::string, int> speakers;
    for (int i = 1; i <= shape.lines; ++i) {
      const auto& line = lines[size_t(i - 1)];
      const bool blank = line.NameString.empty() && line.DialogueString.empty();
      const bool narration = line.NameString.empty() && !line.DialogueString.empty();
      EXPECT_EQ(blank, shape.blank.count(i) == 1) << "line " << i;
      EXPECT_EQ(narration, shape.narration.count(i) == 1) << "line " << i;
      if (!line.NameString.empty()) {
        // A named line without text is neither blank nor narration, so the two checks above do not
        // tell it from a spoken line.
        EXPECT_FALSE(line.DialogueString.empty()) << "line " << i << " names a speaker who says nothing";
        ++speakers[RoleOf(line.NameString)];
      }
    }
    EXPECT_EQ(speakers, shape.speakers);
  }
}

// The shrine maiden is "巫女" while the samurai does not know her name, "天舞音" after.
TEST(DialogueScripts, TheShrineMaidenIsNamedOnceTheSamuraiKnowsHer) {
  auto labels = [](int no) {
    std::vector<std::string> out;
    auto text = EmbeddedFile(AssetPath(no));
    if (!text) return out;
    for (auto& line : ParseDialogueScript(*text, no))
      if (RoleOf(line.NameString) == "miko") out.push_back(line.NameString);
    return out;
  };
  for (int no : {0, 1})
    for (auto& l : labels(no)) EXPECT_EQ(l, "巫女") << "script " << no;
  auto second = labels(2);
  // front() needs at least one element.
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.front(), "巫女");
  for (size_t i = 1; i < second.size(); ++i) EXPECT_EQ(second[i], "天舞音") << "script 2, her line " << i + 1;
  for (int no = 3; no < 24; ++no)
    for (auto& l : labels(no)) EXPECT_EQ(l, "天舞音") << "script " << no;
}

}  // namespace
}  // namespace kagura
