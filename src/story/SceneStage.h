#pragma once
// The battle stage as the story scenes work it: the steps their cue tables are
// written in (lock, fade, trigger, move, place, line-up, props, sounds, the
// hand-back) over handles that are looked up afresh at every step. A scene
// routine belongs to the persistent dialogue and may outlive the stage it
// started on, so nothing here keeps a pointer from one step to the next: once
// the stage is gone every step does nothing.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace kagura {

class Animator;
class BattleController;
class BMikoController;
class BSamuraiController;
class Dialogue;
class GameController;
class GameObject;

// Who a step acts on: one of the heroes, or the object in a stage slot.
struct StageActor {
  enum class Kind { Samurai, Miko, Slot };
  Kind kind = Kind::Slot;
  Ref<GameObject> BattleController::* slot = nullptr;
};
inline constexpr StageActor kSa{StageActor::Kind::Samurai};
inline constexpr StageActor kMi{StageActor::Kind::Miko};
using StageSlot = Ref<GameObject> BattleController::*;
constexpr StageActor Prop(StageSlot slot) { return {StageActor::Kind::Slot, slot}; }

// The seal lights' colours, as particle start colours.
inline constexpr Color kSealingLightColour{0.5882353f, 0.8156863f, 1.f, 0.1764706f};
inline constexpr Color kLastLightColour{0.5882353f, 0.8156863f, 1.f, 0.2784314f};

// The sound manager's one-shot lists.
enum class SoundList { Hub, Battle, Chara, Enemy };

// What the camera frames from a cue on, until the next row of its scene's table: the
// actors the cue names (each one whole, inside the stage band of the screen), seen
// from the position the scene gives, if it gives one. Row 0 is the event's set-up.
struct SceneFrame {
  SceneFrame(int from, std::vector<StageActor> named, std::optional<glm::vec3> at = std::nullopt)
      : fromCue(from), actors(std::move(named)), camera(at) {}
  int fromCue;
  std::vector<StageActor> actors;
  std::optional<glm::vec3> camera;
};
using SceneFraming = std::vector<SceneFrame>;
// The room a framed figure takes: its feet, the top of it, and half its width, in world units.
// A fallen figure is drawn lying in the picture's plane, from its feet away from where it
// faces: its length then lies along the screen (see ScreenBox).
struct FramedExtent {
  glm::vec3 feet, top;
  float halfWidth;
  int actor;  // its place in the row
  bool lying = false;
  glm::vec3 forward{0.f, 0.f, 1.f};
};
class Camera;
// The box an extent takes on a screen of w x h pixels (min x, min y, max x, max y); none when
// it is behind the camera.
std::optional<glm::vec4> ScreenBox(const Camera& cam, const FramedExtent& e, int w, int h);

// The share of a box on screen (min x, min y, max x, max y) that another covers.
float CoveredShare(glm::vec4 box, glm::vec4 by);

class SceneStage {
 public:
  // The stage of a scene routine: the dialogue's kept battle controller, or the
  // one found by its tag (kept for the later cues of the script).
  explicit SceneStage(Dialogue& d);
  // The stage of a battle event.
  explicit SceneStage(const Ref<BattleController>& battle);

  std::shared_ptr<BattleController> Battle() const { return battle_.lock(); }
  std::shared_ptr<GameController> Game() const;
  std::shared_ptr<Dialogue> Talk() const { return dialogue_.lock(); }
  std::shared_ptr<GameObject> Get(StageActor who) const;
  std::shared_ptr<BSamuraiController> Sa() const;
  std::shared_ptr<BMikoController> Mi() const;
  // The cue handed to the routine and whether it is the end cue (line count + 1;
  // an empty script's first and only cue is its end).
  int Cue() const;
  bool EndCue() const;

  // --- the dialogue
  void Lock();
  void Release();
  void Advance();
  void ShowPanel(bool shown);
  void Load(int script);

  // --- the screen
  void FadeToBlack();
  void FadeIn();
  void DropFade();
  void AllBlack(bool black);
  void Field(int battleFieldNo);
  void Lights(Color BattleController::* colour);

  // --- figures
  void Trigger(StageActor who, const std::string& trigger);
  void Play(StageActor who, const std::string& state);
  void Place(StageActor who, glm::vec3 at);
  void Place(StageActor who, glm::vec3 at, float yaw);
  void Face(StageActor who, float yaw);
  void LookAt(StageActor who, StageActor target);
  void Move(StageActor who, glm::vec3 to, int moveTime, float ratio = 1.f, bool turning = false);
  void Show(StageActor who, bool shown);
  // The same for an object no slot names (a prop's part).
  void MoveObject(const Ref<GameObject>& o, glm::vec3 to, int moveTime, float ratio = 1.f, bool turning = false);
  glm::vec3 PositionOf(StageActor who) const;
  void SamuraiSword(bool inHand);
  // Line-up and talk positions of the cue tables.
  void LineUp();
  void TalkPositions();
  // The common set-up of a battle event: interface hidden, stance glow off, battle idle.
  void BattleIdle();
  void CameraAt(glm::vec3 at);
  void CameraAt(glm::vec3 at, glm::vec3 looksAt);
  void CameraGlide(glm::vec3 to, int moveTime);
  void CameraGlide(glm::vec3 to, glm::vec3 looksAt, int moveTime);
  // The camera on the actors of the current cue's row of the script's framing table: at
  // once while the screen is dark, else a short glide (moveTime > 0: a glide of that many steps).
  void Frame(int moveTime = 0);
  // The row of a table for a cue; nullptr before its first row.
  static const SceneFrame* FrameFor(const SceneFraming& table, int cue);
  // Where each actor of a row stands to be framed: its feet and the top of its figure,
  // at the end of the glide it is on. Hidden and missing actors are left out.
  std::vector<FramedExtent> FramedExtents(const SceneFrame& row) const;
  // Out of sight: placed where the scene puts it, and its figure not drawn until it is
  // placed on the stage again.
  void OffStage(StageActor who, glm::vec3 at);
  // A hero's HP as the scene sets it, with the gauge under the figure showing it.
  void SetHp(StageActor who, int hp);
  // Everything a scene leaves on the stage that the battle must not keep: the battle
  // camera's pose, every story glow and spark stopped and hidden.
  void StageReset();

