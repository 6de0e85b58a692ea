// The camera of the story scenes: each cue's row of its script's framing table put
// on screen, every named actor whole inside the stage band of a tall and of a wide window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "battle/BCameraMove.h"
#include "battle/BattleController.h"
#include "battle/ObjectMove.h"
#include "core/GameController.h"
#include "platform/Animator.h"
#include "platform/AnimatorPose.h"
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
// Half a figure's drawn body as a share of its picture's height, with its arms and props.
constexpr float kFigureHalfWidth = 0.3f;
// How high a fallen figure still reaches, as a share of its standing height: its body's
// breadth, as it lies a little short of flat.
constexpr float kLyingHeight = 0.7f;
// Pictures smaller than this are a figure's parts (a hat, a dumpling), not a figure.
constexpr float kFigureMinHeight = 0.5f;
// Without a position from the scene: from in front of the actors, a little above them, as the
// battle camera looks at the field; backed off in small steps until all of them are in.
constexpr glm::vec3 kFromActors{0.f, 0.9f, -3.4f};
constexpr float kBackOffStep = 0.2f;
constexpr int kBackOffSteps = 80;
constexpr int kLitGlide = 20;
// Re-aiming at the middle of the band: a few steps, each taking most of the way.
constexpr int kCentringSteps = 3;
constexpr float kCentringGain = 0.5f;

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
    for (const FramedExtent& e : extents) {
      auto b = ScreenBox(cam, e, w, h);
      fits = fits && b && b->x >= kBandLeft * float(w) && b->z <= kBandRight * float(w) &&
             b->y >= kBandTop * float(h) && b->w <= kBandBottom * float(h);
    }
  t.SetPosition(keptAt);
  t.localRotation = keptTurn;
  return fits;
}

// Each actor's box on screen in a window, from this pose: min x, min y, max x, max y.
std::map<int, glm::vec4> ScreenBoxes(Camera& cam, const Pose& pose, const std::vector<FramedExtent>& extents,
                                     FramedWindow window) {
  Transform& t = cam.gameObject().transform;
  const glm::vec3 keptAt = t.position();
  const glm::quat keptTurn = t.localRotation;
  t.SetPosition(pose.eye);
  t.LookAt(pose.target);
  std::map<int, glm::vec4> boxes;
  for (const FramedExtent& e : extents)
    if (auto box = ScreenBox(cam, e, window.w, window.h)) {
      auto [it, fresh] = boxes.try_emplace(e.actor, *box);
      glm::vec4& b = it->second;
      b = {std::min(b.x, box->x), std::min(b.y, box->y), std::max(b.z, box->z), std::max(b.w, box->w)};
    }
  t.SetPosition(keptAt);
  t.localRotation = keptTurn;
  return boxes;
}

float LargestCover(const std::map<int, glm::vec4>& boxes) {
  float largest = 0.f;
  for (const auto& [a, boxA] : boxes)
    for (const auto& [b, boxB] : boxes)
      if (a != b) largest = std::max(largest, CoveredShare(boxA, boxB));
  return largest;
}

// How much the actors hide one another from this pose: the largest share of one actor's box
// on screen that another's covers, in either window.
float Covered(Camera& cam, const Pose& pose, const std::vector<FramedExtent>& extents) {
  float covered = 0.f;
  for (FramedWindow window : kFramedWindows)
    covered = std::max(covered, LargestCover(ScreenBoxes(cam, pose, extents, window)));
  return covered;
}

// +1 when the camera's right (up x ahead) is the screen's right, else -1.
float ScreenRightSign(Camera& cam, const Pose& pose) {
  Transform& t = cam.gameObject().transform;
  const glm::vec3 keptAt = t.position();
  const glm::quat keptTurn = t.localRotation;
  t.SetPosition(pose.eye);
  t.LookAt(pose.target);
  const glm::vec3 ahead = glm::normalize(pose.target - pose.eye);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), ahead));
  auto a = cam.WorldToScreen(pose.target, 100, 100), b = cam.WorldToScreen(pose.target + right, 100, 100);
  t.SetPosition(keptAt);
  t.localRotation = keptTurn;
  return a && b && b->x < a->x ? -1.f : 1.f;
}

