#include "platform/sdl/FigurePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/ShapePainter.h"

namespace kagura {

namespace {

SDL_FPoint Turned(SDL_FPoint v, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.f, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Sprite ArtSprite(const Sprite& like, std::string_view svg) {
  Sprite s;
  s.name = like.name;
  s.shape = Sprite::Shape::None;
  s.svg = svg;
  s.svgColors = like.svgColors;
  return s;
}

}  // namespace

const FigurePainter::Art* FigurePainter::Split(const Sprite& sprite, const std::vector<std::string>& hidden) {
  std::string key;
  for (const std::string& id : hidden) key += id + ";";
  auto found = arts_.find({sprite.svg.data(), sprite.svg.size(), key});
  if (found != arts_.end()) return found->second.get();
  if (arts_.size() >= kMaxArts) return nullptr;
  auto art = std::make_unique<Art>();
  art->whole = hidden.empty() ? std::string(sprite.svg) : WithoutGroups(sprite.svg, hidden);
  art->layout = ParseFigureLayout(art->whole);
  if (art->layout)
    for (size_t i = 0; i < art->layout->parts.size(); ++i) art->parts.push_back(PartOnly(art->whole, *art->layout, i));
  const Art* out = art.get();
  arts_.emplace(std::make_tuple(sprite.svg.data(), sprite.svg.size(), key), std::move(art));
  return out;
}

bool FigurePainter::Draw(const Sprite& sprite, const std::vector<std::string>& hidden, const SDL_FRect& box, Color tint,
                         float lean, const FigurePose& pose, float facing) {
  // On whole pixels, rasterized at the drawn size: each part's picture then meets the others
  // texel for texel, however much of it shows.
  const float x0 = std::round(box.x), y0 = std::round(box.y);
  const SDL_FRect rect{x0, y0, std::max(1.f, std::round(box.x + box.w) - x0),
                       std::max(1.f, std::round(box.y + box.h) - y0)};
  const SDL_FPoint feet{rect.w * 0.5f, rect.h};
  const Art* art = hidden.empty() && !partsAlways && pose.PartsAtRest() ? nullptr : Split(sprite, hidden);
  const bool byParts = art && art->layout && (partsAlways || !pose.PartsAtRest());
  if (!byParts) {
    if (!art) return shapes_.DrawArt(sprite, rect, tint, lean, feet);
    // Drawn whole: folded legs lower it as a whole.
    const glm::vec2 k = pose.WholeScale() / pose.scale;
    SDL_FRect whole{rect.x + rect.w * (1.f - k.x) * 0.5f, rect.y + rect.h * (1.f - k.y), rect.w * k.x, rect.h * k.y};
    return shapes_.DrawArt(ArtSprite(sprite, art->whole), whole, tint, lean, {whole.w * 0.5f, whole.h});
  }
  const FigureLayout& layout = *art->layout;
  const std::vector<PartPlace> places = PlaceParts(layout, pose, facing);
  const float kx = rect.w / layout.side, ky = rect.h / layout.side;
  bool drawn = false;
  for (size_t i = 0; i < layout.parts.size(); ++i) {
    const FigurePartArt& part = layout.parts[i];
    const PartPlace& at = places[i];
    // The part's own picture is the whole canvas, squashed; its joint there (from the feet)...
    const float squash = at.squash;
    const SDL_FPoint joint{part.pivot.x * kx - feet.x, part.pivot.y * ky * squash - feet.y};
    // ...goes where the pose puts it, leaned with the whole figure about the feet. At rest the
    // two are the same sums, so the part lies exactly where the whole drawing would.
    const SDL_FPoint posed = Turned({at.pivot.x * kx - feet.x, at.pivot.y * ky - feet.y}, lean);
    const SDL_FRect dst{rect.x + (posed.x - joint.x), rect.y + (posed.y - joint.y), rect.w, rect.h * squash};
    const SDL_FPoint about{joint.x + feet.x, joint.y + feet.y};
    drawn = shapes_.DrawArt(ArtSprite(sprite, art->parts[i]), dst, tint, lean + at.angle, about) || drawn;
  }
  return drawn;
}

}  // namespace kagura
