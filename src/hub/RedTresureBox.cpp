// The red treasure box: three random stat-ups, each with a luck roll, of which
// the player takes one, or all three at their base value for an advertisement.
#include <algorithm>
#include <climits>
#include <string>

#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "platform/Random.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"

namespace kagura {

namespace {

using StatUp = SkillItemData::RedTresureStatuUp;

// Gives null for a row outside the table, so callers can test the pointer instead of checking the
// range themselves.
const StatUp* StatUpRow(int n) {
  const auto& rows = StatUp::RedTresureStatuUps;
  return n >= 0 && size_t(n) < rows.size() ? &rows[size_t(n)] : nullptr;
}

// Rows are drawn from 0 to 7, and three offers stand side by side. The offer arrays are indexed by
// button number, 0 to 2.
constexpr int kStatUps = 8, kOffers = 3;

struct Luck {
  int multiplier, rank;  // rank -1: white
};

// A roll in [0, 100]: one in five is lucky four times, two in five twice.
Luck LuckOf(int roll) {
  // The limits are exclusive: 19 still gives four times the value, 20 gives twice, and from 60 on
  // the value is unchanged.
  if (roll < 20) return {4, 3};
  if (roll < 60) return {2, 2};
  return {1, -1};
}

// Tests the whole hierarchy, so a panel inside a hidden parent counts as not shown, and so does an
// empty reference.
bool Shown(const Ref<GameObject>& o) {
  auto p = o.lock();
  return p && p->activeInHierarchy();
}

}  // namespace

void MapController::RedTresureBoxCountTx() {
  if (SaveData* rec = record()) SetText(BoxCountTx, "×" + std::to_string(rec->RTBox));
}

void MapController::RedTresureBoxPanelAppear() {
  SaveData* rec = record();
  // Opening draws (and uses up) a box: an open panel is not opened again.
  if (!rec || Shown(RedTresureBoxPanel)) return;
  // A box drawn and not yet taken (its advertisement just closed early) comes back as it was.
  if (redBoxDrawn_) {
    RedTresureBoxPanelBack();
    return;
  }
  if (rec->RTBox <= 0) return;
  CloseAllPanels();
  RedTresureSelectButtonChange();
  SetShown(RedTresureBoxPanel, true);
  PlaySE(0);
}

void MapController::RedTresureSelectButtonChange() {
  SaveData* rec = record();
  GameController* gc = controller();
  if (!rec || !gc) return;
  rec->RTBox -= 1;
  redBoxDrawn_ = true;
  RedTresureBoxCountTx();
  for (int i = 0; i < kOffers; ++i) {
    const int row = world().random.Range(0, kStatUps);
    const Luck luck = LuckOf(world().random.Range(0, 101));
    RedTresureRandomNo[size_t(i)] = row;
    RedTresureRackyNo[size_t(i)] = luck.multiplier;
    if (auto img = SelectButtonImage[size_t(i)].lock(); img && size_t(row) < RedTresureIconSprite.size())
      img->sprite = RedTresureIconSprite[size_t(row)];
    const StatUp* up = StatUpRow(row);
    if (auto t = SelectButtonTx[size_t(i)].lock(); t && up) {
      t->text = (row < 4 ? gc->SaName : gc->MiName) + up->Explanation + std::to_string(up->StatusUp * luck.multiplier);
      t->color = luck.rank < 0 ? Color{1, 1, 1, 1} : gc->RankColorChange(luck.rank);
    }
  }
}

void MapController::RedTresureAddFunk(int row, int amount) {
  SaveData* rec = record();
  if (!rec || row < 0 || size_t(row) >= rec->TSUp.size()) return;
  int& points = rec->TSUp[size_t(row)];
  points = SaveBounds::Add(points, amount, SaveBounds::Count);
}

void MapController::RedTresureSelectButtonFunk(int ButtonNo) {
  SaveData* rec = record();
  if (!rec || ButtonNo < 0 || ButtonNo >= kOffers || !Shown(RedTresureBoxPanel)) return;
  const size_t b = size_t(ButtonNo);
  redBoxDrawn_ = false;
  if (const StatUp* up = StatUpRow(RedTresureRandomNo[b]))
    RedTresureAddFunk(RedTresureRandomNo[b], up->StatusUp * RedTresureRackyNo[b]);
  if (rec->RTBox <= 0) {
    RedTresureBoxCountTx();
    RedTresureBoxAppearOrVanish();
    SetShown(RedTresureBoxPanel, false);
  } else {
    RedTresureSelectButtonChange();
  }
  PlaySE(0);
  // The totals follow the points at once, so a battle entered now has them.
  StatusReCal = true;
  RefreshEquipStatus();
}

void MapController::RedTresureAdButtonFunk() {
  GameController* gc = controller();
  auto ad = gc ? gc->AdmobScript.lock() : nullptr;
  if (!ad || !Shown(RedTresureBoxPanel)) return;
  Ref<MapController> self = RefTo(this);
  ad->RewardAction = [self] {
    if (auto map = self.lock()) map->RewardRedTresureGetFunk();
  };
  // An advertisement closed early or never shown gives the panel back with its offers.
  ad->RewardMissedAction = [self] {
    if (auto map = self.lock()) map->RedTresureBoxPanelBack();
  };
  if (ad->RewardedAdLoaded) {
    RedTresureBoxCountTx();
    RedTresureBoxAppearOrVanish();
    SetShown(RedTresureBoxPanel, false);
    ad->RewardShow();
    return;
  }
  ad->RewardType = 0;
  gc->AdReBoxAppear();
}

void MapController::RedTresureBoxPanelBack() {
  if (!redBoxDrawn_) return;
  SetShown(RedTresureBoxPanel, true);
  RedTresureBoxCountTx();
}

void MapController::RewardRedTresureGetFunk() {
  if (!redBoxDrawn_) return;
  redBoxDrawn_ = false;
  for (int i = 0; i < kOffers; ++i)
    if (const StatUp* up = StatUpRow(RedTresureRandomNo[size_t(i)]))
      RedTresureAddFunk(RedTresureRandomNo[size_t(i)], up->StatusUp);
  RedTresureBoxCountTx();
  RedTresureBoxAppearOrVanish();
  SetShown(RedTresureBoxPanel, false);
  if (auto save = SaveJsonScript.lock()) save->Save(save->SaveDataClass);
  StatusReCal = true;
  RefreshEquipStatus();
}

}  // namespace kagura
