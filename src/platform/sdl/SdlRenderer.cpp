#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Presentation.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr int kMaxTarget = 4096;
// Below this share the stage drops the glow around bright things, the costliest effect.
constexpr float kGlowShare = 0.5f;
// Places closer than this are drawn again as one.
constexpr int kMergeGap = 8;

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

bool Near(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h &&
         b.y - kMergeGap < a.y + a.h;
}

SDL_FRect Scaled(const SDL_FRect& r, float k) { return {r.x * k, r.y * k, r.w * k, r.h * k}; }

bool SameSpot(const GlowSpot& a, const GlowSpot& b) {
  return a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w && a.rect.h == b.rect.h &&
         a.color == b.color;
}

}  // namespace

void DirtyRegion::Add(const SDL_FRect& f) {
  int x0 = std::max(0, int(std::floor(f.x)) - 2), y0 = std::max(0, int(std::floor(f.y)) - 2);
  int x1 = std::min(w_, int(std::ceil(f.x + f.w)) + 2), y1 = std::min(h_, int(std::ceil(f.y + f.h)) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  for (size_t i = 0; i < rects_.size();) {
    if (Near(rects_[i], r)) {
      r = Union(r, rects_[i]);
      rects_.erase(rects_.begin() + long(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(r);
  long area = 0;
  for (auto& e : rects_) area += long(e.w) * e.h;
  if (float(area) > kFullShare * float(w_) * float(h_)) return AddAll();
  if (rects_.size() > size_t(kMaxRects)) {
    SDL_Rect all = rects_[0];
    for (auto& e : rects_) all = Union(all, e);
    rects_.assign(1, all);
  }
}

size_t SceneryEnd(const std::vector<DrawOp>& ops, int w, int h) {
  const SDL_Rect stage{0, 0, w, h};
  size_t end = 0;
  for (size_t i = 0; i < ops.size(); ++i) {
    SDL_FRect b = ops[i].Bounds();
    float x0 = std::max(b.x, 0.f), y0 = std::max(b.y, 0.f);
    float x1 = std::min(b.x + b.w, float(stage.w)), y1 = std::min(b.y + b.h, float(stage.h));
    if (x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) >= 0.5f * float(w) * float(h)) end = i + 1;
  }
  return end;
}

size_t CommonStart(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Lists that match at their start and end differ in the middle: there the steps at
// the same place are compared one by one, and all of them count when the lengths differ.
void AddDifferences(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now, float toOutput,
                    DirtyRegion& dirty, const std::vector<bool>* hiddenBefore, const std::vector<bool>* hiddenNow) {
  auto shows = [](const std::vector<bool>* hidden, size_t i) {
    return !hidden || i >= hidden->size() || !(*hidden)[i];
  };
  size_t head = 0;
  while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
  size_t endBefore = before.size(), endNow = now.size();
  while (endBefore > head && endNow > head && before[endBefore - 1] == now[endNow - 1]) --endBefore, --endNow;
  bool pairwise = endBefore - head == endNow - head;
  for (size_t i = head; i < endBefore; ++i)
    if ((!pairwise || !(before[i] == now[i])) && shows(hiddenBefore, i))
      dirty.Add(Scaled(before[i].Bounds(), toOutput));
  for (size_t i = head; i < endNow; ++i)
    if ((!pairwise || !(before[i] == now[i])) && shows(hiddenNow, i)) dirty.Add(Scaled(now[i].Bounds(), toOutput));
}

bool SdlRenderer::StageState::operator==(const StageState& o) const {
  return w == o.w && h == o.h && background == o.background && postWeight == o.postWeight && share == o.share &&
         shown == o.shown;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      text_(renderer, fonts_),
      shapes_(renderer, text_),
      world_(shapes_),
      ui_(renderer, shapes_, text_),
      post_(renderer) {}

SdlRenderer::~SdlRenderer() {
  if (target_) SDL_DestroyTexture(target_);
  if (backdrop_.texture) SDL_DestroyTexture(backdrop_.texture);
}

float SdlRenderer::StageShare(const Screen& screen) {
  if (screen.resolutionWidth <= 0 || screen.resolutionHeight <= 0) return 1.f;
  float nw = float(screen.nativeWidth > 0 ? screen.nativeWidth : screen.width);
  float nh = float(screen.nativeHeight > 0 ? screen.nativeHeight : screen.height);
  if (nw <= 0.f || nh <= 0.f) return 1.f;
  float share = std::min(float(screen.resolutionWidth) / nw, float(screen.resolutionHeight) / nh);
  return std::clamp(share, 0.05f, 1.f);
}

float SdlRenderer::PostWeight(World& world) {
  if (!world.services.postProcessing) return 0.f;
  for (auto* v : world.FindComponents<PostProcessVolume>())
    if (Shown(*v)) return v->weight;
  return 0.f;
}

bool SdlRenderer::ProbeKeepsPicture() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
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
  drawn_ = false;
  return kept;
}

// Records both layers and sums up the stage, drawing nothing yet.
SdlRenderer::StageState SdlRenderer::Prepare(World& world, int w, int h) {
  ui_.Record(world, w, h);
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
    bool scaled = (sw != w || sh != h) && SDL_RenderTargetSupported(renderer_) && EnsureTarget(sw, sh);
    if (!scaled) sw = w, sh = h;
    if (s.postWeight > 0.f) post_.PrepareLook(sw, sh);
    shapes_.RecordInto(&stageOps_);
    glow_ = world_.Draw(world, *camera, sw, sh);
    shapes_.RecordInto(nullptr);
    lookAt_ = SceneryEnd(stageOps_, sw, sh);
    // A stage that is its background alone looks the same at any share.
    bool plain = stageOps_.empty() && s.postWeight <= 0.f;
    s.share = scaled && !plain ? float(sw) / float(w) : 1.f;
  }
  text_.EndFrame();
  return s;
}

void SdlRenderer::Draw(World& world, int w, int h) {
  stage_ = Prepare(world, w, h);
  backdrop_.valid = false;
  lastCommon_ = 0;
  DirtyRegion all(w, h);
  all.AddAll();
  DrawRegions(all);
}

bool SdlRenderer::DrawFrameIfChanged(World& world, int w, int h) {
  StageState s = Prepare(world, w, h);
  DirtyRegion dirty(w, h);
  static bool on = getenv("KFILL");
  if (on) {
    if (!drawn_ || !(s == last_)) fprintf(stderr, "R state drawn=%d w=%d pw=%g/%g sh=%d/%d share=%g bg=%d\n", int(drawn_), s.w==last_.w, s.postWeight, last_.postWeight, int(s.shown), int(last_.shown), s.share, int(s.background==last_.background));
    else { DirtyRegion u(w,h); AddDifferences(ui_.opsBefore(), ui_.ops(), 1.f, u, &ui_.hiddenBefore(), &ui_.hidden());
      DirtyRegion st(w,h); AddDifferences(stageBefore_, stageOps_, 1.f, st);
      auto ar=[&](DirtyRegion& d){ long a=0; for (auto& r : d.rects()) a+=long(r.w)*r.h; return double(a)/(w*h);};
      static int dumpN = 0; if (++dumpN == 200 || dumpN == 201) { for (size_t i = 0; i < stageOps_.size(); ++i) { auto b = stageOps_[i].Bounds(); fprintf(stderr, "OP %zu k=%d %s %.0f,%.0f %.0fx%.0f a=%.2f %s\n", i, int(stageOps_[i].kind), stageOps_[i].sprite ? stageOps_[i].sprite->name.c_str() : "", b.x, b.y, b.w, b.h, stageOps_[i].color.a, (i < stageBefore_.size() && stageBefore_[i] == stageOps_[i]) ? "" : "CHANGED"); }
        for (auto& g : glow_) fprintf(stderr, "GL %.0f,%.0f %.0fx%.0f c=%.2f,%.2f,%.2f,%.2f\n", g.rect.x, g.rect.y, g.rect.w, g.rect.h, g.color.r, g.color.g, g.color.b, g.color.a); }
      fprintf(stderr, "R ui=%.2f(%zu) stage=%.2f(%zu) glow=%zu/%zu\n", ar(u), u.rects().size(), ar(st), st.rects().size(), glow_.size(), glowBefore_.size()); }
  }
  if (!drawn_ || !(s == last_)) {
    dirty.AddAll();
  } else {
    AddDifferences(ui_.opsBefore(), ui_.ops(), 1.f, dirty, &ui_.hiddenBefore(), &ui_.hidden());
    if (s.shown) {
      float toOutput = 1.f / s.share;
      AddDifferences(stageBefore_, stageOps_, toOutput, dirty);
      bool pairwise = glow_.size() == glowBefore_.size();
      for (size_t i = 0; i < std::max(glow_.size(), glowBefore_.size()); ++i) {
        if (pairwise && SameSpot(glow_[i], glowBefore_[i])) continue;
        if (i < glow_.size()) dirty.Add(Scaled(PostEffect::GlowRect(glow_[i]), toOutput));
        if (i < glowBefore_.size()) dirty.Add(Scaled(PostEffect::GlowRect(glowBefore_[i]), toOutput));
      }
    }
  }
  if (dirty.empty()) return false;
  bool full = dirty.rects().size() == 1 && dirty.rects()[0].w == w && dirty.rects()[0].h == h;
  if (!keepsPicture_) dirty.AddAll();
  bool sameState = drawn_ && s == last_;
  stage_ = s;
  if (keepsPicture_ && sameState && !full) {
    UpdateBackdrop();
  } else {
    backdrop_.valid = false;
    lastCommon_ = 0;
  }
  DrawRegions(dirty);
  return true;
}

// A backdrop pays off once the same first steps come back frame after frame: it is
// built when two frames in a row share as many, and kept while they stay.
void SdlRenderer::UpdateBackdrop() {
  bool stage = stage_.shown && (!stageOps_.empty() || stage_.postWeight > 0.f);
  size_t common = stage ? CommonStart(stageBefore_, stageOps_) : CommonStart(ui_.opsBefore(), ui_.ops());
  bool keep = backdrop_.valid && backdrop_.stage == stage && backdrop_.steps <= common;
  if (!keep) {
    backdrop_.valid = false;
    if (common > 0 && common == lastCommon_) BuildBackdrop(stage, common);
  }
  lastCommon_ = common;
}

bool SdlRenderer::BuildBackdrop(bool stage, size_t steps) {
  int w = stage ? stageW() : stage_.w, h = stage ? stageH() : stage_.h;
  if (!SDL_RenderTargetSupported(renderer_)) return false;
  if (!backdrop_.texture || backdrop_.w != w || backdrop_.h != h) {
    if (backdrop_.texture) SDL_DestroyTexture(backdrop_.texture);
    backdrop_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    backdrop_.w = w;
    backdrop_.h = h;
    if (!backdrop_.texture) return false;
    SDL_SetTextureBlendMode(backdrop_.texture, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, backdrop_.texture);
  SDL_RenderSetClipRect(renderer_, nullptr);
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
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, previous);
  backdrop_.steps = steps;
  backdrop_.stage = stage;
  backdrop_.valid = true;
  return true;
}

void SdlRenderer::CopyBackdrop(const SDL_Rect& r) {
  SDL_RenderSetClipRect(renderer_, &r);
  SDL_RenderCopy(renderer_, backdrop_.texture, &r, &r);
}

extern double gTmpFill[8][2]; extern int gTmpLayer; extern int gTmpCount[8][2]; extern double gTmpPost[2];
void SdlRenderer::DrawRegions(const DirtyRegion& dirty) {
  long area = 0;
  static bool on = getenv("KFILL"); static int fr = 0;
  for (auto& a : gTmpFill) a[0]=a[1]=0; for (auto& a : gTmpCount) a[0]=a[1]=0; gTmpPost[0]=gTmpPost[1]=0;
  for (const SDL_Rect& r : dirty.rects()) {
    area += long(r.w) * r.h;
    gTmpLayer = 0;
    DrawStage(r);
    gTmpLayer = 1;
    ui_.Replay(&r, UiFrom());
  }
  if (on) { const double S=540.*960.; fprintf(stderr, "F%d dirty=%.2f rects=%zu bd=%d/%zu st=%zu |", fr++, double(area)/S, dirty.rects().size(), int(backdrop_.valid), backdrop_.steps, stageOps_.size());
    const char* k[]={"spr","art","fill","strk","line","text"};
    for (int L=0;L<2;L++){ fprintf(stderr, L?" UI:":" ST:"); for(int i=0;i<6;i++) if(gTmpCount[i][L]) fprintf(stderr," %s%d=%.2f",k[i],gTmpCount[i][L],gTmpFill[i][L]/S);}
    fprintf(stderr, " look=%.2f glow=%.2f la=%zu cam=%d\n", gTmpPost[0]/S, gTmpPost[1]/S, lookAt_, int(!stageOps_.empty() && !stageBefore_.empty() && !(stageOps_[0]==stageBefore_[0]))); }
  SDL_RenderSetClipRect(renderer_, nullptr);
  last_ = stage_;
  drawn_ = true;
  ++framesDrawn_;
  lastDrawnShare_ = float(area) / float(std::max(1, stage_.w * stage_.h));
}

void SdlRenderer::DrawStage(const SDL_Rect& r) {
  bool plain = !stage_.shown || (stageOps_.empty() && stage_.postWeight <= 0.f);
  if (plain || stage_.share >= 1.f) {
    if (plain && UiFrom() > 0) return CopyBackdrop(r);
    if (plain) {
      SDL_RenderSetClipRect(renderer_, &r);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      const Color& bg = stage_.background;
      SDL_SetRenderDrawColor(renderer_, bg.R8(), bg.G8(), bg.B8(), 255);
      SDL_RenderFillRect(renderer_, &r);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      return;
    }
    return ReplayStage(r, stage_.w, stage_.h);
  }
  // The place in the stage's own pixels, a little wider for the filtering at its edges.
  const float kx = float(targetW_) / float(stage_.w), ky = float(targetH_) / float(stage_.h);
  int x0 = std::max(0, int(std::floor(float(r.x) * kx)) - 2), y0 = std::max(0, int(std::floor(float(r.y) * ky)) - 2);
  int x1 = std::min(targetW_, int(std::ceil(float(r.x + r.w) * kx)) + 2);
  int y1 = std::min(targetH_, int(std::ceil(float(r.y + r.h) * ky)) + 2);
  SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  ReplayStage(part, targetW_, targetH_);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, &r);
  SDL_FRect onOutput{float(part.x) / kx, float(part.y) / ky, float(part.w) / kx, float(part.h) / ky};
  SDL_RenderCopyF(renderer_, target_, &part, &onOutput);
}

void SdlRenderer::ReplayStage(const SDL_Rect& within, int w, int h) {
  const size_t from = StageFrom();
  if (from > 0) {
    CopyBackdrop(within);
  } else {
    SDL_RenderSetClipRect(renderer_, &within);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Color& bg = stage_.background;
    SDL_SetRenderDrawColor(renderer_, bg.R8(), bg.G8(), bg.B8(), 255);
    SDL_RenderFillRect(renderer_, &within);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  ReplayStageSteps(from, stageOps_.size(), &within, w, h, from > 0 && lookAt_ <= from);
  if (stage_.postWeight > 0.f && stage_.share >= kGlowShare) post_.ApplyGlow(stage_.postWeight, glow_, &within);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// The look lies over the scenery, steps [0, lookAt_); the actors after it are shaded
// by it where they stand.
void SdlRenderer::ReplayStageSteps(size_t from, size_t to, const SDL_Rect* within, int w, int h, bool lookDone) {
  const float weight = stage_.postWeight;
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
    float shade = PostEffect::LookShade({op.rect.x + op.rect.w * 0.5f, op.rect.y + op.rect.h * 0.5f}, w, h, weight);
    shaded.color = Multiply(op.color, {shade, shade, shade, 1.f});
    shapes_.Replay(shaded, within);
  }
}

bool SdlRenderer::EnsureTarget(int w, int h) {
  if (target_ && targetW_ == w && targetH_ == h) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  targetW_ = w;
  targetH_ = h;
  if (!target_) return false;
  // The stage is stretched to the output: filtered, so a lower quality is softer, never blocky.
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  return true;
}

}  // namespace kagura