  // --- props
  // An enemy template as a prop: its behaviour removed before it can start, its
  // interface hidden, under the stage root, kept in the slot.
  void PropInto(const std::string& kind, StageSlot slot);
  // A resource under the stage root, kept in the slot.
  void LoadInto(const std::string& path, StageSlot slot);
  // A resource under the stage root that no slot holds (the opening's box of props).
  Ref<GameObject> LoadUnderStage(const std::string& path);
  // A child of a prop into another slot.
  void ChildInto(StageActor owner, const std::string& path, StageSlot slot);
  void ChildInto(const Ref<GameObject>& owner, const std::string& path, StageSlot slot);
  // Destroys a child of the stage root by name.
  void DestroyUnderStage(const std::string& name);
  void DestroyProp(StageSlot slot);
  // A child of a figure ("Body") takes event material n.
  void Wear(StageActor who, const std::string& child, int material);

  // --- effects
  void SmokeAt(StageActor who);
  void PoolAt(std::vector<Ref<GameObject>> BattleController::* pool, int index, StageActor who, float above);
  void EffectAt(StageActor effect, glm::vec3 at);
  void PlayEffect(StageActor effect);
  void StopEffect(StageActor effect);
  // A child effect of a figure or prop, by path below it.
  void PlayChild(StageActor who, const std::string& path);
  void StopChild(StageActor who, const std::string& path);
  std::shared_ptr<GameObject> Child(StageActor who, const std::string& path) const;
  // The heroes' effects that the battle keeps in its effect box ("EffMiBox/EffHuuin").
  std::shared_ptr<GameObject> HeroEffect(const std::string& path) const;
  void PlayHeroEffect(const std::string& path);
  void StopHeroEffect(const std::string& path);
  void EffectColour(StageActor effect, Color c);
  // The sealing light in its colour at a place, played with the shrine maiden's seal.
  void SealLights(glm::vec3 at);

  // --- sound
  void Music(int track);
  void StopMusic();
  void Sound(SoundList list, int index);

  // --- the hand-back
  void SetFlag(int entry);
  // Flag (entry < 0: none), then the day's battle with music track bgm.
  void BattleStart(int entry, int bgm = 1);
  // Flag, music 1 and the rest panel.
  void RestPanel(int entry);
  // The two ends of a closing: lock, black, wait 1 / wait 1, fade in, wait, drop fade.
  Routine CloseDark();
  Routine CloseLight(float beforeDrop = 1.f);
  // The whole closing before the hand-back: dark, the scene's props destroyed and its
  // scenery hidden, the line-up, and light again.
  Routine Closing(std::vector<StageSlot> destroyed = {}, std::vector<StageSlot> hidden = {}, float beforeDrop = 1.f);
  // A sealed youkai goes: the seal's sound, the music stops, the youkai is destroyed, the
  // shrine maiden's seal effect stops and she stands back to her battle idle.
  Routine SealedGoes(StageSlot sealed);

 private:
  Animator* AnimatorOf(GameObject* o) const;
  void ShowDrawing(StageActor who, bool shown);
  Ref<BattleController> battle_;
  Ref<Dialogue> dialogue_;
};

// A talk gesture of a cue table: at the cue, the trigger on one figure, no lock.
struct Gesture {
  int cue;
  StageActor who;
  const char* trigger;
};
// Sets the triggers of the rows of this cue.
void Gestures(SceneStage& s, int cue, std::initializer_list<Gesture> rows);

// The steps of one cue of a scene routine, as a row of its cue table.
struct CueStep {
  int cue;
  Routine (*steps)(SceneStage&);
};
// Runs the row of the current cue, if the table has one.
Routine RunCue(SceneStage& s, std::span<const CueStep> table);

// The scene routines of each chapter, into the dialogue's slots.
void FillOpeningScenes(Dialogue& d);
void FillSnowThunderScenes(Dialogue& d);
void FillFinaleScenes(Dialogue& d);
void FillLastDayScenes(Dialogue& d);

// The shrine maiden's battle set-up run again (a skill was equipped), with the
// shared speed counting her once.
void RestartMiko(BattleController& battle, BMikoController& miko);

}  // namespace kagura
