#pragma once
// The hub's list builder, on the content object of each scrolling list. For
// now it carries the list kind and the shop offer that the loot generator
// writes into it; the lists themselves are built with the hub's screens.
#include <vector>

#include "platform/Component.h"

namespace kagura {

class Scroll : public Component {
 public:
  int ScrollNo = 0;

  // One shop offer as generated, in item-record order.
  int CreateNo = 0, CreateName = 0, CreateLv = 0, CreateRank = 0, CreateSkNo1 = 0, CreateSkEff1 = 0, CreateSkNo2 = 0,
      CreateSkEff2 = 0;
  std::vector<int> CreateOpList;
};

}  // namespace kagura
