#include "app/RunLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/HubBot.h"
#include "app/TaggedRef.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/World.h"

namespace kagura {

namespace {

bool Visible(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

}  // namespace

std::optional<RunGoal> RunGoal::Parse(const std::string& text) {
  if (text == "ending") return RunGoal{Kind::Ending, 0};
  for (auto [prefix, kind] : {std::pair{std::string("day:"), Kind::Day}, {std::string("extreme:"), Kind::ExtremeDay}}) {
    if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size()) continue;
    const std::string number = text.substr(prefix.size());
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) || number.size() > 4)
      return std::nullopt;
    const int day = std::atoi(number.c_str());
    if (day < 1 || day > kMaxDay) return std::nullopt;
    return RunGoal{kind, day};
  }
  return std::nullopt;
}

std::string RunGoal::Text() const {
  switch (kind) {
    case Kind::Ending:
      return "ending";
    case Kind::Day:
      return "day:" + std::to_string(day);
    case Kind::ExtremeDay:
      return "extreme:" + std::to_string(day);
    case Kind::None:
      break;
  }
  return "";
}

struct RunLog::Lookups {
  TaggedRef<GameController> gc{"GameController"};
  TaggedRef<BattleController> battle{"BattleController"};
};

RunLog::RunLog(std::ostream& out) : out_(out), finds_(std::make_shared<Lookups>()) {}

std::optional<RunState> RunLog::Read(World& w) {
  SaveJson* save = SaveJson::Of(w);
  GameController* gc = finds_->gc.Get(w);
  if (!save || !gc) return std::nullopt;
  const SaveData& rec = save->SaveDataClass;
  RunState s;
  s.gameTime = w.time.time;
  s.extreme = gc->KiwamiBattleNo == 3;
  s.refight = gc->KiwamiBattleNo >= 0 && gc->KiwamiBattleNo <= 2 ? gc->KiwamiBattleNo : -1;
  if (BattleController* battle = w.activeScene() == "Battle" ? finds_->battle.Get(w) : nullptr)
    s.battleDaysWon = battle->daysWon();
  s.storyDay = rec.NowDay;
  s.extremeDay = rec.MNowDay;
  s.level[0] = gc->LvCal(0);
  s.level[1] = gc->LvCal(1);
  s.money = rec.Money;
  s.magatama = rec.Maga;
  s.rebirthPending = rec.PDead;
  s.wipeShown =
      w.activeScene() == "Battle" && Visible(w.Find("Canvas/ResolutionChangePanelObj/BattleUIBox/DeadAllPanel"));
  GameObject* credits = w.Find("GameController/FadeCanvas/ResolutionChangePanelObj/EndingCreditPanel");
  s.creditsShown = Visible(credits);
  s.clearPanelShown = s.creditsShown && Visible(credits->Find("ClearReviewPanel"));
  s.inHub = w.activeScene() == "Map";
  return s;
}

void RunLog::AfterFrame(World& world) {
  if (auto state = Read(world)) Observe(*state, [&world] { return HubBot::Summary(world); });
}

void RunLog::Observe(const RunState& s, const std::function<std::string()>& details) {
  if (!last_) totals_.firstStoryDay = s.storyDay;
  totals_.maxStoryDay = std::max(totals_.maxStoryDay, s.storyDay);
  if (s.extreme) totals_.maxExtremeDay = std::max(totals_.maxExtremeDay, s.extremeDay);
  totals_.gameTime = s.gameTime;
  const int day = s.extreme ? s.extremeDay : s.storyDay;
  if (last_) {
    const int lastDay = last_->extreme ? last_->extremeDay : last_->storyDay;
    // The wake-up day is chosen before the rebirth is confirmed: a pending rebirth wins no day.
    // Resting after a re-fight raises the story day too; that day was not fought.
    const bool sameRun = s.extreme == last_->extreme && !s.rebirthPending && !last_->rebirthPending && s.refight < 0 &&
                         last_->refight < 0;
    if (sameRun && day == lastDay + 1) {
      ++totals_.daysWon;
      if (s.extreme) ++totals_.extremeDaysWon;
      PrintDay(s, lastDay, "won", details);
    }
    // A re-fight leaves the record's days as they were: the battle's own count tells the win.
    if (s.refight >= 0 && s.refight == last_->refight && s.battleDaysWon == last_->battleDaysWon + 1) {
      ++totals_.daysWon;
      ++totals_.refightsWon;
      PrintDay(s, 0, "won", details);
    }
    if (last_->rebirthPending && !s.rebirthPending) {
      ++totals_.rebirths;
      rebirthTimes_.push_back(s.gameTime);
      out_ << "rebirth " << totals_.rebirths << ": wakes on day " << s.storyDay << " at Lv " << s.level[0] << '/'
           << s.level[1] << ", magatama " << s.magatama << ", game time " << Clock(s.gameTime) << std::endl;
    }
  }
  if (s.wipeShown && !(last_ && last_->wipeShown)) {
    ++totals_.daysLost;
    ++totals_.wipes;
    // A fall sets the extreme run back to its first day: the line says the day it fell on.
    PrintDay(s, s.extreme && last_ && last_->extreme ? std::max(day, last_->extremeDay) : day, "lost", details);
  }
  NoteEnding(s);
  Keep(s);
  last_ = s;
}

