/*
 * Draws a world as two layers, the stage and the interface over it, repainting only the places
 * that changed. Prepare records both layers as lists of steps, keeps the previous frame's lists
 * beside them and sums up the stage's settings; comparing the two frames then gives the dirty
 * rectangles. DrawRegions replays the steps that touch each rectangle, starting from a kept
 * texture of leading steps when UpdateBackdrop has one that still holds. Prepare shifts the frame
 * lists on each call, so it has to run once per frame and before any drawing.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Longest side of the stage's own texture. Each side is clamped separately, so an output 5000 wide
// at full share gets a stage 4096 wide and is stretched.
constexpr int kMaxTarget = 4096;
// Below this share the stage drops the glow around bright things, the costliest effect.
constexpr float kGlowShare = 0.5f;

SDL_FRect Scaled(const SDL_FRect& r, float k) { return {r.x * k, r.y * k, r.w * k, r.h * k}; }

// Exact comparison: a spot that moved slightly counts as one spot gone and one new, and both
// places are redrawn.
bool SameSpot(const GlowSpot& a, const GlowSpot& b) {
  return a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w && a.rect.h == b.rect.h &&
         a.color == b.color;
}

// The glow adds up, so the order of its spots does not matter: only a spot the other
// frame lacks changes the picture, and only as far as its glow shows.
void AddGlowDifferences(const std::vector<GlowSpot>& before, const std::vector<GlowSpot>& now, float weight,
                        float toOutput, DirtyRegion& dirty) {
  // One weight serves both frames, since the caller compares spots only when the stage states are
  // equal.
  if (weight <= 0.f) return;
  auto add = [&](const GlowSpot& spot) {
    if (PostEffect::GlowReach(spot, weight) > 0.f) dirty.Add(Scaled(PostEffect::GlowBox(spot, weight), toOutput));
  };
  // Pairs each old spot with at most one new spot, so duplicates are counted: two equal spots
  // before and one now leave one unmatched, and its box is redrawn.
  std::vector<bool> matched(before.size(), false);
  for (const GlowSpot& spot : now) {
    size_t i = 0;
    while (i < before.size() && (matched[i] || !SameSpot(before[i], spot))) ++i;
    if (i < before.size()) {
      matched[i] = true;
    } else {
      add(spot);
    }
  }
  // Spots that are gone need redrawing too, or their glow would stay on the kept picture.
  for (size_t i = 0; i < before.size(); ++i)
    if (!matched[i]) add(before[i]);
}

}  // namespace

// Any difference here repaints the whole output, so a changing post weight costs a full redraw on
// each frame of the change.
bool SdlRenderer::StageState::operator==(const StageState& o) const {
  return w == o.w && h == o.h && background == o.background && postWeight == o.postWeight && share == o.share &&
         shown == o.shown;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      draw_(renderer),
      text_(draw_, fonts_),
      shapes_(draw_, text_),
      world_(shapes_),
      ui_(shapes_, text_),
      post_(draw_) {}

SdlRenderer::~SdlRenderer() {
  draw_.Destroy(target_);
  draw_.Destroy(backdrop_.texture);
}

// Part of the native size at which the stage is drawn. The smaller ratio wins: a 720 × 960
// resolution on a 1080 × 1920 screen gives min(0.67, 0.5) = 0.5. An unset resolution means full
// size, and the share does not go above 1.
float SdlRenderer::StageShare(const Screen& screen) {
  if (screen.resolutionWidth <= 0 || screen.resolutionHeight <= 0) return 1.f;
  float nw = float(screen.nativeWidth > 0 ? screen.nativeWidth : screen.width);
  float nh = float(screen.nativeHeight > 0 ? screen.nativeHeight : screen.height);
  if (nw <= 0.f || nh <= 0.f) return 1.f;
  float share = std::min(float(screen.resolutionWidth) / nw, float(screen.resolutionHeight) / nh);
  return std::clamp(share, 0.05f, 1.f);
}

// The first shown volume decides alone; weights of several volumes are not mixed.
float SdlRenderer::PostWeight(World& world) {
  if (!world.services.postProcessing) return 0.f;
  for (auto* v : world.FindComponents<PostProcessVolume>())
    if (Shown(*v)) return v->weight;
  return 0.f;
}

// Finds out whether the output still holds the earlier picture after a present. It clears once,
// then presents after each of three marks; if presenting switched between buffers, the marks would
// not all be found together at the end. A failed read counts as not kept.
bool SdlRenderer::ProbeKeepsPicture() {
  draw_.SetTarget(nullptr);
  draw_.SetClip(nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Uint8 shades[3] = {60, 120, 180};
  for (int i = 0; i < 3; ++i) {
    SDL_Rect mark{4 * i, 0, 2, 2};
    SDL_SetRenderDrawColor(renderer_, shades[i], 0, 0, 255);
    SDL_RenderFillRect(renderer_, &mark);
    SDL_RenderPresent(renderer_);
  }
  bool kept = true;
  for (int i = 0; i < 3 && kept; ++i) {
    SDL_Rect at{4 * i, 0, 1, 1};
    Uint32 pixel = 0;
    kept = SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) == 0 &&
           ((pixel >> 16) & 0xFF) == shades[i];
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  keepsPicture_ = kept;
  // The marks have overwritten the output, so the next frame must be drawn whole.
  drawn_ = false;
  return kept;
}

// Records both layers and sums up the stage, drawing nothing yet.
SdlRenderer::StageState SdlRenderer::Prepare(World& world, int w, int h) {
  // The interface goes first because CoversOutput below decides from it whether the stage is
  // recorded at all.
  ui_.Record(world, w, h);
  // Last frame's steps become the ones compared against, and the older list is emptied and
  // refilled, reusing its memory.
  std::swap(stageBefore_, stageOps_);
  stageOps_.clear();
  std::swap(glowBefore_, glow_);
  glow_.clear();
  StageState s;
  s.w = w;
  s.h = h;
  const Camera* camera = MainCamera(world);
  s.background = camera ? camera->background : Color{0, 0, 0, 1};
  s.shown = camera && !ui_.CoversOutput();
  if (s.shown) {
    s.postWeight = PostWeight(world);
    float share = StageShare(*world.services.screen);
    int sw = std::clamp(int(std::lround(float(w) * share)), 1, kMaxTarget);
    int sh = std::clamp(int(std::lround(float(h) * share)), 1, kMaxTarget);
    // The target is made only when the sizes differ. If it can't be had, the stage is recorded at
    // output size instead, so steps and glow spots are in the pixels they will be drawn in.
    bool scaled = (sw != w || sh != h) && SDL_RenderTargetSupported(renderer_) && EnsureTarget(sw, sh);
    if (!scaled) sw = w, sh = h;
    if (s.postWeight > 0.f) post_.PrepareLook(sw, sh);
    shapes_.RecordInto(&stageOps_);
    glow_ = world_.Draw(world, *camera, sw, sh);
    shapes_.RecordInto(nullptr);
    lookAt_ = SceneryEnd(stageOps_, sw, sh);
    // A stage that is its background alone looks the same at any share.
    bool plain = stageOps_.empty() && s.postWeight <= 0.f;
    // Taken from the rounded width, not the requested share, so it matches the pixels really used.
    s.share = scaled && !plain ? float(sw) / float(w) : 1.f;
  }
  text_.EndFrame();
  shapes_.EndFrame();
  draw_.EndFrame();
  return s;
}

// Repaints everything from the first step, with no use of an earlier frame or backdrop.
void SdlRenderer::Draw(World& world, int w, int h) {
  stage_ = Prepare(world, w, h);
  backdrop_.valid = false;
  lastCommon_ = 0;
  DirtyRegion all(w, h);
  all.AddAll();
  DrawRegions(all);
}

// Returns false when nothing differs and nothing was drawn. Presenting is left to the caller.
bool SdlRenderer::DrawFrameIfChanged(World& world, int w, int h) {
  StageState s = Prepare(world, w, h);
  const bool sameState = drawn_ && s == last_;
  DirtyRegion dirty(w, h);
  if (!sameState) {
    dirty.AddAll();
  } else {
    AddDifferences(ui_.opsBefore(), ui_.ops(), 1.f, dirty, &ui_.hiddenBefore(), &ui_.hidden());
    if (s.shown) {
      // Stage steps are in stage pixels: at share 0.5 a step 10 wide dirties 20 on the output.
      float toOutput = 1.f / s.share;
      AddDifferences(stageBefore_, stageOps_, toOutput, dirty);
      AddGlowDifferences(glowBefore_, glow_, s.share >= kGlowShare ? s.postWeight : 0.f, toOutput, dirty);
    }
  }
  if (dirty.empty()) return false;
  // Comes after the empty check: an unchanged frame needs no drawing, but once something changed,
  // an output that loses its picture must be filled completely.
  if (!keepsPicture_) dirty.AddAll();
  // Set before UpdateBackdrop, which checks and builds against this frame's state.
  stage_ = s;
  UpdateBackdrop(sameState);
  DrawRegions(dirty);
  return true;
}

// The stage's backdrop stops at its scenery and the look over it: the actors in
// front change too often to be kept.
void SdlRenderer::UpdateBackdrop(bool sameState) {
  // One texture serves either layer: the stage when it has something to draw, otherwise the
  // interface over the plain background.
  bool stage = stage_.shown && (!stageOps_.empty() || stage_.postWeight > 0.f);
  if (backdrop_.valid && !BackdropHolds(stage)) backdrop_.valid = false;
  size_t common = 0;
  if (sameState && stage) {
    common = CommonStart(stageBefore_, stageOps_);
    if (lookAt_ > 0) common = std::min(common, lookAt_);
  } else if (sameState) {
    common = CommonStart(ui_.opsBefore(), ui_.ops());
  }
  // Built only when two drawn frames in a row share the same number of leading steps, say 12 and
  // 12 again, so a start that keeps shifting does not cause a rebuild each frame.
  if (!backdrop_.valid && common > 0 && common == lastCommon_) BuildBackdrop(stage, common);
  lastCommon_ = common;
}

// The backdrop holds while its steps are still the first ones of the current list. For the look,
// with n = 8, positions 10 and 12 both become 9 and agree, as both lie past the backdrop; 8 and 10
// differ.
bool SdlRenderer::BackdropHolds(bool stage) const {
  const Backdrop& b = backdrop_;
  const std::vector<DrawOp>& ops = stage ? stageOps_ : ui_.ops();
  const size_t n = b.ops.size();
  if (b.stage != stage || !(b.state == stage_) || ops.size() < n) return false;
  if (b.texts && text_.drops() != b.textDrops) return false;
  // The look lies in the backdrop at the same step, or in neither.
  if (stage && std::min(lookAt_, n + 1) != std::min(b.lookAt, n + 1)) return false;
  for (size_t i = 0; i < n; ++i)
    if (!(ops[i] == b.ops[i]) || (!stage && ui_.hidden()[i] != b.hidden[i])) return false;
  return true;
}

bool SdlRenderer::BuildBackdrop(bool stage, size_t steps) {
  int w = stage ? stageW() : stage_.w, h = stage ? stageH() : stage_.h;
  if (!SDL_RenderTargetSupported(renderer_)) return false;
  if (!backdrop_.texture || backdrop_.w != w || backdrop_.h != h) {
    draw_.Destroy(backdrop_.texture);
    backdrop_.texture = draw_.MakeTexture(SDL_TEXTUREACCESS_TARGET, w, h, true);
    backdrop_.w = w;
    backdrop_.h = h;
    if (!backdrop_.texture) return false;
    // Copied one to one over whatever was there: neither blended nor filtered.
    SDL_SetTextureBlendMode(backdrop_.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(backdrop_.texture, SDL_ScaleModeNearest);
  }
  // Building happens in the middle of a frame, so the caller's target is put back afterwards.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  draw_.SetTarget(backdrop_.texture);
  draw_.SetClip(nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const Color& bg = stage_.background;
  SDL_SetRenderDrawColor(renderer_, bg.R8(), bg.G8(), bg.B8(), 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (stage) {
    ReplayStageSteps(0, steps, nullptr, w, h, false);
  } else {
    ui_.ReplayFirst(steps);
  }
  draw_.SetClip(nullptr);
  draw_.SetTarget(previous);
  const std::vector<DrawOp>& ops = stage ? stageOps_ : ui_.ops();
  // Copies of the steps are kept because the live lists are swapped and refilled on the next
  // frame.
  backdrop_.ops.assign(ops.begin(), ops.begin() + long(steps));
  backdrop_.hidden.clear();
  if (!stage) backdrop_.hidden.assign(ui_.hidden().begin(), ui_.hidden().begin() + long(steps));
  backdrop_.texts = std::any_of(backdrop_.ops.begin(), backdrop_.ops.end(),
                                [](const DrawOp& op) { return op.kind == DrawOp::Kind::Text; });
  backdrop_.textDrops = text_.drops();
  backdrop_.state = stage_;
  backdrop_.lookAt = lookAt_;
  backdrop_.stage = stage;
  backdrop_.valid = true;
  ++backdropsBuilt_;
  return true;
}

// Source and destination are the same rectangle, as the backdrop has the size of the surface it is
// copied to. The clip stays set for the steps that follow.
void SdlRenderer::CopyBackdrop(const SDL_Rect& r) {
  draw_.SetClip(&r);
  draw_.Copy(backdrop_.texture, &r, {float(r.x), float(r.y), float(r.w), float(r.h)});
}

void SdlRenderer::FillBackground(const SDL_Rect& r) {
  draw_.SetClip(&r);
  // Without blending, the fill replaces the old pixels; blending is put back for the steps after
  // it.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const Color& bg = stage_.background;
  SDL_SetRenderDrawColor(renderer_, bg.R8(), bg.G8(), bg.B8(), 255);
  draw_.FillRect({float(r.x), float(r.y), float(r.w), float(r.h)});
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawRegions(const DirtyRegion& dirty) {
  long area = 0;
  for (const SDL_Rect& r : dirty.rects()) {
    area += long(r.w) * r.h;
    DrawStage(r);
    // Starts after the interface steps that DrawStage has already copied from a backdrop, if any.
    ui_.Replay(&r, UiFrom());
  }
  draw_.SetClip(nullptr);
  last_ = stage_;
  drawn_ = true;
  ++framesDrawn_;
  lastDrawnShare_ = float(area) / float(std::max(1, stage_.w * stage_.h));
}

void SdlRenderer::DrawStage(const SDL_Rect& r) {
  bool plain = !stage_.shown || (stageOps_.empty() && stage_.postWeight <= 0.f);
  if (plain || stage_.share >= 1.f) {
    if (plain && UiFrom() > 0) return CopyBackdrop(r);
    if (plain) return FillBackground(r);
    return ReplayStage(r, stage_.w, stage_.h);
  }
  // The place in the stage's own pixels, a little wider for the filtering at its edges.
  const float kx = float(targetW_) / float(stage_.w), ky = float(targetH_) / float(stage_.h);
  // At half size, an output span of 100 to 150 maps to 50 to 75 and widens to 48 to 77.
  int x0 = std::max(0, int(std::floor(float(r.x) * kx)) - 2), y0 = std::max(0, int(std::floor(float(r.y) * ky)) - 2);
  int x1 = std::min(targetW_, int(std::ceil(float(r.x + r.w) * kx)) + 2);
  int y1 = std::min(targetH_, int(std::ceil(float(r.y + r.h) * ky)) + 2);
  SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  draw_.SetTarget(target_);
  ReplayStage(part, targetW_, targetH_);
  draw_.SetTarget(previous);
  // The widened part reaches past the dirty place (96 to 154 in that example), so the clip cuts
  // the copy back to it.
  draw_.SetClip(&r);
  SDL_FRect onOutput{float(part.x) / kx, float(part.y) / ky, float(part.w) / kx, float(part.h) / ky};
  draw_.Copy(target_, &part, onOutput);
}

void SdlRenderer::ReplayStage(const SDL_Rect& within, int w, int h) {
  const size_t from = StageFrom();
  from > 0 ? CopyBackdrop(within) : FillBackground(within);
  ReplayStageSteps(from, stageOps_.size(), &within, w, h, from > 0 && lookAt_ <= from);
  // Glow is added after all steps and is not part of the backdrop, so it goes on afresh with each
  // replay.
  if (stage_.postWeight > 0.f && stage_.share >= kGlowShare) post_.ApplyGlow(stage_.postWeight, glow_, &within);
  // The clip stays: the interface over this place sets the same one.
}

// The look lies over the scenery, steps [0, lookAt_); the actors after it are shaded
// by it where they stand.
void SdlRenderer::ReplayStageSteps(size_t from, size_t to, const SDL_Rect* within, int w, int h, bool lookDone) {
  const float weight = stage_.postWeight;
  // Runs one pass beyond the last step so that the look is still applied when the scenery ends
  // exactly at the end, as with lookAt_ and to both 5.
  for (size_t i = from; i <= to; ++i) {
    if (i == lookAt_ && !lookDone && weight > 0.f) post_.ApplyLook(w, h, weight);
    if (i == to) break;
    const DrawOp& op = stageOps_[i];
    if (within && !Overlaps(op.Bounds(), *within)) continue;
    if (i < lookAt_ || weight <= 0.f) {
      shapes_.Replay(op, within);
      continue;
    }
    DrawOp shaded = op;
    // One shade for the whole step, taken at its centre: 0.7 becomes 45/64, about 0.703. Alpha is
    // left as it was.
    float shade = PostEffect::LookShade({op.rect.x + op.rect.w * 0.5f, op.rect.y + op.rect.h * 0.5f}, w, h, weight);
    // In steps of a 64th, too fine to see: a figure that moves keeps its tint, and
    // with it the tinted copy it is drawn from on SDL's software renderer.
    shade = std::round(shade * 64.f) / 64.f;
    shaded.color = Multiply(op.color, {shade, shade, shade, 1.f});
    shapes_.Replay(shaded, within);
  }
}

bool SdlRenderer::EnsureTarget(int w, int h) {
  // The old contents may stay, since DrawStage repaints a part before copying it. After a failed
  // creation the texture is null, so the next frame tries again.
  if (target_ && targetW_ == w && targetH_ == h) return true;
  draw_.Destroy(target_);
  target_ = draw_.MakeTexture(SDL_TEXTUREACCESS_TARGET, w, h);
  targetW_ = w;
  targetH_ = h;
  if (!target_) return false;
  // The stage is stretched to the output: filtered, so a lower quality is softer, never blocky.
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  return true;
}

}  // namespace kagura
