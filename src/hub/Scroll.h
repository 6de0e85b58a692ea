#pragma once
// The hub's list builder, on the content object of each scrolling list. Its
// list number says what it builds; every build first removes the old entries
// and then creates new ones from a template, in order. It also receives the
// shop offer that the loot generator writes into it.
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace kagura {

class GameObject;
class MapController;
class SaveJson;
struct GetItemData;

class Scroll : public Component {
 public:
  // Builds the list its number names; any other number builds nothing.
  void ScrollStart();
  void HaveItemScrollStart();
  void HaveSkillScrollStart();
  void SelectSellLvScrollStart();
  void SelectSellRankScrollStart();
  void BuyItemScrollStart();
  // The rebirth benefits (list 2) and the wake-up days (list 6).
  void RibirthContentsScrollStart();
  void RiThreeTxChange(int ButtonNo);
  void SelectRibirthDayScrollStart();
  // What receives the loot generator's shop stock into this list: each offer replaces
  // the previous one, options included.
  std::function<void(const GetItemData&)> OfferWriter();

  int ScrollNo = 0;
  static constexpr int kHaveItem = 0, kHaveSkill = 1, kRibirthContents = 2, kSelectSellLv = 3, kSelectSellRank = 4,
                       kBuyItem = 5, kSelectRibirthDay = 6;
  // Shop offers per visit.
  static constexpr int kOfferCount = 8;
  // The height of one wake-up day entry.
  static constexpr float kDayEntryHeight = 90.f;

  // One shop offer as generated, in item-record order.
  int CreateNo = 0, CreateName = 0, CreateLv = 0, CreateRank = 0, CreateSkNo1 = 0, CreateSkEff1 = 0, CreateSkNo2 = 0,
      CreateSkEff2 = 0;
  std::vector<int> CreateOpList;

 private:
  MapController* Map() const;
  SaveJson* Save() const;
  void Clear();
  GameObject* Entry(const char* templatePath);
};

}  // namespace kagura