// The actors' box on screen from this pose, as its centre's offset from the stage band's
// centre in shares of the band, averaged over the windows.
glm::vec2 OffCentre(Camera& cam, const Pose& pose, const std::vector<FramedExtent>& extents) {
  glm::vec2 off(0.f);
  for (FramedWindow window : kFramedWindows) {
    glm::vec4 all(1e9f, 1e9f, -1e9f, -1e9f);
    for (const auto& [actor, b] : ScreenBoxes(cam, pose, extents, window))
      all = {std::min(all.x, b.x), std::min(all.y, b.y), std::max(all.z, b.z), std::max(all.w, b.w)};
    if (all.x > all.z) return glm::vec2(0.f);
    const float bandW = (kBandRight - kBandLeft) * float(window.w), bandH = (kBandBottom - kBandTop) * float(window.h);
    off += glm::vec2(((all.x + all.z) * 0.5f - (kBandLeft + kBandRight) * 0.5f * float(window.w)) / bandW,
                     ((all.y + all.w) * 0.5f - (kBandTop + kBandBottom) * 0.5f * float(window.h)) / bandH);
  }
  return off / float(std::size(kFramedWindows));
}

// The aim moved so the actors stand in the middle of the band: the room a lopsided view wastes
// on one side is what backing off overshoots by.
Pose Centred(Camera& cam, Pose pose, const std::vector<FramedExtent>& extents) {
  for (int k = 0; k < kCentringSteps; ++k) {
    const glm::vec2 off = OffCentre(cam, pose, extents);
    const glm::vec3 ahead = glm::normalize(pose.target - pose.eye);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.f, 1.f, 0.f), ahead));
    const glm::vec3 up = glm::cross(ahead, right);
    const float reach = glm::length(pose.target - pose.eye) * kCentringGain;
    // Screen y grows downward; which way screen x runs is the camera's, so it is measured.
    pose.target += right * (off.x * reach * ScreenRightSign(cam, pose)) - up * (off.y * reach);
  }
  return pose;
}

// The least move back from a position that shows every extent, then the view centred on them
// and brought in again as far as they still fit, never nearer than the position itself.
Pose BackedOff(Camera& cam, glm::vec3 start, glm::vec3 target, const std::vector<FramedExtent>& extents) {
  glm::vec3 away = start - target;
  away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::normalize(kFromActors);
  Pose pose{start, target};
  int backed = 0;
  for (; backed < kBackOffSteps && !Fits(cam, pose, extents); ++backed) pose.eye += away * kBackOffStep;
  if (backed == 0 || backed == kBackOffSteps) return pose;
  Pose centred = Centred(cam, pose, extents);
  if (!Fits(cam, centred, extents)) return pose;
  const float nearest = glm::length(start - target);
  for (int k = 0; k < kBackOffSteps; ++k) {
    Pose nearer = centred;
    const glm::vec3 in = glm::normalize(centred.target - centred.eye) * kBackOffStep * 0.5f;
    nearer.eye += in;
    if (glm::length(nearer.eye - target) < nearest) break;
    nearer = Centred(cam, nearer, extents);
    if (!Fits(cam, nearer, extents)) break;
    centred = nearer;
  }
  return centred;
}

// Where the view may go instead when its actors hide one another: turned about them
// (degrees) and raised (metres), nearest first by how far the camera moves.
constexpr float kTurns[] = {0.f, 10.f, -10.f, 20.f, -20.f, 30.f, -30.f, 45.f, -45.f, 60.f, -60.f};
constexpr float kRaises[] = {0.f, 0.5f};
// An actor may have this share of its box covered by another's before the view moves for it.
constexpr float kCoverAllowed = 0.15f;

Pose TurnedAbout(glm::vec3 eye, glm::vec3 target, float turn, float raise) {
  const float a = glm::radians(turn);
  const glm::vec3 off = eye - target;
  const glm::vec3 turned{off.x * std::cos(a) + off.z * std::sin(a), off.y + raise,
                         -off.x * std::sin(a) + off.z * std::cos(a)};
  return {target + turned, target};
}

// From a start, the view backed straight off until it shows every actor; where they hide one
// another from there, the view that separates them moving the least from the start, or, if
// none does, the one where they hide one another least.
Pose Separated(Camera& cam, glm::vec3 start, glm::vec3 target, const std::vector<FramedExtent>& extents,
               float& covered) {
  // Backing straight off, as far as it takes, is no move of the view's own: taken when it is enough.
  Pose best = BackedOff(cam, start, target, extents);
  covered = Covered(cam, best, extents);
  if (covered <= kCoverAllowed) return best;
  float bestCost = 1e30f;
  for (float raise : kRaises)
    for (float turn : kTurns) {
      const Pose from = TurnedAbout(start, target, turn, raise);
      const Pose pose = BackedOff(cam, from.eye, target, extents);
      const float c = Covered(cam, pose, extents);
      // A view that cannot show them all is no way out, however little they cover one another there.
      const float cost = glm::length(pose.eye - start) + (c > kCoverAllowed ? 1e6f * c : 0.f) +
                         (Fits(cam, pose, extents) ? 0.f : 1e9f);
      if (cost < bestCost) {
        best = pose;
        bestCost = cost;
        covered = c;
      }
    }
  return best;
}

