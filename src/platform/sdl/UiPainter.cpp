#include "platform/sdl/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/sdl/ShapePainter.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/WorldPainter.h"

namespace kagura {

namespace {

// The button tints of the host engine's default colour block.
constexpr Color kPressedTint{0.784f, 0.784f, 0.784f, 1.f};
constexpr Color kDisabledTint{0.784f, 0.784f, 0.784f, 0.502f};
constexpr Color kTrack{0.16f, 0.16f, 0.2f, 0.9f};
constexpr Color kFill{0.93f, 0.7f, 0.3f, 1.f};
constexpr Color kKnob{0.97f, 0.97f, 0.97f, 1.f};
constexpr Color kCheck{0.2f, 0.2f, 0.25f, 1.f};  // box edge and check mark

}  // namespace

void UiPainter::Draw(World& world, int w, int h) {
  scale_ = CanvasScaler::For(w, h).scale;
  height_ = h;
  clips_.clear();
  for (const Canvas* canvas : CanvasesInDrawOrder(world)) DrawNode(canvas->gameObject());
  SDL_RenderSetClipRect(renderer_, nullptr);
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
  SDL_RenderSetClipRect(renderer_, &clip);
  return true;
}

void UiPainter::PopClip() {
  clips_.pop_back();
  SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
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
  if (auto* image = o.GetComponent<Image>(); image && image->enabled) DrawImage(*image, rect);
  if (auto* slider = o.GetComponent<Slider>(); slider && slider->enabled) DrawSlider(*slider, rect);
  if (auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->enabled) DrawToggle(*toggle, rect);
  if (auto* text = o.GetComponent<Text>(); text && text->enabled) DrawText(*text, rect);
}

void UiPainter::DrawImage(const Image& image, const SDL_FRect& rect) {
  Color c = image.color;
  if (image.material && image.material->HasFloat("_Alpha")) c.a *= image.material->GetFloat("_Alpha");
  if (auto* b = image.gameObject().GetComponent<Button>(); b && b->enabled)
    c = Multiply(c, !b->interactable ? kDisabledTint : b->pressed ? kPressedTint : Color{});
  float fill = std::clamp(image.fillAmount, 0.f, 1.f);
  if (c.a <= 0.f || fill <= 0.f) return;
  bool partial = fill < 1.f;
  if (partial && !PushClip({rect.x, rect.y, rect.w * fill, rect.h})) return;
  if (image.sprite)
    shapes_.DrawSprite(*image.sprite, rect, c);
  else
    shapes_.Fill(Sprite::Shape::Rect, rect, c);
  if (partial) PopClip();
}

void UiPainter::DrawText(const Text& text, const SDL_FRect& rect) {
  if (text.color.a <= 0.f || text.text.empty()) return;
  TextStyle style;
  style.size = text.fontSize;
  style.scale = scale_;
  style.color = text.color;
  style.boxWidth = std::max(1.f, rect.w);
  style.alignment = text.alignment;
  style.lineSpacing = text.lineSpacing;
  style.bold = text.bold;
  style.outline = text.outline;
  const TextTexture* t = text_.Get(text.text, style);
  if (!t) return;
  float pad = float(t->pad), body = float(t->h) - 2.f * pad;
  float share = float(int(text.alignment) / 3) * 0.5f;  // upper, middle, lower
  shapes_.DrawText(*t, rect.x - pad, rect.y + (rect.h - body) * share - pad, text.color.a);
}

// A track across the middle, its filled share and a round handle at the value.
void UiPainter::DrawSlider(const Slider& slider, const SDL_FRect& rect) {
  float dim = slider.interactable ? 1.f : 0.5f;
  float t = std::clamp(slider.normalizedValue(), 0.f, 1.f);
  SDL_FRect track{rect.x, rect.y + rect.h * 0.35f, rect.w, rect.h * 0.3f};
  shapes_.Fill(Sprite::Shape::RoundRect, track, kTrack);
  shapes_.Fill(Sprite::Shape::RoundRect, {track.x, track.y, track.w * t, track.h}, Multiply(kFill, {dim, dim, dim, 1}));
  float knob = rect.h * 0.9f;
  SDL_FRect handle{rect.x + rect.w * t - knob * 0.5f, rect.y + (rect.h - knob) * 0.5f, knob, knob};
  shapes_.Fill(Sprite::Shape::Circle, handle, Multiply(kKnob, {dim, dim, dim, 1}));
}

// A box at the left end, checked when on; drawn before (under) the toggle's children.
void UiPainter::DrawToggle(const Toggle& toggle, const SDL_FRect& rect) {
  float side = std::min(rect.w, rect.h) * 0.8f;
  SDL_FRect box{rect.x + (rect.h - side) * 0.5f, rect.y + (rect.h - side) * 0.5f, side, side};
  Color tint = toggle.interactable ? Color{} : kDisabledTint;
  shapes_.Fill(Sprite::Shape::RoundRect, box, Multiply(kKnob, tint));
  shapes_.Stroke(Sprite::Shape::RoundRect, box, std::max(1.f, side * 0.08f), Multiply(kCheck, tint));
  if (!toggle.isOn()) return;
  auto at = [&](float u, float v) { return SDL_FPoint{box.x + box.w * u, box.y + box.h * v}; };
  float width = std::max(2.f, side * 0.14f);
  shapes_.Line(at(0.2f, 0.5f), at(0.42f, 0.74f), width, Multiply(kCheck, tint));
  shapes_.Line(at(0.4f, 0.74f), at(0.8f, 0.26f), width, Multiply(kCheck, tint));
}

}  // namespace kagura
