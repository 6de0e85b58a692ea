#include "platform/sdl/DirtyRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kagura {

namespace {

// Places closer than this are considered for joining.
constexpr int kMergeGap = 8;
// A place of its own costs about as much as drawing this many more pixels.
constexpr long kPlaceCost = 96 * 96;
// Past this many step pairs the middles of two recordings are matched step by step.
constexpr size_t kMaxMatchedPairs = 1 << 16;

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

long Area(const SDL_Rect& r) { return long(r.w) * r.h; }

bool Near(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h &&
         b.y - kMergeGap < a.y + a.h;
}

SDL_FRect Scaled(const SDL_FRect& r, float k) { return {r.x * k, r.y * k, r.w * k, r.h * k}; }

// The clip each step of ops[from, to) is drawn in (w < 0: none), as the clip steps before it leave it.
std::vector<SDL_Rect> ClipsOf(const std::vector<DrawOp>& ops, size_t from, size_t to) {
  SDL_Rect clip{0, 0, -1, -1};
  std::vector<SDL_Rect> out;
  out.reserve(to - from);
  for (size_t i = 0; i < to; ++i) {
    if (i >= from) out.push_back(clip);
    if (ops[i].kind == DrawOp::Kind::Clip) clip = ops[i].clip;
  }
  return out;
}

SDL_Rect ClipAt(const std::vector<DrawOp>& ops, size_t at) {
  SDL_Rect clip{0, 0, -1, -1};
  for (size_t i = 0; i < at; ++i)
    if (ops[i].kind == DrawOp::Kind::Clip) clip = ops[i].clip;
  return clip;
}

bool SameClip(const SDL_Rect& a, const SDL_Rect& b) {
  return (a.w < 0 && b.w < 0) || (a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h);
}

// Where a step can paint: its bounds, inside the clip it is drawn in (empty when none of it shows).
SDL_FRect Visible(const DrawOp& op, const SDL_Rect& clip) {
  SDL_FRect b = op.Bounds();
  if (clip.w < 0) return b;
  const float x0 = std::max(b.x, float(clip.x)), y0 = std::max(b.y, float(clip.y));
  const float x1 = std::min(b.x + b.w, float(clip.x + clip.w)), y1 = std::min(b.y + b.h, float(clip.y + clip.h));
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// When two boxes differ in one edge alone, the strip between the two places of that
// edge: all that one covers and the other does not. False when they differ otherwise.
bool Uncovered(const SDL_FRect& a, const SDL_FRect& b, SDL_FRect& strip) {
  const float ax1 = a.x + a.w, ay1 = a.y + a.h, bx1 = b.x + b.w, by1 = b.y + b.h;
  const bool left = a.x == b.x, right = ax1 == bx1, top = a.y == b.y, bottom = ay1 == by1;
  if (top && bottom && (left || right)) {
    const float x0 = left ? std::min(ax1, bx1) : std::min(a.x, b.x),
                x1 = left ? std::max(ax1, bx1) : std::max(a.x, b.x);
    strip = {x0, a.y, x1 - x0, a.h};
    return true;
  }
  if (left && right && (top || bottom)) {
    const float y0 = top ? std::min(ay1, by1) : std::min(a.y, b.y), y1 = top ? std::max(ay1, by1) : std::max(a.y, b.y);
    strip = {a.x, y0, a.w, y1 - y0};
    return true;
  }
  return false;
}

// Marks which steps of a and b a longest common subsequence keeps; `same` tells whether a[i] and b[j] paint alike.
template <typename Same>
void MatchCommon(size_t m, size_t n, const Same& same, std::vector<bool>& keptA, std::vector<bool>& keptB) {
  // lengths[i * (n + 1) + j]: the longest common subsequence of a[i, m) and b[j, n).
  std::vector<uint16_t> lengths((m + 1) * (n + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint16_t& { return lengths[i * (n + 1) + j]; };
  for (size_t i = m; i-- > 0;)
    for (size_t j = n; j-- > 0;)
      at(i, j) = same(i, j) ? uint16_t(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
  for (size_t i = 0, j = 0; i < m && j < n;) {
    if (same(i, j)) {
      keptA[i++] = keptB[j++] = true;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
}

// One recording's middle part as AddDifferences matched it: the steps from `head` on,
// the clip each is drawn in, which are hidden and which the common subsequence kept.
struct Middle {
  const std::vector<DrawOp>& ops;
  size_t head;
  const std::vector<SDL_Rect>& clips;
  const std::vector<bool>* hidden;
  std::vector<bool>& kept;
  bool Shows(size_t i) const {
    return ops[head + i].kind != DrawOp::Kind::Clip && (!hidden || head + i >= hidden->size() || !(*hidden)[head + i]);
  }
  const DrawOp& operator[](size_t i) const { return ops[head + i]; }
  // keptUntil[i]: the steps of the common subsequence before step i.
  std::vector<size_t> KeptUntil() const {
    std::vector<size_t> until(kept.size() + 1, 0);
    for (size_t i = 0; i < kept.size(); ++i) until[i + 1] = until[i] + (kept[i] ? 1 : 0);
    return until;
  }
};

// The same step at the same place among the kept ones but in another clip (a bar
// filling up) changes only where one clip shows it and the other not. Marks such
// pairs kept, and their changes in the region.
void AddReclipped(const Middle& before, const Middle& now, float toOutput, DirtyRegion& dirty) {
  const std::vector<size_t> untilBefore = before.KeptUntil(), untilNow = now.KeptUntil();
  const size_t n = now.kept.size();
  for (size_t i = 0, j = 0; i < before.kept.size(); ++i) {
    if (before.kept[i] || !before.Shows(i)) continue;
    const size_t place = untilBefore[i];
    while (j < n && untilNow[j] < place) ++j;
    size_t k = j;
    while (k < n && untilNow[k] == place &&
           (now.kept[k] || SameClip(before.clips[i], now.clips[k]) || !(before[i] == now[k])))
      ++k;
    if (k == n || untilNow[k] != place) continue;
    before.kept[i] = now.kept[k] = true;
    j = k + 1;
    const SDL_FRect a = Visible(before[i], before.clips[i]), b = Visible(now[k], now.clips[k]);
    if (!now.Shows(k)) {
      dirty.Add(Scaled(a, toOutput));
    } else if (SDL_FRect strip; Uncovered(a, b, strip)) {
      if (strip.w > 0.f && strip.h > 0.f) dirty.Add(Scaled(strip, toOutput));
    } else {
      dirty.Add(Scaled(a, toOutput));
      dirty.Add(Scaled(b, toOutput));
    }
  }
}

}  // namespace

void DirtyRegion::Add(const SDL_FRect& f) {
  if (all()) return;
  int x0 = std::max(0, int(std::floor(f.x)) - 2), y0 = std::max(0, int(std::floor(f.y)) - 2);
  int x1 = std::min(w_, int(std::ceil(f.x + f.w)) + 2), y1 = std::min(h_, int(std::ceil(f.y + f.h)) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  for (size_t i = 0; i < rects_.size();) {
    SDL_Rect u = Union(r, rects_[i]);
    if (Near(rects_[i], r) && Area(u) <= Area(r) + Area(rects_[i]) + kPlaceCost) {
      r = u;
      rects_.erase(rects_.begin() + long(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(r);
  long area = 0;
  for (auto& e : rects_) area += Area(e);
  if (float(area) > kFullShare * float(w_) * float(h_)) return AddAll();
  while (rects_.size() > size_t(kMaxRects)) JoinCheapestPair();
}

void DirtyRegion::JoinCheapestPair() {
  size_t best = 0, with = 1;
  long cost = -1;
  for (size_t i = 0; i < rects_.size(); ++i)
    for (size_t j = i + 1; j < rects_.size(); ++j) {
      long c = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
      if (cost < 0 || c < cost) cost = c, best = i, with = j;
    }
  rects_[best] = Union(rects_[best], rects_[with]);
  rects_.erase(rects_.begin() + long(with));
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

// The lists' common start and end are trimmed first; the middles, when short
// enough, are matched as a longest common subsequence, else step by step at the
// same place when their lengths agree, else not at all. Two steps match only when
// they are drawn in the same clip, as a step that lost its clip paints elsewhere.
void AddDifferences(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now, float toOutput,
                    DirtyRegion& dirty, const std::vector<bool>* hiddenBefore, const std::vector<bool>* hiddenNow) {
  size_t head = CommonStart(before, now);
  size_t endBefore = before.size(), endNow = now.size();
  while (endBefore > head && endNow > head && before[endBefore - 1] == now[endNow - 1]) --endBefore, --endNow;
  // A common end drawn in different clips is no common end.
  if (!SameClip(ClipAt(before, endBefore), ClipAt(now, endNow))) endBefore = before.size(), endNow = now.size();
  const size_t m = endBefore - head, n = endNow - head;
  std::vector<bool> keptBefore(m, false), keptNow(n, false);
  const std::vector<SDL_Rect> clipsBefore = ClipsOf(before, head, endBefore), clipsNow = ClipsOf(now, head, endNow);
  const Middle was{before, head, clipsBefore, hiddenBefore, keptBefore}, is{now, head, clipsNow, hiddenNow, keptNow};
  auto same = [&](size_t i, size_t j) { return SameClip(was.clips[i], is.clips[j]) && was[i] == is[j]; };
  if (m > 0 && n > 0 && m * n <= kMaxMatchedPairs) {
    MatchCommon(m, n, same, keptBefore, keptNow);
  } else if (m == n) {
    for (size_t i = 0; i < m; ++i) keptBefore[i] = keptNow[i] = same(i, i);
  }
  AddReclipped(was, is, toOutput, dirty);
  // What is left unmatched changed wherever it shows; a clip paints nothing itself.
  for (const Middle* side : {&was, &is})
    for (size_t i = 0; i < side->kept.size(); ++i)
      if (!side->kept[i] && side->Shows(i)) dirty.Add(Scaled(Visible((*side)[i], side->clips[i]), toOutput));
}

}  // namespace kagura
