/*
 * Works the battle stage for the story scenes, from moving figures and camera to fades, effects
 * and sound, and then hands over to a battle or the rest panel. The steps go from a weak battle or
 * dialogue reference to the controller or slot they need and do nothing when a link is missing.
 * Get turns a StageActor into its object for the figure, prop and effect steps. Load sets the
 * dialogue's framing hold, FadeIn frames the actors while it is set, and StageReset clears it. The
 * routines near the end chain these steps with waits between them.
 */
#include "story/SceneStage.h"

#include "battle/BCameraMove.h"
#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "battle/ObjectMove.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/Presentation.h"
#include "platform/World.h"
#include "services/SoundManager.h"
#include "story/Dialogue.h"

namespace kagura {

namespace {

// Where the heroes stand to talk, and which way they face.
constexpr glm::vec3 kSaTalk{2.82f, 0.f, -6.6f}, kMiTalk{3.92f, 0.f, -6.1f};
constexpr float kSaTalkYaw = 111.f, kMiTalkYaw = -176.f;
// Added to the actor's height by PoolAt: for an actor at y 0 the smoke stands at y 1.25.
constexpr float kSmokeAbove = 1.25f;

// The stage's story effects, which loop until a scene stops them.
constexpr StageSlot kStoryGlows[] = {&BattleController::EffRoueizin2,    &BattleController::EffHeal,
                                     &BattleController::SmokeTrailPaple, &BattleController::HuuinLight,
                                     &BattleController::LastLight,       &BattleController::Hibana,
                                     &BattleController::EffRevive};
// The heroes' story effects in the battle's effect box.
constexpr const char* kHeroStoryEffects[] = {"EffMiBox/EffHuuin", "EffMiBox/EffPapleSmoke", "EffSaBox/EffSanZokusei"};

// The result shares ownership with the controller's existing owner; it is null when no object has
// the tag or the tagged one lacks the component.
std::shared_ptr<BattleController> FindBattle(World& w) {
  GameObject* o = w.FindWithTag("BattleController");
  auto* b = o ? o->GetComponent<BattleController>() : nullptr;
  return b ? std::static_pointer_cast<BattleController>(b->shared_from_this()) : nullptr;
}

// Takes null, so callers pass a lookup's result straight in. Only the object itself is switched
// on; a child that was switched off on its own stays off. This is what brings back an effect that
// StageReset has hidden.
void PlayParticles(GameObject* o) {
  if (!o) return;
  o->SetActive(true);
  std::vector<ParticleSystem*> systems;
  o->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->Play();
}

// The object stays active; StageReset hides it as a separate step.
void StopParticles(GameObject* o) {
  if (!o) return;
  std::vector<ParticleSystem*> systems;
  o->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->Stop();
}

}  // namespace

SceneStage::SceneStage(Dialogue& d) : dialogue_(RefTo(&d)) {
  battle_ = d.BattleControllerScript;
  if (!battle_.lock()) {
    // The search result is written back even when it is empty, so a later cue with no battle kept
    // searches again.
    battle_ = FindBattle(d.world());
    d.BattleControllerScript = battle_;
  }
}

SceneStage::SceneStage(const Ref<BattleController>& battle) : battle_(battle) {
  // Game() goes through battle_, so battle_ has to be set before this runs. Without a game
  // controller the dialogue stays empty and the dialogue steps do nothing.
  if (auto gc = Game()) dialogue_ = gc->DialogueScript;
}

std::shared_ptr<GameController> SceneStage::Game() const {
  auto b = Battle();
  return b ? b->GameControllerScript.lock() : nullptr;
}

// The one place where an actor becomes an object. The heroes are reached through their
// controllers, so their slot member is not used.
std::shared_ptr<GameObject> SceneStage::Get(StageActor who) const {
  auto b = Battle();
  if (!b) return nullptr;
  if (who.kind == StageActor::Kind::Samurai) {
    auto sa = b->BSamuraiControllerScript.lock();
    return sa ? sa->gameObject().handle().lock() : nullptr;
  }
  if (who.kind == StageActor::Kind::Miko) {
    auto mi = b->BMikoControllerScript.lock();
    return mi ? mi->gameObject().handle().lock() : nullptr;
  }
  auto o = who.slot ? ((*b).*who.slot).lock() : nullptr;
  // An object already marked for destruction counts as gone, so no step acts on a prop between its
  // Destroy call and its removal.
  return o && !o->destroying() ? o : nullptr;
}

std::shared_ptr<BSamuraiController> SceneStage::Sa() const {
  auto b = Battle();
  return b ? b->BSamuraiControllerScript.lock() : nullptr;
}

std::shared_ptr<BMikoController> SceneStage::Mi() const {
  auto b = Battle();
  return b ? b->BMikoControllerScript.lock() : nullptr;
}

int SceneStage::Cue() const {
  auto d = Talk();
  return d ? d->NowTxNo : 0;
}

bool SceneStage::EndCue() const {
  auto d = Talk();
  return d && d->NowTxNo == int(d->LineCount()) + 1;
}

// --- the dialogue

void SceneStage::Lock() {
  if (auto d = Talk()) d->DialgueTouchEnable = false;
}

void SceneStage::Release() {
  if (auto d = Talk()) d->DialgueTouchEnable = true;
}

void SceneStage::Advance() {
  if (auto d = Talk()) {
    // Touch is given back before the text moves on, so a scene that called Lock needs no Release
    // ahead of Advance.
    d->DialgueTouchEnable = true;
    d->DialogueMoveButton();
  }
}

void SceneStage::ShowPanel(bool shown) {
  if (auto gc = Game()) gc->DialoguePanelAppearOrVanish(shown);
}

void SceneStage::Load(int script) {
  if (auto d = Talk()) {
    d->DialogueIncert(script);
    // From here until StageReset, FadeIn frames the scene's actors before it opens the screen.
    d->SceneFramingHeld = true;
  }
}

// --- the screen

void SceneStage::FadeToBlack() {
  if (auto gc = Game()) {
    gc->FadePanelAppear();
    gc->FadeAppearStart();
  }
}

void SceneStage::FadeIn() {
  // What the screen opens on: the actors as they now stand, framed while it is still dark.
  if (auto d = Talk(); d && d->SceneFramingHeld) Frame();
  if (auto gc = Game()) gc->FadeVanishStart();
}

void SceneStage::DropFade() {
  if (auto gc = Game()) gc->FadePanelVanish();
}

void SceneStage::AllBlack(bool black) {
  if (auto b = Battle()) b->BackGroundMaterialChange(black ? 1 : 0);
}

void SceneStage::Field(int battleFieldNo) {
  if (auto b = Battle()) b->BackGroundMaterialChangeSub(battleFieldNo);
}

// The argument is a pointer to a colour member of the battle controller, so the caller names which
// stored colour both lights take. A missing light is passed over and the other is still coloured.
void SceneStage::Lights(Color BattleController::* colour) {
  auto b = Battle();
  if (!b) return;
  for (const auto* l : {&b->Light0, &b->Light1})
    if (auto o = l->lock())
      if (auto* light = o->GetComponent<Light>()) light->color = (*b).*colour;
}

// --- figures

Animator* SceneStage::AnimatorOf(GameObject* o) const {
  // A character's own animator comes first, and the search below the object is the fallback for
  // props and for characters without one. The raw pointer is for use within the same step and must
  // not be kept.
  if (!o) return nullptr;
  if (auto* c = o->GetComponent<BaseCharacter>())
    if (auto a = c->MyAnimator.lock()) return a.get();
  return o->GetComponentInChildren<Animator>(true);
}

void SceneStage::Trigger(StageActor who, const std::string& trigger) {
  if (Animator* a = AnimatorOf(Get(who).get())) a->SetTrigger(trigger);
}

void SceneStage::Play(StageActor who, const std::string& state) {
  if (Animator* a = AnimatorOf(Get(who).get())) a->Play(state);
}

void SceneStage::Place(StageActor who, glm::vec3 at) {
  auto o = Get(who);
  if (!o) return;
  o->transform.SetPosition(at);
  // A hero placed on the stage is seen again, after OffStage.
  if (who.kind != StageActor::Kind::Slot) ShowDrawing(who, true);
}

void SceneStage::ShowDrawing(StageActor who, bool shown) {
  auto o = Get(who);
  if (!o) return;
  if (who.kind == StageActor::Kind::Slot) return o->SetActive(shown);
  // A hero's figure is the child that carries his animator; the hero himself keeps playing his part.
  auto* c = o->GetComponent<BaseCharacter>();
  auto figure = c ? c->MyAnimator.lock() : nullptr;
  if (figure) figure->gameObject().SetActive(shown);
}

// The position overload also makes a hero's figure visible again, so this one does too.
void SceneStage::Place(StageActor who, glm::vec3 at, float yaw) {
  Place(who, at);
  Face(who, yaw);
}

void SceneStage::Face(StageActor who, float yaw) {
  // The whole local rotation is replaced: pitch and roll become 0, whatever LookAt left there.
  if (auto o = Get(who)) o->transform.SetLocalEulerAngles({0.f, yaw, 0.f});
}

void SceneStage::LookAt(StageActor who, StageActor target) {
  auto o = Get(who);
  auto t = Get(target);
  if (o && t) o->transform.LookAt(t->transform.position());
}

void SceneStage::Move(StageActor who, glm::vec3 to, int moveTime, float ratio, bool turning) {
  auto b = Battle();
  auto o = Get(who);
  auto mover = b ? b->ObjectMoveScript.lock() : nullptr;
  // The mover is only given its target here. The step does not wait for the glide, so a scene that
  // needs the figure in place must wait by itself.
  if (mover && o) mover->MoveStartFunc(o.get(), to, moveTime, ratio, turning);
}

void SceneStage::MoveObject(const Ref<GameObject>& o, glm::vec3 to, int moveTime, float ratio, bool turning) {
  auto b = Battle();
  auto obj = o.lock();
  auto mover = b ? b->ObjectMoveScript.lock() : nullptr;
  if (mover && obj) mover->MoveStartFunc(obj.get(), to, moveTime, ratio, turning);
}

// This switches the whole object, for a hero too. To hide only a hero's figure and leave his
// object active, use OffStage.
void SceneStage::Show(StageActor who, bool shown) {
  if (auto o = Get(who)) o->SetActive(shown);
}

// A missing actor gives the origin, which a caller cannot tell from an actor who really stands
// there.
glm::vec3 SceneStage::PositionOf(StageActor who) const {
  auto o = Get(who);
  return o ? o->transform.position() : glm::vec3(0.f);
}

void SceneStage::SamuraiSword(bool inHand) {
  if (auto sa = Sa()) inHand ? sa->KatanaRightArmAppear() : sa->KatanaHipAppear();
}

void SceneStage::LineUp() {
  auto b = Battle();
  if (!b) return;
  // The reset comes first and ends the framing hold, so the FadeIn that follows in a closing opens
  // on the reset battle camera and does not frame the scene's actors again.
  StageReset();
  SetShown(b->BattleUIBox, true);
  Place(kSa, b->SamuraiPosition, 0.f);
  Play(kSa, "SaWait");
  SamuraiSword(true);
  Place(kMi, b->MikoPosition, 0.f);
  Play(kMi, "MiWait");
}

void SceneStage::TalkPositions() {
  SamuraiSword(false);
  Place(kSa, kSaTalk, kSaTalkYaw);
  Place(kMi, kMiTalk, kMiTalkYaw);
  Play(kSa, "TalkIdle");
  Play(kMi, "TalkIdle");
}

void SceneStage::BattleIdle() {
  auto b = Battle();
  if (!b) return;
  SetShown(b->BattleUIBox, false);
  if (auto sa = Sa()) StopParticles(sa->EffIaiStance.lock().get());
  Play(kSa, "SaWait");
  Play(kMi, "MiWait");
}

void SceneStage::CameraAt(glm::vec3 at) {
  auto b = Battle();
  auto mover = b ? b->BCameraMoveScript.lock() : nullptr;
  // Only the position changes; the camera keeps its rotation, and CameraMoveEnable is left as it
  // was.
  if (auto cam = mover ? mover->MainCamera.lock() : nullptr) cam->transform.SetPosition(at);
}

void SceneStage::CameraAt(glm::vec3 at, glm::vec3 looksAt) {
  auto b = Battle();
  auto mover = b ? b->BCameraMoveScript.lock() : nullptr;
  auto cam = mover ? mover->MainCamera.lock() : nullptr;
  if (!cam) return;
  // The mover's flag is cleared before the pose is written by hand, which the position-only
  // overload does not do.
  mover->CameraMoveEnable = false;
  cam->transform.SetPosition(at);
  cam->transform.LookAt(looksAt);
}

void SceneStage::CameraGlide(glm::vec3 to, int moveTime) {
  auto b = Battle();
  if (auto mover = b ? b->BCameraMoveScript.lock() : nullptr) mover->CameraMoveStartFunc(to, moveTime);
}

void SceneStage::CameraGlide(glm::vec3 to, glm::vec3 looksAt, int moveTime) {
  auto b = Battle();
  if (auto mover = b ? b->BCameraMoveScript.lock() : nullptr) mover->CameraMoveStartFunc(to, looksAt, moveTime);
}

void SceneStage::OffStage(StageActor who, glm::vec3 at) {
  auto o = Get(who);
  if (!o) return;
  // The position is set directly because Place would make a hero's figure visible again.
  o->transform.SetPosition(at);
  ShowDrawing(who, false);
}

void SceneStage::SetHp(StageActor who, int hp) {
  auto o = Get(who);
  auto* c = o ? o->GetComponent<BaseCharacter>() : nullptr;
  if (!c) return;
  // The value is stored as given, with no limit applied here; the gauge is refreshed afterwards
  // because it has to show the new number.
  c->NowHp = hp;
  c->HpSliderTxChange();
}

void SceneStage::StageReset() {
  auto b = Battle();
  if (!b) return;
  if (auto mover = b->BCameraMoveScript.lock()) mover->CameraReset();
  if (auto d = Talk()) d->SceneFramingHeld = false;
  // The stage's story glows loop until stopped; a battle or the ending must not inherit them.
  for (StageSlot glow : kStoryGlows) {
    // An empty slot is harmless here, as both calls accept a missing object.
    StopParticles(Get(Prop(glow)).get());
    Show(Prop(glow), false);
  }
  for (const char* path : kHeroStoryEffects)
    if (auto e = HeroEffect(path)) {
      StopParticles(e.get());
      e->SetActive(false);
    }
}

// --- props

void SceneStage::PropInto(const std::string& kind, StageSlot slot) {
  // The slot is written only once the prop exists, so a failed load leaves its old handle. Filling
  // a slot that is in use replaces the handle but does not destroy the earlier prop; call
  // DestroyProp first if that one should go.
  auto b = Battle();
  auto root = b ? b->BackGroundBox.lock() : nullptr;
  if (!root) return;
  GameObject* prop = b->world().Instantiate("Enemy/" + kind, root.get());
  if (!prop) return;
  // A prop is no enemy: it must never count in the shared speed nor in the enemy list.
  if (auto* enemy = prop->GetComponent<BEnemyContoroller>()) prop->RemoveComponent(enemy);
  // Templates need not have both parts; one that is absent is skipped.
  for (const char* part : {"ECanvas", "AllwaysHinoko"})
    if (GameObject* child = prop->Find(part)) child->SetActive(false);
  (*b).*slot = prop->handle();
}

void SceneStage::LoadInto(const std::string& path, StageSlot slot) {
  auto b = Battle();
  auto root = b ? b->BackGroundBox.lock() : nullptr;
  if (!root) return;
  if (GameObject* o = b->world().Instantiate(path, root.get())) (*b).*slot = o->handle();
}

Ref<GameObject> SceneStage::LoadUnderStage(const std::string& path) {
  auto b = Battle();
  auto root = b ? b->BackGroundBox.lock() : nullptr;
  GameObject* o = root ? b->world().Instantiate(path, root.get()) : nullptr;
  // The caller gets a handle only. The object lives under the stage root and goes with it, after
  // which the handle locks to null.
  return o ? o->handle() : Ref<GameObject>{};
}

void SceneStage::ChildInto(StageActor owner, const std::string& path, StageSlot slot) {
  auto b = Battle();
  // If the child is not found, the slot keeps what it held.
  if (auto child = Child(owner, path); b && child) (*b).*slot = child->handle();
}

void SceneStage::ChildInto(const Ref<GameObject>& owner, const std::string& path, StageSlot slot) {
  auto b = Battle();
  auto o = owner.lock();
  if (GameObject* child = o ? o->Find(path) : nullptr; b && child) (*b).*slot = child->handle();
}

void SceneStage::DestroyUnderStage(const std::string& name) {
  auto b = Battle();
  auto root = b ? b->BackGroundBox.lock() : nullptr;
  if (GameObject* o = root ? root->Find(name) : nullptr) b->world().Destroy(o);
}

void SceneStage::DestroyProp(StageSlot slot) {
  auto b = Battle();
  if (!b) return;
  // A slot naming a child of this prop reads empty with it: the handles are weak.
  if (auto o = ((*b).*slot).lock()) b->world().Destroy(o.get());
  (*b).*slot = {};
}

void SceneStage::Wear(StageActor who, const std::string& child, int material) {
  auto b = Battle();
  auto part = Child(who, child);
  // Valid materials run from 0 to size - 1: with four event materials, 3 is taken, while 4 and -1
  // change nothing.
  if (!b || !part || material < 0 || material >= int(b->EventMaterial.size())) return;
  // The picture of a figure is on its root; the named part stands for it.
  auto* r = part->GetComponent<SpriteRenderer>();
  // Only the direct parent is tried, so the named part must sit right below the object that has
  // the picture.
  if (!r && part->parent()) r = part->parent()->GetComponent<SpriteRenderer>();
  if (r) r->color = BattleController::MaterialColor(b->EventMaterial[size_t(material)]);
}

// --- effects

void SceneStage::SmokeAt(StageActor who) {
  // Entry 0 of the pool serves every call, so a second puff soon after the first moves the same
  // effect to the new actor. The sound plays even when the actor is missing.
  PoolAt(&BattleController::EffAppearSmokeArray, 0, who, kSmokeAbove);
  Sound(SoundList::Battle, 5);
}

void SceneStage::PoolAt(std::vector<Ref<GameObject>> BattleController::* pool, int index, StageActor who, float above) {
  auto b = Battle();
  if (!b || index < 0 || index >= int(((*b).*pool).size())) return;
  auto effect = ((*b).*pool)[size_t(index)].lock();
  auto at = Get(who);
  if (!effect || !at) return;
  // The offset is along the world's y axis, whichever way the actor is turned: an actor at y 0.5
  // with above 1.25 puts the effect at y 1.75.
  effect->transform.SetPosition(at->transform.position() + glm::vec3(0.f, above, 0.f));
  PlayParticles(effect.get());
}

void SceneStage::EffectAt(StageActor effect, glm::vec3 at) {
  if (auto o = Get(effect)) o->transform.SetPosition(at);
}

void SceneStage::PlayEffect(StageActor effect) { PlayParticles(Get(effect).get()); }

void SceneStage::StopEffect(StageActor effect) { StopParticles(Get(effect).get()); }

std::shared_ptr<GameObject> SceneStage::Child(StageActor who, const std::string& path) const {
  auto o = Get(who);
  GameObject* child = o ? Lookup(o.get(), "story actor " + o->name).At(path) : nullptr;
  return child ? child->handle().lock() : nullptr;
}

void SceneStage::PlayChild(StageActor who, const std::string& path) { PlayParticles(Child(who, path).get()); }

void SceneStage::StopChild(StageActor who, const std::string& path) { StopParticles(Child(who, path).get()); }

std::shared_ptr<GameObject> SceneStage::HeroEffect(const std::string& path) const {
  // These effects hang below the battle's effect box and not below the heroes, so Child cannot
  // reach them from kSa or kMi.
  auto b = Battle();
  auto box = b ? b->EffectBox.lock() : nullptr;
  GameObject* o = box ? box->Find(path) : nullptr;
  return o ? o->handle().lock() : nullptr;
}

void SceneStage::PlayHeroEffect(const std::string& path) { PlayParticles(HeroEffect(path).get()); }

void SceneStage::StopHeroEffect(const std::string& path) { StopParticles(HeroEffect(path).get()); }

void SceneStage::EffectColour(StageActor effect, Color c) {
  auto o = Get(effect);
  if (!o) return;
  std::vector<ParticleSystem*> systems;
  o->GetComponentsInChildren(systems, true);
  for (ParticleSystem* p : systems) p->color = c;
}

void SceneStage::SealLights(glm::vec3 at) {
  const StageActor light = Prop(&BattleController::HuuinLight);
  // Colour and place are set before the effect plays, so that its first particles already have
  // them.
  EffectColour(light, kSealingLightColour);
  EffectAt(light, at);
  PlayEffect(light);
  PlayHeroEffect("EffMiBox/EffHuuin");
}

// --- sound

void SceneStage::Music(int track) {
  auto gc = Game();
  if (auto sm = gc ? gc->SoundManagerScript.lock() : nullptr)
    sm->BGMAutioStart(SoundManager::At(sm->BGMAudioClip, track));
}

void SceneStage::StopMusic() {
  auto gc = Game();
  if (auto sm = gc ? gc->SoundManagerScript.lock() : nullptr)
    if (auto music = sm->BGMAudioSource.lock()) music->Stop();
}

void SceneStage::Sound(SoundList list, int index) {
  auto gc = Game();
  auto sm = gc ? gc->SoundManagerScript.lock() : nullptr;
  if (!sm) return;
  // The last branch takes whatever is not one of the three named lists, so a new SoundList value
  // needs its own branch here or it plays enemy clips.
  const std::vector<ClipRef>* clips = list == SoundList::Hub      ? &sm->SEMapAudioClip
                                      : list == SoundList::Battle ? &sm->SEBattleAudioClip
                                      : list == SoundList::Chara  ? &sm->SECharaAudioClip
                                                                  : &sm->SEEnemyAudioClip;
  sm->SEAudioOneShot(SoundManager::At(*clips, index));
}

// --- the hand-back

void SceneStage::SetFlag(int entry) {
  auto b = Battle();
  auto s = b ? b->SaveJsonScript.lock() : nullptr;
  // A negative entry means no flag, and one past the end is ignored as well. The flag is set in
  // the loaded save data; this step does not write the save out.
  if (!s || entry < 0 || entry >= int(s->SaveDataClass.Event.size())) return;
  s->SaveDataClass.Event[size_t(entry)] = 1;
}

void SceneStage::BattleStart(int entry, int bgm) {
  SetFlag(entry);
  // The stage is reset before the battle starts, so that the battle begins with the camera reset
  // and the story effects off.
  StageReset();
  if (auto b = Battle()) b->BattleStartFunktion(bgm);
}

void SceneStage::RestPanel(int entry) {
  SetFlag(entry);
  StageReset();
  Music(1);
  if (auto b = Battle()) b->OpenGoRestPanelFunk();
}

// Touch is still locked when this ends, and CloseLight does not release it. Like the other member
// routines it uses the stage across its waits, so the SceneStage must live until the routine has
// finished.
Routine SceneStage::CloseDark() {
  Lock();
  FadeToBlack();
  co_await Wait(1.f);
}

Routine SceneStage::CloseLight(float beforeDrop) {
  co_await Wait(1.f);
  FadeIn();
  co_await Wait(beforeDrop);
  DropFade();
}

// The lists are taken by value because the routine outlives the call and needs its own copies
// across the waits. Props go and the line-up is made between the dark and light halves, while the
// screen is covered. With the default beforeDrop the waits add up to 1 + 1 + 1 = 3.
Routine SceneStage::Closing(std::vector<StageSlot> destroyed, std::vector<StageSlot> hidden, float beforeDrop) {
  co_await CloseDark();
  for (StageSlot slot : destroyed) DestroyProp(slot);
  for (StageSlot slot : hidden) Show(Prop(slot), false);
  LineUp();
  co_await CloseLight(beforeDrop);
}

// Counted from the start, the youkai goes at 0.4, the seal effect stops at 1.4 and the trigger
// comes at 2.4.
Routine SceneStage::SealedGoes(StageSlot sealed) {
  Sound(SoundList::Battle, 14);
  StopMusic();
  co_await Wait(0.4f);
  DestroyProp(sealed);
  co_await Wait(1.f);
  StopHeroEffect("EffMiBox/EffHuuin");
  co_await Wait(1.f);
  Trigger(kMi, "ReturnBattleIdle");
}

Routine RunCue(SceneStage& s, std::span<const CueStep> table) {
  // The cue is read once, before any row runs, because a row may call Advance and change it. With
  // rows for 3 and 4, a row 3 that advances to 4 does not set off row 4 in the same run. Rows
  // sharing a cue run one after another in table order. The stage and the table must outlive the
  // routine.
  const int cue = s.Cue();
  for (const CueStep& row : table)
    if (row.cue == cue) co_await row.steps(s);
}

// Several rows may name the same cue, and all of them are triggered at once, with no waiting
// between figures.
void Gestures(SceneStage& s, int cue, std::initializer_list<Gesture> rows) {
  for (const Gesture& g : rows)
    if (g.cue == cue) s.Trigger(g.who, g.trigger);
}

void RestartMiko(BattleController& battle, BMikoController& miko) {
  // Her old share is taken out before MikoStart can change Status[3], and the total is then
  // rebuilt, replacing whatever MikoStart did to it. With a total of 30 and her speed at 8, others
  // is 22; if her speed becomes 10, the new total is 32.
  const int others = battle.AllCharaSpeed - miko.Status[3];
  miko.MikoStart();
  battle.AllCharaSpeed = others + miko.Status[3];
}

}  // namespace kagura
