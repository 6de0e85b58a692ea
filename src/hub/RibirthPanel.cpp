// Rebirth: the wiped-out party's magatama (doubled by an advertisement), the
// lasting benefits they buy, the day the heroes wake on, and the rebirth itself.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"

namespace kagura {

namespace {

using Benefit = SkillItemData::RibirthBenefit;

constexpr int kStartLevelBenefit = 11, kWakeDayBenefit = 12;
// The starting-level benefit level whose experience is read one level further on.
constexpr int kStartLevelException = 9;

}  // namespace

// --- the rules

int MapController::RibirthCost(int n) const {
  const Benefit* row = SkillItemData::Benefit(n);
  SaveData* rec = record();
  if (!row || !rec) return 0;
  const long long cost = row->FirstMagatamaVal + (long long)row->IncMagatamaVal * At(rec->RiUp, n);
  return int(std::clamp<long long>(cost, 0, INT_MAX));
}

// What the next level of a benefit waits for: the furthest day cleared (wake-up days open as
// the story reaches them), the samurai's highest level (starting levels as he has had them),
// or nothing (0).
long long MapController::RibirthNeeded(int n) const {
  SaveData* rec = record();
  const long long level = rec ? At(rec->RiUp, n) : 0;
  if (n == kWakeDayBenefit) return level * 10 + 21;
  if (n == kStartLevelBenefit) return level * 5 + 6;
  return 0;
}

bool MapController::RibirthBenefitClosed(int n) const {
  const Benefit* row = SkillItemData::Benefit(n);
  SaveData* rec = record();
  if (!row || !rec || size_t(n) >= rec->RiUp.size()) return true;
  if (rec->RiUp[size_t(n)] >= row->MaxLv) return true;
  if (n == kWakeDayBenefit) return rec->MaxDay < RibirthNeeded(n);
  if (n == kStartLevelBenefit) return At(rec->MLv, 0) < RibirthNeeded(n);
  return false;
}

std::string MapController::RibirthRequirement(int n) const {
  const Benefit* row = SkillItemData::Benefit(n);
  SaveData* rec = record();
  GameController* gc = controller();
  if (!row || !rec || !gc || At(rec->RiUp, n) >= row->MaxLv || !RibirthBenefitClosed(n)) return "";
  if (n == kWakeDayBenefit) return std::to_string(RibirthNeeded(n)) + "日目から";
  if (n == kStartLevelBenefit) return gc->SaName + "Lv" + std::to_string(RibirthNeeded(n)) + "から";
  return "";
}

int MapController::RibirthStartExp(int k) const {
  GameController* gc = controller();
  if (!gc || k <= 0) return 1;
  const int lv = k == kStartLevelException ? 48 : 5 * std::min(k, 1000) + 2;
  const long long exp = (long long)gc->NeedExp(lv) + 1 + 1;
  return int(std::min<long long>(exp, SaveBounds::Amount.hi));
}

int MapController::RibirthStartLv(int k) const { return SaveJson::LvFromExp(RibirthStartExp(k)); }

// --- the panel

void MapController::RibirthPanelOpen() {
  CloseAllPanels();
  ShowTutorialOnce(5);
  SetShown(RibirthPanel, true);
  MainUIObjAppearOrVanish(false);
  SetShown(RibirthDaySelectBox, false);
  SetShown(RibirthResultBox, false);
  SaveData* rec = record();
  // A wiped-out party cannot walk away from its rebirth.
  SetShown(RibirthBackButton, rec && !rec->PDead);
  if (auto s = RibirthScroll.lock()) s->RibirthContentsScrollStart();
  MagatamaTxChange();
}

void MapController::RibirthPanelAppear() {
  SaveData* rec = record();
  if (!rec) return;
  ribirthDayBefore_ = rec->NowDay;
  RibirthPanelOpen();
  SetShown(RibirthBenefitUpBox, true);
  PlaySE(0);
}

void MapController::RibirthResultAppear() {
  SaveData* rec = record();
  if (!rec) return;
  // 1. What the days cleared yield.
  RibirthMagaGetVal = Truncate(float(rec->ClearDays) * 1.2f);
  // 2. The panel with the result box over it; the day it opened with is kept until one is confirmed.
  ribirthDayBefore_ = rec->NowDay;
  SetShown(AdDoubleButton, true);
  RibirthPanelOpen();
  SetShown(RibirthBenefitUpBox, false);
  SetShown(RibirthResultBox, true);
  SetText(RibirthResultTx, " を" + std::to_string(RibirthMagaGetVal) + "獲得しました");
}

bool MapController::RibirthBackIgnored() {
  SaveData* rec = record();
  auto panel = RibirthPanel.lock();
  if (!rec || !panel || !panel->activeInHierarchy()) return false;
  if (rec->PDead) return true;
  // Leaving a willing rebirth unconfirmed wakes nobody: the day tapped on the way is forgotten.
  if (ribirthDayBefore_ >= 0) rec->NowDay = ribirthDayBefore_;
  ribirthDayBefore_ = -1;
  return false;
}

void MapController::RibirthResultBoxVanish() {
  SaveData* rec = record();
  GameController* gc = controller();
  auto ad = gc ? gc->AdmobScript.lock() : nullptr;
  if (!rec || !TouchEnable || (ad && ad->RewardConecting)) return;
  auto box = RibirthResultBox.lock();
  if (!box || !box->activeInHierarchy()) return;
  rec->ClearDays = 0;
  rec->Maga = SaveBounds::Add(rec->Maga, RibirthMagaGetVal, SaveBounds::Amount);
  // Paid once: a result box shown again offers nothing more.
  RibirthMagaGetVal = 0;
  if (auto save = SaveJsonScript.lock()) save->Save(save->SaveDataClass);
  SetShown(RibirthResultBox, false);
  SetShown(RibirthBenefitUpBox, true);
  MagatamaTxChange();
  PlaySE(0);
}

void MapController::RibirthMagaGetDouble() {
  GameController* gc = controller();
  auto ad = gc ? gc->AdmobScript.lock() : nullptr;
  if (!TouchEnable || !ad) return;
  TouchEnable = false;
  Ref<MapController> self = RefTo(this);
  ad->RewardAction = [self] {
    if (auto map = self.lock()) map->RewardRibirthMagaGetDoubleFunk();
  };
  // An unpaid flow gives the result box back to the player.
  ad->RewardMissedAction = [self] {
    if (auto map = self.lock()) map->TouchEnable = true;
  };
  if (ad->RewardedAdLoaded) {
    ad->RewardShow();
    return;
  }
  ad->RewardType = 0;
  gc->AdReBoxAppear();
}

void MapController::RewardRibirthMagaGetDoubleFunk() {
  SaveData* rec = record();
  if (!rec) return;
  rec->Maga = SaveBounds::Add(rec->Maga, RibirthMagaGetVal, SaveBounds::Amount);
  TouchEnable = true;
  RibirthResultBoxVanish();
}

// --- benefits

void MapController::RibirthMagatamaUpButton(int ButtonNo) {
  SaveData* rec = record();
  if (!rec || RibirthBenefitClosed(ButtonNo)) {
    const std::string waits = RibirthRequirement(ButtonNo);
    Refuse(waits.empty() ? "これ以上は上げられません" : waits + "上げられます");
    return;
  }
  const int cost = RibirthCost(ButtonNo);
  if (rec->Maga < cost) {
    Refuse("勾玉が足りません");
    return;
  }
  rec->Maga -= cost;
  MagatamaTxChange();
  rec->RiUp[size_t(ButtonNo)] += 1;
  if (auto s = RibirthScroll.lock()) s->RiThreeTxChange(ButtonNo);
  PlaySE(0);
}

// --- the wake-up day

void MapController::RibirthBenefitUpBoxVanish() {
  if (auto s = SelectRibirthDayScroll.lock()) s->SelectRibirthDayScrollStart();
  SetShown(RibirthDaySelectBox, true);
  SetShown(RibirthDayScrollBox, true);
  SetShown(RibirthDayDecideBox, false);
  SetShown(RibirthBenefitUpBox, false);
  PlaySE(0);
}

void MapController::RibirthBenefitUpBoxBack() {
  SetShown(RibirthDaySelectBox, false);
  SetShown(RibirthBenefitUpBox, true);
  PlaySE(0);
}

void MapController::SelectRibirthDay(int Ribirthday) {
  SaveData* rec = record();
  if (!rec) return;
  rec->NowDay = Ribirthday;
  // The question says what the heroes wake as: the benefit's level, lower than they are now.
  GameController* gc = controller();
  const int lv = RibirthStartLv(At(rec->RiUp, kStartLevelBenefit));
  const bool drops = gc && gc->LvCal(0) > lv && gc->LvCal(1) > lv;
  SetText(DaySelectTx, std::to_string(Ribirthday) + "日目に目覚めてもよろしいですか？\n二人のレベルはLv" +
                           std::to_string(lv) + (drops ? "に下がります。" : "になります。"));
  SetShown(RibirthDayScrollBox, false);
  SetShown(RibirthDayDecideBox, true);
  PlaySE(0);
}

void MapController::RibirthDayDecideNoButton() {
  SetShown(RibirthDayScrollBox, true);
  SetShown(RibirthDayDecideBox, false);
  PlaySE(0);
}

void MapController::RibirthDayDecideYesButton() {
  SaveData* rec = record();
  if (!rec) return;
  // 1. Back to the courtyard, the dream over.
  SetShown(RibirthPanel, false);
  MainUIObjAppearOrVanish(true);
  rec->PDead = false;
  ribirthDayBefore_ = -1;
  // 2. Both heroes start at the level the benefit gives.
  const int exp = RibirthStartExp(At(rec->RiUp, kStartLevelBenefit));
  for (size_t c = 0; c < rec->PExp.size() && c < 2; ++c) rec->PExp[c] = exp;
  // 3. A day to wake on.
  if (rec->NowDay <= 0) rec->NowDay = 1;
  SetText(NowDayTx, std::to_string(rec->NowDay) + "日目");
  // 4. Saved, the new levels shown, the music again.
  if (auto save = SaveJsonScript.lock()) save->Save(save->SaveDataClass);
  RefreshEquipStatus();
  PlaySE(0);
  PlayMusic();
}

}  // namespace kagura
