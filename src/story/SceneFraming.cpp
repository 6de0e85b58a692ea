// The camera of the story scenes: each cue's row of its script's framing table put
// on screen, every named actor whole inside the stage band of a tall and of a wide window.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "battle/BCameraMove.h"
#include "battle/BattleController.h"
#include "battle/ObjectMove.h"
#include "core/GameController.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "story/Dialogue.h"
#include "story/SceneStage.h"

namespace kagura {

namespace {

// The two window shapes a framing must hold in: the portrait reference and a wide desktop window.
struct FramedWindow {
  int w, h;
};
constexpr FramedWindow kFramedWindows[] = {{540, 960}, {900, 700}};
// The stage band: the screen above the dialogue panel, kept clear of the edges.
constexpr float kBandLeft = 0.05f, kBandRight = 0.95f, kBandTop = 0.05f, kBandBottom = 0.74f;
// Half a figure's drawn body as a share of its picture's width, with its arms and props.
constexpr float kFigureHalfWidth = 0.3f;
// How high a fallen figure still reaches, as a share of its standing height.
constexpr float kLyingHeight = 0.4f;
// Pictures smaller than this are a figure's parts (a hat, a dumpling), not a figure.
constexpr float kFigureMinHeight = 0.5f;
// Without a position from the scene: from in front of the actors, a little above them, as the
// battle camera looks at the field; backed off in small steps until all of them are in.
constexpr glm::vec3 kFromActors{0.f, 0.9f, -3.4f};
constexpr float kBackOffStep = 0.2f;
// The sides it may look from instead (degrees about the actors), and what an actor wholly
// covered by another costs, in metres further back.
constexpr float kFromSides[] = {0.f, 30.f, -30.f, 55.f, -55.f};
constexpr float kCoveredCost = 6.f;
constexpr int kBackOffSteps = 80;
constexpr int kLitGlide = 20;

bool Dark(const GameController& gc) {
  auto fade = gc.FadePanelImage.lock();
  return fade && fade->gameObject().activeInHierarchy() && gc.FadeValue >= 0.5f;
}

struct Pose {
  glm::vec3 eye, target;
};

// Whether every extent lies in the stage band of both windows from this pose. The camera is
// put in the pose only for the measure.
bool Fits(Camera& cam, const Pose& pose, const std::vector<FramedExtent>& extents) {
  Transform& t = cam.gameObject().transform;
  const glm::vec3 keptAt = t.position();
  const glm::quat keptTurn = t.localRotation;
  t.SetPosition(pose.eye);
  t.LookAt(pose.target);
  bool fits = true;
  for (auto [w, h] : kFramedWindows)
    for (const FramedExtent& e : extents)
      for (glm::vec3 p : {e.feet, e.top}) {
        auto s = cam.WorldToScreen(p, w, h);
        if (!s) {
          fits = false;
          continue;
        }
        const float half = e.halfWidth * cam.FocalPixels(w, h) / s->z;
        fits = fits && s->x - half >= kBandLeft * float(w) && s->x + half <= kBandRight * float(w) &&
               s->y >= kBandTop * float(h) && s->y <= kBandBottom * float(h);
      }
  t.SetPosition(keptAt);
  t.localRotation = keptTurn;
  return fits;
}

// How much the actors cover one another from this pose in the tall window: for each pair,
// the share of the smaller one's box on screen that the other's covers.
float Covered(Camera& cam, const Pose& pose, const std::vector<FramedExtent>& extents) {
  Transform& t = cam.gameObject().transform;
  const glm::vec3 keptAt = t.position();
  const glm::quat keptTurn = t.localRotation;
  t.SetPosition(pose.eye);
  t.LookAt(pose.target);
  const auto [w, h] = kFramedWindows[0];
  std::map<int, glm::vec4> boxes;  // min x, min y, max x, max y
  for (const FramedExtent& e : extents)
    for (glm::vec3 p : {e.feet, e.top})
      if (auto s = cam.WorldToScreen(p, w, h)) {
        const float half = e.halfWidth * cam.FocalPixels(w, h) / s->z;
        auto [it, fresh] = boxes.try_emplace(e.actor, s->x - half, s->y, s->x + half, s->y);
        glm::vec4& b = it->second;
        b = {std::min(b.x, s->x - half), std::min(b.y, s->y), std::max(b.z, s->x + half), std::max(b.w, s->y)};
      }
  t.SetPosition(keptAt);
  t.localRotation = keptTurn;
  float covered = 0.f;
  for (auto a = boxes.begin(); a != boxes.end(); ++a)
    for (auto b = std::next(a); b != boxes.end(); ++b) {
      const glm::vec4 &p = a->second, &q = b->second;
      const float ix = std::max(0.f, std::min(p.z, q.z) - std::max(p.x, q.x));
      const float iy = std::max(0.f, std::min(p.w, q.w) - std::max(p.y, q.y));
      const float smaller = std::min((p.z - p.x) * (p.w - p.y), (q.z - q.x) * (q.w - q.y));
      if (smaller > 0.f) covered += ix * iy / smaller;
    }
  return covered;
}

// The least move back from a position that shows every extent.
Pose BackedOff(Camera& cam, glm::vec3 start, glm::vec3 target, const std::vector<FramedExtent>& extents) {
  glm::vec3 away = start - target;
  away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::normalize(kFromActors);
  Pose pose{start, target};
  for (int k = 0; k < kBackOffSteps && !Fits(cam, pose, extents); ++k) pose.eye += away * kBackOffStep;
  return pose;
}

// The scene's own position, moved back the least that shows every actor; without one, the
// nearest of a few views from before the actors, from this side or that, where they cover
// one another least.
Pose Framed(Camera& cam, const SceneFrame& row, const std::vector<FramedExtent>& extents) {
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const FramedExtent& e : extents) {
    lo = glm::min(lo, glm::min(e.feet, e.top));
    hi = glm::max(hi, glm::max(e.feet, e.top));
  }
  const glm::vec3 target = (lo + hi) * 0.5f;
  if (row.camera) return BackedOff(cam, *row.camera, target, extents);
  Pose best{};
  float bestCost = 1e30f;
  for (float turn : kFromSides) {
    const float a = glm::radians(turn);
    const glm::vec3 from{kFromActors.z * std::sin(a), kFromActors.y, kFromActors.z * std::cos(a)};
    const Pose pose = BackedOff(cam, target + from, target, extents);
    const float cost = glm::length(pose.eye - target) + kCoveredCost * Covered(cam, pose, extents);
    if (cost < bestCost) {
      best = pose;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace

const SceneFrame* SceneStage::FrameFor(const SceneFraming& table, int cue) {
  const SceneFrame* found = nullptr;
  for (const SceneFrame& row : table)
    if (row.fromCue <= cue && (!found || row.fromCue >= found->fromCue)) found = &row;
  return found;
}

std::vector<FramedExtent> SceneStage::FramedExtents(const SceneFrame& row) const {
  std::vector<FramedExtent> out;
  auto b = Battle();
  auto mover = b ? b->ObjectMoveScript.lock() : nullptr;
  auto moving = mover && mover->MoveEnable ? mover->MoveObj.lock() : nullptr;
  for (int actor = 0; actor < int(row.actors.size()); ++actor) {
    auto o = Get(row.actors[size_t(actor)]);
    if (!o || !o->activeInHierarchy()) continue;
    // Where a glide under way will leave it, as well as where it is.
    glm::vec3 ahead(0.f);
    for (GameObject* up = o.get(); moving && up; up = up->parent())
      if (up == moving.get())
        ahead = (mover->LastMovePosition - mover->FirstMovePosition) * mover->MoveRatio -
                (moving->transform.position() - mover->FirstMovePosition);
    std::vector<SpriteRenderer*> pictures;
    o->GetComponentsInChildren(pictures);
    for (SpriteRenderer* r : pictures) {
      if (!Shown(*r) || !r->sprite || r->size.y < kFigureMinHeight) continue;
      const glm::vec3 feet = r->transform().position() - glm::vec3(0.f, r->size.y * r->pivot.y, 0.f);
      // A fallen figure lies along the ground, as long to one side as it stood tall.
      auto* pose = r->gameObject().GetComponent<Animator>();
      const bool lying = pose && pose->currentStateInfo().motion == FigureMotion::Fall;
      const FramedExtent e{feet, feet + glm::vec3(0.f, r->size.y * (lying ? kLyingHeight : 1.f), 0.f),
                           r->size.y * (lying ? 1.f : kFigureHalfWidth), actor};
      out.push_back(e);
      if (glm::length(ahead) > 1e-4f) out.push_back({e.feet + ahead, e.top + ahead, e.halfWidth, actor});
    }
  }
  return out;
}

void SceneStage::Frame(int moveTime) {
  auto d = Talk();
  auto b = Battle();
  auto gc = Game();
  if (!d || !b || !gc || d->TxTypeNo < 0 || d->TxTypeNo >= int(d->SceneFramings.size())) return;
  const SceneFraming* table = d->SceneFramings[size_t(d->TxTypeNo)];
  const SceneFrame* row = table ? FrameFor(*table, d->NowTxNo) : nullptr;
  auto mover = b->BCameraMoveScript.lock();
  auto camObj = mover ? mover->MainCamera.lock() : nullptr;
  auto* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
  if (!row || !cam) return;
  const auto extents = FramedExtents(*row);
  if (extents.empty()) return;
  const Pose pose = Framed(*cam, *row, extents);
  // A camera already on its way there (or there) is left to arrive: a line read on the same
  // framing must not start the glide again.
  const glm::vec3 going = mover->CameraMoveEnable ? mover->LastMoveCameraPosition : camObj->transform.position();
  const glm::quat turn = mover->CameraMoveEnable ? mover->LastMoveCameraRotation : camObj->transform.localRotation;
  const glm::vec3 looks = turn * glm::vec3(0.f, 0.f, 1.f);
  if (glm::length(going - pose.eye) < 1e-3f && glm::dot(looks, glm::normalize(pose.target - pose.eye)) > 0.99999f)
    return;
  if (Dark(*gc) && moveTime <= 0)
    CameraAt(pose.eye, pose.target);
  else
    CameraGlide(pose.eye, pose.target, moveTime > 0 ? moveTime : kLitGlide);
}

}  // namespace kagura
