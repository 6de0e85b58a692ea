// Repair of a parsed record on SaveJson: lists brought to the tables' sizes,
// choices to their ranges, and every number to bounds that play cannot pass,
// so that no formula that adds to or multiplies a saved number overflows.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"

namespace kagura {

namespace {

using T = SkillItemData;

constexpr int kMaxItemNo = SaveBounds::ItemNo.hi;

// Counts whatever the file held that the repair had to drop or change.
class Repairer {
 public:
  explicit Repairer(SaveData& d) : d_(d) {}
  bool Run();

 private:
  void Bound(int& v, int lo, int hi) {
    const int b = std::clamp(v, lo, hi);
    changed_ |= b != v;
    v = b;
  }
  void Bound(std::vector<int>& list, int lo, int hi) {
    for (int& v : list) Bound(v, lo, hi);
  }
  // A choice out of its range goes back to its first-run value.
  void Choice(int& v, int lo, int hi, int reset) {
    if (v >= lo && v <= hi) return;
    v = reset;
    changed_ = true;
  }
  // Entry i of a table-sized list, bounded by the level cap of row i.
  template <class Row>
  void BoundRows(std::vector<int>& list, const std::vector<Row>& rows, int lo) {
    for (size_t i = 0; i < rows.size() && i < list.size(); ++i) Bound(list[i], lo, rows[i].MaxLv);
  }
  template <class P>
  void Drop(std::vector<P>& list, bool (*unknown)(const P&)) {
    changed_ |= std::erase_if(list, unknown) != 0;
  }

  void PadLists();
  void BoundNumbers();
  void RepairItem(GetItemData& it);
  void NumberItems();

