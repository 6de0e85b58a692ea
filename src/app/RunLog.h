#pragma once
// The log of a bot's run: after every frame it looks at the record and the
// screens (never touching them), prints a line per finished day, notes wipes,
// rebirths and the ending, keeps a thinned-out history of the run for its
// picture, and ends with a summary. It also answers whether the run has reached
// the goal it was given (--until).
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kagura {

class World;

// Where a run stops by itself: never, once the ending is through, on reaching a story day or a
// day of the extreme run.
struct RunGoal {
  enum class Kind { None, Ending, Day, ExtremeDay };
  Kind kind = Kind::None;
  int day = 0;
  // "ending", "day:N" or "extreme:N" with N from 1 to kMaxDay; nullopt for anything else.
  static std::optional<RunGoal> Parse(const std::string& text);
  std::string Text() const;
  static constexpr int kMaxDay = 1000;
};

// What one frame shows of the run.
struct RunState {
  double gameTime = 0;
  bool extreme = false;   // the extreme run, whose days are counted apart
  int refight = -1;       // the boss of a re-fight (0-2), -1 for none
  int battleDaysWon = 0;  // days the battle scene has won since it started
  int storyDay = 0;       // the record's day of the story
  int extremeDay = 0;
  int level[2] = {0, 0};
  int money = 0;
  int magatama = 0;
  bool rebirthPending = false;  // the party was wiped out and is not yet reborn
  bool wipeShown = false;       // the battle's all-down panel is up
  bool creditsShown = false;
  bool clearPanelShown = false;
  bool inHub = false;
};

// One point of the run's history.
struct RunSample {
  double gameTime = 0;
  int storyDay = 0;
  int level[2] = {0, 0};
  int money = 0;
  int magatama = 0;
};

struct RunTotals {
  int firstStoryDay = 0;
  int maxStoryDay = 0;
  int daysWon = 0;
  int daysLost = 0;
  int wipes = 0;
  int rebirths = 0;
  int refightsWon = 0;     // among daysWon: bosses beaten again after the story
  int extremeDaysWon = 0;  // among daysWon: days of the extreme run
  int maxExtremeDay = 0;
  double gameTime = 0;
  bool creditsShown = false;
  bool clearPanelShown = false;
  bool hubAfterEnding = false;  // back in the hub once the ending was through: the clear is saved
  int daysFought() const { return daysWon + daysLost; }
};

class RunLog {
 public:
  explicit RunLog(std::ostream& out);
  // Reads the frame's state from the world and takes it in.
  void AfterFrame(World& world);
  // Takes in one frame's state. `details` adds to a day's line (items, equipment).
  void Observe(const RunState& state, const std::function<std::string()>& details = {});
  bool Reached(const RunGoal& goal) const;
  // Prints the run's summary line; the wall time is the caller's, since the game keeps no clock.
  void PrintSummary(double wallSeconds);

  const RunTotals& totals() const { return totals_; }
  // The history, thinned to at most kMaxSamples points, the last frame seen included.
  std::vector<RunSample> Samples() const;
  const std::vector<double>& rebirthTimes() const { return rebirthTimes_; }

  static constexpr size_t kMaxSamples = 2000;

  // "1:02:03" for hours, minutes and seconds.
  static std::string Clock(double seconds);
  // "days fought 10 (won 9, lost 1), wipes 1, rebirths 1, game time 0:10:57"
  static std::string Figures(const RunTotals& totals);

 private:
  // Reads the state of a run from the world; nothing before the game controller is up.
  std::optional<RunState> Read(World& world);
  void PrintDay(const RunState& s, int day, const char* result, const std::function<std::string()>& details);
  void NoteEnding(const RunState& s);
  void Keep(const RunState& s);

  std::ostream& out_;
  struct Lookups;  // the controllers, found once
  std::shared_ptr<Lookups> finds_;
  std::optional<RunState> last_;
  RunTotals totals_;
  std::vector<RunSample> samples_;
  std::optional<RunSample> latest_;
  long long seen_ = 0;    // frames observed
  long long stride_ = 1;  // frames between two kept samples
  std::vector<double> rebirthTimes_;
};

}  // namespace kagura
