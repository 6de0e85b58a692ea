#pragma once
// Draws a World into an SDL_Renderer at a given output size, in two layers.
// The stage: the main camera's background, the world through that camera and
// the post-processing look when it is on, drawn at the share of the output the
// game's resolution request asks for (the quality level) and stretched with
// linear filtering. The interface: every UI canvas, always at the output's own
// resolution, so its text stays sharp at every quality level. A stage that an
// opaque interface covers whole is not drawn at all.
//
// Both layers are recorded as lists of drawing steps before anything is drawn.
// DrawFrameIfChanged compares them with the last frame's: an unchanged frame
// is not drawn at all, and where the output keeps its picture from one frame
// to the next (a window whose back buffer survives a present, a surface), only
// the places that changed are drawn again. The steps that stay the same frame
// after frame below the changing ones (a backdrop with its vignette under
// breathing figures) are drawn once into a texture, which every place drawn is
// then copied from, unblended, until those steps change (the camera moved, the
// field changed, the window was resized). Owns the fonts, the text textures
// and the one way to its renderer (DrawCalls).
#include <SDL.h>

#include <vector>

#include "platform/sdl/DirtyRegion.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/PostEffect.h"
#include "platform/sdl/ShapePainter.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/UiPainter.h"
#include "platform/sdl/WorldPainter.h"

namespace kagura {

class Screen;
class World;

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Everything, at w × h of the current target.
  void Draw(World& world, int w, int h);
  void DrawFrame(World& world, int w, int h) { Draw(world, w, h); }
  // As Draw, but only what changed since the frame drawn last; false (and the
  // target untouched) when nothing did.
  bool DrawFrameIfChanged(World& world, int w, int h);
  // The next DrawFrameIfChanged draws everything (the window was uncovered or resized).
  void Invalidate() { drawn_ = false; }
  // Whether the target keeps its picture between frames, so that a frame may
  // draw only what changed; off until told or probed.
  void SetKeepsPicture(bool keeps) { keepsPicture_ = keeps; }
  // Finds out by presenting three marked frames on a window's renderer and reading the marks back.
  bool ProbeKeepsPicture();

  // The share of the output's size the stage is drawn at: the resolution asked
  // for against the native size, 1 when nothing was asked.
  static float StageShare(const Screen& screen);

  FontCache& fonts() { return fonts_; }
  TextCache& texts() { return text_; }
  FigurePainter& figures() { return world_.figures(); }
  const SvgCache& art() { return shapes_.svg(); }
  const DrawCalls& draws() const { return draw_; }
  const UiPainter& ui() const { return ui_; }
  // The stage's steps of the last recording, in the stage's own pixels.
  const std::vector<DrawOp>& stageOps() const { return stageOps_; }
  int framesDrawn() const { return framesDrawn_; }
  // Pixels drawn again by the last frame drawn, as a share of the output.
  float lastDrawnShare() const { return lastDrawnShare_; }
  // Steps of the layer below the changes that the last frame copied rather than drew.
  size_t backdropSteps() const { return backdrop_.valid ? backdrop_.ops.size() : 0; }
  // Times the unchanging steps were drawn into their texture.
  int backdropsBuilt() const { return backdropsBuilt_; }

 private:
  // What decides the stage besides its drawing steps.
  struct StageState {
    int w = 0, h = 0;
    Color background;
    float postWeight = 0.f;
    float share = 1.f;
    bool shown = false;  // not covered by an opaque interface
    bool operator==(const StageState& o) const;
  };
  // The unchanging first steps of one layer, drawn into a texture of that layer's
  // size; good for every frame whose recording begins with the same steps.
  struct Backdrop {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::vector<DrawOp> ops;   // the steps it holds
    std::vector<bool> hidden;  // the interface's: which of them a later step hid
    StageState state;
    size_t lookAt = 0;  // the stage's: where the look lay
    long long textDrops = 0;
    bool texts = false;  // whether a text is among the steps
    bool stage = false;  // of the stage's steps, else of the interface's
    bool valid = false;
  };
  StageState Prepare(World& world, int w, int h);
  // Keeps, builds or drops the backdrop for a frame; a new one only after two frames in a row shared as many steps.
  void UpdateBackdrop(bool sameState);
  // Whether the backdrop holds this frame's first steps of the layer.
  bool BackdropHolds(bool stage) const;
  bool BuildBackdrop(bool stage, size_t steps);
  void CopyBackdrop(const SDL_Rect& r);
  // The camera's background over a place, unblended, the place then the clip.
  void FillBackground(const SDL_Rect& r);
  size_t UiFrom() const { return backdrop_.valid && !backdrop_.stage ? backdrop_.ops.size() : 0; }
  size_t StageFrom() const { return backdrop_.valid && backdrop_.stage ? backdrop_.ops.size() : 0; }
  void DrawRegions(const DirtyRegion& dirty);
  void DrawStage(const SDL_Rect& r);
  void ReplayStage(const SDL_Rect& within, int w, int h);
  void ReplayStageSteps(size_t from, size_t to, const SDL_Rect* within, int w, int h, bool lookDone);
  // The post-processing weight in effect, 0 when it is off.
  static float PostWeight(World& world);
  bool EnsureTarget(int w, int h);
  int stageW() const { return stage_.share < 1.f ? targetW_ : stage_.w; }
  int stageH() const { return stage_.share < 1.f ? targetH_ : stage_.h; }

  SDL_Renderer* renderer_;
  DrawCalls draw_;
  FontCache fonts_;
  TextCache text_;
  ShapePainter shapes_;
  WorldPainter world_;
  UiPainter ui_;
  PostEffect post_;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  StageState stage_, last_;
  std::vector<DrawOp> stageOps_, stageBefore_;
  std::vector<GlowSpot> glow_, glowBefore_;
  size_t lookAt_ = 0;  // the post-processing look comes after this many stage steps
  Backdrop backdrop_;
  size_t lastCommon_ = 0;  // the steps the last two frames shared
  bool drawn_ = false;
  bool keepsPicture_ = false;
  int framesDrawn_ = 0;
  int backdropsBuilt_ = 0;
  float lastDrawnShare_ = 0.f;
};

}  // namespace kagura
