#include "story/Tutorial.h"

#include <nlohmann/json.hpp>

#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

// The lists of the sets, by set number.
constexpr std::array<std::vector<std::string> Tutorial::*, kTutorialSetCount> kSetLists = {
    &Tutorial::BattleTutorial1,  &Tutorial::BattleTutorial2,        &Tutorial::ShopTutorial,
    &Tutorial::SkillTutorial,    &Tutorial::EquipTutorial,          &Tutorial::DeadTutorial,
    &Tutorial::ReiPowerTutorial, &Tutorial::BattleCanNotGoTutorial, &Tutorial::BattleTutorial3,
    &Tutorial::KiwamiTutorial,   &Tutorial::FirstPlayTutorial};

// Picture of the image layout per set; -1 for the text-only sets.
constexpr std::array<int, kTutorialSetCount> kSetPicture = {0, 0, -1, -1, -1, -1, -1, -1, 2, -1, -1};

// Sets shown during a battle, which resume it when closed.
bool IsBattleSet(int no) { return no == 0 || no == 1 || no == 8; }

// The pages as the content registered them; empty sets when there are none.
TutorialSets PagesOf(const World& world) {
  auto it = world.textAssets.find("tutorial.json");
  return it == world.textAssets.end() ? TutorialSets{} : ParseTutorialSets(it->second);
}

std::vector<std::string> PagesOf(const nlohmann::json& set) {
  std::vector<std::string> pages;
  auto it = set.find("pages");
  if (it == set.end() || !it->is_array()) return pages;
  for (const auto& p : *it)
    if (p.is_string()) pages.push_back(p.get<std::string>());
  return pages;
}

}  // namespace

TutorialSets ParseTutorialSets(std::string_view text) {
  TutorialSets sets;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return sets;
  auto list = doc.find("sets");
  if (list == doc.end() || !list->is_array()) return sets;
  for (const auto& set : *list) {
    if (!set.is_object()) continue;
    auto no = set.find("no");
    if (no == set.end() || !no->is_number_integer()) continue;
    auto n = no->get<long long>();
    if (n < 0 || n >= kTutorialSetCount) continue;
    sets[size_t(n)] = PagesOf(set);
  }
  return sets;
}

void Tutorial::TutorialStart() {
  if (auto* o = world().FindWithTag("GameController")) GameControllerScript = RefTo(o->GetComponent<GameController>());
  const Lookup panel = Lookup(&gameObject(), "tutorial").Below("FadeCanvas/ResolutionChangePanelObj/TutorialPanel");
  if (!panel.root()) return;
  TutorialPanel = HandleOf(panel.root());
  TutorialTx = panel.Get<Text>("TutorialBox/TutorialTx");
  TutorialTx2 = panel.Get<Text>("TutorialBox/TutorialTx2");
  TutorialImage = panel.Get<Image>("TutorialBox/TutorialImage");
  TitleCard = panel.Handle("TitleTx");
  panel.root()->SetActive(false);
}

std::vector<std::string>* Tutorial::ListOf(int TutorialNo) {
  if (TutorialNo < 0 || TutorialNo >= kTutorialSetCount) return nullptr;
  return &(this->*kSetLists[size_t(TutorialNo)]);
}

void Tutorial::TutorialTxIncert(int TutorialNo) {
  // 1. Back to before the first page.
  NowTxNo = 0;
  if (auto t = TutorialTx.lock()) t->text.clear();
  if (auto t = TutorialTx2.lock()) t->text.clear();
  // 2. Only the current set's list holds pages.
  if (TutorialTxList) TutorialTxList->clear();
  // 3. Fill the set's list and make it current; an unknown number leaves it empty.
  if (std::vector<std::string>* list = ListOf(TutorialNo)) {
    if (!pagesRead_) {
      pages_ = PagesOf(world());
      pagesRead_ = true;
    }
    *list = pages_[size_t(TutorialNo)];
    TutorialTxList = list;
    int picture = kSetPicture[size_t(TutorialNo)];
    TxOnly = picture < 0;
    if (!TxOnly) ShowPicture(picture);
  }
  // The first-launch page is the first thing a player sees: it carries the game's title.
  if (auto title = TitleCard.lock()) title->SetActive(TutorialNo == 10);
  // 4. Layout and page 1, written while the panel is still hidden.
  TutorialTypeNo = TutorialNo;
  WhichTutorialPanel();
  TutorialMoveButton();
}

void Tutorial::WhichTutorialPanel() {
  auto show = [](auto ref, bool shown) {
    if (auto c = ref.lock()) c->gameObject().SetActive(shown);
  };
  show(TutorialTx, TxOnly);
  show(TutorialTx2, !TxOnly);
  show(TutorialImage, !TxOnly);
}

void Tutorial::TutorialMoveButton() {
  size_t pages = TutorialTxList ? TutorialTxList->size() : 0;
  // 1. The next page.
  if (NowTxNo >= 0 && size_t(NowTxNo) < pages) {
    if (TutorialTypeNo == 0 && NowTxNo == 2) ShowPicture(1);
    PlayTapEffect();
    if (auto t = (TxOnly ? TutorialTx : TutorialTx2).lock()) t->text = (*TutorialTxList)[size_t(NowTxNo)];
    ++NowTxNo;
    return;
  }
  // 2. Past the last page: close, then the set's follow-up.
  ClosePanel();
  NowTxNo = 0;
  if (IsBattleSet(TutorialTypeNo)) {
    GameObject* o = world().FindWithTag("BattleController");
    if (auto* battle = o ? o->GetComponent<BattleController>() : nullptr) battle->TurnFinished();
  }
  if (TutorialTypeNo == 10)
    if (auto gc = GameControllerScript.lock()) gc->ConfigPanelAppearOrVanish(true);
}

void Tutorial::ShowPicture(int index) {
  if (auto img = TutorialImage.lock()) img->sprite = TutorialSprite[size_t(index)];
}

void Tutorial::PlayTapEffect() {
  auto gc = GameControllerScript.lock();
  auto sm = gc ? gc->SoundManagerScript.lock() : nullptr;
  if (sm) sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, 0));
}

void Tutorial::ClosePanel() {
  if (auto gc = GameControllerScript.lock())
    gc->TutorialPanelAppearOrVanish(false);
  else if (auto panel = TutorialPanel.lock())
    panel->SetActive(false);
}

}  // namespace kagura
