#pragma once
// The hub scene's controller: shows money and magatama, holds the hub's lists,
// and starts the next battle.
#include <vector>

#include "platform/Component.h"

namespace kagura {

class GameController;
class SaveJson;
class SkillItemButtonData;
class Text;

class MapController : public Component {
 public:
  void Start() override;
  void Update() override;

  // Rewrites the money and magatama labels from the record.
  void MoneyTxChange();
  void BattleButton();
  void ConfigPanelOpen();

  Ref<GameController> GameControllerScript;
  Ref<SaveJson> SaveJsonScript;
  Ref<Text> MoneyTx, MagaTx;
  // The eight shop offers, in list order.
  std::vector<Ref<SkillItemButtonData>> BuyItemButtonDataList;
  bool TouchEnable = true;
};

}  // namespace kagura
