#pragma once
// One item entry of a hub list: a copy of an owned item or of a shop offer,
// with its icon, name, level, lock and "E" (equipped) mark. Pressing it
// highlights it; holding an owned entry for a second locks or unlocks it.
#include <vector>

#include "core/SaveData.h"
#include "platform/Color.h"
#include "platform/Component.h"

namespace kagura {

class Image;
class MapController;

class SkillItemButtonData : public Component {
 public:
  // The long press.
  void Update() override;

  // Pointer down: starts the long press and shows the item.
  void ItemButtonTouchFunk();
  // The press ended, or the pointer left the entry.
  void ItemButtonReleaseFunk();
  // The pointer came back onto the entry.
  void ItemButtonEnter();

  // Takes every field of the item and redraws the entry.
  void SetItem(const GetItemData& item);
  GetItemData Item() const;
  // Icon, name in its rank colour, level, lock icon and "E" mark from the fields.
  void Redraw();
  void SetColor(const Color& color);
  // Hides the "E" mark, or shows it in a slot's colour.
  void SetEquipMark(int slot);

  int No = 0;
  int Name = 0;  // item kind, a row of the item table
  int Lv = 0;
  int Rank = 0;
  int SkNo1 = 0;
  int SkEff1 = 0;
  int SkNo2 = 0;
  int SkEff2 = 0;
  int Lock = 0;
  std::vector<int> OpList;
  // A shop offer is bought, never locked; an owned entry is sold, equipped and locked.
  bool IsOffer = false;

  Ref<Image> ButtonImage;
  Ref<MapController> MapControllerScript;
  bool NowTouch = false;
  float TouchCount = 0.f;
  static constexpr float kLockSeconds = 1.f;
  // How far (canvas units) the entry may move under a held finger, as the list
  // scrolls, before the press no longer counts as holding it.
  static constexpr float kHoldSlack = 12.f;

 private:
  void ToggleLock();
  float CentreY() const;
  bool pressedThisTouch_ = false;  // pressed in the current touch, which has not ended
  float pressY_ = 0.f;
};

}  // namespace kagura
