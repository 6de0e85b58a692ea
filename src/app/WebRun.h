#pragma once
// What a run on the web page adds to one on the desktop: the data folder connected to the
// browser's storage, and the player told on screen when the browser refuses to keep a save.
namespace kagura {

class World;

// Lives for the run, from before the game boots; does nothing outside the web build.
class WebRun {
 public:
  explicit WebRun(World& world);
  ~WebRun();
  WebRun(const WebRun&) = delete;
  WebRun& operator=(const WebRun&) = delete;
};

}  // namespace kagura