// The scene's own position, aimed at the actors and moved the least that shows every one of
// them with none hiding another; without one, the same from before the actors, as near as fits.
Pose Framed(Camera& cam, const SceneFrame& row, const std::vector<FramedExtent>& extents, float& covered) {
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const FramedExtent& e : extents) {
    lo = glm::min(lo, glm::min(e.feet, e.top));
    hi = glm::max(hi, glm::max(e.feet, e.top));
  }
  const glm::vec3 target = (lo + hi) * 0.5f;
  return Separated(cam, row.camera ? *row.camera : target + kFromActors, target, extents, covered);
}

// A scene's own camera position given up for its actors' sake is told once per row, on the
// error stream, so the sheets' run logs say where a view left its script's spot and why.
// Only when KAGURA_FRAMING_NOTES is set (tools/scene-sheets sets it): a player's terminal
// has no use for it.
void NoteMove(int script, const SceneFrame& row, const Pose& pose, float covered) {
  static const bool wanted = std::getenv("KAGURA_FRAMING_NOTES") != nullptr;
  if (!wanted || !row.camera) return;
  const float moved = glm::length(pose.eye - *row.camera);
  if (moved < 1e-3f) return;
  static std::set<std::pair<int, int>> told;
  if (!told.insert({script, row.fromCue}).second) return;
  std::fprintf(
      stderr,
      "framing: script %d from cue %d: camera %.2f,%.2f,%.2f moved %.2f m to %.2f,%.2f,%.2f, largest cover %.2f\n",
      script, row.fromCue, row.camera->x, row.camera->y, row.camera->z, moved, pose.eye.x, pose.eye.y, pose.eye.z,
      covered);
}

}  // namespace

std::optional<glm::vec4> ScreenBox(const Camera& cam, const FramedExtent& e, int w, int h) {
  auto feet = cam.WorldToScreen(e.feet, w, h);
  auto top = cam.WorldToScreen(e.top, w, h);
  if (!feet || !top) return std::nullopt;
  if (e.lying) {
    // Toppled backward about its feet, as the figure is drawn: its length along the screen on
    // the side it turns its back to, a share of its height above the ground.
    auto ahead = cam.WorldToScreen(e.feet + e.forward, w, h);
    const float facing = ahead && ahead->x < feet->x - 1e-3f ? -1.f : 1.f;
    const float length = glm::length(glm::vec2(*top) - glm::vec2(*feet));
    const float end = feet->x - facing * length;
    const float margin = 0.1f * length;
    return glm::vec4(std::min(feet->x, end) - margin, feet->y - kLyingHeight * length, std::max(feet->x, end) + margin,
                     feet->y);
  }
  const float halfFeet = e.halfWidth * cam.FocalPixels(w, h) / feet->z;
  const float halfTop = e.halfWidth * cam.FocalPixels(w, h) / top->z;
  return glm::vec4(std::min(feet->x - halfFeet, top->x - halfTop), std::min(feet->y, top->y),
                   std::max(feet->x + halfFeet, top->x + halfTop), std::max(feet->y, top->y));
}

float CoveredShare(glm::vec4 box, glm::vec4 by) {
  const float ix = std::max(0.f, std::min(box.z, by.z) - std::max(box.x, by.x));
  const float iy = std::max(0.f, std::min(box.w, by.w) - std::max(box.y, by.y));
  const float area = (box.z - box.x) * (box.w - box.y);
  return area > 0.f ? ix * iy / area : 0.f;
}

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
      // A sitting figure is drawn shorter, its legs folded; no pose is framed taller than its picture.
      const float tall =
          pose && !lying ? std::min(1.f, MotionPose(pose->currentStateInfo().motion, 1.f).WholeScale().y) : 1.f;
      const FramedExtent e{feet,
                           feet + glm::vec3(0.f, r->size.y * tall, 0.f),
                           r->size.y * kFigureHalfWidth,
                           actor,
                           lying,
                           r->transform().forward()};
      out.push_back(e);
      if (glm::length(ahead) > 1e-4f) {
        FramedExtent there = e;
        there.feet += ahead;
        there.top += ahead;
        out.push_back(there);
      }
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
  float covered = 0.f;
  const Pose pose = Framed(*cam, *row, extents, covered);
  NoteMove(d->TxTypeNo, *row, pose, covered);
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
