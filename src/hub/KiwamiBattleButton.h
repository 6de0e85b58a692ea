#pragma once
// One choice of the extreme-battle panel: a re-fight of one of the three
// bosses (0-2) or the endless hall (3). A tap asks whether to go.
#include "platform/Component.h"

namespace kagura {

class MapController;
class SaveJson;

class KiwamiBattleButton : public Component {
 public:
  void Start() override;
  void KiwamiBattleButtonFunk(int KiwamiBattleNo);

  Ref<MapController> MapControllerScript;
  Ref<SaveJson> SaveJsonScript;

 private:
  void FindControllers();
};

}  // namespace kagura
