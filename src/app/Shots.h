#pragma once
// Numbered pictures of a run, so that a scene can be looked at as a contact sheet:
// one every N frames, and one whenever the dialogue shows another line of a script.
#include <string>

namespace kagura {

class World;

class Shots {
 public:
  // every <= 0: only at the lines of the story.
  Shots(World& world, std::string folder, int every);
  void AfterFrame();
  int taken() const { return taken_; }

 private:
  // The script and line the dialogue stands at, or -1 when no line is shown.
  int CueKey() const;
  void Take(int key);

  World& world_;
  std::string folder_;
  int every_;
  int lastKey_ = -1;
  int taken_ = 0;
};

}  // namespace kagura
