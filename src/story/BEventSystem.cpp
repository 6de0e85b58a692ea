/*
 * Picks the story event due at a moment of a battle day and plays it as a coroutine. EventDue
 * remembers the battle and finds the row in kEvents, which gives a routine name; EventCall looks
 * that name up in kRoutines and starts it, so EventDue has to come first. Fifteen of the twenty
 * routines are one call to StagedEvent, which darkens the screen, sets the stage, reveals it and
 * starts the script's lines; the others order these steps themselves. The stage is reached through
 * SceneStage objects built from the stored battle reference.
 */
#include "story/BEventSystem.h"

#include <array>
#include <optional>

#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/World.h"
#include "services/Admob.h"
#include "story/Dialogue.h"
#include "story/SceneStage.h"

namespace kagura {

namespace {

using BC = BattleController;
using Event = Routine (BEventSystem::*)();

// Marks a row that has no story flag, so the seen-already test is skipped for it.
constexpr int kNoEntry = -1;
constexpr int kReviewFromDay = 20;
// Script 9's statue: a step ahead of the shrine maiden at her talk spot as she faces (0, -56, 0).
constexpr glm::vec3 kZizouBesideMiko{3.1f, 0.f, -5.5f};
constexpr float kZizouFacesMiko = 124.f;

// The events by day and moment: the story flag that must still be 0, the routine and the review request.
struct EventRow {
  // Day and timing together are the key, compared with the record's NowDay and the caller's
  // EventTiming.
  int day;
  int timing;
  int entry;
  const char* routine;
  bool review;
};
// Each pair of day and timing occurs once. The size has to match the number of rows, since a spare
// element would be zero-filled and hold a null routine name. TenguBattleEvent has two rows with
// separate flags, 16 and 18, so seeing it on day 100 does not block it on day 120.
constexpr std::array<EventRow, 20> kEvents = {{
    {1, 0, 0, "OpningMikoEvent", false},     {1, 1, 1, "OpningLastEvent", false},
    {10, 0, 2, "OniStartEvent", false},      {20, 1, 3, "ZizouDangoEvent", true},
    {30, 0, 4, "OniBattleEvent", false},     {30, 1, 5, "OniHuuinEvent", true},
    {31, 0, 6, "YOnnaStartEvent", false},    {40, 0, 7, "YkoEvent", true},
    {50, 1, 8, "KZizouEvent", true},         {60, 0, 9, "YOnnaBattleEvent", false},
    {60, 1, 10, "YOnnaHuuinEvent", true},    {61, 0, 11, "RaiStartEvent", false},
    {70, 0, 12, "RaiBattleEvent", false},    {70, 1, 13, "RaiHuuinEvent", true},
    {80, 0, 14, "BakuBattleEvent", false},   {80, 1, 15, "BakuRunAwayEvent", true},
    {100, 0, 16, "TenguBattleEvent", false}, {100, 1, 17, "TenguRampageEvent", true},
    {120, 0, 18, "TenguBattleEvent", false}, {120, 1, kNoEntry, "SaHarakiriEvent", false},
}};

struct Named {
  std::string_view name;
  Event routine;
};
// Each routine name in kEvents needs an entry here with the same spelling, or EventCall finds
// nothing to start. SaLaBattleEvent has no row of its own: EventExistJudge puts it in place of
// SaHarakiriEvent.
constexpr std::array<Named, 20> kRoutines = {{
    {"OpningMikoEvent", &BEventSystem::OpningMikoEvent},   {"OpningLastEvent", &BEventSystem::OpningLastEvent},
    {"OniStartEvent", &BEventSystem::OniStartEvent},       {"ZizouDangoEvent", &BEventSystem::ZizouDangoEvent},
    {"OniBattleEvent", &BEventSystem::OniBattleEvent},     {"OniHuuinEvent", &BEventSystem::OniHuuinEvent},
    {"YOnnaStartEvent", &BEventSystem::YOnnaStartEvent},   {"YkoEvent", &BEventSystem::YkoEvent},
    {"KZizouEvent", &BEventSystem::KZizouEvent},           {"YOnnaBattleEvent", &BEventSystem::YOnnaBattleEvent},
    {"YOnnaHuuinEvent", &BEventSystem::YOnnaHuuinEvent},   {"RaiStartEvent", &BEventSystem::RaiStartEvent},
    {"RaiBattleEvent", &BEventSystem::RaiBattleEvent},     {"RaiHuuinEvent", &BEventSystem::RaiHuuinEvent},
    {"BakuBattleEvent", &BEventSystem::BakuBattleEvent},   {"BakuRunAwayEvent", &BEventSystem::BakuRunAwayEvent},
    {"TenguBattleEvent", &BEventSystem::TenguBattleEvent}, {"TenguRampageEvent", &BEventSystem::TenguRampageEvent},
    {"SaHarakiriEvent", &BEventSystem::SaHarakiriEvent},   {"SaLaBattleEvent", &BEventSystem::SaLaBattleEvent},
}};

std::optional<Event> RoutineNamed(std::string_view name) {
  for (const Named& n : kRoutines)
    if (n.name == name) return n.routine;
  return std::nullopt;
}

const std::string kSakuraYukiTou =
    "Armature/BMain/BMainSub/Hips/Spine/Chest/UpperChest/Shoulder.R/UpperArm.R/LowerArm.R/LowerArm.001.R/"
    "SakuraYukiTou";

// --- what the stage holds in each event (its step 2)

void TalkSpots(SceneStage& s) { s.TalkPositions(); }

void OrangeLight(SceneStage& s) { s.Lights(&BC::LightOrange); }

// The prop has to be in its slot before the trigger can address it through that slot.
void OniDowned(SceneStage& s) {
  s.Lights(&BC::LightOrange);
  s.PropInto("Oni", &BC::Oni);
  s.Trigger(Prop(&BC::Oni), "Down");
}

void YukinkoCalls(SceneStage& s) {
  s.PropInto("Yukinko", &BC::Yukinko);
  s.SamuraiSword(false);
  s.Play(kSa, "TalkIdle");
  s.Play(kMi, "TalkIdle");
}

void ZizouTakesTheHat(SceneStage& s) {
  s.Show(Prop(&BC::Zizou), true);
  s.Show(Prop(&BC::kasa), false);
  s.TalkPositions();
  s.Face(kMi, -56.f);
  // The statue stands where she turns to give it the hat: a step ahead of her.
  s.Place(Prop(&BC::Zizou), kZizouBesideMiko, kZizouFacesMiko);
}

void SnowBoxShown(SceneStage& s) { s.Show(Prop(&BC::SnowBox), true); }

// The order matters: both figures are placed before one is turned to look at the other, and
// Noumin2 is searched for inside Noumin1, which must be loaded by then.
void VillagerFacesYukiOnna(SceneStage& s) {
  s.PropInto("Yukionna", &BC::YukiOnna);
  s.Place(Prop(&BC::YukiOnna), {-1.45f, 0.f, 0.3f}, 150.2f);
  s.LoadInto("Event/Noumin", &BC::Noumin1);
  s.Wear(Prop(&BC::Noumin1), "Noumin", 0);
  s.Place(Prop(&BC::Noumin1), {2.41f, 0.f, -0.03f});
  s.LookAt(Prop(&BC::Noumin1), Prop(&BC::YukiOnna));
  s.ChildInto(Prop(&BC::Noumin1), "Noumin2", &BC::Noumin2);
  s.Show(Prop(&BC::Noumin2), false);
  s.Show(Prop(&BC::OldHouse), true);
}

void RaizyuWaits(SceneStage& s) {
  s.PropInto("Raizyuu", &BC::Raizyu);
  s.Show(Prop(&BC::Raizyu), false);
  s.LoadInto("Event/StoneBasket", &BC::Basket);
}

// The dream-eater's two scenes open alike: it stands on the field.
void BakuStands(SceneStage& s) { s.PropInto("Baku", &BC::Baku); }

void TenguFacesHeroes(SceneStage& s) {
  s.PropInto("Baku", &BC::Baku);
  s.Place(Prop(&BC::Baku), {-0.82f, 0.f, -3.89f}, 15.f);
  s.PropInto("UsiwakaTengu", &BC::Tengu);
  s.Place(Prop(&BC::Tengu), {0.f, 0.f, 0.f}, 180.f);
  s.Place(kSa, {0.f, 0.f, -8.9f});
  s.Place(kMi, {1.74f, 0.f, -8.64f});
}

// The tengu's late scenes open alike: it lies beaten at the centre.
void TenguDowned(SceneStage& s) {
  s.PropInto("UsiwakaTengu", &BC::Tengu);
  s.Trigger(Prop(&BC::Tengu), "Down");
  s.Place(Prop(&BC::Tengu), {0.f, 0.f, 0.f}, 180.f);
}

}  // namespace

bool BEventSystem::KnowsEvent(std::string_view name) { return RoutineNamed(name).has_value(); }

// The battle is stored here because EventCall and the routines take no battle of their own and
// reach it through this reference.
bool BEventSystem::EventDue(BattleController& battle, int EventTiming) {
  BattleControllerScript = RefTo(&battle);
  return EventExistJudge(EventTiming);
}

// Works through the checks in order and leaves the routine's name in EventName for EventCall. On
// day 30 with timing 1, for example, the row has flag 5: if Event[5] is 0, the name becomes
// OniHuuinEvent, a review is considered, and the answer is true when KiwamiBattleNo is -1. A flag
// index beyond the end of the record's list counts as seen. EventName is set before the last
// check, so only a true answer means that an event should run.
bool BEventSystem::EventExistJudge(int EventTiming) {
  auto battle = BattleControllerScript.lock();
  auto gc = battle ? battle->GameControllerScript.lock() : nullptr;
  auto save = battle ? battle->SaveJsonScript.lock() : nullptr;
  if (!gc || !save) return false;
  const SaveData& rec = save->SaveDataClass;
  // 1. The day's row; none for other days and other moments.
  const EventRow* row = nullptr;
  for (const EventRow& r : kEvents)
    if (r.day == rec.NowDay && r.timing == EventTiming) row = &r;
  if (!row) return false;
  // 2. Seen already.
  if (row->entry != kNoEntry && (row->entry >= int(rec.Event.size()) || rec.Event[size_t(row->entry)] != 0))
    return false;
  // 3. The last day's end: the final battle's outcome, or the battle before it.
  EventName = row->routine;
  // Only the row for the end of day 120 has no flag, so only there can LastBattle swap the
  // routine.
  if (row->entry == kNoEntry && battle->LastBattle) EventName = "SaLaBattleEvent";
  // 4.
  if (row->review) ReviewRequestJudgeFunk();
  // 5. Story events play on normal days only.
  return gc->KiwamiBattleNo == -1;
}

// Only raises the request on the game controller, and only from day 20 on while the record's
// Review is unset; it shows nothing itself.
void BEventSystem::ReviewRequestJudgeFunk() {
  auto battle = BattleControllerScript.lock();
  auto gc = battle ? battle->GameControllerScript.lock() : nullptr;
  auto save = battle ? battle->SaveJsonScript.lock() : nullptr;
  if (!gc || !save) return;
  if (save->SaveDataClass.NowDay >= kReviewFromDay && !save->SaveDataClass.Review) gc->ReviewRequest = true;
}

// Plays whatever EventName holds from the last EventDue. A name missing from kRoutines starts no
// coroutine.
void BEventSystem::EventCall() {
  auto battle = BattleControllerScript.lock();
  // 1.-3. The battle steps aside at normal speed, and the advertising clock stops.
  if (battle) {
    battle->EventNow = true;
    if (auto ad = battle->AdmobScript.lock()) ad->InterstitialTimeCountEnable = false;
  }
  // Set before the routine starts, so a faster battle speed does not carry over into the scene.
  world().time.timeScale = 1.f;
  // 4.
  if (auto routine = RoutineNamed(EventName)) StartCoroutine(*routine);
}

// --- the shared steps

void BEventSystem::Begin(int script) {
  // Returns without waiting for the fade. Each caller waits one second before it rearranges the
  // stage, so that the changes happen behind the black screen.
  SceneStage s(BattleControllerScript);
  s.Load(script);
  s.ShowPanel(false);
  s.FadeToBlack();
}

void BEventSystem::BattleIdle() { SceneStage(BattleControllerScript).BattleIdle(); }

// The closing steps shared by the routines, except OpningMikoEvent, which has its own. StaysDark
// skips the fade and its wait, and a negative music index leaves the current music alone. With
// FadeIn, 2 and 1, as in RaiHuuinEvent, the fade gets one second, track 2 starts, and the panel
// opens one second later.
Routine BEventSystem::Reveal(Lighting how, int music, float extraWait) {
  SceneStage s(BattleControllerScript);
  // 3.
  if (how != Lighting::StaysDark) {
    s.FadeIn();
    co_await Wait(how == Lighting::FadeInHalf ? 0.5f : 1.f);
    s.DropFade();
  }
  // 4.
  if (music >= 0) s.Music(music);
  if (extraWait > 0.f) co_await Wait(extraWait);
  s.ShowPanel(true);
  // A script with no lines ends here at once, and its scene hands the day back.
  s.Advance();
}

// The setting runs after BattleIdle, so that poses it gives, such as TalkIdle in YukinkoCalls,
// come last. The waits add up: BakuBattleEvent takes 1 second for the fade to black, 1 for the
// beat, 1 for the fade-in and 1 extra, so its lines start after about 4 seconds.
Routine BEventSystem::StagedEvent(int script, Setting set, float beat, Lighting how, int music, float extraWait) {
  SceneStage s(BattleControllerScript);
  Begin(script);
  co_await Wait(1.f);
  BattleIdle();
  set(s);
  co_await Wait(beat);
  co_await Reveal(how, music, extraWait);
}

// --- the events

Routine BEventSystem::OpningMikoEvent() {
  // Builds its stage directly instead of calling Begin, and its waits of 1, 0.5, 1, 3.5 and 1
  // seconds bring the first line after about 7.
  SceneStage s(BattleControllerScript);
  // 1.
  s.Load(0);
  const Ref<GameObject> box = s.LoadUnderStage("Event/OpeningBox");
  s.ChildInto(box, "Rounin", &BC::Rounin);
  // Searched for below Rounin, so the Rounin slot has to be filled by the line before.
  s.ChildInto(Prop(&BC::Rounin), kSakuraYukiTou, &BC::RKatanaRightArm);
  s.ChildInto(box, "ZinzyaBox", &BC::ZinzyaBox);
  s.ChildInto(box, "Kodomo", &BC::Kodomo);
  s.ChildInto(box, "Kappa", &BC::Kappa);
  s.ChildInto(box, "Kappa2", &BC::Kappa2);
  s.ChildInto(box, "EffRoueizin2", &BC::EffRoueizin2);
  // Runs after the ChildInto calls, because the slots taken from the opening box are filled only
  // then.
  for (StageSlot hidden : {&BC::Rounin, &BC::Kodomo, &BC::Kappa, &BC::Kappa2, &BC::Circle1, &BC::Circle2})
    s.Show(Prop(hidden), false);
  s.Show(Prop(&BC::RKatanaRightArm), true);
  s.Show(Prop(&BC::ZinzyaBox), true);
  s.Place(Prop(&BC::MoonBackSprite), {-5.7f, 5.12f, 10.f});
  s.Show(Prop(&BC::MoonBackSprite), true);
  s.OffStage(kSa, {-10.f, -10.f, -10.f});
  s.Place(kMi, {-1.01f, 0.f, -0.18f}, -90.f);
  s.Play(kMi, "MiStand");
  if (auto b = s.Battle()) SetShown(b->BattleUIBox, false);
  s.ShowPanel(false);
  s.Frame();
  s.Music(2);
  co_await Wait(1.f);
  // 2.
  s.FadeIn();
  co_await Wait(0.5f);
  // 3.
  s.DropFade();
  co_await Wait(1.f);
  // 4.
  s.CameraGlide(OpMikoCameraPos, s.PositionOf(kMi) + glm::vec3(0.f, 0.9f, 0.f), 200);
  // Leaves the camera time to glide to its view of kMi, aimed 0.9 above her position, before the
  // prayer is triggered.
  co_await Wait(3.5f);
  // 5.
  s.Trigger(kMi, "Pray");
  co_await Wait(1.f);
  // 6.
  s.ShowPanel(true);
  s.Advance();
}

// Unlike StagedEvent, this hides the battle UI, does not call BattleIdle and starts the music
// while the screen is still dark. Reveal therefore gets -1, which keeps that track playing.
Routine BEventSystem::OpningLastEvent() {
  SceneStage s(BattleControllerScript);
  Begin(2);
  co_await Wait(1.f);
  if (auto b = s.Battle()) SetShown(b->BattleUIBox, false);
  s.TalkPositions();
  s.Music(2);
  co_await Wait(1.f);
  co_await Reveal(Lighting::FadeInHalf, -1, 0.f);
}

Routine BEventSystem::OniStartEvent() {
  // The villagers speak on the dark screen; the script lights it.
  co_await StagedEvent(3, TalkSpots, 0.5f, Lighting::StaysDark, 5, 0.f);
}

Routine BEventSystem::ZizouDangoEvent() { co_await StagedEvent(4, TalkSpots, 1.f, Lighting::FadeIn, 2, 0.f); }

Routine BEventSystem::OniBattleEvent() { co_await StagedEvent(5, OrangeLight, 1.f, Lighting::FadeIn, 5, 0.f); }

Routine BEventSystem::OniHuuinEvent() { co_await StagedEvent(6, OniDowned, 1.f, Lighting::FadeIn, 5, 0.f); }

Routine BEventSystem::YOnnaStartEvent() { co_await StagedEvent(7, TalkSpots, 0.5f, Lighting::StaysDark, 8, 0.f); }

Routine BEventSystem::YkoEvent() { co_await StagedEvent(8, YukinkoCalls, 1.f, Lighting::FadeIn, 6, 0.f); }

Routine BEventSystem::KZizouEvent() { co_await StagedEvent(9, ZizouTakesTheHat, 1.f, Lighting::FadeIn, 8, 0.f); }

Routine BEventSystem::YOnnaBattleEvent() { co_await StagedEvent(10, SnowBoxShown, 1.f, Lighting::FadeIn, 8, 0.f); }

Routine BEventSystem::YOnnaHuuinEvent() {
  co_await StagedEvent(11, VillagerFacesYukiOnna, 1.f, Lighting::FadeIn, 8, 0.f);
}

// There is no stage to set and no beat to wait for, so the shared steps are called directly and
// the lines start after one second, still on the dark screen.
Routine BEventSystem::RaiStartEvent() {
  Begin(12);
  co_await Wait(1.f);
  BattleIdle();
  co_await Reveal(Lighting::StaysDark, 9, 0.f);
}

Routine BEventSystem::RaiBattleEvent() { co_await StagedEvent(13, RaizyuWaits, 1.f, Lighting::FadeIn, 9, 0.f); }

// Too many timed steps for StagedEvent: the waits before Reveal add up to 6 seconds in the dark,
// and the fade and extra wait bring the first line to about 8.
Routine BEventSystem::RaiHuuinEvent() {
  SceneStage s(BattleControllerScript);
  Begin(14);
  co_await Wait(1.f);
  BattleIdle();
  s.PropInto("Baku", &BC::Baku);
  s.Show(Prop(&BC::Baku), false);
  s.LoadInto("Event/StoneBasket", &BC::Basket);
  // The thunder beast's seal closes on the dark screen.
  co_await Wait(1.f);
  // Track 7 plays for three seconds and is cut off together with the effect; Reveal later starts
  // track 2.
  s.Music(7);
  co_await Wait(3.f);
  s.Sound(SoundList::Battle, 14);
  s.StopMusic();
  s.Play(kSa, "TalkIdle");
  s.SamuraiSword(false);
  s.Play(kMi, "TalkIdle");
  co_await Wait(1.f);
  co_await Reveal(Lighting::FadeIn, 2, 1.f);
}

Routine BEventSystem::BakuBattleEvent() { co_await StagedEvent(15, BakuStands, 1.f, Lighting::FadeIn, 3, 1.f); }

Routine BEventSystem::BakuRunAwayEvent() { co_await StagedEvent(16, BakuStands, 1.f, Lighting::FadeIn, 3, 1.f); }

// Serves both day 100 and day 120 with the same script and setting, so a change here shows on both
// days.
Routine BEventSystem::TenguBattleEvent() { co_await StagedEvent(17, TenguFacesHeroes, 1.f, Lighting::FadeIn, 3, 1.f); }

Routine BEventSystem::TenguRampageEvent() { co_await StagedEvent(18, TenguDowned, 1.f, Lighting::FadeIn, 3, 1.f); }

// Plays at the end of day 120 while LastBattle is not set; otherwise SaLaBattleEvent takes its
// place.
Routine BEventSystem::SaHarakiriEvent() { co_await StagedEvent(22, TenguDowned, 1.f, Lighting::FadeIn, 3, 1.f); }

// Follows the order of StagedEvent but changes the field and moves kMi off the stage before
// BattleIdle, which a setting function could not do. The -1 leaves the current music as it is.
Routine BEventSystem::SaLaBattleEvent() {
  SceneStage s(BattleControllerScript);
  Begin(23);
  co_await Wait(1.f);
  s.Field(3);
  s.OffStage(kMi, {-2.f, -2.f, -2.f});
  BattleIdle();
  s.SamuraiSword(true);
  TenguDowned(s);
  co_await Wait(1.f);
  co_await Reveal(Lighting::FadeIn, -1, 1.f);
}

}  // namespace kagura
