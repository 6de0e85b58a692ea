#pragma once
// How long each piece of the start-up takes, up to the window's first present, and
// of the shut-down once the run is over. With KAGURA_START_TIMES set, every piece
// timed says on standard error how many milliseconds it took and when it ended
// (counted from main's start); without it a piece costs one branch. Pieces may
// nest: a font opened while a text is laid out is told inside the layout's time.
#include <chrono>

namespace kagura {

class StartPiece {
 public:
  explicit StartPiece(const char* name);
  ~StartPiece();
  StartPiece(const StartPiece&) = delete;
  StartPiece& operator=(const StartPiece&) = delete;

  // The first frame is on screen: later pieces are no longer start-up and are not told.
  static void FirstPresent();
  // The run is over: the pieces of the shut-down are told again.
  static void ShutDown();
  static bool telling();

 private:
  const char* name_;
  std::chrono::steady_clock::time_point start_;
  bool told_;
};

}  // namespace kagura
