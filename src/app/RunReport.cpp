/*
 * Draws the history of a RunLog as one SVG text and writes it to a file. Picture copies the
 * samples and fixes the time origin and span when it is built; Draw then appends to svg_ in
 * painting order, background first, then title, panels and time axis, and later elements cover
 * earlier ones. Curves, rebirth lines and ticks share the time scale of X, so they line up across
 * the panels. Since svg_ only grows, a Picture serves for a single Draw.
 */
#include "app/RunReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "app/RunLog.h"

namespace kagura {

namespace {

// The game's palette: ink on washi paper, vermilion for what stands out.
constexpr const char* kPaper = "#f3ead8";
constexpr const char* kPanel = "#f8f2e6";
constexpr const char* kInk = "#1b1420";
constexpr const char* kAsh = "#6b6470";
constexpr const char* kVermilion = "#b8322a";
constexpr const char* kPine = "#2f4a3a";
constexpr const char* kIndigo = "#1e1a33";

constexpr float kWidth = 960, kLeft = 96, kRight = 36;
constexpr float kTop = 112, kPanelHeight = 132, kGap = 34;
constexpr int kPanels = 4;
// Each panel takes its height and one gap: 112 + 4 * 166 + 30 makes 806.
constexpr float kHeight = kTop + kPanels * (kPanelHeight + kGap) + 30;

// One curve: value picks the number to plot out of a sample.
struct Series {
  const char* label;
  const char* colour;
  std::function<double(const RunSample&)> value;
  const char* dashes = nullptr;  // so that two lines on top of each other both show
};

// The series of one panel share its vertical scale, so their curves can be compared directly.
struct PanelSpec {
  const char* title;
  std::vector<Series> series;
};

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// The smallest round number at or above v: 1, 1.2, 1.5, 2, … 8 times a power of ten.
double NiceCeil(double v) {
  // An empty or all-zero history ends here with 1, so that Polyline never divides by a zero scale.
  if (v <= 1) return 1;
  double power = 1;
  while (power * 10 <= v) power *= 10;
  // For 130 the power is 100, and 100 and 120 are too small, so the scale is 150. The closing 10.0
  // serves values above 8 times the power: 870 gives 1000.
  for (double m : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
    if (m * power >= v) return m * power;
  return 10 * power;
}

// Whole numbers with thousands separated, halves of small scales with their decimal.
std::string Grouped(double v) {
  // Half of a scale of 15 is 7.5 and keeps its decimal; whole values go on to the grouping.
  if (v != double((long long)v)) return Num(v);
  std::string digits = std::to_string((long long)v), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one before
    // the 2 and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Game-time ticks a few per axis, on whole minutes or hours.
double TickStep(double span) {
  // Takes the first step that divides the span into at most eight parts: 2000 s is 33 steps of a
  // minute but under 7 of five minutes, so 300 is used.
  for (double step : {60.0, 300.0, 600.0, 1800.0, 3600.0, 7200.0, 10800.0, 21600.0})
    if (span / step <= 8) return step;
  return 43200;
}

class Picture {
 public:
  // The samples are a copy, but the log is held by reference and must outlive the picture.
  Picture(const RunLog& log, double wallSeconds) : log_(log), samples_(log.Samples()), wall_(wallSeconds) {
    if (!samples_.empty()) {
      t0_ = samples_.front().gameTime;
      // At least one second, since X divides by the span and a run of one sample would have none.
      span_ = std::max(1.0, samples_.back().gameTime - t0_);
    }
  }

  std::string Draw() {
    svg_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
         << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"Noto Sans CJK JP, IPAexGothic, "
         << "sans-serif\">\n"
         << "<rect width=\"" << kWidth << "\" height=\"" << kHeight << "\" fill=\"" << kPaper << "\"/>\n";
    Title();
    // The array's size and the picture's height both come from kPanels, so a new panel needs that
    // constant raised too.
    const PanelSpec panels[kPanels] = {
        {"Story day", {{"day", kInk, [](const RunSample& s) { return s.storyDay; }}}},
        {"Levels",
         {{"samurai", kIndigo, [](const RunSample& s) { return s.level[0]; }},
          {"shrine maiden", kPine, [](const RunSample& s) { return s.level[1]; }, "6 3"}}},
        {"Money", {{"money", kInk, [](const RunSample& s) { return s.money; }}}},
        {"Magatama", {{"magatama", kInk, [](const RunSample& s) { return s.magatama; }}}},
    };
    for (int i = 0; i < kPanels; ++i) Panel(panels[i], kTop + float(i) * (kPanelHeight + kGap));
    // The last panel is followed by a gap as well; taking it off puts the axis on that panel's
    // lower edge, at 742.
    TimeAxis(kTop + kPanels * (kPanelHeight + kGap) - kGap);
    svg_ << "</svg>\n";
    return svg_.str();
  }

 private:
  // The first sample falls on 96, the last on 924, the inner edges of the two margins.
  float X(double t) const { return kLeft + float((t - t0_) / span_) * (kWidth - kLeft - kRight); }

  // The text goes into the markup as it stands, so it must hold no ampersand or angle bracket.
  void Text(float x, float y, const std::string& text, int size, const char* colour, const char* anchor = "start") {
    svg_ << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" font-size=\"" << size << "\" fill=\"" << colour
         << "\" text-anchor=\"" << anchor << "\">" << text << "</text>\n";
  }

  void Title() {
    const RunTotals& t = log_.totals();
    Text(kLeft, 40,
         "Kagura: the bot's run, story day " + std::to_string(t.firstStoryDay) + " to " +
             std::to_string(t.maxStoryDay) + (t.hubAfterEnding ? ", ending seen" : ""),
         22, kInk);
    char wall[32];
    std::snprintf(wall, sizeof wall, "%.0f s", wall_);
    Text(kLeft, 68, RunLog::Figures(t) + ", wall time " + wall, 14, kAsh);
    Text(kLeft, 90, "each panel has its own scale; vermilion lines mark rebirths", 12, kAsh);
  }

  void Panel(const PanelSpec& p, float top) {
    const float right = kWidth - kRight, bottom = top + kPanelHeight;
    // The maximum runs over all series of the panel and starts at 0, the value of the lower edge.
    double max = 0;
    for (const Series& s : p.series)
      for (const RunSample& r : samples_) max = std::max(max, s.value(r));
    const double scale = NiceCeil(max);
    svg_ << "<rect x=\"" << kLeft << "\" y=\"" << Num(top) << "\" width=\"" << Num(right - kLeft) << "\" height=\""
         << kPanelHeight << "\" fill=\"" << kPanel << "\" stroke=\"" << kAsh << "\" stroke-width=\"1\"/>\n";
    svg_ << "<line x1=\"" << kLeft << "\" y1=\"" << Num(top + kPanelHeight / 2) << "\" x2=\"" << Num(right)
         << "\" y2=\"" << Num(top + kPanelHeight / 2) << "\" stroke=\"" << kAsh
         << "\" stroke-width=\"0.5\" stroke-dasharray=\"2 4\"/>\n";
    Text(kLeft, top - 8, p.title, 14, kInk);
    Text(kLeft - 8, top + 5, Grouped(scale), 12, kAsh, "end");
    Text(kLeft - 8, top + kPanelHeight / 2 + 4, Grouped(scale / 2), 12, kAsh, "end");
    Text(kLeft - 8, bottom + 4, "0", 12, kAsh, "end");
    Text(right, top - 8, "highest " + Grouped(max), 12, kAsh, "end");
    // Drawn before the curves, so that the curves stay visible where they cross.
    for (double t : log_.rebirthTimes())
      svg_ << "<line x1=\"" << Num(X(t)) << "\" y1=\"" << Num(top) << "\" x2=\"" << Num(X(t)) << "\" y2=\""
           << Num(bottom) << "\" stroke=\"" << kVermilion << "\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"/>\n";
    // The labels go from right to left, 110 apart, and stay clear of the "highest" text at the
    // edge. A panel with one series needs none, as its title names it.
    float legend = right - 140;
    for (const Series& s : p.series) {
      Polyline(s, scale, top);
      if (p.series.size() > 1) {
        Text(legend, top - 8, s.label, 12, s.colour, "end");
        legend -= 110;
      }
    }
  }

  void Polyline(const Series& s, double scale, float top) {
    svg_ << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"1.6\" stroke-linejoin=\"round\"";
    if (s.dashes) svg_ << " stroke-dasharray=\"" << s.dashes << '"';
    svg_ << " points=\"";
    for (const RunSample& r : samples_) {
      // SVG counts y downward, so the value is taken off the lower edge: 75 on a scale of 150 lies
      // 66 above it, at half height.
      const float y = top + kPanelHeight - float(s.value(r) / scale) * kPanelHeight;
      svg_ << Num(X(r.gameTime)) << ',' << Num(y) << ' ';
    }
    svg_ << "\"/>\n";
  }

  void TimeAxis(float y) {
    const double step = TickStep(span_);
    // t counts from the start of the run, hence t0_ is added for X. The extra half second keeps
    // the last tick when the span falls just short of a whole step.
    for (double t = 0; t <= span_ + 0.5; t += step) {
      const float x = X(t0_ + t);
      svg_ << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(y) << "\" x2=\"" << Num(x) << "\" y2=\"" << Num(y + 5)
           << "\" stroke=\"" << kAsh << "\"/>\n";
      const std::string clock = RunLog::Clock(t);
      // Ticks lie on whole minutes, so cutting the seconds loses nothing: "0:05:00" becomes
      // "0:05".
      Text(x, y + 18, clock.substr(0, clock.size() - 3), 12, kAsh, "middle");
    }
    Text(kWidth - kRight, y + 18, "game time since the start (h:mm)", 12, kInk, "end");
  }

  const RunLog& log_;
  std::vector<RunSample> samples_;
  double wall_;
  double t0_ = 0, span_ = 1;
  std::ostringstream svg_;
};

}  // namespace

std::string RunReportSvg(const RunLog& log, double wallSeconds) { return Picture(log, wallSeconds).Draw(); }

bool WriteRunReport(const std::string& path, const RunLog& log, double wallSeconds) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << RunReportSvg(log, wallSeconds);
  // Closing flushes the rest of the text, so a write that fails only then still turns the result
  // false. A path that can't be opened has already set the same state.
  out.close();
  return bool(out);
}

}  // namespace kagura
