// Loot on SaveJson: the hero level, the item generator for drops, shop stock
// and special-box prizes, and the writers that store bought and won items.
// Every random choice is one draw of the world's source, in a fixed order, so
// a scripted sequence replays an item exactly.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/World.h"

namespace kagura {

namespace {

using Thresholds = std::array<int, 3>;

// Rank thresholds by the level of the better-loot rebirth benefit.
constexpr std::array<Thresholds, 8> kRankTables{{
    {50, 80, 95},
    {40, 70, 90},
    {20, 50, 80},
    {20, 40, 70},
    {10, 20, 60},
    {10, 20, 50},
    {1, 10, 40},
    {1, 5, 30},
}};
constexpr Thresholds kShopThresholds{40, 70, 90};
constexpr int kBetterLootBenefit = 4;

// Item kinds an enemy's loot kind can drop; an unknown loot kind drops swords.
const std::vector<int>& LootKinds(int EnemyType) {
  static const std::vector<int> kKinds[] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {15, 16}, {17, 18}, {19, 20}};
  static const std::vector<int> kOther{0};
  return EnemyType >= 0 && EnemyType < 4 ? kKinds[EnemyType] : kOther;
}

// Drops come from [m - 3, m], shop stock from [m - 10, m - 3], a prize is exactly m, with m
// the highest level of a random hero.
int DrawLevel(Random& random, const SaveData& d, int GetType) {
  const int h = random.Range(0, 2);
  // Beyond these bounds every draw stores the same level (1 or 100); the bounds keep m - 10
  // and m + 1 from overflowing.
  const int m = std::clamp(At(d.MLv, h), -10, 2 * SaveJson::kMaxItemLv);
  int lv = m;
  if (GetType == 0) lv = random.Range(m - 3, m + 1);
  if (GetType == 1) lv = random.Range(m - 10, m - 2);
  lv = std::min(lv, SaveJson::kMaxItemLv);
  return lv < 2 ? 1 : lv;
}

int RankOf(int r, const Thresholds& t) {
  if (r < t[0]) return 0;
  if (r < t[1]) return 1;
  if (r < t[2]) return 2;
  return 3;
}

void DrawSkillBonuses(SaveJson& sj, Random& random, GetItemData& item) {
  item.SkNo1 = item.SkNo2 = -1;
  item.SkEff1 = item.SkEff2 = 0;
  if (item.Rank < 1) return;
  item.SkNo1 = sj.SKillNoDeceide();
  item.SkEff1 = random.Range(0, 2);
  if (item.Rank < 2) return;
  do {
    item.SkNo2 = sj.SKillNoDeceide();
  } while (item.SkNo2 == item.SkNo1);
  item.SkEff2 = random.Range(0, 2);
}

// One more option, redrawn until it is not yet on the item.
void DrawOption(Random& random, std::vector<int>& ops) {
  const int count = int(SkillItemData::OpData::Ops.size());
  if (int(ops.size()) >= count) return;
  int o = random.Range(0, count);
  while (std::find(ops.begin(), ops.end(), o) != ops.end()) o = random.Range(0, count);
  ops.push_back(o);
}

// One option, two from the top rank; an orb of rank 2 or 3 gets one more.
void DrawOptions(Random& random, GetItemData& item) {
  const SkillItemData::ItemData* kind = SkillItemData::Item(item.Name);
  int n = item.Rank >= 3 ? 2 : 1;
  if (kind && kind->Type == 3 && item.Rank >= 2) n += 1;
  item.OpList.clear();
  for (int i = 0; i < n; ++i) DrawOption(random, item.OpList);
}

void WritePrize(GameController& gc, const GetItemData& item) {
  gc.CreateNo = item.No;
  gc.CreateName = item.Name;
  gc.CreateLv = item.Lv;
  gc.CreateRank = item.Rank;
  gc.CreateSkNo1 = item.SkNo1;
  gc.CreateSkEff1 = item.SkEff1;
  gc.CreateSkNo2 = item.SkNo2;
  gc.CreateSkEff2 = item.SkEff2;
  gc.CreateOpList = item.OpList;
}

}  // namespace

int SaveJson::LvCal(int Character) const {
  if (Character != 0 && Character != 1) return 0;
  return LvFromExp(At(SaveDataClass.PExp, Character));
}

int SaveJson::LvFromExp(int exp) {
  if (exp <= 0) return 0;
  return int(std::pow(float(exp), 0.35f));
}

void SaveJson::RankDecideValCal() {
  const auto& benefits = SkillItemData::RibirthBenefit::RibirthBenefits;
  const int inc = size_t(kBetterLootBenefit) < benefits.size() ? benefits[kBetterLootBenefit].IncStatusVal : 0;
  const int L = At(SaveDataClass.RiUp, kBetterLootBenefit) * inc;
  if (L >= 0 && size_t(L) < kRankTables.size()) RankDecideVal = kRankTables[size_t(L)];
}

int SaveJson::SKillNoDeceide() {
  static constexpr int kSkills[] = {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32};
  const int n = world().random.Range(0, SaveDataClass.NowDay < 15 ? 6 : 12);
  return kSkills[n];
}

void SaveJson::GetItem(bool MeihinGet, int GetType, int EnemyType) {
  if (GetType < 0 || GetType > 2) return;
  Random& random = world().random;
  // 1. Thresholds.
  RankDecideValCal();
  // 2, 3. Number and kind.
  GetItemData item;
  item.No = GetType == 1 ? 0 : SaveDataClass.GetItemSum;
  const std::vector<int>& kinds = LootKinds(EnemyType);
  item.Name = kinds[size_t(random.Range(0, int(kinds.size())))];
  const SkillItemData::ItemData* kind = SkillItemData::Item(item.Name);
  GetItemName = kind ? kind->Type : 0;
  // 4. Level.
  item.Lv = DrawLevel(random, SaveDataClass, GetType);
  // 5. Rank, skill bonuses and options.
  const int r = MeihinGet ? 100 : random.Range(0, 101);
  item.Rank = RankOf(r, GetType == 1 ? kShopThresholds : RankDecideVal);
  GetItemRank = item.Rank;
  DrawSkillBonuses(*this, random, item);
  DrawOptions(random, item);
  // 6. Free to sell.
  item.Lock = 0;
  // 7. Where it goes.
  if (GetType == 0) {
    SaveDataClass.GetItemList.push_back(item);
    SaveDataClass.GetItemSum += 1;
  } else if (GetType == 1) {
    if (ShopStock) ShopStock(item);
  } else if (GameObject* o = world().FindWithTag("GameController")) {
    if (auto* gc = o->GetComponent<GameController>()) WritePrize(*gc, item);
  }
}

void SaveJson::StoreNewItem(GetItemData item) {
  item.No = SaveDataClass.GetItemSum;
  SaveDataClass.GetItemList.push_back(std::move(item));
  SaveDataClass.GetItemSum += 1;
}

void SaveJson::SpecialBoxItemSave(GameController* GCS) {
  if (!GCS) return;
  // The prize is numbered as it is stored: an item gained since it was drawn
  // already holds the number it was drawn with.
  StoreNewItem(GetItemData{.Lv = GCS->CreateLv,
                           .Rank = GCS->CreateRank,
                           .SkNo1 = GCS->CreateSkNo1,
                           .SkEff1 = GCS->CreateSkEff1,
                           .SkNo2 = GCS->CreateSkNo2,
                           .SkEff2 = GCS->CreateSkEff2,
                           .Name = GCS->CreateName,
                           .Lock = 0,
                           .OpList = GCS->CreateOpList});
}

}  // namespace kagura
