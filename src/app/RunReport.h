#pragma once
// The picture of a bot's run, as an SVG file any browser shows: over game time,
// the story day, both heroes' levels, money and magatama, each in its own panel
// with its own scale, rebirths as vertical lines, the summary in the title.
#include <string>

namespace kagura {

class RunLog;

std::string RunReportSvg(const RunLog& log, double wallSeconds);
// Writes the picture; false when the file could not be written.
bool WriteRunReport(const std::string& path, const RunLog& log, double wallSeconds);

}  // namespace kagura
