// The hub's start, its per-frame work, the panel system with the back button,
// the counters and the way into battle.
#include "hub/MapController.h"

#include <climits>
#include <cmath>

#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/Scroll.h"
#include "hub/SpecialBox.h"
#include "platform/Animator.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

// The day the story ends on.
constexpr int kLastDay = 120;
// Seconds after the hub opens before the special box is offered.
constexpr float kSpecialBoxSeconds = 10.f;
// One list entry, for the arrow keys.
constexpr float kEntryStep = 160.f;
// How long a refusal's notice stays, in seconds.
constexpr float kNoticeSeconds = 2.5f;

}  // namespace

int MapController::Truncate(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.f) return INT_MAX;
  if (v <= -2147483648.f) return INT_MIN;
  return int(v);
}

GameController* MapController::controller() const {
  auto gc = GameControllerScript.lock();
  return gc.get();
}

SaveData* MapController::record() const {
  auto s = SaveJsonScript.lock();
  return s ? &s->SaveDataClass : nullptr;
}

void MapController::PlaySE(int index) {
  if (auto sm = SoundManagerScript.lock()) sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, index));
}

void MapController::Refuse(const std::string& why) {
  PlaySE(1);
  SetText(NoticeTx, why);
  SetShown(NoticeBox, true);
  noticeSeconds_ = kNoticeSeconds;
}

void MapController::NoticeStep() {
  if (noticeSeconds_ <= 0.f) return;
  // Real time, so that a notice under the settings (time stopped) still goes.
  noticeSeconds_ -= world().time.unscaledDeltaTime;
  if (noticeSeconds_ <= 0.f) SetShown(NoticeBox, false);
}

void MapController::PlayMusic() {
  if (auto sm = SoundManagerScript.lock()) sm->BGMAutioStart(SoundManager::At(sm->BGMAudioClip, 0));
}

// --- scene start

void MapController::Start() {
  // 1. The persistent controller, the save owner and the sound manager.
  GameObject* owner = world().FindWithTag("GameController");
  GameController* gc = owner ? owner->GetComponent<GameController>() : nullptr;
  GameControllerScript = RefTo(gc);
  SaveJsonScript = RefTo(owner ? owner->GetComponent<SaveJson>() : nullptr);
  GameObject* sound = owner ? owner->Find("SoundManeger") : nullptr;
  SoundManagerScript = RefTo(sound ? sound->GetComponent<SoundManager>() : nullptr);
  SaveData* rec = record();
  if (!gc || !rec) return;
  // 2. Play time in the hub counts toward the next interstitial.
  if (auto ad = gc->AdmobScript.lock()) ad->InterstitialTimeCountEnable = true;
  // 3. The story ends at day 120.
  if (rec->NowDay > kLastDay) rec->NowDay = kLastDay;
  // 4. The first launch only asks for the settings; closing them starts the opening
  // battle. Nothing of the hub is looked up on this run, and everything that can
  // still run (a bar catch, a counter) writes through handles that are empty.
  if (At(rec->Event, 0) == 0) {
    ShowTutorial(10);
    if (rec->Tutorial.size() > 10) rec->Tutorial[10] = 1;
    PlayMusic();
    return;
  }
  SetUpHub();
}

void MapController::SetUpHub() {
  GameController* gc = controller();
  SaveData* rec = record();
  // 5. Fade in at normal time; the icon sets of rebirth and red treasure.
  gc->FadeVanishStart();
  auto set = [&](const char* path) {
    auto it = world().spriteSets.find(path);
    return it == world().spriteSets.end() ? std::vector<SpriteRef>() : it->second;
  };
  RibirthIconSprite = set("Sprite/RibirthIconSet");
  RedTresureIconSprite = set("Sprite/RedTresureIconSet");
  world().time.timeScale = 1.f;
  gc->PowerUpSliderMove = true;
  // 6. The interface; saves leave out what the player has not confirmed here.
  LookUpUi();
  if (auto save = SaveJsonScript.lock()) {
    Ref<MapController> self = RefTo(this);
    save->Unconfirmed = [self](SaveData& d) {
      if (auto map = self.lock()) map->UndoUnconfirmed(d);
    };
  }
  // 7. The main interface and its counters.
  SetShown(ExBattleButton, At(rec->Event, 19) != 0);
  SetHaveItemCountTx();
  SetText(BoxCountTx, "×" + std::to_string(rec->RTBox));
  SetText(NowDayTx, std::to_string(rec->NowDay) + "日目");
  RedTresureBoxAppearOrVanish();
  MainUIObjAppearOrVanish(true);
  // 8. The special box is offered a little after arriving.
  SetShown(SpecialBoxPanel, false);
  SpecialBoxButtonAppearOrVanish(false);
  gc->SpecialBoxTimeCount = 0.f;
  gc->SpecialBoxAppearTime = kSpecialBoxSeconds;
  gc->SpecialBoxTimerStart = true;
  // 9. The panels' contents.
  BuildPanelContents();
  // 10. Everything closed, counters written.
  SelectCharacter = 0;
  InItemBoxPanelAllFalse();
  UIPanelAllFalse();
  MoneyTxChange();
  MagatamaTxChange();
  // 11. The heroes rest in the courtyard.
  TriggerSitting();
  // 12. What a rebirth would yield now.
  RibirthMagaGetVal = Truncate(float(rec->ClearDays) * 1.2f);
  // 13. A wiped-out party wakes from its dream into the rebirth; anyone else hears the music.
  if (rec->PDead)
    RibirthResultAppear();
  else
    PlayMusic();
  // 14. The extreme battles, once the story is over.
  if (At(rec->Event, 19) == 1) ShowTutorialOnce(9);
}

