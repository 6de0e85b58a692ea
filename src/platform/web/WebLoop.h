#pragma once
// The web page's frame loop. The page may not block, so the host's loop turns from the
// browser's animation frames instead: one game frame whenever 1/fps has gone by since the
// last (every other animation frame of a 60 Hz display).
#include <functional>

namespace kagura {

// Calls `turn` from the animation frames until it returns false, then `ended`. Returns to the
// browser at once and never to the caller, whose stack stays as it is, so what it holds lives
// on. A fast run turns back to back for a slice of each animation frame and draws (the
// argument of `turn`) only the slice's last frame, so the page still shows and answers.
void RunInAnimationFrames(int fps, bool fast, std::function<bool(bool draw)> turn, std::function<void()> ended);

}  // namespace kagura
