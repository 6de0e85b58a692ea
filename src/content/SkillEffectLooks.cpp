/*
 * Draws the battle skills' effects from flat shapes and lists, for each effect, its colours, size,
 * place and the functions that paint it. A look can have a lead painter, a strike painter or both;
 * each gets a parent object and hangs its shapes under it through Piece. Lengths are mostly
 * multiples of the look's size, so one number scales nearly the whole drawing. Small z offsets
 * order the layers, with negative values for cores and details and positive ones for backgrounds.
 * The battle scene's code gets the tables through SamuraiLooks and MikoLooks.
 */
#include "content/SkillEffectLooks.h"

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <iterator>
#include <numbers>
#include <string>

#include "content/UiKit.h"
#include "platform/Camera.h"
#include "platform/World.h"

namespace kagura::battlescene {

namespace {

using ui::kInk;
using ui::ShapeSprite;
using Shape = Sprite::Shape;
constexpr float kPi = std::numbers::pi_v<float>;
// Passed as a fill to leave only an outline, or together with Shape::None to leave only the glyph.
constexpr Color kNone{0, 0, 0, 0};

// The palette's colours, lit for a night stage: each effect's one dominant colour says its element.
constexpr Color kSteel{0.78f, 0.82f, 0.88f, 1}, kSnow{0.81f, 0.89f, 0.94f, 1}, kGold{0.95f, 0.80f, 0.42f, 1},
    kPaper{0.95f, 0.92f, 0.85f, 1}, kVermilion{0.90f, 0.28f, 0.20f, 1}, kCrimson{0.70f, 0.08f, 0.16f, 1},
    kEmber{1.f, 0.56f, 0.16f, 1}, kFire{1.f, 0.36f, 0.10f, 1}, kThunder{1.f, 0.90f, 0.28f, 1},
    kPine{0.42f, 0.74f, 0.50f, 1}, kWind{0.38f, 0.86f, 0.74f, 1}, kViolet{0.64f, 0.52f, 0.96f, 1},
    kShadow{0.72f, 0.60f, 0.96f, 1}, kDusk{0.46f, 0.36f, 0.62f, 1}, kBlade{0.55f, 0.62f, 1.f, 1},
    kGhost{0.60f, 0.92f, 0.96f, 1}, kSoul{0.84f, 0.96f, 0.99f, 1}, kAsh{0.42f, 0.39f, 0.46f, 1},
    kWhite{1.f, 1.f, 0.97f, 1};

// Multiplies the alpha the colour already has, so uses stack: PhantomLead hands Ring a colour at
// 0.6, and Ring's fill at 0.18 of that ends up at about 0.11.
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// The diameter is d and the position is the disc's middle, in the parent's own coordinates.
void Dot(World& w, GameObject* p, glm::vec2 at, float d, Color c, float z = 0.f) {
  Piece(w, p, ShapeSprite(Shape::Circle, c), {d, d}, {at.x, at.y, z});
}

// A streak from a to b: round beads that swell in the middle and thin to the ends, so a
// line at any angle reads as one cut; a paler core runs along it when `core` is set.
void Stroke(World& w, GameObject* p, glm::vec2 a, glm::vec2 b, float width, Color c, bool core = true) {
  // Beads are spaced about 35% of the width apart so that they overlap into a line, with at least
  // 7 so that a short stroke still swells and thins. SlashStrike at size 1.2 has length 1.2 and
  // width 0.096, which gives 35 beads. The width must be above zero, since it divides the length.
  const int n = std::max(7, int(glm::length(b - a) / (width * 0.35f)));
  for (int i = 0; i < n; ++i) {
    // Samples the middle of each of n equal slices, so no bead falls on a or b. The diameter stays
    // above a quarter of the width and comes close to the full width at the centre.
    const float t = (float(i) + 0.5f) / float(n);
    const float d = width * (0.25f + 0.75f * std::sin(kPi * t));
    // Each bead lies a little in front of the last, so overlapping beads never share a depth. The
    // core sits at -0.05, which a stroke of more than 50 beads would reach; FanStrike's, 47 beads
    // long, end at -0.046. With a core, keep the length under about 17 widths.
    Dot(w, p, a + (b - a) * t, d, c, -0.001f * float(i));
  }
  if (!core) return;
  // The first and last beads get no core, which keeps the tips in the stroke's own colour.
  for (int i = 1; i < n - 1; ++i) {
    const float t = (float(i) + 0.5f) / float(n);
    Dot(w, p, a + (b - a) * t, width * 0.35f * std::sin(kPi * t), Alpha(kWhite, 0.85f), -0.05f);
  }
}

// Angles run counterclockwise from the right: 0 is right, 90 up, 270 down. Values outside 0 to 360
// wrap round, which the callers rely on.
glm::vec2 Dir(float degrees) { return {std::cos(degrees * kPi / 180.f), std::sin(degrees * kPi / 180.f)}; }

// A stroke through the middle at an angle.
void Cut(World& w, GameObject* p, float degrees, float length, float width, Color c, glm::vec2 at = {0, 0}) {
  // Half the length goes to either side of the middle, so an angle and the same angle plus 180
  // give the same line.
  const glm::vec2 d = Dir(degrees) * (length * 0.5f);
  Stroke(w, p, at - d, at + d, width, c);
}

// Beads along an arc, thick in its middle.
void Arc(World& w, GameObject* p, glm::vec2 centre, float r, float from, float to, float width, Color c) {
  // The count is fixed, whatever the radius or the span, so a wider arc has looser beads:
  // CrescentStrike's 140 degrees put one about every 11 degrees, TruthStrike's 300 one about every
  // 23.
  const int n = 13;
  for (int i = 0; i < n; ++i) {
    const float t = (float(i) + 0.5f) / float(n);
    const float d = width * (0.2f + 0.8f * std::sin(kPi * t));
    Dot(w, p, centre + Dir(from + (to - from) * t) * r, d, c, -0.001f * float(i));
    // The core is drawn in the same pass, at 40% of its bead's diameter. Beads go no further
    // forward than -0.012, so the core at -0.05 stays in front; the end beads have none.
    if (i > 0 && i < n - 1) Dot(w, p, centre + Dir(from + (to - from) * t) * r, d * 0.4f, Alpha(kWhite, 0.8f), -0.05f);
  }
}

// A faint disc with a full-strength outline, set slightly back so that marks drawn at z 0 lie over
// it. The glyph takes the outline's colour.
void Ring(World& w, GameObject* p, float d, Color c, glm::vec2 at = {0, 0}, const char* glyph = "") {
  Piece(w, p, ShapeSprite(Shape::Circle, Alpha(c, 0.18f), c, glyph, c), {d, d}, {at.x, at.y, 0.01f});
}

// --- the samurai's cuts

void SlashStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  // Odd values of v mirror the cut left to right, since 145 is 180 - 35.
  Cut(w, p, v % 2 ? 145.f : 35.f, l.size, l.size * 0.08f, l.color);
}
void CrescentStrike(World& w, GameObject* p, const EffectLook& l, int) {
  // The centre is lowered by 0.3 of the size and the radius is 0.5, so the crest rises to 0.2
  // above the middle: at size 1.5, centre -0.45 and crest 0.3.
  Arc(w, p, {0.f, -l.size * 0.3f}, l.size * 0.5f, 20.f, 160.f, l.size * 0.13f, l.color);
}
void ThrustStrike(World& w, GameObject* p, const EffectLook& l, int) {
  Stroke(w, p, {-l.size * 0.6f, 0.f}, {l.size * 0.6f, 0.f}, l.size * 0.09f, l.color);
  // Three after-images trail to the left at 0.45, 0.65 and 0.85 of the size, with alphas 0.52,
  // 0.34 and 0.16. A fourth step would take the alpha below zero.
  for (int i = 1; i <= 3; ++i)
    Dot(w, p, {-l.size * (0.25f + 0.2f * float(i)), l.size * 0.12f}, l.size * 0.16f,
        Alpha(l.accent, 0.7f - 0.18f * float(i)));
}
void SweepLead(World& w, GameObject* p, const EffectLook& l, int) {
  Piece(w, p, ShapeSprite(Shape::Diamond, Alpha(l.accent, 0.6f)), {l.size, l.size * 0.025f}, {0, 0, 0.02f});
}
void SweepStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  Cut(w, p, v % 2 ? 4.f : -4.f, l.size * 0.5f, l.size * 0.06f, l.color);
  Piece(w, p, ShapeSprite(Shape::Circle, Alpha(l.accent, 0.45f)), {l.size * 0.2f, l.size * 0.2f}, {0, 0, 0.02f});
}
void WatchLead(World& w, GameObject* p, const EffectLook& l, int) {
  Ring(w, p, l.size, l.color);
  Ring(w, p, l.size * 0.55f, l.accent, {0, 0}, l.glyph);
}
void CalmLead(World& w, GameObject* p, const EffectLook& l, int) {
  // The height -0.85 is not scaled by the size, so the flattened disc stays at the same level
  // however large the look is. StanceAuraLead uses the same level.
  Piece(w, p, ShapeSprite(Shape::Circle, Alpha(l.color, 0.4f), l.color), {l.size, l.size * 0.3f}, {0, -0.85f, 0.02f});
  for (int i = 0; i < 4; ++i)
    Dot(w, p, {l.size * (0.3f * float(i) - 0.45f), -0.5f + 0.35f * float(i % 3)}, l.size * 0.12f, l.accent);
}
void CrossStrike(World& w, GameObject* p, const EffectLook& l, int) {
  Cut(w, p, 45.f, l.size, l.size * 0.1f, l.color);
  Cut(w, p, 135.f, l.size, l.size * 0.1f, l.color);
  Dot(w, p, {0, 0}, l.size * 0.25f, Alpha(l.accent, 0.7f), 0.02f);
}
void TwinShadowStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  const float a = v % 2 ? 120.f : 60.f;
  // The offset is at right angles to the cut, so the two strokes run parallel, 0.28 of the size
  // apart, the second one shorter, thinner and fainter.
  const glm::vec2 off = Dir(a + 90.f) * (l.size * 0.14f);
  Cut(w, p, a, l.size, l.size * 0.08f, l.color, off);
  Cut(w, p, a, l.size * 0.8f, l.size * 0.06f, Alpha(l.accent, 0.75f), -off);
}
void SmokeLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 3; ++i)
    Dot(w, p, {l.size * 0.22f * float(i - 1), l.size * 0.08f * float(i % 2)}, l.size * (0.45f - 0.08f * float(i)),
        Alpha(l.color, 0.55f));
}
void PhantomLead(World& w, GameObject* p, const EffectLook& l, int) {
  Ring(w, p, l.size * 0.9f, Alpha(l.accent, 0.6f));
}
void FanStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  const glm::vec2 root{0.f, -l.size * 0.45f};
  for (int i = 0; i < 3; ++i) {
    // The blades fan out at 65, 90 and 115 degrees from a shared root below the middle. v tilts
    // the whole fan by -9, 0 or 9 degrees in turn, so v = 0 gives 56, 81 and 106.
    const float a = 65.f + 25.f * float(i) + 9.f * float(v % 3 - 1);
    Stroke(w, p, root, root + Dir(a) * l.size, l.size * 0.06f, l.color);
  }
}
void FlurryStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  for (int i = 0; i < 3; ++i) {
    // The three cuts are 60 degrees apart and each step of v turns them by 47, so neighbouring
    // values do not land on the same lines: v = 0 gives 0, 60 and 120, v = 1 gives 47, 107 and
    // 167.
    const float a = 47.f * float(v) + 60.f * float(i);
    Cut(w, p, a, l.size * 0.55f, l.size * 0.06f, l.color, Dir(a + 90.f) * (l.size * 0.12f * float(i - 1)));
  }
}
void StormLead(World& w, GameObject* p, const EffectLook& l, int) {
  Piece(w, p, ShapeSprite(Shape::Circle, Alpha(l.accent, 0.12f), Alpha(l.accent, 0.8f)), {l.size, l.size * 0.35f},
        {0, -0.6f, 0.03f});
}
void StormStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  // Each cut passes through the middle and reaches out both ways, so five of them at 36 degrees
  // make an even star of ten rays. v turns the star by 13 degrees.
  for (int i = 0; i < 5; ++i) Cut(w, p, 36.f * float(i) + 13.f * float(v), l.size * 0.3f, l.size * 0.03f, l.color);
}
void SwiftLead(World& w, GameObject* p, const EffectLook& l, int) {
  // The lines shorten from 0.9 to 0.45 of the size as they go down from 0.3 to -0.3, and lie
  // behind the strike.
  for (int i = 0; i < 4; ++i)
    Piece(w, p, ShapeSprite(Shape::Diamond, Alpha(l.accent, 0.7f)),
          {l.size * (0.9f - 0.15f * float(i)), l.size * 0.025f},
          {-l.size * 0.2f, l.size * (0.3f - 0.2f * float(i)), 0.02f});
}
void SwiftStrike(World& w, GameObject* p, const EffectLook& l, int) {
  Stroke(w, p, {-l.size * 0.3f, -l.size * 0.6f}, {l.size * 0.3f, l.size * 0.6f}, l.size * 0.1f, l.color);
}
void StanceAuraLead(World& w, GameObject* p, const EffectLook& l, int) {
  Piece(w, p, ShapeSprite(Shape::Circle, Alpha(l.color, 0.4f), l.color), {l.size, l.size * 0.3f}, {0, -0.85f, 0.02f});
  Piece(w, p, ShapeSprite(Shape::Circle, kNone, l.accent), {l.size * 0.7f, l.size * 0.2f}, {0, -0.85f, 0.01f});
}
void DrawCutStrike(World& w, GameObject* p, const EffectLook& l, int) {
  // From 200 to 340 the arc passes through 270, so it bulges downward. With its centre at 0.4 of
  // the size and a radius of 0.6, its lowest point is 0.2 below the middle.
  Arc(w, p, {0.f, l.size * 0.4f}, l.size * 0.6f, 200.f, 340.f, l.size * 0.1f, l.color);
}
void ShatterStrike(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 8; ++i) {
    // The half step of 22.5 degrees keeps the eight fragments off the axes and leaves the centre
    // to the glyph.
    const glm::vec2 d = Dir(45.f * float(i) + 22.5f) * (l.size * 0.32f);
    Piece(w, p, ShapeSprite(Shape::Diamond, l.color, kInk), {l.size * 0.12f, l.size * 0.12f}, {d.x, d.y, 0.f});
  }
  Piece(w, p, ShapeSprite(Shape::None, kNone, kNone, l.glyph, l.accent), {l.size * 0.4f, l.size * 0.4f},
        {0, 0, -0.02f});
}
void CleaveStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  // The top is at x and the foot at -x, so the sign taken from v flips the lean: at size 1.6 it is
  // 0.128 to the right for odd v and to the left for even.
  const float x = l.size * 0.08f * float(v % 2 ? 1 : -1);
  Stroke(w, p, {x, l.size * 0.65f}, {-x, -l.size * 0.65f}, l.size * 0.16f, l.color);
  Dot(w, p, {0.f, -l.size * 0.55f}, l.size * 0.3f, Alpha(l.accent, 0.5f), 0.02f);
}
void TruthLead(World& w, GameObject* p, const EffectLook& l, int) {
  Ring(w, p, l.size * 0.7f, l.accent, {0, 0}, l.glyph);
}
void TruthStrike(World& w, GameObject* p, const EffectLook& l, int) {
  // Runs past 360 on purpose: 120 to 420 is 300 degrees of one circle, leaving a gap of 60 between
  // 60 and 120, at the top.
  Arc(w, p, {0.f, 0.f}, l.size * 0.55f, 120.f, 420.f, l.size * 0.09f, l.color);
}

