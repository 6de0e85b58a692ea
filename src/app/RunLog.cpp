/*
 * Turns the state of a run, frame by frame, into log lines, running totals and a bounded history.
 * AfterFrame takes a snapshot through ReadRunState and hands it to Observe, which compares it with
 * the previous one in last_: days won, rebirths and wipes exist only as differences between two
 * snapshots. Observe therefore replaces last_ at its very end, after NoteEnding and Keep. Reached,
 * PrintSummary and Samples only read what Observe has gathered.
 */
#include "app/RunLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/HubBot.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/World.h"

namespace kagura {

namespace {

bool Visible(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

}  // namespace

std::optional<RunGoal> RunGoal::Parse(const std::string& text) {
  if (text == "ending") return RunGoal{Kind::Ending, 0};
  const std::string prefix = "day:";
  // The size test refuses a bare "day:", which has no number to read.
  if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size()) return std::nullopt;
  const std::string number = text.substr(prefix.size());
  // Digits alone pass, so signs and spaces are refused. The limit of four characters keeps atoi
  // far from overflow: "0012" gives day 12, "00012" is refused.
  if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) || number.size() > 4)
    return std::nullopt;
  const int day = std::atoi(number.c_str());
  if (day < 1 || day > kMaxDay) return std::nullopt;
  return RunGoal{Kind::Day, day};
}

// The inverse of Parse for a real goal; Kind::None gives an empty text, which Parse would refuse.
std::string RunGoal::Text() const {
  switch (kind) {
    case Kind::Ending:
      return "ending";
    case Kind::Day:
      return "day:" + std::to_string(day);
    case Kind::None:
      break;
  }
  return "";
}

std::optional<RunState> ReadRunState(World& w) {
  SaveJson* save = SaveJson::Of(w);
  GameObject* owner = w.FindWithTag("GameController");
  GameController* gc = owner ? owner->GetComponent<GameController>() : nullptr;
  if (!save || !gc) return std::nullopt;
  const SaveData& rec = save->SaveDataClass;
  RunState s;
  s.gameTime = w.time.time;
  // Only 3 is the extreme run; with any other number the day is counted by the story's record.
  s.extreme = gc->KiwamiBattleNo == 3;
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
  // The panel is searched below the credits, and creditsShown is tested first so that a null
  // credits object is never followed.
  s.clearPanelShown = s.creditsShown && Visible(credits->Find("ClearReviewPanel"));
  s.inHub = w.activeScene() == "Map";
  return s;
}

void RunLog::AfterFrame(World& world) {
  // The summary is passed as a function, so it is built only when a day's line is printed and not
  // on every frame. A frame without a state is skipped and last_ stays as it was.
  if (auto state = ReadRunState(world)) Observe(*state, [&world] { return HubBot::Summary(world); });
}

void RunLog::Observe(const RunState& s, const std::function<std::string()>& details) {
  if (!last_) totals_.firstStoryDay = s.storyDay;
  // The highest day is kept because a rebirth can set the story day back.
  totals_.maxStoryDay = std::max(totals_.maxStoryDay, s.storyDay);
  totals_.gameTime = s.gameTime;
  const int day = s.extreme ? s.extremeDay : s.storyDay;
  if (last_) {
    const int lastDay = last_->extreme ? last_->extremeDay : last_->storyDay;
    // The wake-up day is chosen before the rebirth is confirmed: a pending rebirth wins no day.
    const bool sameRun = s.extreme == last_->extreme && !s.rebirthPending && !last_->rebirthPending;
    // A win is a step of exactly one: day 14 in the last frame and 15 now prints "day 14 won". The
    // mode must match as well, or a switch from story day 14 to extreme day 15 would count as a
    // win.
    if (sameRun && day == lastDay + 1) {
      ++totals_.daysWon;
      PrintDay(s, lastDay, "won", details);
    }
    // The rebirth is noted on the frame where the pending flag falls, so the printed day and
    // levels are those after it.
    if (last_->rebirthPending && !s.rebirthPending) {
      ++totals_.rebirths;
      rebirthTimes_.push_back(s.gameTime);
      out_ << "rebirth " << totals_.rebirths << ": wakes on day " << s.storyDay << " at Lv " << s.level[0] << '/'
           << s.level[1] << ", magatama " << s.magatama << ", game time " << Clock(s.gameTime) << std::endl;
    }
  }
  // The panel stays up for many frames; only the one where it first shows counts the loss.
  if (s.wipeShown && !(last_ && last_->wipeShown)) {
    ++totals_.daysLost;
    ++totals_.wipes;
    PrintDay(s, day, "lost", details);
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
  // Without a details function the line falls back to the plain money figure.
  out_ << (s.extreme ? "extreme day " : "day ") << day << ' ' << result << ": Lv " << s.level[0] << '/' << s.level[1]
       << ", " << (details ? details() : "money " + std::to_string(s.money)) << ", magatama " << s.magatama
       << ", game time " << Clock(s.gameTime) << std::endl;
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
      // Tested against the highest day, so a goal once reached stays reached after a rebirth.
      return last_ && totals_.maxStoryDay >= goal.day;
    case RunGoal::Kind::None:
      break;
  }
  return false;
}

void RunLog::PrintSummary(double wallSeconds) {
  const RunTotals& t = totals_;
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.1f", wallSeconds);
  out_ << "run: story day " << t.firstStoryDay << " to " << t.maxStoryDay << ", " << Figures(t)
       << (t.hubAfterEnding ? ", ending seen"
           : t.creditsShown ? ", credits seen"
                            : "")
       << ", wall time " << wall << " s" << std::endl;
}

std::string RunLog::Figures(const RunTotals& t) {
  return "days fought " + std::to_string(t.daysFought()) + " (won " + std::to_string(t.daysWon) + ", lost " +
         std::to_string(t.daysLost) + "), wipes " + std::to_string(t.wipes) + ", rebirths " +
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
