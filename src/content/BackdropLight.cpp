#include "content/BackdropLight.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/Camera.h"
#include "platform/FigureParts.h"
#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr std::array<const char*, 4> kLayers = {"sky", "far", "near", "ground"};

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Each "#rrggbb" of the text multiplied by the tint.
void TintColors(std::string& text, size_t from, size_t to, Color tint) {
  for (size_t i = from; i + 7 <= to; ++i) {
    if (text[i] != '#' || !std::all_of(text.begin() + long(i) + 1, text.begin() + long(i) + 7, IsHex)) continue;
    if (i + 7 < text.size() && IsHex(text[i + 7])) continue;
    const unsigned long rgb = std::stoul(text.substr(i + 1, 6), nullptr, 16);
    auto channel = [](unsigned long v, float k) { return std::min(255, int(std::lround(float(v) * k))); };
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", channel((rgb >> 16) & 0xFF, tint.r),
                  channel((rgb >> 8) & 0xFF, tint.g), channel(rgb & 0xFF, tint.b));
    text.replace(i, 7, out);
    i += 6;
  }
}

// The light to a power, channel by channel, for a layer's tint.
Color Power(Color light, float p) {
  auto f = [p](float c) { return c > 0.f ? std::pow(c, p) : 1.f; };
  return {f(light.r), f(light.g), f(light.b), 1.f};
}

// Lights in steps of a 32nd, so a slow change of light redraws the backdrop a few times.
Color Stepped(Color c) {
  auto s = [](float v) { return std::round(v * 32.f) / 32.f; };
  return {s(c.r), s(c.g), s(c.b), 1.f};
}

}  // namespace

std::string TintLayers(std::string_view svg, const std::array<Color, 4>& tints) {
  std::string out(svg);
  for (size_t i = 0; i < kLayers.size(); ++i) {
    auto span = GroupSpan(out, kLayers[i]);
    if (!span) continue;
    // The sky's gradients are defined in the drawing's head, before its first layer.
    TintColors(out, i == 0 ? 0 : span->first, span->second, tints[i]);
  }
  return out;
}

SpriteRef BackdropUnderLight(const SpriteRef& base, Color light) {
  light = Stepped(light);
  if (!base || base->svg.empty() || (light.r == 1.f && light.g == 1.f && light.b == 1.f)) return base;
  if (!GroupSpan(base->svg, "sky")) return base;
  // Drawings kept for the run (the art cache knows a drawing by where its text lies); a few
  // lights a story, a handful of fields: bounded, and past the bound the base is shown.
  struct Lit {
    std::string text;
    SpriteRef sprite;
  };
  static std::map<std::tuple<const char*, float, float, float>, std::unique_ptr<Lit>> lit;
  constexpr size_t kMaxLit = 48;
  const auto key = std::make_tuple(base->svg.data(), light.r, light.g, light.b);
  if (auto it = lit.find(key); it != lit.end()) return it->second->sprite;
  if (lit.size() >= kMaxLit) return base;
  std::array<Color, 4> tints;
  for (size_t i = 0; i < tints.size(); ++i) tints[i] = Power(light, kLayerLightPower[i] - 1.f);
  auto entry = std::make_unique<Lit>();
  entry->text = TintLayers(base->svg, tints);
  Sprite s = *base;
  s.svg = entry->text;
  entry->sprite = MakeSprite(s);
  return lit.emplace(key, std::move(entry)).first->second->sprite;
}

void BackdropLight::LateUpdate() {
  const Color light = Stepped(LightTint(world()));
  // The backdrop's copies are this stage root's own children: no walk of the whole tree a frame.
  std::vector<GameObject*> backs;
  for (auto& child : gameObject().children())
    if (child->activeSelf() && !child->destroying() && child->tag == "BattleBackdrop") backs.push_back(child.get());
  // A picture the battle set (a field's own) is the base for the light now.
  bool fresh = false;
  for (GameObject* back : backs)
    if (auto* r = back->GetComponent<SpriteRenderer>(); r && r->sprite && r->sprite != drawn_) {
      base_ = r->sprite;
      fresh = true;
    }
  if (fresh || light != shown_) drawn_ = BackdropUnderLight(base_, light);
  shown_ = light;
  for (GameObject* back : backs)
    if (auto* r = back->GetComponent<SpriteRenderer>()) r->sprite = drawn_;
}

}  // namespace kagura
