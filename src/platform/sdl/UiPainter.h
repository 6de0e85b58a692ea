#pragma once
// The UI layer: every root canvas in sort order (lower first, equal orders in
// root order), each subtree in sibling order so later siblings cover earlier
// ones. Draws images, texts, sliders, toggles and pressed buttons; rectangle
// masks and scroll views clip their subtrees. Canvas y points up, screen y down.
//
// A frame is first recorded as a list of drawing steps and then replayed, so
// that an unchanged interface can be told from the last frame's without
// drawing it, and steps hidden under a later opaque one are skipped. Text is
// drawn at the output's own resolution, one texture pixel to one screen pixel.
#include <SDL.h>

#include <vector>

#include "platform/Ui.h"
#include "platform/sdl/ShapePainter.h"

namespace kagura {

class GameObject;
class ParticleSystem;
class TextCache;
class World;

class UiPainter {
 public:
  UiPainter(ShapePainter& shapes, TextCache& text) : shapes_(shapes), text_(text) {}

  // Records the interface for an output of w × h pixels; draws nothing.
  void Record(World& world, int w, int h);
  // Draws what was recorded last, without the steps a later opaque one hides;
  // within a rectangle only, when one is given, and from step `from` on (the
  // steps before it already drawn), in the clip those steps left.
  void Replay(const SDL_Rect* within = nullptr, size_t from = 0);
  // Draws steps [0, count) alone, as a backdrop that later frames copy from.
  void ReplayFirst(size_t count);
  // Opaque steps of the last recording cover the whole output: nothing behind shows.
  bool CoversOutput() const;
  const std::vector<DrawOp>& ops() const { return ops_; }
  const std::vector<DrawOp>& opsBefore() const { return before_; }
  // Which steps of the last recording, and of the one before, a later opaque one hides.
  const std::vector<bool>& hidden() const { return hidden_; }
  const std::vector<bool>& hiddenBefore() const { return hiddenBefore_; }

 private:
  void DrawNode(const GameObject& o);
  void DrawGraphics(const GameObject& o, const SDL_FRect& rect);
  void DrawImage(const Image& image, const SDL_FRect& rect);
  void DrawText(const Text& text, const SDL_FRect& rect);
  void DrawSlider(const Slider& slider, const SDL_FRect& rect);
  void DrawToggle(const Toggle& toggle, const SDL_FRect& rect);
  void DrawParticles(const ParticleSystem& ps, const SDL_FRect& rect);
  SDL_FRect ToScreen(const Rect& r) const;
  // Narrows the clip to the rectangle; false (and nothing pushed) when nothing is left.
  bool PushClip(const SDL_FRect& r);
  void PopClip();
  void Add(DrawOp op);
  void Fill(Sprite::Shape shape, const SDL_FRect& rect, Color color);
  // The part of its box the step surely paints over what lies beneath.
  SDL_FRect OpaqueRect(const DrawOp& op) const;

  ShapePainter& shapes_;
  TextCache& text_;
  std::vector<SDL_Rect> clips_;
  std::vector<DrawOp> ops_, before_;
  std::vector<SDL_FRect> bounds_;  // of each step, clipped
  std::vector<SDL_FRect> covers_;  // large opaque rectangles of the recording
  std::vector<bool> hidden_, hiddenBefore_;
  float scale_ = 1.f;
  int width_ = 0, height_ = 0;
};

}  // namespace kagura
