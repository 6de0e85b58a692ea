// The stat formulas and item texts of GameController: levels, rewards, skill
// power, equipment totals, rank names and prices, descriptive texts, sorting.
// Every number read from the record may come from a damaged or old save, so
// each index is checked and an out-of-range one counts as nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/SaveData.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/Ui.h"

namespace kagura {

namespace {

using Skill = SkillItemData::SkillRecord;

// A float truncated toward zero; NaN and values beyond int give 0 or the int limit.
int Trunc(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.f) return INT_MAX;
  if (v <= -2147483648.f) return INT_MIN;
  return int(v);
}

const Skill* HeroSkill(int Character, int SkillNo) {
  if (Character == 0) return SkillItemData::SaSkill(SkillNo);
  if (Character == 1) return SkillItemData::MiSkill(SkillNo);
  return nullptr;
}

const std::vector<int>* HeroSkillLevels(const SaveJson* s, int Character) {
  if (!s || (Character != 0 && Character != 1)) return nullptr;
  return Character == 0 ? &s->SaveDataClass.SaSkillList : &s->SaveDataClass.MiSkillList;
}

int SkillLevel(const SaveJson* s, int Character, int SkillNo) {
  const std::vector<int>* levels = HeroSkillLevels(s, Character);
  return levels ? At(*levels, SkillNo) : 0;
}

float RankFactor(int Rank) {
  static constexpr float kFactors[] = {0.85f, 0.95f, 1.05f, 1.2f};
  return Rank >= 0 && Rank < 4 ? kFactors[Rank] : 1.f;
}

void AddAt(std::vector<int>& list, int i, int v) {
  if (i >= 0 && size_t(i) < list.size()) list[size_t(i)] += v;
}

void AddSkillBonus(std::vector<std::array<int, 2>>& grid, int Character, int SkNo, int SkEff) {
  if (SkNo < 0 || SkEff < 0 || SkEff > 1 || size_t(SkNo) >= grid.size()) return;
  if (const Skill* sk = HeroSkill(Character, SkNo))
    grid[size_t(SkNo)][size_t(SkEff)] += sk->AddSkillEffectVal[size_t(SkEff)];
}

// One worn item's share of a hero's totals, option sums and skill-bonus grid.
void AddWornItem(const GameController& gc, const GetItemData& it, int Character, std::array<int, 7>& st,
                 std::vector<int>& ops, std::vector<std::array<int, 2>>& grid) {
  for (int k = 0; k <= 3; ++k) st[size_t(k)] += gc.EachStatusCal(k, it.Name, it.Lv, it.Rank);
  for (int o : it.OpList) {
    if (o >= 0 && o <= 6) st[size_t(o)] += gc.OpStatuCal(o, it.Lv);
    if (const SkillItemData::OpData* op = SkillItemData::Op(o)) AddAt(ops, o, op->Val);
  }
  AddSkillBonus(grid, Character, it.SkNo1, it.SkEff1);
  AddSkillBonus(grid, Character, it.SkNo2, it.SkEff2);
}

// The skill table that describes an item kind's bonuses: samurai gear up to type 2.
const Skill* ItemBonusSkill(int type, int SkNo) {
  return type <= 2 ? SkillItemData::SaSkill(SkNo) : SkillItemData::MiSkill(SkNo);
}

// " (name) label\n" for a bonus, or nothing for a missing skill or a slot other than 0 and 1.
std::string BonusLine(int type, int SkNo, int SkEff) {
  if (SkNo < 0 || (SkEff != 0 && SkEff != 1)) return "";
  const Skill* sk = ItemBonusSkill(type, SkNo);
  if (!sk) return "";
  return " (" + sk->SkillName + ") " + (SkEff == 0 ? sk->AddSkillEffect1 : sk->AddSkillEffect2) + "\n";
}

}  // namespace

SaveJson* GameController::save() const {
  if (auto s = SaveJsonScript.lock()) return s.get();
  return SaveJson::Of(world());
}

const GetItemData* GameController::SlotItem(int slot) const {
  const SaveJson* s = save();
  if (!s || slot < 0 || size_t(slot) >= s->SaveDataClass.EquipItemNo.size()) return nullptr;
  return s->SaveDataClass.FindItem(s->SaveDataClass.EquipItemNo[size_t(slot)]);
}

// --- levels and rewards

int GameController::LvCal(int Character) const {
  const SaveJson* s = save();
  return s ? s->LvCal(Character) : 0;
}

