#pragma once
// One entry of the owned-skill list: a learned skill of one hero, with its name
// and the "E" mark while the hero has it in a skill slot.
#include "platform/Color.h"
#include "platform/Component.h"

namespace kagura {

class Image;
class MapController;

class SkillButtonData : public Component {
 public:
  // The tap: highlights the entry and shows the skill in the selected-skill box.
  void SkillButtonTouchFunk();
  void SetColor(const Color& color);
  // Shows or hides the "E" mark, in the hero's colour.
  void SetEquipMark(bool shown);

  int Character = 0;
  int SkillNo = 0;
  int Lv = 0;
  Ref<Image> ButtonImage;
  Ref<MapController> MapControllerScript;
};

}  // namespace kagura
