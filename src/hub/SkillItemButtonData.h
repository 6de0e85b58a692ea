#pragma once
// One item entry of a hub list (owned item or shop offer): a copy of the item.
// Fields only for now; the entry's display comes with the shop.
#include <vector>

#include "platform/Component.h"

namespace kagura {

class SkillItemButtonData : public Component {
 public:
  int No = 0;
  int Name = 0;  // item kind, a row of the item table
  int Lv = 0;
  int Rank = 0;
  int SkNo1 = 0;
  int SkEff1 = 0;
  int SkNo2 = 0;
  int SkEff2 = 0;
  int Lock = 0;
  std::vector<int> OpList;
};

}  // namespace kagura
