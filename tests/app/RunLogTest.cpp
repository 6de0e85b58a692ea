// The run log on scripted frames: its day lines, its counts of wipes and
// rebirths, the ending's milestones, the goals of --until, the thinned history
// and the picture drawn from it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "app/RunLog.h"
#include "app/RunReport.h"

namespace kagura {
namespace {

// A run told frame by frame: each call changes the state a little and shows it to the log.
class ScriptedRun {
 public:
  ScriptedRun() : log(out) {}
  // Time moves first, then the change is made, then the log sees the result, so whatever one call
  // changes reaches the log as a single step and frame n is seen at n/30 s. A call without a
  // change shows the same state again, a little later; the test is needed because calling an empty
  // std::function throws.
  void Frame(const std::function<void(RunState&)>& change = {}) {
    state.gameTime += 1.0 / 30;
    if (change) change(state);
    log.Observe(state);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The newline that ends the last line yields no empty string after it, so the size is the number
  // of lines logged.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Must stay declared before log: members are built in declaration order, and log is constructed
  // on this stream.
  std::ostringstream out;
  RunLog log;
  RunState state;
};

TEST(RunLog, DayLinesAndCountsFollowTheRecord) {
  ScriptedRun run;
  run.state.storyDay = 4;
  run.state.level[0] = run.state.level[1] = 5;
  run.Frames(3);
  // Day and money change in the same frame, and the line for day 4 is expected to say money 40: it
  // names the day that ended but takes its figures from the frame that ended it.
  run.Frame([](RunState& s) { s.storyDay = 5, s.money = 40; });
  run.Frames(2);
  // The party falls on day 5: the panel stays up for many frames, one loss.
  for (int i = 0; i < 5; ++i) run.Frame([](RunState& s) { s.wipeShown = true, s.rebirthPending = true; });
  run.Frame([](RunState& s) { s.wipeShown = false; });
  // In the hub the wake-up day is chosen before the rebirth is confirmed; day 5 to 6 here wins nothing.
  run.Frame([](RunState& s) { s.storyDay = 6, s.magatama = 4; });
  // The rebirth counts when the pending flag falls, and its line already shows the level raised in
  // this same frame, Lv 6/5.
  run.Frame([](RunState& s) { s.rebirthPending = false, s.level[0] = 6; });
  run.Frame([](RunState& s) { s.storyDay = 7; });
  // A day lower than the last is no win either; the extreme run counts its own days.
  run.Frame([](RunState& s) { s.storyDay = 3; });
  run.Frame([](RunState& s) { s.extreme = true, s.extremeDay = 1; });
  run.Frame([](RunState& s) { s.extremeDay = 2; });

  const std::vector<std::string> lines = run.Lines();
  // The whole script is 18 frames, 0.6 s, so each game time still prints as 0:00:00.
  const char* expected[] = {
      R"(^day 4 won: Lv 5/5, money 40, magatama 0, game time 0:00:00$)",
      R"(^day 5 lost: Lv 5/5, money 40, magatama 0, game time 0:00:00$)",
      R"(^rebirth 1: wakes on day 6 at Lv 6/5, magatama 4, game time 0:00:00$)",
      R"(^day 6 won: Lv 6/5, money 40, magatama 4, game time 0:00:00$)",
      R"(^extreme day 1 won: Lv 6/5, .*)",
  };
  // Stops the test on a wrong count, as the loop below indexes expected by the number of lines
  // found.
  ASSERT_EQ(lines.size(), std::size(expected)) << run.out.str();
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i];
  const RunTotals& t = run.log.totals();
  EXPECT_EQ(t.firstStoryDay, 4);
  // The highest day seen, not the last one: the story day has since dropped to 3.
  EXPECT_EQ(t.maxStoryDay, 7);
  // Story days 4 and 6 and extreme day 1; the steps from 5 to 6 under a pending rebirth and from 7
  // down to 3 add nothing.
  EXPECT_EQ(t.daysWon, 3);
  EXPECT_EQ(t.daysLost, 1);
  EXPECT_EQ(t.wipes, 1);
  EXPECT_EQ(t.rebirths, 1);
  ASSERT_EQ(run.log.rebirthTimes().size(), 1u);
  // The flag falls on frame 14: 3 + 1 + 2 frames up to the fall, 5 with the panel up, then one
  // each to hide it, to choose the day and to confirm.
  EXPECT_NEAR(run.log.rebirthTimes()[0], 14.0 / 30, 1e-9);

