#pragma once
// What a frame has to draw again: the places where its recorded drawing steps
// differ from the last frame's, kept as a few rectangles of the output. A place
// is redrawn whole from the bottom layer up, so rectangles may overlap. Each
// place costs a change of clip, which the renderer pays for about as dearly as
// for a few thousand pixels drawn: two places are joined where that draws not
// much more than drawing both.
#include <SDL.h>

#include <vector>

#include "platform/sdl/ShapePainter.h"

namespace kagura {

// Rectangles of the output to draw again.
class DirtyRegion {
 public:
  DirtyRegion(int w, int h) : w_(w), h_(h) {}
  // Adds a place, padded and cut to the output.
  void Add(const SDL_FRect& r);
  void AddAll() { rects_.assign(1, SDL_Rect{0, 0, w_, h_}); }
  bool empty() const { return rects_.empty(); }
  bool all() const { return rects_.size() == 1 && rects_[0].w == w_ && rects_[0].h == h_; }
  const std::vector<SDL_Rect>& rects() const { return rects_; }

  static constexpr int kMaxRects = 6;
  // Past this share of the output a single full redraw is cheaper.
  static constexpr float kFullShare = 0.6f;

 private:
  // Joins the two rectangles whose union adds the fewest pixels.
  void JoinCheapestPair();

  int w_, h_;
  std::vector<SDL_Rect> rects_;
};

// The end of a stage's scenery: the steps up to the last one that covers half the stage or more.
size_t SceneryEnd(const std::vector<DrawOp>& ops, int w, int h);

// How many steps two recordings share from their start.
size_t CommonStart(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b);

// Where two recordings of the same layer differ, scaled to the output. The steps
// both share in the same order (a common subsequence) paint the same wherever no
// other step reaches, so only the others count. Steps that the masks mark hidden
// in their frame show nothing, so they change nothing.
void AddDifferences(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now, float toOutput,
                    DirtyRegion& dirty, const std::vector<bool>* hiddenBefore = nullptr,
                    const std::vector<bool>* hiddenNow = nullptr);

}  // namespace kagura
