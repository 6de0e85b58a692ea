#pragma once
// The game clock. Only the world advances it; gameplay reads it, never the system clock.

namespace kagura {

struct Time {
  float timeScale = 1.f;
  float deltaTime = 0.f;  // scaled; the fixed step inside FixedUpdate
  float unscaledDeltaTime = 0.f;
  float fixedDeltaTime = 0.02f;
  double time = 0.0;  // game time since start
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  long long frameCount = 0;
  int targetFrameRate = 30;
  int maxFixedStepsPerFrame = 10;  // past this a slow frame drops the rest
  float maxFrameDelta = 0.25f;     // a stall of the window never jumps further
  double fixedAccumulator = 0.0;
  bool inFixedStep = false;
};

// Host settings the game asks for: they have no effect headless.
struct Application {
  bool screenNeverSleeps = false;
  bool multiTouchEnabled = true;
  bool quitRequested = false;
  bool paused = false;
};

}  // namespace kagura
