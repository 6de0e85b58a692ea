/*
 * Passes taps on a learned-skill entry to the map controller and applies the highlight colour and
 * equip mark its callers choose.
 */
#include "hub/SkillButtonData.h"

#include "hub/MapController.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"

namespace kagura {

void SkillButtonData::SkillButtonTouchFunk() {
  if (auto map = MapControllerScript.lock()) map->SkillEntryTouched(*this);
}

void SkillButtonData::SetColor(const Color& color) {
  if (auto img = ButtonImage.lock()) img->color = color;
}

void SkillButtonData::SetEquipMark(bool shown) {
  GameObject* mark = Lookup(&gameObject(), "skill entry").At("E");
  if (!mark) return;
  mark->SetActive(shown);
  auto map = MapControllerScript.lock();
  // Character 0 uses the colour of slot 0, the other hero that of slot 4.
  if (auto* t = mark->GetComponent<Text>(); t && map) t->color = map->EquipMarkColor(Character == 0 ? 0 : 4);
}

}  // namespace kagura