void MapController::BuildPanelContents() {
  auto build = [](const Ref<Scroll>& list) {
    if (auto s = list.lock()) s->ScrollStart();
  };
  build(RibirthScroll);
  build(BuyItemScroll);
  build(SelectSellLvList);
  build(SelectSellRankList);
  SetShown(SelectSellLvScroll, false);
  SetShown(SelectSellRankScroll, false);
  RefreshEquipStatus();
  EquipSkillColumnChange();
  for (int c = 0; c < 2; ++c) {
    auto tree = (c == 0 ? SaSkillTree : MiSkillTree).lock();
    GameObject* box = tree ? tree->Find("ButtonBox") : nullptr;
    if (box) GetSkillTreeButtonList(box, c == 0 ? SaSkillTreeButtonList : MiSkillTreeButtonList);
  }
  for (int n = 0; n < kReiRows; ++n) ReiTxInsert(n);
  build(HaveItemScroll);
  build(HaveSkillScroll);
}

void MapController::TriggerSitting() {
  GameObject* box = world().FindWithTag("CharacterBox");
  for (const char* hero : {"PlayerBox/Samurai", "PlayerBox/Miko"})
    if (GameObject* o = box ? box->Find(hero) : nullptr)
      if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger("Sitting");
}

// --- once per frame

void MapController::Update() {
  GameController* gc = controller();
  if (!gc) return;
  // 1. Play time toward the next interstitial (kept as a number while time stands still).
  if (auto ad = gc->AdmobScript.lock()) ad->InterstitialTimeCountUp();
  // 2. The special box.
  SpecialBoxTimerStep();
  KeyboardStep();
  NoticeStep();
}

void MapController::SpecialBoxTimerStep() {
  GameController* gc = controller();
  auto ad = gc ? gc->AdmobScript.lock() : nullptr;
  // The count waits while no rewarded advertisement could pay for the box.
  if (!gc || !gc->SpecialBoxTimerStart || !ad || !ad->RewardedAdLoaded) return;
  if (gc->SpecialBoxTimeCount < gc->SpecialBoxAppearTime) {
    gc->SpecialBoxTimeCount += world().time.deltaTime;
    return;
  }
  PlaySE(5);
  SpecialBoxButtonAppearOrVanish(true);
  if (auto b = SpecialBoxButton.lock()) b->transform.localScale = {4.f, 4.f, 1.f};
  gc->SpecialBoxTimeCount = 0.f;
  gc->SpecialBoxTimerStart = false;
}

void MapController::OnDestroy() {
  if (auto save = SaveJsonScript.lock()) save->Unconfirmed = nullptr;
}

void MapController::UndoUnconfirmed(SaveData& d) const {
  if (ribirthDayBefore_ >= 0) d.NowDay = ribirthDayBefore_;
  if (redBoxDrawn_) d.RTBox = SaveBounds::Add(d.RTBox, 1, SaveBounds::Count);
}

void MapController::LateUpdate() {
  // The shade behind the panels keeps taps from the hub beneath while any is open.
  SetShown(PanelShade, AnyPanelOpen());
  // The item box has a frame of its own only when no other panel lies under it.
  SetShown(ItemBoxFrame, IsShown(ItemBoxPanel) && !IsShown(ShopPanel) && !IsShown(EquipPanel) && !IsShown(SkillPanel));
  if (IsShown(ShopPanel)) ShopTabsShow();
  // The skill panel's hint only while no description covers its place.
  SetShown(SkillHintTx, !IsShown(SkillDataBox));
  // The owned-item count follows every change: a purchase, a sale, an item won from a box.
  SaveData* rec = record();
  if (rec && rec->GetItemList.size() != itemCountShown_) SetHaveItemCountTx();
}

