/*
 * Keeps what outlasts a single scene: the fade, scene changes, shared overlay panels, notices, the
 * review flow and equipment totals. GameControlerStart has to run first, since it fills the
 * handles the other methods work through. A fade is only requested by setting FadePanelFade;
 * FixedUpdate then moves FadeValue, while coroutines wait for the screen to darken before they
 * act. Parts above this layer are reached through hooks, each tested before use, so an unset hook
 * just skips its step.
 */
#include "core/GameController.h"

#include <algorithm>
#include <memory>

#include "core/SaveJson.h"
#include "core/SceneLinks.h"
#include "core/SkillItemData.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr const char* kOverlayRoot = "FadeCanvas/ResolutionChangePanelObj";
constexpr const char* kAdRetryText = "広告の取得に失敗しました。\n再取得しますか？";

// The caption of a button: the Text on its first labelled child.
Text* Caption(const Ref<GameObject>& button) {
  auto b = button.lock();
  return b ? b->GetComponentInChildren<Text>(true) : nullptr;
}

}  // namespace

// Builds a path from this object, such as "FadeCanvas/ResolutionChangePanelObj/DialoguePanel", so
// the panel must keep its place under the overlay root.
GameObject* GameController::OverlayPanel(const char* name) const {
  return gameObject().Find(std::string(kOverlayRoot) + "/" + name);
}

void GameController::PlayHubEffect(int index) {
  if (hooks.mapEffect) hooks.mapEffect(*this, index);
}

// Null outside scene 1 or when no tagged object is found; callers take null to mean that no battle
// is running.
RunningBattle* GameController::BattleInProgress() const {
  GameObject* o = NowSceneNo == 1 ? world().FindWithTag("BattleController") : nullptr;
  return o ? o->GetComponent<RunningBattle>() : nullptr;
}

// A running battle that the story does not hold restores its own speed; in every other case the
// scale goes back to 1.
void GameController::GiveTimeBack() {
  RunningBattle* battle = BattleInProgress();
  if (battle && !battle->HeldByStory())
    battle->ResumeTimeSpeed();
  else
    world().time.timeScale = 1.f;
}

// The page is chosen before the panel is shown, so the panel does not open on the previous page.
void GameController::ShowTutorialPage(int page) {
  if (hooks.tutorialPage) hooks.tutorialPage(*this, page);
  TutorialPanelAppearOrVanish(true);
}

// The hook, the slot it returns and the object in that slot may each be missing, and any of these
// reads as not shown. A panel that is active itself but sits under an inactive parent also counts
// as hidden.
bool GameController::TutorialPanelShown() const {
  Ref<GameObject>* slot = hooks.tutorialPanel ? hooks.tutorialPanel(*this) : nullptr;
  auto panel = slot ? slot->lock() : nullptr;
  return panel && panel->activeInHierarchy();
}

