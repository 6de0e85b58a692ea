/*
 * Turns a tap on one choice into a question and a pending battle number. The tap writes the text
 * into the hub controller's label, stores the number in the game controller and swaps the list for
 * the decision box. Nothing is saved and no scene changes here; KiwamiBattleGoBattleScene later
 * acts on the stored number.
 */
#include "hub/KiwamiBattleButton.h"

#include <array>
#include <string>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "hub/MapController.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Also the highest number accepted, one past the last index of the boss questions, so the two must
// change together.
constexpr int kEndlessHall = 3;
const std::array<const char*, 3> kBossQuestions = {"対　鬼に行きますか？", "対　雪女に行きますか？",
                                                   "対　雷獣に行きますか？"};

}  // namespace

void KiwamiBattleButton::Start() { FindControllers(); }

void KiwamiBattleButton::FindControllers() {
  GameObject* map = world().FindWithTag("MapController");
  MapControllerScript = RefTo(map ? map->GetComponent<MapController>() : nullptr);
  GameObject* owner = world().FindWithTag("GameController");
  SaveJsonScript = RefTo(owner ? owner->GetComponent<SaveJson>() : nullptr);
}

void KiwamiBattleButton::KiwamiBattleButtonFunk(int KiwamiBattleNo) {
  // Looked up again if either handle has expired or was never filled.
  if (MapControllerScript.expired() || SaveJsonScript.expired()) FindControllers();
  auto map = MapControllerScript.lock();
  auto save = SaveJsonScript.lock();
  GameController* gc = map ? map->controller() : nullptr;
  if (!map || !save || !gc || KiwamiBattleNo < 0 || KiwamiBattleNo > kEndlessHall) return;
  const SaveData& rec = save->SaveDataClass;
  // Number 3 takes the day counts from the record; 0 to 2 index the array, which the range check
  // above keeps in bounds.
  const std::string question = KiwamiBattleNo == kEndlessHall
                                   ? "無限の間に行きますか？\n現在進行日数　" + std::to_string(rec.MNowDay) +
                                         "日\n最大進行日数　" + std::to_string(rec.MMaxDay) + "日"
                                   : kBossQuestions[size_t(KiwamiBattleNo)];
  SetText(map->KiwamiBattleSelectTx, question);
  gc->KiwamiBattleNo = KiwamiBattleNo;
  SetShown(map->KiwamiSelectList, false);
  SetShown(map->KiwamiDecideBox, true);
  map->PlaySE(0);
}

}  // namespace kagura
