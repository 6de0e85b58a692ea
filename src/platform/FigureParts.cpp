/*
 * Splits an SVG figure drawing into its named groups by scanning the text, and works out where a
 * pose puts each one. ParseFigureLayout records each part's pivot, carrier and span in the text;
 * PlaceParts follows the carriers to get positions and angles; PosedSvg wraps the parts in
 * matrices built from them. The remaining public functions find groups or cut them out. Spans are
 * offsets, so a layout fits only the exact text it was parsed from.
 */
#include "platform/FigureParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace kagura {

namespace {

// Indexed by FigurePart: PartNamed casts the position found here straight to the enum, so both
// orders must match.
constexpr std::array<std::string_view, kFigureParts> kPartIds = {"legs",     "body", "head", "arm_front",
                                                                 "arm_back", "prop", "fx"};

std::optional<FigurePart> PartNamed(std::string_view id) {
  for (size_t i = 0; i < kPartIds.size(); ++i)
    if (kPartIds[i] == id) return FigurePart(i);
  return std::nullopt;
}

// The value of attribute `name` inside one tag's text; nullopt when it has none.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  // The leading space keeps a search for id from matching inside data-id. Only double-quoted
  // values are found, and the result is a view into the tag's text.
  const std::string key = " " + std::string(name) + "=\"";
  size_t at = tag.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  at += key.size();
  size_t close = tag.find('"', at);
  if (close == std::string_view::npos) return std::nullopt;
  return tag.substr(at, close - at);
}

std::optional<glm::vec2> Pivot(std::string_view tag) {
  auto text = Attribute(tag, "data-pivot");
  if (!text) return std::nullopt;
  // strtof needs a terminated string, which a view does not promise. A pointer that did not move
  // means no number was read, so "256 300" gives (256, 300) and "256" alone gives nullopt.
  const std::string s(*text);
  char* end = nullptr;
  float x = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  char* end2 = nullptr;
  float y = std::strtof(end, &end2);
  if (end2 == end) return std::nullopt;
  return glm::vec2{x, y};
}

bool IsGroupOpen(std::string_view svg, size_t at) {
  return svg.compare(at, 2, "<g") == 0 && at + 2 < svg.size() && (svg[at + 2] == ' ' || svg[at + 2] == '>');
}

// The end (past its closing tag) of the group opening at `at`, its nested groups counted.
size_t GroupEnd(std::string_view svg, size_t at) {
  size_t tagEnd = svg.find('>', at);
  if (tagEnd == std::string_view::npos) return svg.size();
  if (svg[tagEnd - 1] == '/') return tagEnd + 1;  // <g .../>: empty
  int depth = 1;
  for (size_t i = tagEnd + 1; i < svg.size(); ++i) {
    if (svg[i] != '<') continue;
    if (svg.compare(i, 4, "</g>") == 0) {
      if (--depth == 0) return i + 4;
    } else if (IsGroupOpen(svg, i)) {
      size_t e = svg.find('>', i);
      // A self-closing nested group has no closing tag to bring the depth down again, so it must
      // not raise it.
      if (e != std::string_view::npos && svg[e - 1] != '/') ++depth;
    }
  }
  return svg.size();
}

// The drawing with the given spans (ordered, not overlapping) cut out.
std::string Cut(std::string_view svg, const std::vector<std::pair<size_t, size_t>>& spans) {
  std::string out;
  out.reserve(svg.size());
  size_t from = 0;
  for (auto [b, e] : spans) {
    // Keeps what lies between the last cut and this one: "abcdef" with spans 1 to 3 and 4 to 5
    // gives "adf". With spans out of order, b - from would wrap around and copy too much.
    out.append(svg.substr(from, b - from));
    from = e;
  }
  out.append(svg.substr(from));
  return out;
}

// The side is the third number of the viewBox, its width: "0 0 1024 1024" gives 1024. Without a
// readable positive width it is 512.
float ViewBoxSide(std::string_view svg) {
  size_t open = svg.find("<svg");
  size_t close = open == std::string_view::npos ? open : svg.find('>', open);
  if (close == std::string_view::npos) return 512.f;
  auto box = Attribute(svg.substr(open, close - open), "viewBox");
  if (!box) return 512.f;
  const std::string s(*box);
  char* p = const_cast<char*>(s.c_str());
  std::strtof(p, &p);
  std::strtof(p, &p);
  float w = std::strtof(p, &p);
  return w > 0.f ? w : 512.f;
}