// --- the shrine maiden's spells

void OfudaLead(World& w, GameObject* p, const EffectLook& l, int) {
  Piece(w, p, ShapeSprite(Shape::RoundRect, l.color, l.accent, l.glyph, l.accent), {l.size * 0.3f, l.size * 0.55f},
        {0, 0, 0});
}
void SparkStrike(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 d = Dir(90.f * float(i)) * (l.size * 0.3f);
    Piece(w, p, ShapeSprite(Shape::Diamond, l.accent), {l.size * 0.1f, l.size * 0.1f}, {d.x, d.y, -0.01f});
  }
}
void HaloLead(World& w, GameObject* p, const EffectLook& l, int) {
  // Placed 1.4 up whatever the size, while its length and thickness do scale.
  Piece(w, p, ShapeSprite(Shape::Diamond, Alpha(l.accent, 0.8f)), {l.size * 0.9f, l.size * 0.04f}, {0, 1.4f, 0.02f});
}
void ArrowStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  for (int i = 0; i < 4; ++i) {
    // The arrows stand at -0.21, -0.07, 0.07 and 0.21 of the size, and odd v moves them all by
    // 0.05 so that two volleys do not coincide. The shafts are drawn without a core.
    const float x = l.size * (0.14f * float(i) - 0.21f + 0.05f * float(v % 2));
    Stroke(w, p, {x + 0.05f, l.size * 0.7f}, {x, -l.size * 0.1f}, l.size * 0.045f, l.color, false);
    Piece(w, p, ShapeSprite(Shape::Diamond, l.accent), {l.size * 0.06f, l.size * 0.12f}, {x, -l.size * 0.12f, -0.02f});
  }
}
void SoulSealLead(World& w, GameObject* p, const EffectLook& l, int) {
  Ring(w, p, l.size * 0.6f, Alpha(l.accent, 0.8f), {0, 0}, l.glyph);
}
void OrbRingStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  for (int i = 0; i < 5; ++i)
    Dot(w, p, Dir(72.f * float(i) + 20.f * float(v)) * (l.size * 0.38f), l.size * 0.16f, l.color);
}
void BigSealLead(World& w, GameObject* p, const EffectLook& l, int) {
  Ring(w, p, l.size, l.color);
  Ring(w, p, l.size * 0.62f, l.accent, {0, 0}, l.glyph);
}
void VortexLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 16; ++i) {
    // The divisor is one less than the count, so the last bead reaches exactly 1; change both
    // together. The radius grows from 0.08 to 0.5 of the size while the height climbs from -0.25
    // to 0.25, and 50 degrees a bead makes a little over two turns.
    const float t = float(i) / 15.f;
    Dot(w, p, Dir(50.f * float(i)) * (l.size * (0.08f + 0.42f * t)) + glm::vec2(0.f, l.size * 0.5f * (t - 0.5f)),
        l.size * (0.05f + 0.07f * t), l.color);
  }
}
void GustStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  // v turns the arc by a quarter, so the drawing repeats after four values.
  Arc(w, p, {0.f, 0.f}, l.size * 0.3f, 90.f * float(v), 90.f * float(v) + 200.f, l.size * 0.07f, l.accent);
}
// A flame of three shrinking discs stacked upwards, with s the diameter of the lowest; each is a
// step further forward, so that the overlaps keep a fixed order.
void Wisp(World& w, GameObject* p, glm::vec2 at, float s, Color c) {
  Dot(w, p, at, s, c);
  Dot(w, p, at + glm::vec2(0.f, s * 0.6f), s * 0.6f, c, -0.001f);
  Dot(w, p, at + glm::vec2(0.f, s * 1.0f), s * 0.3f, c, -0.002f);
}
void WispsLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 5; ++i)
    Wisp(w, p, {l.size * (0.2f * float(i) - 0.4f), l.size * 0.12f * float(i % 2)}, l.size * 0.1f, Alpha(l.color, 0.8f));
}
void WispStrike(World& w, GameObject* p, const EffectLook& l, int) { Wisp(w, p, {0, 0}, l.size * 0.2f, l.accent); }
void EmberLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 3; ++i) Dot(w, p, Dir(120.f * float(i)) * (l.size * 0.2f), l.size * 0.08f, l.accent);
}
void BlastStrike(World& w, GameObject* p, const EffectLook& l, int) {
  Dot(w, p, {0, 0}, l.size * 0.45f, Alpha(l.color, 0.8f), 0.02f);
  for (int i = 0; i < 10; ++i) {
    const glm::vec2 d = Dir(36.f * float(i)) * (l.size * 0.42f);
    Piece(w, p, ShapeSprite(Shape::Diamond, l.accent), {l.size * 0.09f, l.size * 0.09f}, {d.x, d.y, 0.f});
  }
}
void CrowLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (float side : {-1.f, 1.f}) {
    // Each wing is two arcs along the same line. The ink arc added second has two thirds of the
    // width, so l.color is left as a rim around it.
    Arc(w, p, {side * l.size * 0.2f, l.size * 0.05f}, l.size * 0.25f, 20.f, 160.f, l.size * 0.12f, l.color);
    Arc(w, p, {side * l.size * 0.2f, l.size * 0.05f}, l.size * 0.25f, 20.f, 160.f, l.size * 0.08f, kInk);
  }
  Piece(w, p, ShapeSprite(Shape::Circle, kInk, l.color, l.glyph, l.color), {l.size * 0.3f, l.size * 0.3f},
        {0, 0, -0.02f});
}
void FeatherStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  for (int i = 0; i < 3; ++i) {
    // The sum of i and v sets the height, so the raised feathers become the low ones when v goes
    // up by one.
    const glm::vec2 at{l.size * (0.15f * float(i) - 0.15f), l.size * 0.05f * float((i + v) % 2)};
    Stroke(w, p, at + glm::vec2(-0.06f, 0.18f) * l.size, at, l.size * 0.07f, i == 1 ? l.color : kInk, false);
  }
}
void PillarLead(World& w, GameObject* p, const EffectLook& l, int) {
  // Centred 0.4 of the size above the middle and 1.6 high, the column runs from -0.4 to 1.2: at
  // size 1.4, from -0.56 to 1.68.
  Piece(w, p, ShapeSprite(Shape::RoundRect, Alpha(l.color, 0.35f)), {l.size * 0.3f, l.size * 1.6f},
        {0, l.size * 0.4f, 0.03f});
  Ring(w, p, l.size * 0.45f, l.accent, {0, -l.size * 0.25f}, l.glyph);
}
void RisingStrike(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 3; ++i)
    Dot(w, p, {l.size * 0.1f * float(i - 1), l.size * 0.2f * float(i)}, l.size * 0.14f, l.accent);
}
void GatherLead(World& w, GameObject* p, const EffectLook& l, int) {
  Ring(w, p, l.size * 0.8f, l.color);
  for (int i = 0; i < 4; ++i) Dot(w, p, Dir(90.f * float(i) + 45.f) * (l.size * 0.55f), l.size * 0.12f, l.accent);
}
void JudgementLead(World& w, GameObject* p, const EffectLook& l, int) {
  Ring(w, p, l.size * 0.5f, l.accent, {0, 1.5f}, l.glyph);
}
void BeamStrike(World& w, GameObject* p, const EffectLook& l, int) {
  // The beam spans -0.15 to 0.75 of the size, and the flattened disc below lies across its foot at
  // -0.12.
  Piece(w, p, ShapeSprite(Shape::RoundRect, Alpha(l.color, 0.9f)), {l.size * 0.12f, l.size * 0.9f},
        {0, l.size * 0.3f, 0});
  Piece(w, p, ShapeSprite(Shape::Circle, Alpha(l.accent, 0.6f)), {l.size * 0.35f, l.size * 0.12f},
        {0, -l.size * 0.12f, 0.01f});
}
void CloudLead(World& w, GameObject* p, const EffectLook& l, int) {
  // The colour is fixed to kAsh and the look's own is left to the bolt. The clouds hang at 0.8 of
  // the size, where BoltStrike starts its zigzag, so lead and strike need the same size to meet.
  for (int i = 0; i < 3; ++i)
    Dot(w, p, {l.size * 0.22f * float(i - 1), l.size * 0.8f + l.size * 0.06f * float(i % 2)}, l.size * 0.4f,
        Alpha(kAsh, 0.85f));
}
// A zigzag from above down to the struck point.
void Zigzag(World& w, GameObject* p, float top, float size, float width, Color c, int v) {
  const float s = v % 2 ? 1.f : -1.f;
  // The path ends at the parent's origin whatever the arguments, and v only swaps the sides of the
  // two kinks. BoltStrike at size 1.5 with even v goes from height 1.2 through (-0.27, 0.72) and
  // (0.15, 0.36) to the origin.
  const glm::vec2 pts[] = {{0.f, top}, {s * size * 0.18f, top * 0.6f}, {-s * size * 0.1f, top * 0.3f}, {0.f, 0.f}};
  for (int i = 0; i < 3; ++i) Stroke(w, p, pts[i], pts[i + 1], width, c);
}
void BoltStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  Zigzag(w, p, l.size * 0.8f, l.size, l.size * 0.07f, l.color, v);
}
void StarLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 6; ++i) {
    const glm::vec2 d = Dir(60.f * float(i)) * (l.size * 0.3f);
    Piece(w, p, ShapeSprite(Shape::Diamond, l.color), {l.size * 0.1f, l.size * 0.1f}, {d.x, d.y, 0.f});
  }
}
void OfudaRingLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 6; ++i) {
    // Starting at 90 puts one slip at the very top. The slips are placed around the ring but not
    // turned, so they all stand upright.
    const glm::vec2 d = Dir(60.f * float(i) + 90.f) * (l.size * 0.42f);
    Piece(w, p, ShapeSprite(Shape::RoundRect, l.color, l.accent), {l.size * 0.12f, l.size * 0.22f}, {d.x, d.y, 0.f});
  }
  Piece(w, p, ShapeSprite(Shape::None, kNone, kNone, l.glyph, l.accent), {l.size * 0.35f, l.size * 0.35f},
        {0, 0, -0.02f});
}
void FlamesLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 5; ++i) {
    // All five flames share a base at -0.3 of the size and alternate between 0.45 and 0.3 in
    // height, the outer ones and the middle one being tall.
    const float x = l.size * (0.16f * float(i) - 0.32f), h = l.size * (i % 2 ? 0.3f : 0.45f);
    Stroke(w, p, {x, -l.size * 0.3f}, {x, -l.size * 0.3f + h}, l.size * 0.14f, l.color, false);
    Dot(w, p, {x, -l.size * 0.25f}, l.size * 0.08f, l.accent, -0.03f);
  }
}
void FireballStrike(World& w, GameObject* p, const EffectLook& l, int) {
  Dot(w, p, {0, 0}, l.size * 0.5f, Alpha(l.color, 0.9f), 0.01f);
  Dot(w, p, {0, 0}, l.size * 0.25f, l.accent, -0.01f);
}
void Shard(World& w, GameObject* p, glm::vec2 at, glm::vec2 size, Color c) {
  Piece(w, p, ShapeSprite(Shape::Diamond, c, kInk), size, {at.x, at.y, 0.f});
}
void IceFieldLead(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 7; ++i)
    Shard(w, p, {l.size * (0.13f * float(i) - 0.39f), -l.size * 0.05f * float(i % 2)},
          {l.size * 0.07f, l.size * (i % 2 ? 0.16f : 0.24f)}, l.color);
}
void ShardStrike(World& w, GameObject* p, const EffectLook& l, int) {
  for (int i = 0; i < 3; ++i)
    Shard(w, p, {l.size * 0.12f * float(i - 1), 0.f}, {l.size * 0.1f, l.size * (i == 1 ? 0.42f : 0.28f)}, l.accent);
}
void FlashLead(World& w, GameObject* p, const EffectLook& l, int) { Ring(w, p, l.size * 0.5f, l.accent); }
void ThunderboltStrike(World& w, GameObject* p, const EffectLook& l, int v) {
  // The third argument scales only the sideways kinks, so 1.4 times the size widens the zigzag
  // without raising its top. The stroke is twice as thick for its size as BoltStrike's.
  Zigzag(w, p, l.size * 0.9f, l.size * 1.4f, l.size * 0.14f, l.color, v);
  Dot(w, p, {0, 0}, l.size * 0.35f, Alpha(l.accent, 0.8f), 0.02f);
}

