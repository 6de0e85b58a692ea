#include "platform/web/WebLoop.h"

#include <emscripten.h>

#include <utility>

namespace kagura {

namespace {

// A fast run plays frames for this long in each animation frame.
constexpr double kFastSliceMs = 12.0;
// Animation frames come at the display's beat, a little early or late.
constexpr double kBeatToleranceMs = 4.0;

struct Loop {
  double frameMs = 1000.0 / 30.0;
  bool fast = false;
  double last = -1e9;
  std::function<bool(bool)> turn;
  std::function<void()> ended;
};

Loop loop;

void End() {
  emscripten_cancel_main_loop();
  auto ended = std::move(loop.ended);
  loop.turn = nullptr;
  if (ended) ended();
}

// One turn, its time told to the page (Module.kaguraFrames: the figures of the frame time).
bool Turn(bool draw) {
  const double start = emscripten_get_now();
  const bool more = loop.turn(draw);
  EM_ASM({ Module.kaguraFrameDone($0, $1); }, emscripten_get_now() - start, draw);
  return more;
}

void OnAnimationFrame() {
  const double now = emscripten_get_now();
  if (!loop.fast) {
    if (now - loop.last < loop.frameMs - kBeatToleranceMs) return;
    loop.last = now;
    if (!Turn(true)) End();
    return;
  }
  for (;;) {
    const bool draw = emscripten_get_now() - now >= kFastSliceMs;
    if (!Turn(draw)) return End();
    if (draw) return;
  }
}

}  // namespace

void RunInAnimationFrames(int fps, bool fast, std::function<bool(bool draw)> turn, std::function<void()> ended) {
  loop.frameMs = 1000.0 / double(fps > 0 ? fps : 30);
  loop.fast = fast;
  loop.turn = std::move(turn);
  loop.ended = std::move(ended);
  emscripten_set_main_loop(OnAnimationFrame, 0, 1);
}

}  // namespace kagura
