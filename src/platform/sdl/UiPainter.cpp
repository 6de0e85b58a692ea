#include "platform/sdl/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/Presentation.h"
#include "platform/World.h"
#include "platform/sdl/ParticleBurst.h"
#include "platform/sdl/ShapePainter.h"
#include "platform/sdl/TextCache.h"

namespace kagura {

namespace {

// The button tints of the host engine's default colour block.
constexpr Color kPressedTint{0.784f, 0.784f, 0.784f, 1.f};
constexpr Color kDisabledTint{0.784f, 0.784f, 0.784f, 0.502f};
constexpr Color kTrack{0.16f, 0.16f, 0.2f, 0.9f};
constexpr Color kFill{0.93f, 0.7f, 0.3f, 1.f};
constexpr Color kKnob{0.97f, 0.97f, 0.97f, 1.f};
constexpr Color kCheck{0.2f, 0.2f, 0.25f, 1.f};  // box edge and check mark
// A panel's or a button's outline, in canvas units: a fine line at every size.
constexpr float kOutlineUnits = 6.f;
// Opaque steps smaller than this share of the output are not worth testing others against.
constexpr float kCoverShare = 1.f / 16.f;
constexpr size_t kMaxCovers = 16;
constexpr float kCornerRadius = ShapePainter::kMaxCornerRadius;

DrawOp ClipOp(SDL_Rect clip) {
  DrawOp op;
  op.kind = DrawOp::Kind::Clip;
  op.clip = clip;
  return op;
}

// The interface's shapes sit on whole pixels, so their edges stay sharp.
DrawOp SnappedOp(DrawOp::Kind kind, Sprite::Shape shape, const SDL_FRect& rect, float thickness, Color color) {
  return ShapeOp(kind, shape, SnapToPixels(rect), thickness, color);
}

bool Inside(const SDL_FRect& in, const SDL_FRect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

SDL_FRect Intersect(const SDL_FRect& r, const SDL_Rect* clip) {
  if (!clip) return r;
  float x0 = std::max(r.x, float(clip->x)), y0 = std::max(r.y, float(clip->y));
  float x1 = std::min(r.x + r.w, float(clip->x + clip->w)), y1 = std::min(r.y + r.h, float(clip->y + clip->h));
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

void UiPainter::Record(World& world, int w, int h) {
  std::swap(before_, ops_);
  std::swap(hiddenBefore_, hidden_);
  ops_.clear();
  clips_.clear();
  width_ = w;
  height_ = h;
  for (const Canvas* canvas : CanvasesInDrawOrder(world)) {
    // The canvas covers the output whole, whatever size the world laid it out for.
    glm::vec2 size = glm::max(canvas->size, glm::vec2(1.f));
    scale_ = std::min(float(w) / size.x, float(h) / size.y);
    DrawNode(canvas->gameObject());
  }
  if (!clips_.empty()) Add(ClipOp({0, 0, -1, -1}));
  clips_.clear();

  // Later opaque steps hide earlier ones that lie wholly beneath them.
  const float coverArea = float(w) * float(h) * kCoverShare;
  bounds_.resize(ops_.size());
  std::vector<SDL_FRect> opaque(ops_.size());
  const SDL_Rect output{0, 0, w, h};
  const SDL_Rect* clip = nullptr;
  for (size_t i = 0; i < ops_.size(); ++i) {
    if (ops_[i].kind == DrawOp::Kind::Clip) clip = ops_[i].clip.w < 0 ? nullptr : &ops_[i].clip;
    bounds_[i] = Intersect(Intersect(ops_[i].Bounds(), clip), &output);
    opaque[i] = Intersect(OpaqueRect(ops_[i]), clip);
  }
  hidden_.assign(ops_.size(), false);
  covers_.clear();
  for (size_t i = ops_.size(); i-- > 0;) {
    if (ops_[i].kind == DrawOp::Kind::Clip) continue;
    hidden_[i] = std::any_of(covers_.begin(), covers_.end(), [&](auto& c) { return Inside(bounds_[i], c); });
    if (!hidden_[i] && opaque[i].w * opaque[i].h >= coverArea && covers_.size() < kMaxCovers)
      covers_.push_back(opaque[i]);
  }
  // A clip over hidden steps alone shows nothing either.
  for (size_t i = ops_.size(); i-- > 0;) {
    if (ops_[i].kind != DrawOp::Kind::Clip) continue;
    size_t j = i + 1;
    while (j < ops_.size() && ops_[j].kind != DrawOp::Kind::Clip && hidden_[j]) ++j;
    hidden_[i] = j == ops_.size() || ops_[j].kind == DrawOp::Kind::Clip;
  }
}

// A clip is set only before a step that draws in it: changing the clip costs the
// renderer a pass of its own, and most clips hold nothing of a small place.
void UiPainter::Replay(const SDL_Rect* within, size_t from) {
  from = std::min(from, ops_.size());
  const DrawOp* clip = nullptr;  // the clip the next drawn step needs, when it is not set yet
  for (size_t i = from; i-- > 0 && !clip;)
    if (ops_[i].kind == DrawOp::Kind::Clip) clip = &ops_[i];
  shapes_.draw().SetClip(within);
  for (size_t i = from; i < ops_.size(); ++i) {
    if (hidden_[i]) continue;
    const DrawOp& op = ops_[i];
    if (op.kind == DrawOp::Kind::Clip) {
      clip = &op;
      continue;
    }
    if (within && !Overlaps(bounds_[i], *within)) continue;
    if (clip) shapes_.Replay(*clip, within);
    clip = nullptr;
    shapes_.Replay(op, within);
  }
  shapes_.draw().SetClip(nullptr);
}

void UiPainter::ReplayFirst(size_t count) {
  for (size_t i = 0; i < std::min(count, ops_.size()); ++i)
    if (!hidden_[i]) shapes_.Replay(ops_[i]);
  shapes_.draw().SetClip(nullptr);
}

// Every cell between the covers' edges lies inside one of them.
bool UiPainter::CoversOutput() const {
  if (covers_.empty() || width_ <= 0 || height_ <= 0) return false;
  std::vector<float> xs{0.f, float(width_)}, ys{0.f, float(height_)};
  for (auto& c : covers_) {
    xs.insert(xs.end(), {std::clamp(c.x, 0.f, float(width_)), std::clamp(c.x + c.w, 0.f, float(width_))});
    ys.insert(ys.end(), {std::clamp(c.y, 0.f, float(height_)), std::clamp(c.y + c.h, 0.f, float(height_))});
  }
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  for (size_t j = 0; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      float cx = (xs[i] + xs[i + 1]) * 0.5f, cy = (ys[j] + ys[j + 1]) * 0.5f;
      auto holds = [&](const SDL_FRect& c) { return cx >= c.x && cx <= c.x + c.w && cy >= c.y && cy <= c.y + c.h; };
      if (!std::any_of(covers_.begin(), covers_.end(), holds)) return false;
    }
  return true;
}

SDL_FRect UiPainter::OpaqueRect(const DrawOp& op) const {
  const SDL_FRect none{0, 0, 0, 0};
  Sprite::Shape shape = op.shape;
  if (op.kind == DrawOp::Kind::Fill) {
    if (op.color.a < 1.f) return none;
  } else if (op.kind != DrawOp::Kind::Sprite || !op.sprite || !op.sprite->svg.empty() ||
             Multiply(op.sprite->fill, op.color).a < 1.f) {
    return none;
  }
  if (shape == Sprite::Shape::Rect) return op.rect;
  // Inside its corners a rounded box is as solid as a square one.
  if (shape != Sprite::Shape::RoundRect || op.rect.w <= 2 * kCornerRadius || op.rect.h <= 2 * kCornerRadius)
    return none;
  return {op.rect.x + kCornerRadius, op.rect.y + kCornerRadius, op.rect.w - 2 * kCornerRadius,
          op.rect.h - 2 * kCornerRadius};
}

void UiPainter::Add(DrawOp op) { ops_.push_back(std::move(op)); }

void UiPainter::Fill(Sprite::Shape shape, const SDL_FRect& rect, Color color) {
  if (color.a > 0.f && rect.w > 0 && rect.h > 0) Add(SnappedOp(DrawOp::Kind::Fill, shape, rect, 0.f, color));
}

SDL_FRect UiPainter::ToScreen(const Rect& r) const {
  return {r.min.x * scale_, float(height_) - r.max.y * scale_, r.size().x * scale_, r.size().y * scale_};
}

bool UiPainter::PushClip(const SDL_FRect& r) {
  SDL_Rect want{int(std::floor(r.x)), int(std::floor(r.y)), 0, 0};
  want.w = int(std::ceil(r.x + r.w)) - want.x;
  want.h = int(std::ceil(r.y + r.h)) - want.y;
  SDL_Rect clip = want;
  if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &want, &clip)) return false;
  if (clip.w <= 0 || clip.h <= 0) return false;
  clips_.push_back(clip);
  Add(ClipOp(clip));
  return true;
}

void UiPainter::PopClip() {
  clips_.pop_back();
  Add(ClipOp(clips_.empty() ? SDL_Rect{0, 0, -1, -1} : clips_.back()));
}

void UiPainter::DrawNode(const GameObject& o) {
  if (!o.activeSelf() || o.destroying()) return;
  auto* rt = o.GetComponent<RectTransform>();
  SDL_FRect rect = rt ? ToScreen(rt->CanvasRect()) : SDL_FRect{0, 0, 0, 0};
  if (rt) DrawGraphics(o, rect);
  bool clips = rt && (o.GetComponent<RectMask>() || o.GetComponent<ScrollRect>());
  if (clips && !PushClip(rect)) return;
  for (auto& child : o.children()) DrawNode(*child);
  if (clips) PopClip();
}

void UiPainter::DrawGraphics(const GameObject& o, const SDL_FRect& rect) {
  if (auto* image = o.GetComponent<Image>(); image && image->enabled) {
    bool screen = o.GetComponent<ScreenFill>() != nullptr;
    DrawImage(*image, screen ? SDL_FRect{0, 0, float(width_), float(height_)} : rect);
  }
  if (auto* slider = o.GetComponent<Slider>(); slider && slider->enabled) DrawSlider(*slider, rect);
  if (auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->enabled) DrawToggle(*toggle, rect);
  if (auto* text = o.GetComponent<Text>(); text && text->enabled) DrawText(*text, rect);
  if (auto* ps = o.GetComponent<ParticleSystem>(); ps && ps->enabled && ps->isPlaying()) DrawParticles(*ps, rect);
}

// About the rectangle, its ring reaching out to the rectangle's longer side.
void UiPainter::DrawParticles(const ParticleSystem& ps, const SDL_FRect& rect) {
  const SDL_FPoint centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  for (const BurstDot& dot : ParticleBurst(ps, centre, ps.size * 0.5f * std::max(rect.w, rect.h)).dots)
    Fill(Sprite::Shape::Circle, dot.rect, dot.color);
}

void UiPainter::DrawImage(const Image& image, const SDL_FRect& rect) {
  Color c = image.color;
  if (image.material && image.material->HasFloat("_Alpha")) c.a *= image.material->GetFloat("_Alpha");
  if (auto* b = image.gameObject().GetComponent<Button>(); b && b->enabled)
    c = Multiply(c, !b->interactable ? kDisabledTint : b->pressed ? kPressedTint : Color{});
  float fill = std::clamp(image.fillAmount, 0.f, 1.f);
  if (c.a <= 0.f || fill <= 0.f || rect.w <= 0 || rect.h <= 0) return;
  bool partial = fill < 1.f;
  if (partial && !PushClip({rect.x, rect.y, rect.w * fill, rect.h})) return;
  if (image.sprite) {
    DrawOp op = SnappedOp(DrawOp::Kind::Sprite, image.sprite->shape, rect, kOutlineUnits * scale_, c);
    op.sprite = image.sprite;
    Add(std::move(op));
  } else
    Fill(Sprite::Shape::Rect, rect, c);
  if (partial) PopClip();
}

void UiPainter::DrawText(const Text& text, const SDL_FRect& rect) {
  if (text.color.a <= 0.f || text.text.empty()) return;
  TextStyle style;
  style.size = text.fontSize;
  style.scale = scale_;
  style.color = text.color;
  style.boxWidth = std::max(1.f, std::round(rect.w));
  style.alignment = text.alignment;
  style.lineSpacing = text.lineSpacing;
  style.bold = text.bold;
  style.outline = text.outline;
  const TextTexture* t = text_.Get(text.text, style);
  if (!t) return;
  float pad = float(t->pad), body = float(t->h) - 2.f * pad;
  float share = float(int(text.alignment) / 3) * 0.5f;  // upper, middle, lower
  // Whole pixels: the texture maps one to one onto the screen, so no stroke is lost.
  SDL_FRect place{std::round(rect.x - pad), std::round(rect.y + (rect.h - body) * share - pad), float(t->w),
                  float(t->h)};
  DrawOp op = SnappedOp(DrawOp::Kind::Text, Sprite::Shape::Rect, place, 0.f, {1, 1, 1, text.color.a});
  op.SetText(*t);
  Add(std::move(op));
}

// A track across the middle, its filled share and a round handle at the value.
void UiPainter::DrawSlider(const Slider& slider, const SDL_FRect& rect) {
  float dim = slider.interactable ? 1.f : 0.5f;
  float t = std::clamp(slider.normalizedValue(), 0.f, 1.f);
  SDL_FRect track{rect.x, rect.y + rect.h * 0.35f, rect.w, rect.h * 0.3f};
  Fill(Sprite::Shape::RoundRect, track, kTrack);
  Fill(Sprite::Shape::RoundRect, {track.x, track.y, track.w * t, track.h}, Multiply(kFill, {dim, dim, dim, 1}));
  float knob = rect.h * 0.9f;
  SDL_FRect handle{rect.x + rect.w * t - knob * 0.5f, rect.y + (rect.h - knob) * 0.5f, knob, knob};
  Fill(Sprite::Shape::Circle, handle, Multiply(kKnob, {dim, dim, dim, 1}));
}

// A box at the left end, checked when on; drawn before (under) the toggle's children.
void UiPainter::DrawToggle(const Toggle& toggle, const SDL_FRect& rect) {
  float side = std::min(rect.w, rect.h) * 0.8f;
  SDL_FRect box{rect.x + (rect.h - side) * 0.5f, rect.y + (rect.h - side) * 0.5f, side, side};
  Color tint = toggle.interactable ? Color{} : kDisabledTint;
  Fill(Sprite::Shape::RoundRect, box, Multiply(kKnob, tint));
  Add(SnappedOp(DrawOp::Kind::Stroke, Sprite::Shape::RoundRect, box, std::max(1.f, side * 0.08f),
                Multiply(kCheck, tint)));
  if (!toggle.isOn()) return;
  auto at = [&](float u, float v) { return SDL_FPoint{box.x + box.w * u, box.y + box.h * v}; };
  float width = std::max(2.f, side * 0.14f);
  Add(LineOp(at(0.2f, 0.5f), at(0.42f, 0.74f), width, Multiply(kCheck, tint)));
  Add(LineOp(at(0.4f, 0.74f), at(0.8f, 0.26f), width, Multiply(kCheck, tint)));
}

}  // namespace kagura
