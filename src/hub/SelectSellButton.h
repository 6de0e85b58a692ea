#pragma once
// One entry of the selection-selling lists: a level limit (10, 20 … 150) or a
// rank limit (0-3). Tapping it sets that limit for selling by selection.
#include "platform/Component.h"

namespace kagura {

class MapController;
class Text;

class SelectSellButton : public Component {
 public:
  // Writes the entry's label: the level, or the rank's name.
  void SelectSellButtonStart();
  // The tap: sets the limit, closes its list and names it on the list's button.
  void SelectSellButtonFunk();

  int Lv = 0;
  int Rank = 0;
  int SelectSellKind = 0;  // 0 level entry, 1 rank entry
  Ref<Text> SelectSellTx;
  Ref<MapController> MapControllerScript;
};

}  // namespace kagura