// A null painter means that half of the effect draws nothing; every row has at least one. Rows
// placed at the samurai have a lead only. Watch, Shatter and Truth painters letter with l.glyph,
// so their rows must supply one, and since the place comes before it, At::Enemies has to be
// written out there. Fields left off a row take the struct's defaults.
const EffectLook kSamurai[] = {
    {"EffSaSlash", kSteel, kSteel, 1.2f, nullptr, SlashStrike},
    {"EffSenzin", kSnow, kWhite, 1.5f, nullptr, CrescentStrike},
    {"EffIssen", kGold, kGold, 3.2f, SweepLead, SweepStrike},
    {"EffHituretusen", kVermilion, kEmber, 1.6f, nullptr, CrossStrike},
    {"EffMidareSenpuzin", kWind, kWind, 1.6f, nullptr, FlurryStrike},
    {"EffHissenranzan", kGold, kPaper, 4.8f, StormLead, StormStrike},
    {"EffShuneizin", kBlade, kBlade, 1.6f, nullptr, ThrustStrike},
    {"EffMikiri", kSnow, kPaper, 1.4f, WatchLead, nullptr, At::Samurai, "見"},
    {"EffRoueizinnear", kDusk, kDusk, 1.6f, SmokeLead, nullptr, At::Samurai},
    {"EffRoueizin", kShadow, kDusk, 1.6f, nullptr, TwinShadowStrike},
    {"EffGeneinoTati", kSoul, kShadow, 1.6f, PhantomLead, FanStrike},
    {"EffMeisou", kPine, kPaper, 1.8f, CalmLead, nullptr, At::Samurai},
    {"EffIaiStance", kGold, kPaper, 2.f, StanceAuraLead, nullptr, At::Samurai, "", true},
    {"EffIai", kPaper, kPaper, 1.6f, nullptr, DrawCutStrike},
    {"EffIaiHou", kEmber, kPaper, 1.6f, nullptr, ShatterStrike, At::Enemies, "崩"},
    {"EffIaiGeki", kCrimson, kVermilion, 1.6f, nullptr, CleaveStrike},
    {"EffIaiGekiAll", kCrimson, kVermilion, 1.6f, nullptr, CleaveStrike},
    {"EffIaiMakoto", kWhite, kGold, 1.8f, TruthLead, TruthStrike, At::Enemies, "真"},
    {"EffShinsokunoYaiba", kWhite, kGold, 1.6f, SwiftLead, SwiftStrike},
};