glm::vec2 Turn(glm::vec2 v, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.f, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

std::optional<FigureLayout> ParseFigureLayout(std::string_view svg) {
  FigureLayout layout;
  layout.side = ViewBoxSide(svg);
  // Scales with the drawing: a side of 1024 puts the ground at 1000.
  layout.ground = layout.side * (500.f / 512.f);
  size_t root = svg.find("<svg");
  if (root == std::string_view::npos) return std::nullopt;
  size_t at = svg.find('>', root);
  while (at != std::string_view::npos && at < svg.size()) {
    at = svg.find('<', at);
    if (at == std::string_view::npos || svg.compare(at, 6, "</svg>") == 0) break;
    size_t tagEnd = svg.find('>', at);
    if (tagEnd == std::string_view::npos) break;
    if (!IsGroupOpen(svg, at)) {
      // Another top-level element: skipped whole (a <defs> or <style> with what it holds).
      if (svg.compare(at, 5, "<defs") == 0 && svg[tagEnd - 1] != '/') {
        size_t close = svg.find("</defs>", tagEnd);
        at = close == std::string_view::npos ? tagEnd : close + 7;
      } else if (svg.compare(at, 6, "<style") == 0) {
        size_t close = svg.find("</style>", tagEnd);
        at = close == std::string_view::npos ? tagEnd : close + 8;
      } else {
        at = tagEnd + 1;
      }
      continue;
    }
    const size_t end = GroupEnd(svg, at);
    const std::string_view tag = svg.substr(at, tagEnd - at);
    auto id = Attribute(tag, "id");
    auto part = id ? PartNamed(*id) : std::nullopt;
    auto pivot = Pivot(tag);
    // An empty group (<g id="fx"/>) draws nothing and is left out.
    if (part && svg[tagEnd - 1] != '/') {
      FigurePartArt art{*part, pivot.value_or(glm::vec2{layout.side * 0.5f, layout.ground}), at, end};
      auto follows = Attribute(tag, "data-follows");
      auto named = follows ? PartNamed(*follows) : std::nullopt;
      switch (*part) {
        case FigurePart::Legs:
          art.follows = FigurePart::Count;
          break;
        case FigurePart::Body:
          art.follows = FigurePart::Legs;
          break;
        // What a figure carries is in its weapon hand unless the drawing hangs it elsewhere.
        case FigurePart::Prop:
          art.follows = named.value_or(FigurePart::ArmFront);
          break;
        default:
          art.follows = named.value_or(FigurePart::Body);
          break;
      }
      // Without a pivot only fx and prop are kept, turning about the middle of the ground line,
      // (256, 500) for a side of 512. A body or legs left out here makes the whole parse return
      // nullopt below.
      if (pivot || *part == FigurePart::Fx || *part == FigurePart::Prop) layout.parts.push_back(art);
    }
    at = end;
  }
  auto has = [&](FigurePart p) {
    for (const auto& a : layout.parts)
      if (a.part == p) return true;
    return false;
  };
  // Checked after the loop because a carrier may be drawn later than what it carries. Past this
  // line the body is known to exist, so it can stand in for a missing carrier.
  if (!has(FigurePart::Body) || !has(FigurePart::Legs)) return std::nullopt;
  // A part whose carrier is missing is carried by the body.
  for (auto& a : layout.parts)
    if (a.follows != FigurePart::Count && !has(a.follows)) a.follows = FigurePart::Body;
  return layout;
}

std::optional<std::pair<size_t, size_t>> GroupSpan(std::string_view svg, std::string_view id) {
  for (size_t at = svg.find("<g"); at != std::string_view::npos; at = svg.find("<g", at + 1)) {
    if (!IsGroupOpen(svg, at)) continue;
    size_t tagEnd = svg.find('>', at);
    if (tagEnd == std::string_view::npos) break;
    if (Attribute(svg.substr(at, tagEnd - at), "id") == id) return std::make_pair(at, GroupEnd(svg, at));
  }
  return std::nullopt;
}

std::string WithoutGroups(std::string_view svg, const std::vector<std::string>& ids) {
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t at = svg.find("<g"); at != std::string_view::npos; at = svg.find("<g", at + 1)) {
    if (!IsGroupOpen(svg, at)) continue;
    size_t tagEnd = svg.find('>', at);
    if (tagEnd == std::string_view::npos) break;
    auto id = Attribute(svg.substr(at, tagEnd - at), "id");
    if (!id) continue;
    bool cut = false;
    for (const std::string& want : ids) cut = cut || *id == want;
    if (!cut) continue;
    const size_t end = GroupEnd(svg, at);
    spans.emplace_back(at, end);
    // The next search then starts at end, so groups nested in a cut one are skipped and the spans
    // stay ordered and apart, as Cut needs.
    at = end - 1;
  }
  return Cut(svg, spans);
}

std::string PartOnly(std::string_view svg, const FigureLayout& layout, size_t index) {
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t i = 0; i < layout.parts.size(); ++i)
    if (i != index) spans.emplace_back(layout.parts[i].begin, layout.parts[i].end);
  std::sort(spans.begin(), spans.end());
  return Cut(svg, spans);
}

