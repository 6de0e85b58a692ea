#pragma once
// One node of a hero's skill tree. Its colour says whether the skill is learned,
// its name is greyed while the skill below it is not, and an ultimate skill
// still hidden shows "奥義" instead of its name. Tapping it explains the skill.
#include "platform/Color.h"
#include "platform/Component.h"

namespace kagura {

class Image;
class MapController;
class SaveJson;
class Text;

class SkillTreeButton : public Component {
 public:
  // Colours and names the node from the hero's learned levels.
  void SkillTreeButtonStart();
  // The tap.
  void SKillExplainBoxEachAppear();
  void ButtonImageChangeColor(const Color& ButtonColor);
  void SkillNameChangeColor(const Color& SkillNameColor);

  int Character = -1;
  int SkillNo = -1;
  Ref<Image> ButtonImage;
  Ref<Text> SkillNameTx;
  Ref<MapController> MapControllerScript;
  Ref<SaveJson> SaveJsonScript;
};

}  // namespace kagura