void RunLog::NoteEnding(const RunState& s) {
  const bool before = last_.has_value();
  // The flags in totals_ are never reset, so each of the three ending lines is printed at most
  // once per log.
  if (s.creditsShown && !(before && last_->creditsShown) && !totals_.creditsShown) {
    totals_.creditsShown = true;
    out_ << "ending: the credits roll after day " << s.storyDay << ", game time " << Clock(s.gameTime) << std::endl;
  }
  if (s.clearPanelShown && !totals_.clearPanelShown) {
    totals_.clearPanelShown = true;
    out_ << "ending: the clear panel, game time " << Clock(s.gameTime) << std::endl;
  }
  if (s.inHub && totals_.creditsShown && !totals_.hubAfterEnding) {
    totals_.hubAfterEnding = true;
    out_ << "ending: back in the hub with the story cleared, game time " << Clock(s.gameTime) << std::endl;
  }
}

void RunLog::PrintDay(const RunState& s, int day, const char* result, const std::function<std::string()>& details) {
  static const char* const kBosses[] = {"the oni", "the snow woman", "the thunder beast"};
  if (s.refight >= 0)
    out_ << "re-fight of " << kBosses[s.refight % 3];
  else
    out_ << (s.extreme ? "extreme day " : "day ") << day;
  out_ << ' ' << result << ": Lv " << s.level[0] << '/' << s.level[1] << ", "
       << (details ? details() : "money " + std::to_string(s.money)) << ", magatama " << s.magatama << ", game time "
       << Clock(s.gameTime) << std::endl;
}

// Keeps every stride-th frame; when the history is full, every other point goes and the stride doubles.
void RunLog::Keep(const RunState& s) {
  // Refreshed before the stride test, so that Samples can add the newest frame even when it is not
  // kept.
  latest_ = RunSample{s.gameTime, s.storyDay, {s.level[0], s.level[1]}, s.money, s.magatama};
  if (seen_++ % stride_ != 0) return;
  samples_.push_back(*latest_);
  // One place stays free for the last frame seen.
  if (samples_.size() < kMaxSamples - 1) return;
  // At 1999 samples the even indexes 0 to 1998 stay, which makes 1000. They are frames at
  // multiples of the doubled stride, so the spacing stays even when the next ones are added.
  size_t kept = 0;
  for (size_t i = 0; i < samples_.size(); i += 2) samples_[kept++] = samples_[i];
  samples_.resize(kept);
  stride_ *= 2;
}

std::vector<RunSample> RunLog::Samples() const {
  std::vector<RunSample> all = samples_;
  // The time comparison keeps the newest frame from appearing twice when Keep has just stored it.
  if (latest_ && (all.empty() || all.back().gameTime != latest_->gameTime)) all.push_back(*latest_);
  return all;
}

bool RunLog::Reached(const RunGoal& goal) const {
  switch (goal.kind) {
    case RunGoal::Kind::Ending:
      return totals_.hubAfterEnding;
    case RunGoal::Kind::Day:
      return last_ && totals_.maxStoryDay >= goal.day;
    case RunGoal::Kind::ExtremeDay:
      return totals_.maxExtremeDay >= goal.day;
    case RunGoal::Kind::None:
      break;
  }
  return false;
}

void RunLog::PrintSummary(double wallSeconds) {
  const RunTotals& t = totals_;
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.1f", wallSeconds);
  out_ << "run: story day " << t.firstStoryDay << " to " << t.maxStoryDay
       << (t.maxExtremeDay > 0 ? ", extreme run to day " + std::to_string(t.maxExtremeDay) : "") << ", " << Figures(t)
       << (t.hubAfterEnding ? ", ending seen"
           : t.creditsShown ? ", credits seen"
                            : "")
       << ", wall time " << wall << " s" << std::endl;
}

std::string RunLog::Figures(const RunTotals& t) {
  // After the story: how many of the days won were re-fights and days of the extreme run.
  const std::string after =
      t.refightsWon + t.extremeDaysWon == 0
          ? ""
          : "; re-fights " + std::to_string(t.refightsWon) + ", extreme days " + std::to_string(t.extremeDaysWon);
  return "days fought " + std::to_string(t.daysFought()) + " (won " + std::to_string(t.daysWon) + ", lost " +
         std::to_string(t.daysLost) + after + "), wipes " + std::to_string(t.wipes) + ", rebirths " +
         std::to_string(t.rebirths) + ", game time " + Clock(t.gameTime);
}

std::string RunLog::Clock(double seconds) {
  // Fractions are dropped and negative times become 0. 3723.9 gives 1:02:03; hours run on past 24.
  const long long total = std::max(0LL, (long long)seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

}  // namespace kagura