std::vector<PartPlace> PlaceParts(const FigureLayout& layout, const FigurePose& pose, float facing) {
  std::vector<PartPlace> places(layout.parts.size());
  std::array<int, kFigureParts> index;
  index.fill(-1);
  // Parts the layout lacks stay at -1. If two groups share a name, the later one carries the
  // followers, though both are placed.
  for (size_t i = 0; i < layout.parts.size(); ++i) index[size_t(layout.parts[i].part)] = int(i);
  // 0 not yet, 1 being placed (a carrier met again is a loop: placed on its own), 2 placed.
  std::vector<char> state(layout.parts.size(), 0);
  const float ground = layout.ground;
  // Scales the height above the ground and leaves x alone: with ground 500 and s 0.9, y 300
  // becomes 500 - 200 * 0.9 = 320.
  auto squashed = [ground](glm::vec2 p, float s) { return glm::vec2{p.x, ground + (p.y - ground) * s}; };
  // Carriers first: legs, then the body, then what hangs on it and what that holds.
  auto place = [&](auto& self, size_t i) -> void {
    if (state[i] != 0) return;
    state[i] = 1;
    const FigurePartArt& art = layout.parts[i];
    const PartPose& own = pose.part(art.part);
    PartPlace& out = places[i];
    out.squash = own.squash;
    const int carrier = art.follows == FigurePart::Count ? -1 : index[size_t(art.follows)];
    // If head and arm_front follow each other and the head comes first, the arm finds the head in
    // state 1 and stands alone; the head then hangs on the arm.
    if (carrier < 0 || state[size_t(carrier)] == 1) {
      out.pivot = squashed(art.pivot, own.squash);
      out.angle = facing * own.angle;
    } else {
      self(self, size_t(carrier));
      const PartPlace& c = places[size_t(carrier)];
      const FigurePartArt& ca = layout.parts[size_t(carrier)];
      // The offset between the two pivots, squashed as the carrier is, turns with the carrier.
      // With the carrier's pivot at (256, 300), turned by 90 and not squashed, a part pivot at
      // (256, 200) has offset (0, -100), which turns to (100, 0) and lands at (356, 300).
      out.pivot = c.pivot + Turn(squashed(art.pivot, c.squash) - squashed(ca.pivot, c.squash), c.angle);
      // Angles add up along the chain. c.angle already has facing in it, so only the part's own
      // angle is multiplied.
      out.angle = c.angle + facing * own.angle;
    }
    state[i] = 2;
  };
  for (size_t i = 0; i < layout.parts.size(); ++i) place(place, i);
  return places;
}

}  // namespace kagura

namespace kagura {

std::string PosedSvg(std::string_view svg, const FigureLayout& layout, const FigurePose& pose, float facing) {
  const std::vector<PartPlace> places = PlaceParts(layout, pose, facing);
  std::string out;
  out.reserve(svg.size() + layout.parts.size() * 96);
  size_t from = 0;
  std::vector<size_t> order(layout.parts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The copying below only moves forward through the text. Sorting indices rather than parts keeps
  // places[i] matched to layout.parts[i].
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return layout.parts[a].begin < layout.parts[b].begin; });
  for (size_t i : order) {
    const FigurePartArt& art = layout.parts[i];
    const PartPlace& at = places[i];
    // x -> A + R (Sq x - Sq pivot), with Sq the squash about the ground: one matrix.
    const float r = at.angle * std::numbers::pi_v<float> / 180.f, c = std::cos(r), s = std::sin(r);
    const float g = layout.ground, k = at.squash;
    const glm::vec2 sqPivot{art.pivot.x, g + (art.pivot.y - g) * k};
    const glm::vec2 shift = at.pivot - Turn(sqPivot, at.angle) + Turn({0.f, g * (1.f - k)}, at.angle);
    char head[160];
    // SVG lists a matrix by columns: the turned x axis, the turned y axis times the squash, then
    // the shift. With no turn, squash 0.9, ground 500 and the pivot at its squashed place, the
    // shift is (0, 50), so y 500 lands at 450 + 50 = 500 and the feet stay put.
    std::snprintf(head, sizeof head, "<g transform=\"matrix(%.5f %.5f %.5f %.5f %.3f %.3f)\">", double(c), double(s),
                  double(-s * k), double(c * k), double(shift.x), double(shift.y));
    out.append(svg.substr(from, art.begin - from));
    out += head;
    out.append(svg.substr(art.begin, art.end - art.begin));
    out += "</g>";
    from = art.end;
  }
  out.append(svg.substr(from));
  return out;
}

}  // namespace kagura