  SaveData& d_;
  bool changed_ = false;
};

// A list shorter than its size is padded with the first-run values of the missing entries;
// that is how older files grow, so it changes nothing they held.
void Pad(std::vector<int>& list, size_t size, int (*firstRun)(size_t)) {
  for (size_t i = list.size(); i < size; ++i) list.push_back(firstRun(i));
}

int Zero(size_t) { return 0; }
int One(size_t) { return 1; }
int FirstSlot(size_t i) { return i == 0 ? 0 : -1; }
int FirstSkill(size_t i) { return i == 0 ? 1 : 0; }

void Repairer::PadLists() {
  Pad(d_.AudioVol, 2, [](size_t i) { return i == 0 ? 30 : 100; });
  Pad(d_.Event, 30, Zero);
  Pad(d_.Tutorial, 15, Zero);
  Pad(d_.EndCon, 30, Zero);
  Pad(d_.PExp, 2, One);
  Pad(d_.MLv, 2, One);
  Pad(d_.SP, 2, [](size_t) { return 3; });
  Pad(d_.RBarEffI, T::RBarSuccessEff::RBSE.size(), One);
  Pad(d_.RBarEffM, T::RBarSuccessEff::RBSE.size(), One);
  Pad(d_.TSUp, T::RedTresureStatuUp::RedTresureStatuUps.size(), Zero);
  Pad(d_.RiUp, T::RibirthBenefit::RibirthBenefits.size(), Zero);
  Pad(d_.SaSkillList, T::SaSkillData::Skills.size(), FirstSkill);
  Pad(d_.MiSkillList, T::MiSkillData::Skills.size(), FirstSkill);
  Pad(d_.SaEqipSkill, 9, FirstSlot);
  Pad(d_.MiEqipSkill, 9, FirstSlot);
  Pad(d_.EquipItemNo, 8, [](size_t i) { return int(i); });
}

void Repairer::BoundNumbers() {
  // Settings pick toggles and speeds.
  Choice(d_.Gra, 0, 2, 0);
  Choice(d_.Eff, 0, 1, 0);
  Choice(d_.TimeSpeed, 0, 2, 0);
  // Days pick enemy tables and start at 1; a missing day (0) is no loss.
  d_.NowDay = std::max(d_.NowDay, 1);
  d_.MNowDay = std::max(d_.MNowDay, 1);
  // Volumes, days, amounts, counts and levels: the bounds that play saturates at.
  for (const SaveBounds::Counter& c : SaveBounds::Counters) {
    if (c.number) Bound(d_.*c.number, c.bound.lo, c.bound.hi);
    if (c.list) Bound(d_.*c.list, c.bound.lo, c.bound.hi);
  }
  // Levels stop at their tables' caps.
  BoundRows(d_.RBarEffI, T::RBarSuccessEff::RBSE, 1);
  BoundRows(d_.RBarEffM, T::RBarSuccessEff::RBSE, 1);
  BoundRows(d_.RiUp, T::RibirthBenefit::RibirthBenefits, 0);
  const int skills = int(T::SaSkillData::Skills.size());
  for (auto* slots : {&d_.SaEqipSkill, &d_.MiEqipSkill})
    for (int& s : *slots) Choice(s, -1, skills - 1, -1);
}

// An item as loot makes it: a known kind and rank, levels 1..100, known bonuses and options,
// no more options than there are kinds of them.
void Repairer::RepairItem(GetItemData& it) {
  const int skills = int(T::SaSkillData::Skills.size());
  Bound(it.Lv, 1, SaveJson::kMaxItemLv);
  Bound(it.Rank, 0, 3);
  Choice(it.SkNo1, -1, skills - 1, -1);
  Choice(it.SkNo2, -1, skills - 1, -1);
  Drop<int>(it.OpList, [](const int& o) { return !T::Op(o); });
  if (it.OpList.size() > T::OpData::Ops.size()) {
    it.OpList.resize(T::OpData::Ops.size());
    changed_ = true;
  }
}

// New items take GetItemSum and must never reuse an owned number. A number outside
// 0 .. kMaxItemNo - 1 is given a new one, and the slots that wore it follow. Where the counter
// would end above half its bound, every item is numbered again from 0 in list order, so that
// loot never runs the next number into the bound: a repaired record played on and saved is
// not repaired again, nor is a repaired one repaired twice.
void Repairer::NumberItems() {
  constexpr long long kRoom = kMaxItemNo / 2;
  auto valid = [](const GetItemData& it) { return it.No >= 0 && it.No < kMaxItemNo; };
  long long next = d_.GetItemSum;
  int renumbered = 0;
  for (const auto& it : d_.GetItemList) {
    if (valid(it))
      next = std::max(next, (long long)it.No + 1);
    else
      ++renumbered;
  }
  const bool compact = next + renumbered > kRoom;
  if (compact) next = 0;
  // Each slot follows its item once, even where one item's new number is another's old one.
  std::vector<bool> followed(d_.EquipItemNo.size(), false);
  for (auto& it : d_.GetItemList) {
    if (!compact && valid(it)) continue;
    const int no = int(next++);
    if (no == it.No) continue;
    for (size_t s = 0; s < d_.EquipItemNo.size(); ++s)
      if (!followed[s] && d_.EquipItemNo[s] == it.No) {
        d_.EquipItemNo[s] = no;
        followed[s] = true;
      }
    it.No = no;
    changed_ = true;
  }
  // Raised to cover the items (an older file) changes nothing; lowered, it does.
  changed_ |= next < d_.GetItemSum;
  d_.GetItemSum = int(next);
}

bool Repairer::Run() {
  PadLists();
  BoundNumbers();
  // An unknown kind cannot be shown or worn; past the loader's bound the list is not play's.
  Drop<GetItemData>(d_.GetItemList, [](const GetItemData& it) { return !T::Item(it.Name); });
  if (d_.GetItemList.size() > kMaxSavedItems) {
    d_.GetItemList.resize(kMaxSavedItems);
    changed_ = true;
  }
  for (auto& it : d_.GetItemList) RepairItem(it);
  NumberItems();
  return changed_;
}

}  // namespace

bool SaveJson::Repair(SaveData& data) { return Repairer(data).Run(); }

}  // namespace kagura
