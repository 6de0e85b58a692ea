#pragma once
// The bounds of the saved counters: the loader holds a file's numbers to them,
// and every addition in play saturates at them, so that what play writes is
// never what the next start has to repair. Far beyond what play reaches; within
// them a day's rewards, a level's stats, a rebirth's magatama (1.2 times, doubled
// by an advertisement) and the next item number all fit an int.
#include <array>
#include <vector>

#include "core/SaveData.h"

namespace kagura {

struct SaveBound {
  int lo, hi;
};

struct SaveBounds {
  static constexpr SaveBound Day{1, 1'000'000};  // days start at 1
  static constexpr SaveBound MaxDay{0, 1'000'000};
  static constexpr SaveBound ClearDays{0, 100'000'000};
  static constexpr SaveBound Amount{0, 1'000'000'000};  // money, magatama, experience
  static constexpr SaveBound Count{0, 1'000'000};       // skill points, boxes, red-treasure points
  static constexpr SaveBound HeroLv{0, 2'000};          // above the level of the largest experience
  static constexpr SaveBound SkillLv{0, 10};
  static constexpr SaveBound ItemNo{0, 1'000'000'000};

  // One saved counter: a number or a list of them, and its bound.
  struct Counter {
    const char* key;
    int SaveData::* number;
    std::vector<int> SaveData::* list;
    SaveBound bound;
  };
  static const std::array<Counter, 16> Counters;

  // value + amount within the bound; a value already beyond it is not moved further.
  static int Add(int value, long long amount, SaveBound bound);
};

}  // namespace kagura
