#pragma once
// The ending screen: its panel and the review button the controller relabels.
#include "platform/Component.h"

namespace kagura {

class GameObject;
class Text;

class EndingCredit : public Component {
 public:
  Ref<GameObject> EndingCreditPanel;
  Ref<Text> ReviewButtonTx;
};

}  // namespace kagura