void GameController::GameControlerStart() {
  // 1. Frame rate, screen sleep, touch.
  world().time.targetFrameRate = 30;
  world().application.screenNeverSleeps = true;
  world().application.multiTouchEnabled = false;
  // 2. Icons and companions.
  ItemIconSprite = world().spriteSets["Sprite/ItemIconSet"];
  // Set before the companions hook runs, so that the hook can already reach the save.
  SaveJsonScript = RefTo(gameObject().GetComponent<SaveJson>());
  if (hooks.companions) hooks.companions(*this);
  // 3. The overlay panels.
  GameObject* canvas = world().FindWithTag("FadeCanvas");
  FadeCanvas = canvas ? canvas->handle() : Ref<GameObject>();
  const Lookup root = Lookup(canvas, "overlay").Below("ResolutionChangePanelObj");
  ConfigPanel = root.Handle("ConfigPanel");
  FadePanelImage = root.Get<Image>("FadePanel");
  // The image and MTradition share one material, so setting _Alpha on MTradition changes what the
  // image draws. A material is created only if the image has none.
  if (auto img = FadePanelImage.lock()) {
    if (!img->material) img->material = std::make_shared<Material>("MTradition");
    MTradition = img->material;
  }
  ReViewAdRePanel = root.Handle("ReViewAdRePanel");
  ReviewBox = root.Handle("ReViewAdRePanel/ReviewBox");
  AdReBox = root.Handle("ReViewAdRePanel/AdReBox");
  AdReTx = root.Get<Text>("ReViewAdRePanel/AdReBox/AdReTx");
  RewardYesButton = root.Handle("ReViewAdRePanel/AdReBox/RewardYesButton");
  RewardBackButton = root.Handle("ReViewAdRePanel/AdReBox/RewardBackButton");
  GetItemTablePanel = root.Handle("GetItemTablePanel");
  MessagePanel = root.Handle("MessagePanel");
  MessageTx = root.Get<Text>("MessagePanel/MessageBox/MessageTx");
  for (int i = 0; i < 2; ++i) {
    SelectButton[size_t(i)] = root.Handle("FadePanel/Button" + std::to_string(i));
    SetShown(SelectButton[size_t(i)], false);
  }
  MusouImage = root.Handle("FadePanel/MusouImage");
  SetShown(MusouImage, false);
  ReviewButton = root.Handle("ConfigPanel/ConfigBox/ReviewButton");
  SetShown(ConfigPanel, false);
  SetShown(ReViewAdRePanel, false);
  // 4. The first run starts from a fully covered screen.
  SaveJson* s = save();
  // An empty Event list or a zero first entry marks the first run. FadeValue is set before
  // FadePanelAppear because that call decides from it whether the panel takes taps. No fade is
  // started, so the cover stays until something calls FadeVanishStart.
  if (s && (s->SaveDataClass.Event.empty() || s->SaveDataClass.Event[0] == 0)) {
    if (MTradition) MTradition->SetFloat("_Alpha", 1.f);
    FadeValue = 1.f;
    FadePanelAppear();
  }
  // 5. Rank colours.
  RankColors = {Color{1.f, 1.f, 1.f, 1.f}, Color{0.8745098f, 1.f, 0.53333336f, 1.f},
                Color{1.f, 0.96862745f, 0.5176471f, 1.f}, Color{1.f, 0.6f, 0.34509805f, 1.f}};
  // 6. Option and skill-bonus sums.
  SaEquipOpArray.assign(size_t(OpCount), 0);
  MiEquipOpArray.assign(size_t(OpCount), 0);
  SaEquipSkillOpArray.assign(SkillItemData::SaSkillData::Skills.size(), {0, 0});
  MiEquipSkillOpArray.assign(SkillItemData::MiSkillData::Skills.size(), {0, 0});
  // 7. Equipment totals.
  EquipStatusCal(SaEquipStatus, 0);
  EquipStatusCal(MiEquipStatus, 1);
  // Save-file notices raised while loading, and any later ones.
  if (s && s->onSaveProblem.Empty()) {
    // Registered only while the event has no listener, so a second start does not show each notice
    // twice. The panel handles must be set by now, because the pending messages are shown at once.
    s->onSaveProblem.AddListener([this](const std::string& m) { MessagePanelAppear(m); });
    for (auto& m : s->pendingMessages) MessagePanelAppear(m);
    s->pendingMessages.clear();
  }
}

// Advances the running fade: 1 darkens, 2 clears, 0 is idle. At 2 per second a full fade takes
// half a second; with a step of 0.02 s the value moves by 0.04, which is 25 steps.
void GameController::FixedUpdate() {
  if (FadePanelFade == 0) return;
  const float step = world().time.fixedDeltaTime;
  if (FadePanelFade == 1) FadeValue = std::min(1.f, FadeValue + 2.f * step);
  if (FadePanelFade == 2) FadeValue = std::max(0.f, FadeValue - 2.f * step);
  if (MTradition) MTradition->SetFloat("_Alpha", FadeValue);
  FadePanelTakesTaps();
  // The exact comparison works because min and max above clamp the value to precisely 1 or 0.
  if ((FadePanelFade == 1 && FadeValue == 1.f) || (FadePanelFade == 2 && FadeValue == 0.f)) FadePanelFade = 0;
}

// The panel is activated first, as the fade itself changes only the alpha and the taps, not
// whether the object is active.
void GameController::FadeAppearStart() {
  FadePanelAppear();
  FadePanelFade = 1;
}

// Starts from the current FadeValue, so calling it halfway through darkening turns the fade round
// without a jump.
void GameController::FadeVanishStart() { FadePanelFade = 2; }

void GameController::FadePanelAppear() {
  if (auto img = FadePanelImage.lock()) img->gameObject().SetActive(true);
  FadePanelTakesTaps();
}

void GameController::FadePanelVanish() {
  if (auto img = FadePanelImage.lock()) img->gameObject().SetActive(false);
}

// Lets a caller block taps even with a fully clear panel. The block lasts until it is lifted here;
// SceneChange does so on every change.
void GameController::FadePanelBlocksInput(bool blocks) {
  FadePanelBlocks = blocks;
  FadePanelTakesTaps();
}

// Must be called after any change to FadeValue or FadePanelBlocks, because the image keeps its own
// copy of the result.
void GameController::FadePanelTakesTaps() {
  if (auto img = FadePanelImage.lock()) img->raycastTarget = FadeValue > 0.f || FadePanelBlocks;
}

void GameController::FadeAppearAndVanish() { StartCoroutine(&GameController::FadeAppearAndVanishRoutine); }

// Darkening takes half of the one-second wait, so the screen stays covered for about the other
// half before it clears.
Routine GameController::FadeAppearAndVanishRoutine() {
  FadeAppearStart();
  co_await Wait(1.f);
  FadeVanishStart();
}

