#pragma once
// One wake-up day of the rebirth's day list: shows its day and, when tapped,
// asks whether the heroes should wake on it.
#include "platform/Component.h"

namespace kagura {

class MapController;
class Text;

class SelectRibirthDayButton : public Component {
 public:
  // Writes the day into the label.
  void SelectRibirthDayButtonStart();
  void SelectRibirthDayButtonFunk();

  int Ribirthday = 1;
  Ref<Text> SelectRibirthDayTx;
  Ref<MapController> MapControllerScript;
};

}  // namespace kagura