// The same rules hold here, with At::Miko for the effects that have only a lead. EffAratamaShourai
// and its Near row are separate looks, so their colours and sizes are changed apart.
const EffectLook kMiko[] = {
    {"EffMiNATK", kPaper, kVermilion, 1.0f, OfudaLead, SparkStrike, At::Enemies, "符"},
    {"EffShinkouYaarashi", kGold, kPaper, 2.2f, HaloLead, ArrowStrike},
    {"EffTumuziKaze", kPine, kWind, 1.6f, VortexLead, GustStrike},
    {"EffYataGarasu", kGold, kGold, 2.6f, CrowLead, FeatherStrike, At::Enemies, "烏"},
    {"EffKamiNoSabaki", kPaper, kGold, 2.f, JudgementLead, BeamStrike, At::Enemies, "神"},
    {"EffOnigouka", kFire, kGold, 1.6f, FlamesLead, FireballStrike},
    {"EffShouKon", kViolet, kViolet, 1.4f, SoulSealLead, OrbRingStrike, At::Enemies, "魂"},
    {"EffYuukonRanbu", kGhost, kGhost, 2.6f, WispsLead, WispStrike},
    {"EffTamashiOkuri", kSoul, kGhost, 1.4f, PillarLead, RisingStrike, At::Enemies, "送"},
    {"EffAratamaShourai", kThunder, kThunder, 1.5f, CloudLead, BoltStrike},
    {"EffAratamaShouraiNear", kThunder, kThunder, 1.f, StarLead, nullptr, At::Miko},
    {"EffKooriGeshiki", kSnow, kWhite, 3.4f, IceFieldLead, ShardStrike},
    {"EffExplodeRen", kEmber, kThunder, 1.5f, EmberLead, BlastStrike},
    {"EffKouBounoZin", kVermilion, kGold, 2.2f, BigSealLead, nullptr, At::Miko, "陣"},
    {"EffShuurei", kGold, kThunder, 1.8f, GatherLead, nullptr, At::Miko},
    {"EffSintakunoGi", kPaper, kVermilion, 2.2f, OfudaRingLead, nullptr, At::Miko, "託"},
    {"EffRaisengeki", kWhite, kThunder, 1.4f, FlashLead, ThunderboltStrike},
};

}  // namespace