void GameController::SceneChangeFunk(int SceneNo) { StartCoroutine(&GameController::SceneChange, SceneNo); }

// Only 1 (Battle) and 0 (Map) load a scene. NowSceneNo changes before the load, so code run by the
// load reads the new number. The screen is left dark at the end; a later FadeVanishStart has to
// clear it.
Routine GameController::SceneChange(int SceneNo) {
  // 1. Darken.
  FadeAppearStart();
  // 2. Wait.
  co_await Wait(1.f);
  // 3. Load; the story's block belongs to the scene it was set in.
  NowSceneNo = SceneNo;
  FadePanelBlocksInput(false);
  if (SceneNo == 1) world().LoadScene("Battle");
  if (SceneNo == 0) world().LoadScene("Map");
}

// The save is written before the change to the hub is started.
void GameController::EndingSceneChange() {
  if (SaveJson* s = save()) s->Save(s->SaveDataClass);
  SceneChangeFunk(0);
}

void GameController::EndingRestButton() { StartCoroutine(&GameController::EndingRest); }

// EndingSceneChange starts a SceneChange with a wait of its own, so the hub loads about two
// seconds after the button is pressed.
Routine GameController::EndingRest() {
  // 1. Darken and close the ending screen.
  FadePanelAppear();
  FadeAppearStart();
  if (hooks.endingClose) hooks.endingClose(*this);
  // 2. Wait.
  co_await Wait(1.f);
  // 3. Save and go to the hub.
  EndingSceneChange();
}

void GameController::ConfigPanelAppearOrVanish(bool appear) {
  // 1. Sound and panel.
  PlayHubEffect(0);
  SetShown(ConfigPanel, appear);
  // 2. Opening stops game time.
  if (appear) {
    // Game time stays stopped until the closing call reaches GiveTimeBack.
    world().time.timeScale = 0.f;
    return;
  }
  // 3. Closing saves and gives time back.
  SaveJson* s = save();
  if (s) s->Save(s->SaveDataClass);
  GiveTimeBack();
  // 4. On the first run, closing it in the hub starts the opening battle.
  if (s && !s->SaveDataClass.Event.empty() && s->SaveDataClass.Event[0] == 0 && NowSceneNo == 0) SceneChangeFunk(1);
}

// Toggles count from 0 while the hook counts from 1, so toggle 2 arrives as 3; other indices are
// ignored.
void GameController::ResolutionChangeForToggleButton(int i) {
  if (i < 0 || i > 2) return;
  if (hooks.resolutionButton) hooks.resolutionButton(*this, i + 1);
}

// ReviewBox and AdReBox share one parent panel, so showing either one hides the other first.
void GameController::ReviewBoxAppear() {
  SetShown(ReviewBox, true);
  SetShown(AdReBox, false);
  SetShown(ReViewAdRePanel, true);
}

void GameController::AdReBoxAppear() {
  SetShown(ReviewBox, false);
  SetShown(AdReBox, true);
  SetText(AdReTx, kAdRetryText);
  SetShown(RewardYesButton, true);
  SetShown(RewardBackButton, true);
  SetShown(ReViewAdRePanel, true);
}

// The caption stays changed until ReviewAdPanelVanish puts the first wording back.
void GameController::ReviewPanelReview() {
  if (Text* t = Caption(HandleOf(Under(ReviewBox, "Button0")))) t->text = "ストアへ";
  GoStoreRevie();
}

void GameController::ReviewAdPanelVanish() {
  if (Text* t = Caption(HandleOf(Under(ReviewBox, "Button0")))) t->text = "レビューする";
  PlayHubEffect(0);
  auto retry = AdReBox.lock();
  // Read before the panel is hidden: AdReBox lies under it and would no longer be active in the
  // hierarchy afterwards.
  const bool retryShown = retry && retry->activeInHierarchy();
  SetShown(ReViewAdRePanel, false);
  if (hooks.adPanelClosed) hooks.adPanelClosed(*this, retryShown);
}

// The front of MessageQueue is the notice on screen and the rest wait behind it. Only a repeat of
// the newest entry is dropped: with A and B queued, another B is ignored but another A is added.
// Once the queue is full, new notices are discarded.
void GameController::MessagePanelAppear(const std::string& message) {
  // A panel closed by other means has no notice left on it.
  auto panel = MessagePanel.lock();
  if (!panel || !panel->activeSelf()) MessageQueue.clear();
  if (!MessageQueue.empty() && MessageQueue.back() == message) return;
  if (MessageQueue.size() >= kMessageQueueLimit) return;
  MessageQueue.push_back(message);
  // More than one entry means an earlier notice is still on screen; this one is shown when
  // MessagePanelVanish reaches it.
  if (MessageQueue.size() > 1) return;
  SetText(MessageTx, message);
  SetShown(MessagePanel, true);
}

