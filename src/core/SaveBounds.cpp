/*
 * Ties the saved counters to their ranges in one table and adds to a counter so that the sum stops
 * at its range instead of wrapping.
 */
#include "core/SaveBounds.h"

#include <algorithm>

namespace kagura {

// Each row sets exactly one of the two member pointers and leaves the other null, so code walking
// the table must test which it has; a list's bound is meant for its elements.
const std::array<SaveBounds::Counter, 16> SaveBounds::Counters = {{
    {"NowDay", &SaveData::NowDay, nullptr, Day},
    {"MNowDay", &SaveData::MNowDay, nullptr, Day},
    {"MaxDay", &SaveData::MaxDay, nullptr, MaxDay},
    {"MMaxDay", &SaveData::MMaxDay, nullptr, MaxDay},
    {"ClearDays", &SaveData::ClearDays, nullptr, ClearDays},
    {"Money", &SaveData::Money, nullptr, Amount},
    {"Maga", &SaveData::Maga, nullptr, Amount},
    {"PExp", nullptr, &SaveData::PExp, Amount},
    {"MLv", nullptr, &SaveData::MLv, HeroLv},
    {"SP", nullptr, &SaveData::SP, Count},
    {"RTBox", &SaveData::RTBox, nullptr, Count},
    {"TSUp", nullptr, &SaveData::TSUp, Count},
    {"SaSkillList", nullptr, &SaveData::SaSkillList, SkillLv},
    {"MiSkillList", nullptr, &SaveData::MiSkillList, SkillLv},
    {"GetItemSum", &SaveData::GetItemSum, nullptr, ItemNo},
    {"AudioVol", nullptr, &SaveData::AudioVol, {0, 100}},
}};

int SaveBounds::Add(int value, long long amount, SaveBound bound) {
  // A counter out of its bound (a record not repaired) is never moved further out.
  const long long sum = (long long)value + amount;
  // The range is widened to take in the old value, so the result fits an int. With 0 to 1000000,
  // 999990 plus 50 gives 1000000; a stray -5 plus 3 gives -2, and -5 minus 3 stays -5.
  return int(std::clamp(sum, std::min<long long>(bound.lo, value), std::max<long long>(bound.hi, value)));
}

}  // namespace kagura
