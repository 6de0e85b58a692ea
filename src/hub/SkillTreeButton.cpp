#include "hub/SkillTreeButton.h"

#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "platform/Ui.h"

namespace kagura {

namespace {

const Color kWhite{1.f, 1.f, 1.f, 1.f};

}  // namespace

void SkillTreeButton::SkillTreeButtonStart() {
  auto map = MapControllerScript.lock();
  // A node the tables do not have stays as the scene drew it.
  const SkillItemData::SkillRecord* skill = Character == 0   ? SkillItemData::SaSkill(SkillNo)
                                            : Character == 1 ? SkillItemData::MiSkill(SkillNo)
                                                             : nullptr;
  if (!map || !skill) return;
  const bool sa = Character == 0;
  const int level = map->SkillLevel(Character, SkillNo);
  if (level > 0) {
    ButtonImageChangeColor(sa ? map->SaNomalButtonColor : map->MiNomalButtonColor);
    SkillNameChangeColor(kWhite);
  } else {
    ButtonImageChangeColor(sa ? map->SaDarkButtonColor : map->MiDarkButtonColor);
  }
  // Tiers two to four are greyed until the skill below is learned.
  if (SkillNo >= 10 && SkillNo <= 34)
    SkillNameChangeColor(map->SkillLevel(Character, SkillNo - 10) > 0 ? kWhite : map->SkillNameDarkColor);
  std::string name = skill->SkillName;
  // An ultimate skill is a secret until it can be had: the samurai's once the skill
  // below it is learned, the shrine maiden's once the story grants it.
  if (SkillNo >= 36) {
    const bool hidden = sa ? map->SkillLevel(0, SkillNo - 10) <= 0 : level <= 0;
    if (hidden) name = "奥義";
  }
  SetText(SkillNameTx, name);
}

void SkillTreeButton::SKillExplainBoxEachAppear() {
  if (auto map = MapControllerScript.lock()) map->SkillExplainBoxAppear(Character, SkillNo);
}

void SkillTreeButton::ButtonImageChangeColor(const Color& ButtonColor) {
  if (auto img = ButtonImage.lock()) img->color = ButtonColor;
}

void SkillTreeButton::SkillNameChangeColor(const Color& SkillNameColor) {
  if (auto t = SkillNameTx.lock()) t->color = SkillNameColor;
}

}  // namespace kagura
