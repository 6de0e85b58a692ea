/*
 * Fills in and answers one entry of the two sell-limit lists, with SelectSellKind choosing between
 * level and rank in both methods.
 */
#include "hub/SelectSellButton.h"

#include "core/GameController.h"
#include "hub/MapController.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace kagura {

void SelectSellButton::SelectSellButtonStart() {
  auto map = MapControllerScript.lock();
  GameController* gc = map ? map->controller() : nullptr;
  // The rank name comes from the game controller, so without one a rank entry's label is empty; a
  // level entry needs no lookup.
  SetText(SelectSellTx, SelectSellKind == 0 ? std::to_string(Lv) : gc ? gc->RankNameDecide(Rank) : "");
}

void SelectSellButton::SelectSellButtonFunk() {
  auto map = MapControllerScript.lock();
  if (!map) return;
  map->PlaySE(0);
  GameController* gc = map->controller();
  if (SelectSellKind == 0) {
    map->SellLv = Lv;
    SetShown(map->SelectSellLvScroll, false);
    SetText(map->SelectSellLvTx, "Lv" + std::to_string(Lv));
  } else {
    map->SellRank = Rank;
    SetShown(map->SelectSellRankScroll, false);
    SetText(map->SelectSellRankTx, gc ? gc->RankNameDecide(Rank) : "");
  }
}

}  // namespace kagura