// Each shape is an object of its own under the parent and moves with it, so bead counts are object
// counts: a SlashStrike at size 1.2 makes 35 beads and 33 core dots, 68 objects. The pivot is the
// centre, which makes `at` the shape's middle.
void Piece(World& w, GameObject* parent, SpriteRef sprite, glm::vec2 size, glm::vec3 at, int order) {
  auto* o = w.CreateObject("Shape", parent);
  o->transform.localPosition = at;
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->size = size;
  r->pivot = {0.5f, 0.5f};
  r->sortingOrder = order;
}

// Hands out the table itself, with its length in count. It is static and constant, so the pointer
// stays valid for the whole run and must not be freed.
const EffectLook* SamuraiLooks(size_t& count) {
  count = std::size(kSamurai);
  return kSamurai;
}

const EffectLook* MikoLooks(size_t& count) {
  count = std::size(kMiko);
  return kMiko;
}

void BladeGlowShapes(World& w, GameObject* glow, Color color) {
  for (int i = 0; i < 10; ++i) {
    // Ten discs share one centre and shrink from 0.15 to 0.078. At alpha 0.6 each, they build up
    // where they overlap, so the middle is dense and the rim, covered by one disc, stays soft.
    // More than 18 steps would make the diameter negative.
    const float d = 0.15f - 0.008f * float(i);
    Piece(w, glow, ShapeSprite(Shape::Circle, Alpha(color, 0.6f)), {d, d}, {0, 0, -0.01f}, 3);
  }
}

}  // namespace kagura::battlescene