// --- keyboard

bool MapController::HubTakesInput() const {
  // Whatever the overlay shows over the middle of the screen (a tutorial page, the
  // settings, an advertisement, the fade) has the keys, not the hub.
  const Screen& screen = *world().services.screen;
  UiInput& input = world().input;
  GameObject* hit = input.HitTest(input.ScreenToCanvas({float(screen.width) * 0.5f, float(screen.height) * 0.5f}));
  for (GameObject* o = hit; o; o = o->parent())
    if (o->tag == "FadeCanvas") return false;
  return true;
}

ScrollRect* MapController::OpenList() const {
  for (const Ref<GameObject>* view : {&SelectSellLvScroll, &SelectSellRankScroll, &ItemBox, &SkillBox, &BuyBox}) {
    auto o = view->lock();
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* list = o->GetComponentInChildren<ScrollRect>()) return list;
  }
  return nullptr;
}

void MapController::KeyboardStep() {
  UiInput& input = world().input;
  const bool back = input.WasKeyPressed("Escape") || input.WasKeyPressed("Backspace");
  const bool battle = input.WasKeyPressed("B");
  const float step = input.WasKeyPressed("Down") ? kEntryStep : input.WasKeyPressed("Up") ? -kEntryStep : 0.f;
  if (!back && !battle && step == 0.f) return;
  GameController* gc = controller();
  if (back && gc && gc->CloseTopDialog()) return;
  if (back && gc && IsShown(gc->ConfigPanel)) {
    gc->ConfigPanelAppearOrVanish(false);
    return;
  }
  if (!HubTakesInput()) return;
  if (back) {
    BackOneStep();
    return;
  }
  if (battle) {
    if (IsShown(BattlePanel))
      BattleSceneMove();
    else if (!AnyPanelOpen())
      BattlePanelAppear();
    return;
  }
  ScrollRect* list = OpenList();
  // The list keeps its content within range as it lays out.
  if (auto content = list ? list->content.lock() : nullptr) content->anchoredPosition.y += step;
}

bool MapController::BackOneStep() {
  // The topmost thing open closes first: the special box over any panel, then a limit
  // list, the selection selling, the reset question.
  if (IsShown(SpecialBoxPanel)) {
    if (SpecialBox* box = SpecialBoxOfHub()) box->SpecialBoxClose();
    return true;
  }
  for (const Ref<GameObject>* popup : {&SelectSellAskBox, &SelectSellLvScroll, &SelectSellRankScroll}) {
    if (!IsShown(*popup)) continue;
    SetShown(*popup, false);
    PlaySE(0);
    return true;
  }
  if (IsShown(SelectSellPanel)) {
    SelectSellPanelVanish();
    return true;
  }
  if (IsShown(SkillResetPanel)) {
    SkillResetPanelAppearOrVanish(false);
    return true;
  }
  if (!AnyPanelOpen()) return false;
  BackButton();
  return true;
}

// --- the panel system

void MapController::MainUIObjAppearOrVanish(bool appear) {
  SetShown(UpUiBox, appear);
  SetShown(DownUiBox, appear);
  SetShown(PowerUpSliderObj, appear);
}

void MapController::UIPanelAllFalse() {
  for (const HubPanel& panel : kHubPanels)
    if (panel.closedByCloseAll) SetShown(this->*panel.slot, false);
}

void MapController::InItemBoxPanelAllFalse() {
  for (const Ref<GameObject>* view : {&ItemBox, &SkillBox, &EquipSelectDataBox, &SkillNowDataBox, &SkillSelectDataBox})
    SetShown(*view, false);
}

bool MapController::AnyPanelOpen() const {
  for (const HubPanel& panel : kHubPanels)
    if (IsShown(this->*panel.slot)) return true;
  return false;
}

void MapController::CloseAllPanels() {
  // A panel opened from the top row while another is open replaces it, as the
  // back button would have closed it (a skill list waiting for its rebuild included).
  if (!AnyPanelOpen()) return;
  if (SkillListChange) {
    if (auto s = HaveSkillScroll.lock()) s->HaveSkillScrollStart();
    SkillListChange = false;
    SkillZenTouchNo = -10;
  }
  UIPanelAllFalse();
  InItemBoxPanelAllFalse();
  SetShown(EquipNowDataBox, false);
  MainUIObjAppearOrVanish(true);
  BackButtonSituation = BackSituation::Main;
  NowTouchEquipTypeNo = -1;
}

