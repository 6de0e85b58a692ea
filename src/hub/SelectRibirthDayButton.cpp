/*
 * Labels one day entry with its number and hands a tap on it to the hub controller together with
 * that number.
 */
#include "hub/SelectRibirthDayButton.h"

#include <string>

#include "hub/MapController.h"
#include "platform/Ui.h"

namespace kagura {

void SelectRibirthDayButton::SelectRibirthDayButtonStart() {
  SetText(SelectRibirthDayTx, std::to_string(Ribirthday) + "日目");
}

void SelectRibirthDayButton::SelectRibirthDayButtonFunk() {
  if (auto map = MapControllerScript.lock()) map->SelectRibirthDay(Ribirthday);
}

}  // namespace kagura
