// Offerings: money and magatama raise what each colour of the power-up bar
// stores per catch and at most, and what the hub's bar pays.
#include <algorithm>
#include <climits>
#include <string>

#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace kagura {

namespace {

using Row = SkillItemData::RBarSuccessEff;

// Null for a number outside the table; callers use this as their check of the button or row
// number.
const Row* OfferingRow(int n) {
  const auto& rows = Row::RBSE;
  return n >= 0 && size_t(n) < rows.size() ? &rows[size_t(n)] : nullptr;
}

// Row 4 is the hub's money bar: it has no maximum to raise.
constexpr int kColourRows = 4;

// Multiplies in 64 bits and clamps to int's range, so a huge level can't wrap round.
std::string Product(int level, int step) {
  return std::to_string(std::clamp<long long>((long long)level * step, INT_MIN, INT_MAX));
}

// The floor of 0 keeps a purchase from ever adding money. At step 50000, level 50000 would give
// 2500000000 and is held at INT_MAX; level 0 costs 0.
int Price(int level, int step) { return int(std::clamp<long long>((long long)level * step, 0, INT_MAX)); }

// The flag tells a real level 0 from a number the save's list doesn't hold.
int LevelAt(std::vector<int>& list, int n, bool& ok) {
  ok = n >= 0 && size_t(n) < list.size();
  return ok ? list[size_t(n)] : 0;
}

}  // namespace

void MapController::ReiPanelAppear() {
  CloseAllPanels();
  ShowTutorialOnce(6);
  SetShown(ReiPanel, true);
  MoneyTxChange();
  MagatamaTxChange();
  PlaySE(0);
}

void MapController::ReiTxInsert(int ContentNo) {
  SaveData* rec = record();
  const Row* row = OfferingRow(ContentNo);
  if (!rec || !row || size_t(ContentNo) >= ReiRows.size()) return;
  bool okI = false, okM = false;
  // The flags are not consulted here: a level absent from the save is displayed as 0.
  const int levelI = LevelAt(rec->RBarEffI, ContentNo, okI);
  const int levelM = LevelAt(rec->RBarEffM, ContentNo, okM);
  const ReiRowUi& ui = ReiRows[size_t(ContentNo)];
  SetText(ui.IncriseVal, Product(levelI, row->IncVal));
  // The price shown is that of the next raise, worked out from the present level.
  SetText(ui.Money, levelI >= row->MaxLv ? "最大" : Product(levelI, row->IncMoneyVal));
  if (ContentNo >= kColourRows) return;
  SetText(ui.MaxVal, Product(levelM, row->IncMaxVal));
  SetText(ui.Magatama, levelM >= row->MaxLv ? "最大" : Product(levelM, row->IncMagatamaVal));
}

void MapController::ReiIncMoneyButton(int ButtonNo) {
  SaveData* rec = record();
  const Row* row = OfferingRow(ButtonNo);
  bool ok = false;
  const int level = rec ? LevelAt(rec->RBarEffI, ButtonNo, ok) : 0;
  const int price = row ? Price(level, row->IncMoneyVal) : 0;
  // A missing save leaves ok false, so past this check both rec and row can be used.
  if (!ok || !row || level >= row->MaxLv) {
    Refuse("これ以上は上げられません");
    return;
  }
  if (rec->Money < price) {
    Refuse("銭が足りません");
    return;
  }
  // The price is at most the money held, so the balance can't fall below 0. With a step of 100,
  // level 3 pays 300 and the row, redrawn after the raise, asks 400.
  rec->Money -= price;
  rec->RBarEffI[size_t(ButtonNo)] += 1;
  ReiTxInsert(ButtonNo);
  MoneyTxChange();
  PlaySE(3);
}

void MapController::ReiIncMagatamaButton(int ButtonNo) {
  SaveData* rec = record();
  // Rows without a maximum get no table row here and end in the refusal below; a negative number
  // passes the comparison but is turned down by OfferingRow.
  const Row* row = ButtonNo < kColourRows ? OfferingRow(ButtonNo) : nullptr;
  bool ok = false;
  const int level = rec ? LevelAt(rec->RBarEffM, ButtonNo, ok) : 0;
  const int price = row ? Price(level, row->IncMagatamaVal) : 0;
  if (!ok || !row || level >= row->MaxLv) {
    Refuse("これ以上は上げられません");
    return;
  }
  if (rec->Maga < price) {
    Refuse("勾玉が足りません");
    return;
  }
  rec->Maga -= price;
  rec->RBarEffM[size_t(ButtonNo)] += 1;
  ReiTxInsert(ButtonNo);
  MagatamaTxChange();
  PlaySE(3);
}

}  // namespace kagura