// Drops the notice just read, then shows the next one, or hides the panel if none is left.
void GameController::MessagePanelVanish() {
  if (!MessageQueue.empty()) MessageQueue.pop_front();
  if (MessageQueue.empty())
    SetShown(MessagePanel, false);
  else
    SetText(MessageTx, MessageQueue.front());
}

// Closes at most one dialog per call, notices first, and returns whether there was one to close.
// Each goes through its own closing method, so queued notices and the ad hook are still handled.
bool GameController::CloseTopDialog() {
  if (IsShown(MessagePanel)) {
    MessagePanelVanish();
    return true;
  }
  if (IsShown(ReViewAdRePanel)) {
    ReviewAdPanelVanish();
    return true;
  }
  if (IsShown(GetItemTablePanel)) {
    GetItemTableAppearOrVanish(false);
    return true;
  }
  return false;
}

void GameController::EventEndReview() { StartCoroutine(&GameController::ReviewRoutine); }

Routine GameController::ReviewRoutine() {
  // The store answers through callbacks, possibly later: wait for each answer.
  struct Answer {
    bool done = false, ok = false;
  };
  // Shared with the callback by value, so the answer has somewhere valid to go even if this
  // coroutine has ended by then.
  auto request = std::make_shared<Answer>();
  StoreService& store = *world().services.store;
  // 1. Ask for a review flow.
  store.RequestReviewFlow([request](bool ok) { *request = {true, ok}; });
  co_await WaitUntil([request] { return request->done; });
  // 2. Launch it, unless the request failed.
  if (!request->ok) co_return;
  auto launch = std::make_shared<Answer>();
  store.LaunchReviewFlow([launch](bool ok) { *launch = {true, ok}; });
  co_await WaitUntil([launch] { return launch->done; });
  // 3. One frame more, then done; no result is shown.
  if (!launch->ok) co_return;
  co_await NextFrame();
}

// The first press asks for the in-app review and changes the caption; every later press opens the
// store page, since EndingReviewNo is then no longer 0.
void GameController::EndingReviewButton() {
  if (EndingReviewNo != 0) {
    GoStoreRevie();
    return;
  }
  EndingReviewNo = 1;
  if (hooks.endingReviewCaption) hooks.endingReviewCaption(*this, "ストアへ");
  EventEndReview();
}

void GameController::GoStoreRevie() { world().services.store->OpenURL(StorePageUrl); }

void GameController::GoPrivacyPoricy() { world().services.store->OpenURL(PrivacyPolicyUrl); }

void GameController::GetItemTableAppearOrVanish(bool appear) { SetShown(GetItemTablePanel, appear); }

// The slot serves as a cache: the panel is looked up by name only when the handle has expired, and
// the result is written back. With a null slot the lookup is repeated on each call.
void GameController::OverlayPanelAppearOrVanish(Ref<GameObject>* slot, const char* name, bool appear) {
  Ref<GameObject> panel = slot ? *slot : Ref<GameObject>();
  if (panel.expired()) {
    GameObject* found = OverlayPanel(name);
    panel = found ? found->handle() : Ref<GameObject>();
    if (slot) *slot = panel;
  }
  SetShown(panel, appear);
}

void GameController::DialoguePanelAppearOrVanish(bool appear) {
  OverlayPanelAppearOrVanish(hooks.dialoguePanel ? hooks.dialoguePanel(*this) : nullptr, "DialoguePanel", appear);
}

void GameController::TutorialPanelAppearOrVanish(bool appear) {
  OverlayPanelAppearOrVanish(hooks.tutorialPanel ? hooks.tutorialPanel(*this) : nullptr, "TutorialPanel", appear);
}

// Screen sleep is allowed while the app is paused and prevented again on return; the hook runs
// only on return.
void GameController::OnApplicationPause(bool paused) {
  world().application.screenNeverSleeps = !paused;
  if (paused) return;
  if (hooks.appResumed) hooks.appResumed(*this);
}

void GameController::OnApplicationQuit() { world().application.screenNeverSleeps = false; }

// Days 1 to 120 stay as they are and later ones repeat in cycles of 120: 121 gives 1, 240 gives
// 120 and 241 gives 1 again. Without a save the day is 1.
int GameController::MNowDayLoopCal() const {
  SaveJson* s = save();
  int m = s ? s->SaveDataClass.MNowDay : 1;
  return m <= 120 ? m : ((m - 121) % 120) + 1;
}

// The flag is raised even when there is no save to put the item into.
void GameController::GetItemFunc(bool MeihinGet, int GetType, int EnemyType) {
  if (SaveJson* s = save()) s->GetItem(MeihinGet, GetType, EnemyType);
  HaveItemScrollReStart = true;
}

}  // namespace kagura