int GameController::NeedExp(int Lv) const {
  if (Lv <= 0) return 0;
  return Trunc(std::pow(float(Lv), 2.85f));
}

int GameController::ExpCal(int Lv) const { return 3 * Lv + 1; }

int GameController::GetMoneyCal(int Lv) const { return Lv; }

int GameController::SkillDamageCal(int Character, int SkillNo) const {
  const Skill* sk = HeroSkill(Character, SkillNo);
  if (!sk) return 0;
  const SaveJson* s = save();
  const float L = float(SkillLevel(s, Character, SkillNo));
  const int bonus = s ? SkillItemData::RibirthBenefit::Total(s->SaveDataClass.RiUp, Character == 0 ? 1 : 2) : 0;
  return Trunc((L / 20.f + 1.f) * float(sk->Damage) + float(bonus));
}

float GameController::SkillBreakCal(int Character, int SkillNo) const {
  const Skill* sk = HeroSkill(Character, SkillNo);
  if (!sk) return 0.f;
  const int O = At(Character == 0 ? SaEquipOpArray : MiEquipOpArray, 19);
  return sk->Break * float(O + 100) / 100.f;
}

int GameController::SkillStatusVal(int Character, int SkillNo, int EachStatus) const {
  const Skill* sk = HeroSkill(Character, SkillNo);
  if (!sk || EachStatus < 0 || EachStatus >= 7) return 0;
  const int S = sk->Status[size_t(EachStatus)];
  if (Character == 0 && SkillNo == 41) return SkillLevel(save(), Character, SkillNo) * S;
  // The chain blast's routine boosts the critical rate by 30, not its table's 40.
  if (Character == 1 && SkillNo == 12 && EachStatus == 5) return 30;
  return S;
}

int GameController::SkillCostCal(int Character, int SkillNo) const {
  const Skill* sk = HeroSkill(Character, SkillNo);
  if (!sk) return 0;
  return (100 - At(Character == 0 ? SaEquipOpArray : MiEquipOpArray, 9)) * sk->ReiCost / 100;
}

// --- equipment totals

int GameController::EachStatusCal(int EachStatus, int ItemName, int Lv, int Rank) const {
  const SkillItemData::ItemData* item = SkillItemData::Item(ItemName);
  if (!item || EachStatus < 0 || EachStatus > 3) return 0;
  const float f = RankFactor(Rank);
  const float B = float(item->Status[size_t(EachStatus)]);
  if (EachStatus == 0) return Trunc(f * B * float(Lv)) / 2;
  return Trunc((float(Lv) / 10.f + 1.f) * (f * B)) / 2;
}

int GameController::OpStatuCal(int EachStatus, int Lv) const {
  const SkillItemData::OpData* op = SkillItemData::Op(EachStatus);
  if (!op || EachStatus > 6) return 0;
  const int V = op->Val;
  if (EachStatus == 0) return Lv * V / 2;
  if (EachStatus <= 3) return Trunc((float(Lv) / 10.f + 1.f) * float(V)) / 2;
  return V;
}

void GameController::EquipStatusCal(std::array<int, 7>& equipstatus, int Character) {
  // 1. Clear.
  equipstatus.fill(0);
  if (Character != 0 && Character != 1) return;
  const bool sa = Character == 0;
  std::vector<int>& ops = sa ? SaEquipOpArray : MiEquipOpArray;
  std::vector<std::array<int, 2>>& grid = sa ? SaEquipSkillOpArray : MiEquipSkillOpArray;
  ops.assign(size_t(std::max(OpCount, 0)), 0);
  grid.assign((sa ? SkillItemData::SaSkillData::Skills : SkillItemData::MiSkillData::Skills).size(), {0, 0});
  // 2, 3. The level base.
  const int L = LvCal(Character);
  equipstatus = {1000 + (L * 100) / 2, 25, 25, 25, 0, 0, sa ? 5 : 7};
  for (int k = 1; k <= 3; ++k) equipstatus[size_t(k)] += ((L / 10) * 100 + 100) / 2;
  // 4. The four slots.
  const SaveJson* s = save();
  const int g = sa ? 0 : 4;
  for (int slot = g; slot < g + 4; ++slot) {
    // A slot whose number matches no owned item counts as empty: no stats, options or bonuses.
    if (const GetItemData* item = SlotItem(slot)) AddWornItem(*this, *item, Character, equipstatus, ops, grid);
    // 5. Red-treasure points, added once per slot (so four times in all). This is not part of
    // the item lookup: it runs for an empty slot too, so the totals of a fully equipped hero
    // stay what they always were.
    if (s)
      for (int k = 0; k <= 3; ++k) equipstatus[size_t(k)] += At(s->SaveDataClass.TSUp, g + k);
  }
}

