/*
 * Prints to standard error how long scoped pieces take. A piece reads the clock when built and
 * again when destroyed, and one shared log holds the switches: FirstPresent ends the telling and
 * ShutDown resumes it.
 */
#include "platform/StartTimes.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace kagura {

namespace {

using Clock = std::chrono::steady_clock;

// The music is made on a thread of its own, which tells its piece too.
struct StartLog {
  const bool wanted = std::getenv("KAGURA_START_TIMES") != nullptr;
  std::atomic<bool> presented = false;
  std::atomic<bool> shuttingDown = false;
  Clock::time_point origin = Clock::now();
};

// Built on first use, so origin is the moment of the first call here.
StartLog& Log() {
  static StartLog log;
  return log;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

// The choice is fixed here, so a piece begun before the first present still reports when it ends
// after it.
StartPiece::StartPiece(const char* name) : name_(name), told_(telling()) {
  if (told_) start_ = Clock::now();
}

StartPiece::~StartPiece() {
  if (!told_) return;
  const Clock::time_point end = Clock::now();
  std::fprintf(stderr, "start: %-28s %7.2f ms  (ends at %7.2f ms)\n", name_, Ms(end - start_), Ms(end - Log().origin));
}

void StartPiece::FirstPresent() {
  StartLog& log = Log();
  if (log.wanted && !log.presented)
    std::fprintf(stderr, "start: %-28s %7s     (at %7.2f ms)\n", "first present", "", Ms(Clock::now() - log.origin));
  log.presented = true;
}

void StartPiece::ShutDown() {
  StartLog& log = Log();
  if (log.wanted && !log.shuttingDown)
    std::fprintf(stderr, "start: %-28s %7s     (at %7.2f ms)\n", "run over", "", Ms(Clock::now() - log.origin));
  log.shuttingDown = true;
}

bool StartPiece::telling() {
  const StartLog& log = Log();
  return log.wanted && (!log.presented || log.shuttingDown);
}

}  // namespace kagura