void MapController::BackButton() {
  // A pending rebirth is not walked away from, nor an opened red box.
  if (RibirthBackIgnored() || IsShown(RedTresureBoxPanel)) return;
  PlaySE(0);
  switch (BackButtonSituation) {
    case BackSituation::SaItemList:
    case BackSituation::MiItemList:
      ReturnToEquipBox(BackButtonSituation == BackSituation::SaItemList ? 0 : 1);
      break;
    case BackSituation::SaSkillList:
    case BackSituation::MiSkillList:
      ReturnToEquipBox(BackButtonSituation == BackSituation::SaSkillList ? 0 : 1);
      SkillButtonBlack();
      break;
    case BackSituation::SkillPanel:
      UIPanelAllFalse();
      InItemBoxPanelAllFalse();
      MainUIObjAppearOrVanish(true);
      if (SkillListChange) {
        if (auto s = HaveSkillScroll.lock()) s->HaveSkillScrollStart();
        SkillListChange = false;
        SkillZenTouchNo = -10;
      }
      break;
    case BackSituation::Main:
      UIPanelAllFalse();
      InItemBoxPanelAllFalse();
      MainUIObjAppearOrVanish(true);
      SetHaveItemCountTx();
      NowTouchEquipTypeNo = -1;
      break;
  }
  BackButtonSituation = BackSituation::Main;
}

void MapController::ShowTutorial(int page) {
  GameController* gc = controller();
  if (!gc) return;
  gc->ShowTutorialPage(page);
}

void MapController::ShowTutorialOnce(int page) {
  SaveData* rec = record();
  if (!rec || page < 0 || size_t(page) >= rec->Tutorial.size() || rec->Tutorial[size_t(page)] != 0) return;
  ShowTutorial(page);
  rec->Tutorial[size_t(page)] = 1;
}

void MapController::ConfigPanelAppear() {
  if (GameController* gc = controller()) gc->ConfigPanelAppearOrVanish(true);
}

// --- counters

void MapController::MoneyTxChange() {
  SaveData* rec = record();
  if (!rec) return;
  for (const auto& label : MoneyTx) SetText(label, std::to_string(rec->Money));
}

void MapController::MagatamaTxChange() {
  SaveData* rec = record();
  if (!rec) return;
  for (const auto& label : MagaTx) SetText(label, std::to_string(rec->Maga));
}

void MapController::SetHaveItemCountTx() {
  SaveData* rec = record();
  if (!rec) return;
  itemCountShown_ = rec->GetItemList.size();
  SetText(HaveCountTx, std::to_string(itemCountShown_) + " / " + std::to_string(kItemLimit));
}

void MapController::RedTresureBoxAppearOrVanish() {
  SaveData* rec = record();
  SetShown(RedTresureBoxButton, rec && rec->RTBox > 0);
}

void MapController::SpecialBoxButtonAppearOrVanish(bool appear) { SetShown(SpecialBoxButton, appear); }

// --- the way into battle

bool MapController::OverItemLimit() const {
  SaveData* rec = record();
  return rec && rec->GetItemList.size() > size_t(kItemLimit);
}

void MapController::RefuseOverItemLimit() {
  // The notice to sell first is shown every time.
  ShowTutorial(7);
}

void MapController::BattlePanelAppear() {
  SaveData* rec = record();
  if (!rec) return;
  if (OverItemLimit()) {
    RefuseOverItemLimit();
    return;
  }
  CloseAllPanels();
  SetText(BattleDayTx, std::to_string(rec->NowDay) + "日目\n先に進みますか？");
  SetShown(BattlePanel, true);
  MainUIObjAppearOrVanish(false);
  if (GameController* gc = controller()) gc->KiwamiBattleNo = -1;
  PlaySE(0);
}

void MapController::BattleSceneMove() {
  if (!TouchEnable) return;
  GameController* gc = controller();
  auto save = SaveJsonScript.lock();
  if (!gc || !save) return;
  // Items may have been gained since the panel opened: the limit holds at the door.
  if (OverItemLimit()) {
    SetShown(BattlePanel, false);
    MainUIObjAppearOrVanish(true);
    RefuseOverItemLimit();
    return;
  }
  TouchEnable = false;
  save->Save(save->SaveDataClass);
  gc->FadeAppearStart();
  gc->SceneChangeFunk(1);
}

}  // namespace kagura
