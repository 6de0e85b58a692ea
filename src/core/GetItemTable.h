#pragma once
// The odds panel of the loot: how likely each option and skill bonus is, and
// which ones an item of the shown kind can carry.
#include <string>

#include "platform/Component.h"

namespace kagura {

class GameObject;
class Text;

class GetItemTable : public Component {
 public:
  void Start() override;

  // Writes the odds for ItemTableGetEquipType and shows the panel.
  void UpEffectTableButton();

  // The kind whose skill bonuses are listed: 0 samurai gear, 1 shrine-maiden gear, 2 orb.
  int ItemTableGetEquipType = 0;
  Ref<Text> GetItemTableTx;
  Ref<GameObject> GetItemTablePanel;

 private:
  GameObject* Overlay(const std::string& path) const;
  std::string OddsText() const;
};

}  // namespace kagura