// --- names, colours, prices

std::string GameController::StatusName(int EachStatus) const {
  static const char* const kNames[] = {"体　力", "攻撃力", "守備力", "素早さ", "回避率", "会心率", "技回復"};
  return EachStatus >= 0 && EachStatus < 7 ? kNames[EachStatus] : "";
}

std::string GameController::RankNameDecide(int Rank) const {
  static const char* const kNames[] = {"並", "優", "秀", "名品"};
  return Rank >= 0 && Rank < 4 ? kNames[Rank] : "";
}

Color GameController::RankColorChange(int Rank) const {
  return Rank >= 0 && size_t(Rank) < RankColors.size() ? RankColors[size_t(Rank)] : Color{};
}

float GameController::RankMoneyChange(int Rank) const {
  static constexpr float kFactors[] = {0.6f, 0.9f, 1.2f, 1.8f};
  return Rank >= 0 && Rank < 4 ? kFactors[Rank] : 1.f;
}

// --- texts

std::string GameController::SkillExplainTx(int Character, int SkillNo) const {
  const Skill* sk = HeroSkill(Character, SkillNo);
  if (!sk) return "";
  std::string tx = sk->Explanation;
  // One line per stat the skill changes, with what its routine adds at the level shown: the
  // rates and the percent buffs in percent, the skill points restored as a count.
  for (int k = 0; k < 7; ++k) {
    if (sk->Status[size_t(k)] < 1) continue;
    const std::string v = std::to_string(SkillStatusVal(Character, SkillNo, k));
    if (Character == 0 && SkillNo == 12)
      tx += "\n体力回復 " + v + "%";
    else
      tx += "\n" + StatusName(k) + " +" + v + (k == 6 ? "" : "%");
  }
  return tx;
}

void GameController::OpListTxChange(const std::vector<int>& OpList, Text* ChangeText, int Lv) const {
  if (!ChangeText) return;
  std::string tx = "<color=#CB7C37><size=36>能力強化</size><color=#FFFFFF>\n";
  for (int o : OpList) {
    const SkillItemData::OpData* op = SkillItemData::Op(o);
    if (!op) continue;
    tx += " ・" + op->Explanation;
    if (o <= 3)
      tx += std::to_string(OpStatuCal(o, Lv)) + "\n";
    else if (o == 6 || o == 7 || o == 15 || o == 18)
      tx += std::to_string(op->Val) + "\n";
    else if (o == 10 || o == 11)
      tx += "\n";
    else
      tx += std::to_string(op->Val) + "%\n";
  }
  ChangeText->text = tx;
}

void GameController::SkillOpTxChange(int Name, int SkNo1, int SkNo2, int SkEff1, int SkEff2, Text* ChangeText) const {
  const SkillItemData::ItemData* item = SkillItemData::Item(Name);
  // Orbs fit either hero, so they carry no skill-bonus block.
  if (!ChangeText || !item || item->Type == 3) return;
  ChangeText->text += "<color=#CB7C37><size=36>技強化</size><color=#FFFFFF> \n";
  ChangeText->text += BonusLine(item->Type, SkNo1, SkEff1);
  ChangeText->text += BonusLine(item->Type, SkNo2, SkEff2);
}

// --- sorting

void GameController::ItemSort(int SortNo) {
  SaveJson* s = save();
  if (!s) return;
  auto& items = s->SaveDataClass.GetItemList;
  // Equal keys may change places, but the same way on every build: std::sort's order of
  // equal items differs between standard libraries, and the same seed must give the same
  // save on the desktop and in the browser.
  if (SortNo == 0)
    std::stable_sort(items.begin(), items.end(),
                     [](const GetItemData& a, const GetItemData& b) { return a.Lv > b.Lv; });
  else if (SortNo == 1)
    std::stable_sort(items.begin(), items.end(),
                     [](const GetItemData& a, const GetItemData& b) { return a.Rank > b.Rank; });
  else if (SortNo == 2)
    std::stable_sort(items.begin(), items.end(),
                     [](const GetItemData& a, const GetItemData& b) { return a.Name < b.Name; });
}

}  // namespace kagura
