#pragma once
// The fixed game data: both heroes' skills, equipment kinds, options, red
// treasure stat-ups, rebirth benefits, power-up-bar upgrades and special-box
// rewards. Filled once at start-up and read-only afterwards; every row is
// addressed by its own number, which equals its index.
#include <array>
#include <string>
#include <vector>

namespace kagura {

struct SkillItemData {
  // One skill row; the samurai and the shrine maiden share this layout.
  struct SkillRecord {
    SkillRecord(int skillno, std::string skillname, std::string target, int damage, float breakk, int cooltime, int hp,
                int atk, int def, int speed, int dodge, int critical, int reirecover, int reicost,
                int AddSkillEffectVal0, int AddSkillEffectVal1, std::string explanation, std::string addeff1,
                std::string addeff2);

    int SkillNo;
    std::string SkillName;
    std::string Target;
    int Damage;
    float Break;
    int CoolTime;
    std::array<int, 7> Status;
    int ReiCost;
    std::array<int, 7> AddSkillEffectVal;
    std::string AddSkillEffect1;
    std::string AddSkillEffect2;
    std::string Explanation;
  };

  struct SaSkillData {
    static const std::vector<SkillRecord>& Skills;
    static void SetSkill();
  };

  struct MiSkillData {
    static const std::vector<SkillRecord>& Skills;
    static void SetSkill();
  };

  struct ItemData {
    int ItemNo;
    int Type;
    std::string ItemName;
    std::array<int, 7> Status;

    static const std::vector<ItemData>& Items;
    static void SetItem();
  };

  struct OpData {
    int OpNo;
    int Val;
    std::string Explanation;

    static const std::vector<OpData>& Ops;
    static void SetOp();
  };

  struct RedTresureStatuUp {
    int No;
    int StatusUp;
    std::string Explanation;

    static const std::vector<RedTresureStatuUp>& RedTresureStatuUps;
    static void SetRedTresureStatusUp();
  };

  struct RibirthBenefit {
    int No;
    int IncStatusVal;
    std::string Explanation;
    int FirstMagatamaVal;
    int IncMagatamaVal;
    int MaxLv;

    static const std::vector<RibirthBenefit>& RibirthBenefits;
    static void SetRibirthBenefit();
    // What benefit no gives at the levels bought (RiUp): level × its value; 0 outside the tables.
    static int Total(const std::vector<int>& RiUp, int no);
  };

  struct RBarSuccessEff {
    int No;
    int IncVal;
    int IncMaxVal;
    int FirstMoneyVal;
    int FirstMagatamaVal;
    int IncMoneyVal;
    int IncMagatamaVal;
    int MaxLv;

    static const std::vector<RBarSuccessEff>& RBSE;
    static void SetRBarSuccessEff();
  };

  struct SpecialBox {
    int No;
    std::string Explanation;

    static const std::vector<SpecialBox>& SpecialBoxs;
    static void SetSpecialBox();
  };

  // Fills every table once; does nothing when the item table already holds
  // rows, so a second start-up object cannot duplicate them.
  static void FillAll();

  // Row lookups that tolerate numbers read from a damaged save: nullptr for a
  // row that does not exist.
  static const SkillRecord* SaSkill(int no);
  static const SkillRecord* MiSkill(int no);
  static const ItemData* Item(int no);
  static const OpData* Op(int no);
  static const RibirthBenefit* Benefit(int no);
};

}  // namespace kagura
