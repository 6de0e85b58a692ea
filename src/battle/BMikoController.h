#pragma once
// The shrine maiden in battle: her five skill slots and their buttons, the
// start of her turn, the auto-battle choice, her normal attack and her spells'
// routines. Every action of hers is cast from where she stands.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "battle/BaseCharacter.h"

namespace kagura {

class BMikoController : public BaseCharacter {
 public:
  static constexpr int kSlots = 5;

  void MikoStart();
  void MyTurnFunk();
  int MiSkillCostCal(int skillNo) const;
  void MiAutoATKGetRedy();
  void MiSkillGetRedy(int SkillNo);
  void MiNATKGetRedy();
  // Whether a skill number has its routine in this build; a slot holding any other
  // number binds nothing and its button stays hidden.
  static bool SkillImplemented(int skillNo);

  // Starters run through ATKAction.
  void MikoNATK();
  void MikoShinkouYaarashi();
  void MikoShouKon();
  void MikoKouBounoZin();
  void MikoTumuziKaze();
  void MikoYuukonRanbu();
  void MikoExplodeRen();
  void MikoYataGarasu();
  void MikoTamashiOkuri();
  void MikoShuurei();
  void MikoKaminoSabaki();
  void MikoAratamaShourai();
  void MikoSintakunoGi();
  void MikoOniGouka();
  void MikoKooriGeshiki();
  void MikoRaisengeki();

  // --- fields, in declaration order
  Ref<GameObject> DangoObj, SackObj, HazyatouSaya;
  int SkillCount = kSlots;
  std::array<std::function<void()>, kSlots> MiATKGetRedyAction{};
  std::array<ATKPosition, kSlots> MiSkillATKPosition{};
  std::array<int, kSlots> MiSkillCoolTime{};
  std::vector<int> MiSkillNoList;
  std::array<Ref<GameObject>, kSlots> SkillButtonObj{}, SkillHideImage{};
  std::array<Ref<Text>, kSlots> RemainCoolTime{};
  std::array<bool, kSlots> SkillButtonTouch{true, true, true, true, true};
  Ref<GameObject> EffMiNATK, EffShinkouYaarashi, EffTumuziKaze, EffYataGarasu, EffKamiNoSabaki, EffOnigouka, EffShouKon,
      EffYuukonRanbu, EffTamashiOkuri, EffAratamaShourai, EffAratamaShouraiNear, EffKooriGeshiki, EffExplodeRen,
      EffKouBounoZin, EffShuurei, EffSintakunoGi, EffRaisengeki, EffLvUp;
  std::array<Ref<GameObject>, 7> EffStatuUp{};

 protected:
  void LevelUpEffectPlay() override;

 private:
  int SlotSkill(int slot) const;
  void BindSlot(int slot);
  // A buff and its status-up effect on her and then on the samurai, fallen or not.
  void BuffBothHeroes(int stat, int ratio, int value, const std::string& name);
  // Armed when its bonus is there and the target is not broken yet.
  bool FollowUpArmed(int skillNo, const Ref<GameObject>& target) const;
  // The target was broken by the main hit and still stands.
  static bool BrokenAndStanding(const Ref<GameObject>& target);
  void BackGround(int allBlack);

  // MikoSpells.cpp
  Routine NATK();
  Routine ShinkouYaarashi();
  Routine ShouKon();
  Routine KouBounoZin();
  Routine TumuziKaze();
  Routine YuukonRanbu();
  Routine ExplodeRen();
  Routine YataGarasu();
  Routine TamashiOkuri();
  Routine Shuurei();
  Routine KaminoSabaki();
  Routine AratamaShourai();
  Routine SintakunoGi();
  // MikoSpecials.cpp
  Routine Onigouka();
  Routine KooriGeshiki();
  Routine Raisengeki();
  // What every special leaves when it has returned: the gauge spent, the samurai's buff and glow.
  void SpecialAftermath(int skillNo);
};

}  // namespace kagura