  run.log.PrintSummary(12.34);
  EXPECT_NE(
      run.out.str().find("run: story day 4 to 7, extreme run to day 2, days fought 4 (won 3, lost 1; "
                         "re-fights 0, extreme days 1), wipes 1, rebirths 1, game time 0:00:00, wall time 12.3 s\n"),
      std::string::npos)
      << run.out.str();
}

// After the story: a re-fight moves no day of the record, so the battle's own count tells its wins;
// resting after it raises the story day, which wins nothing. The extreme run counts its days, and a
// fall (which sets it back to day 1) is said on the day it happened.
TEST(RunLog, ReFightsAndTheExtremeRunAreCounted) {
  ScriptedRun run;
  run.state.storyDay = 120;
  run.Frame([](RunState& s) { s.refight = 1; });
  run.Frame([](RunState& s) { s.battleDaysWon = 1; });
  run.Frame([](RunState& s) { s.storyDay = 121; });
  // The battle's count drops back to 0 as the re-fight ends; a falling count is no result and gets
  // no line.
  run.Frame([](RunState& s) { s.battleDaysWon = 0, s.refight = -1, s.inHub = true; });
  const RunGoal extreme3{RunGoal::Kind::ExtremeDay, 3};
  // The extreme run is joined with its counter already at 2. That is a start and not a win, so the
  // line for day 2 comes with the next frame.
  run.Frame([](RunState& s) { s.inHub = false, s.extreme = true, s.extremeDay = 2; });
  EXPECT_FALSE(run.log.Reached(extreme3));
  run.Frame([](RunState& s) { s.extremeDay = 3; });
  EXPECT_TRUE(run.log.Reached(extreme3));
  // The counter is back at 1 in the very frame that shows the wipe, so the 3 in the expected line
  // has to come from the frame before. The pending flag never falls again here, hence no rebirth
  // line.
  run.Frame([](RunState& s) { s.extremeDay = 1, s.wipeShown = s.rebirthPending = true; });

  const std::vector<std::string> lines = run.Lines();
  const char* expected[] = {
      R"(^re-fight of the snow woman won: .*)",
      R"(^extreme day 2 won: .*)",
      R"(^extreme day 3 lost: .*)",
  };
  ASSERT_EQ(lines.size(), std::size(expected)) << run.out.str();
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i];
  const RunTotals& t = run.log.totals();
  EXPECT_EQ(t.daysWon, 2);
  EXPECT_EQ(t.refightsWon, 1);
  EXPECT_EQ(t.extremeDaysWon, 1);
  EXPECT_EQ(t.maxExtremeDay, 3);
  // rfind from position 0 can match only at the very start, so this is a prefix test; the figures
  // after the days are left open.
  EXPECT_EQ(RunLog::Figures(t).rfind("days fought 3 (won 2, lost 1; re-fights 1, extreme days 1), ", 0), 0u)
      << RunLog::Figures(t);
}

TEST(RunLog, TheEndingIsThroughOnlyBackInTheHubAndTheGoalsFollow) {
  ScriptedRun run;
  run.state.storyDay = 119;
  run.Frame();
  const RunGoal ending{RunGoal::Kind::Ending, 0};
  const RunGoal day120{RunGoal::Kind::Day, 120};
  EXPECT_FALSE(run.log.Reached(ending));
  EXPECT_FALSE(run.log.Reached(day120));
  // A default goal is not met by a run under way.
  EXPECT_FALSE(run.log.Reached(RunGoal{}));
  run.Frame([](RunState& s) { s.storyDay = 120; });
  EXPECT_TRUE(run.log.Reached(day120));
  EXPECT_FALSE(run.log.Reached(RunGoal{RunGoal::Kind::Day, 121}));
  // The hub before the credits is no ending.
  run.Frame([](RunState& s) { s.inHub = true; });
  run.Frame([](RunState& s) { s.inHub = false, s.creditsShown = true; });
  // The credits stay up over several frames, which gives the log the chance to repeat itself; the
  // loop at the end checks that it does not.
  run.Frames(3);
  EXPECT_TRUE(run.log.totals().creditsShown);
  EXPECT_FALSE(run.log.Reached(ending)) << "the clear is saved only by the way back to the hub";
  run.Frame([](RunState& s) { s.clearPanelShown = true; });
  run.Frame([](RunState& s) { s.clearPanelShown = s.creditsShown = false; });
  EXPECT_FALSE(run.log.Reached(ending));
  run.Frame([](RunState& s) { s.inHub = true; });
  EXPECT_TRUE(run.log.Reached(ending));
  const std::string out = run.out.str();
  for (const char* said : {"ending: the credits roll after day 120", "ending: the clear panel",
                           "ending: back in the hub with the story cleared"}) {
    const size_t at = out.find(said);
    EXPECT_NE(at, std::string::npos) << said << " in " << out;
    // If the phrase was missing, at + 1 wraps round to 0 and this search finds nothing either, so
    // a missing line is reported once.
    EXPECT_EQ(out.find(said, at + 1), std::string::npos) << "once: " << said;
  }
}

TEST(RunGoal, ParsesEndingAndStoryAndExtremeDaysOnly) {
  struct Case {
    const char* text;
    std::optional<int> day;  // -1: the ending
  };
  // Days run from 1 to 1000, and the number must fill the rest of the text: no sign, space or
  // trailing letter. The eleven-digit day does not fit a 32-bit int and must be refused rather
  // than wrapped into range.
  const Case cases[] = {
      {"ending", -1},
      {"day:1", 1},
      {"day:31", 31},
      {"day:1000", 1000},
      {"day:0", std::nullopt},
      {"day:1001", std::nullopt},
      {"day:", std::nullopt},
      {"day:-3", std::nullopt},
      {"day:3x", std::nullopt},
      {"day: 3", std::nullopt},
      {"Ending", std::nullopt},
      {"day31", std::nullopt},
      {"", std::nullopt},
      {"day:99999999999", std::nullopt},
      {"extreme:1", 1},
      {"extreme:250", 250},
      {"extreme:0", std::nullopt},
      {"extreme:", std::nullopt},
  };
  for (const Case& c : cases) {
    auto goal = RunGoal::Parse(c.text);
    ASSERT_EQ(goal.has_value(), c.day.has_value()) << c.text;
    if (!goal) continue;
    const bool extreme = std::string(c.text).rfind("extreme:", 0) == 0;
    EXPECT_EQ(goal->kind, *c.day < 0 ? RunGoal::Kind::Ending
                          : extreme  ? RunGoal::Kind::ExtremeDay
                                     : RunGoal::Kind::Day)
        << c.text;
    if (*c.day > 0) EXPECT_EQ(goal->day, *c.day);
    EXPECT_EQ(goal->Text(), c.text) << "said back as given";
  }
}

TEST(RunLog, TheHistoryIsThinnedAndKeepsBothEnds) {
  for (int frames : {1, 1500, 1998, 1999, 2000, 4001, 100000}) {
    ScriptedRun run;
    // Money carries the frame's index, so a sample tells which frame it came from: 0 is the first,
    // frames - 1 the last.
    for (int i = 0; i < frames; ++i) run.Frame([i](RunState& s) { s.money = i; });
    const std::vector<RunSample> samples = run.log.Samples();
    ASSERT_LE(samples.size(), RunLog::kMaxSamples) << frames;
    // A run of up to half the limit must keep every frame; a longer one may be thinned, but never
    // below half the limit.
    EXPECT_GE(samples.size(), std::min<size_t>(size_t(frames), RunLog::kMaxSamples / 2)) << frames;
    EXPECT_EQ(samples.front().money, 0) << frames;
    EXPECT_EQ(samples.back().money, frames - 1) << "the last frame is kept: " << frames;
    // Strictly later each time, so a last frame added to the thinned history may not appear twice.
    for (size_t i = 1; i < samples.size(); ++i) ASSERT_GT(samples[i].gameTime, samples[i - 1].gameTime) << frames;
  }
}

// --- the picture

struct Tag {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Every element in order, with its attributes; nesting checked on the way (a tiny XML reader).
std::vector<Tag> Elements(const std::string& svg, std::string& problem) {
  std::vector<Tag> tags;
  std::vector<std::string> open;
  // The raw string needs its own delimiter because the pattern itself contains a parenthesis
  // followed by a quote, which would end a plain one.
  static const std::regex attribute(R"re(([\w:-]+)="([^"]*)")re");
  size_t at = svg.find("<svg");
  if (at == std::string::npos || svg.compare(0, 5, "<?xml") != 0) problem = "no XML header or svg element";
  while (problem.empty() && at < svg.size() && (at = svg.find('<', at)) != std::string::npos) {
    const size_t end = svg.find('>', at);
    if (end == std::string::npos) {
      problem = "an unclosed tag";
      break;
    }
    std::string body = svg.substr(at + 1, end - at - 1);
    // Moved past the tag before any continue, so the loop always advances; the text check below
    // also relies on it pointing just after the tag.
    at = end + 1;
    if (body[0] == '?') continue;
    if (body[0] == '/') {
      // With svg and g open, a closing svg meets g on top of the stack and is reported.
      if (open.empty() || open.back() != body.substr(1)) problem = "</" + body.substr(1) + "> closes nothing open";
      if (!open.empty()) open.pop_back();
      continue;
    }
    const bool selfClosing = body.back() == '/';
    // The slash goes first, or an element without attributes would be named with it.
    if (selfClosing) body.pop_back();
    Tag tag;
    tag.name = body.substr(0, body.find_first_of(" \n"));
    for (auto it = std::sregex_iterator(body.begin(), body.end(), attribute); it != std::sregex_iterator(); ++it)
      tag.attributes[(*it)[1]] = (*it)[2];
    if (!selfClosing) open.push_back(tag.name);
    // The next tag after an opening text must be its own closing tag. If neither is found both
    // searches give npos and agree, and the check for open elements at the end reports it.
    if (tag.name == "text" && svg.find("</text>", at) != svg.find('<', at)) problem = "markup inside a text";
    tags.push_back(tag);
  }
  if (problem.empty() && !open.empty()) problem = "<" + open.back() + "> never closed";
  return tags;
}

TEST(RunReport, TheSvgIsWellFormedAndEveryPointLiesInItsPanel) {
  ScriptedRun run;
  run.state.storyDay = 1;
  // The pending flag is up for i = 2991 to 2999 and again in the next two rounds, falling at 3000,
  // 6000 and 9000; 9100 frames are enough to see the third fall.
  for (int i = 0; i < 9100; ++i)
    run.Frame([i](RunState& s) {
      s.storyDay = 1 + i / 300 % 20;
      s.level[0] = 1 + i / 100;
      s.level[1] = 1 + i / 120;
      s.money = i * 37;
      s.magatama = i % 4000 / 10;
      s.rebirthPending = i % 3000 > 2990;  // three rebirths
    });
  std::string problem;
  const std::vector<Tag> tags = Elements(RunReportSvg(run.log, 75.0), problem);
  ASSERT_EQ(problem, "");
  ASSERT_FALSE(tags.empty());
  ASSERT_EQ(tags[0].name, "svg");
  const float width = std::stof(tags[0].attributes.at("width")), height = std::stof(tags[0].attributes.at("height"));
  std::vector<std::array<float, 4>> panels;  // left, top, right, bottom
  int polylines = 0, rebirthLines = 0;
  for (const Tag& t : tags) {
    auto at = [&](const char* key) { return std::stof(t.attributes.at(key)); };
    // A rect without an x is not taken for a panel.
    if (t.name == "rect" && t.attributes.count("x"))
      panels.push_back({at("x"), at("y"), at("x") + at("width"), at("y") + at("height")});
    // at() throws if the attribute is absent, so every line element in the picture must carry a
    // stroke.
    if (t.name == "line" && t.attributes.at("stroke") == "#b8322a") ++rebirthLines;
    if (t.name != "polyline") continue;
    ++polylines;
    ASSERT_FALSE(panels.empty());
    // Elements come in document order, so a polyline belongs to the panel rect drawn last before
    // it.
    const auto& box = panels.back();
    std::istringstream points(t.attributes.at("points"));
    int n = 0;
    float x, y, lastX = -1;
    char comma;
    while (points >> x >> comma >> y) {
      ++n;
      EXPECT_EQ(comma, ',');
      EXPECT_TRUE(x >= box[0] - 0.05f && x <= box[2] + 0.05f && y >= box[1] - 0.05f && y <= box[3] + 0.05f)
          << x << ',' << y << " outside panel " << panels.size();
      // Equal values pass, since close samples may print the same x.
      EXPECT_GE(x, lastX) << "time runs to the right";
      lastX = x;
    }
    EXPECT_GE(n, int(RunLog::kMaxSamples / 2)) << "the run is drawn in detail";
    EXPECT_LE(n, int(RunLog::kMaxSamples));
  }
  EXPECT_EQ(panels.size(), 4u) << "day, levels, money, magatama";
  for (const auto& p : panels) EXPECT_TRUE(p[0] >= 0 && p[2] <= width && p[1] >= 0 && p[3] <= height);
  EXPECT_EQ(polylines, 5) << "one line each, two for the levels";
  EXPECT_EQ(rebirthLines, 3 * 4) << "each rebirth across every panel";
}

// The reader above is the judge of the picture, so it must see broken markup.
TEST(RunReport, AnEmptyRunIsStillAPictureAndBrokenMarkupIsSeen) {
  std::ostringstream out;
  // No frame is ever shown to this log, so the report has no samples to draw from.
  RunLog log(out);
  std::string problem;
  const std::vector<Tag> tags = Elements(RunReportSvg(log, 0.0), problem);
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(tags.empty());
  // In order: an element left open, a closing tag with no partner, markup inside a text, a tag cut
  // off, and sound nesting without the XML header.
  const char* broken[] = {
      "<?xml version=\"1.0\"?>\n<svg><g></svg>",
      "<?xml version=\"1.0\"?>\n<svg><rect/></g></svg>",
      "<?xml version=\"1.0\"?>\n<svg><text>a<b/></text></svg>",
      "<?xml version=\"1.0\"?>\n<svg><rect ",
      "<svg></svg>",
  };
  for (const char* svg : broken) {
    std::string found;
    Elements(svg, found);
    EXPECT_NE(found, "") << svg;
  }
}

}  // namespace
}  // namespace kagura
