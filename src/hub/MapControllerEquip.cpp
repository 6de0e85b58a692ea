// The equipment panel of MapController: the eight item slots, the status
// texts, the five skill slots per hero and the owned-skill list.
#include <algorithm>
#include <cstdio>

#include "core/GameController.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "hub/SkillButtonData.h"
#include "hub/SkillItemButtonData.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Any hero number other than 0 or 1 gives null, so callers test the pointer before reading a name
// or a cool time from it.
const SkillItemData::SkillRecord* HeroSkill(int Character, int SkillNo) {
  if (Character == 0) return SkillItemData::SaSkill(SkillNo);
  if (Character == 1) return SkillItemData::MiSkill(SkillNo);
  return nullptr;
}

constexpr int kEquipMode = 2;
constexpr int kUltimateSlot = 4;

// The label of a slot button: its child "Tx".
Text* SlotLabel(GameObject* box, const std::string& path) {
  // The pointer is borrowed from the panel's own objects: callers test it for null, write to it at
  // once and do not keep it.
  return Lookup(box, "equipment").Below(path).Get<Text>("Tx").lock().get();
}

}  // namespace

// --- shared rules

int MapController::SkillLevel(int Character, int SkillNo) const {
  // Level 0 stands for a skill not learned, and a missing save or an unknown hero gives the same
  // answer, so callers can simply test for a level above 0.
  SaveData* rec = record();
  if (!rec || (Character != 0 && Character != 1)) return 0;
  return At(Character == 0 ? rec->SaSkillList : rec->MiSkillList, SkillNo);
}

// Both heroes share this numbering: 9 and 40 to 42 are ultimate, while 39 and 43 are not.
bool MapController::IsUltimateSkill(int SkillNo) { return SkillNo == 9 || (SkillNo >= 40 && SkillNo <= 42); }

// The pointer leads into the save record itself, so a write through it changes the saved slots
// directly. It is null without a save or for an unknown hero.
std::vector<int>* MapController::EquipSkills(int Character) {
  SaveData* rec = record();
  if (!rec || (Character != 0 && Character != 1)) return nullptr;
  return Character == 0 ? &rec->SaEqipSkill : &rec->MiEqipSkill;
}

void MapController::WriteSkillBox(const SkillDataBoxUi& ui, int Character, int SkillNo) {
  GameController* gc = controller();
  // A negative number is an empty slot and takes the same path as an unknown skill, without asking
  // the table.
  const SkillItemData::SkillRecord* skill = SkillNo >= 0 ? HeroSkill(Character, SkillNo) : nullptr;
  const Ref<Text>* labels[] = {&ui.NameTx, &ui.LvTx, &ui.DamageTx, &ui.BreakTx, &ui.CostTx, &ui.CoolTx, &ui.ExplainTx};
  if (!skill || !gc) {
    // All seven labels are emptied, so no text of the skill shown before stays in the box.
    for (const Ref<Text>* t : labels) SetText(*t, "");
    return;
  }
  char breakTx[32];
  // One decimal is kept, so 2.46 reads "2.5"; std::to_string would print six decimals.
  std::snprintf(breakTx, sizeof breakTx, "%.1f", double(gc->SkillBreakCal(Character, SkillNo)));
  SetText(ui.NameTx, skill->SkillName);
  SetText(ui.LvTx, "Lv" + std::to_string(SkillLevel(Character, SkillNo)));
  SetText(ui.DamageTx, "攻撃威力　" + std::to_string(gc->SkillDamageCal(Character, SkillNo)));
  SetText(ui.BreakTx, std::string("崩し　") + breakTx);
  SetText(ui.CostTx, "消費霊力　" + std::to_string(gc->SkillCostCal(Character, SkillNo)));
  SetText(ui.CoolTx, "再使用　" + std::to_string(skill->CoolTime));
  SetText(ui.ExplainTx, gc->SkillExplainTx(Character, SkillNo));
}

// --- the equipment panel

void MapController::EquipPanelAppear() {
  CloseAllPanels();
  ShowTutorialOnce(4);
  PlaySE(0);
  SetShown(EquipPanel, true);
  // The hero box shown and SelectCharacter have to agree, since the skill slot buttons carry only
  // a slot number and take the hero from SelectCharacter.
  ReturnToEquipBox(0);
  SetShown(MigiWaku, false);
  SelectCharacter = 0;
  // A red-treasure stat-up taken since: the totals are written afresh.
  if (StatusReCal) {
    RefreshEquipStatus();
    StatusReCal = false;
  }
}

void MapController::EquipSaButtonPush() {
  ReturnToEquipBox(0);
  SelectCharacter = 0;
  PlaySE(0);
}

void MapController::EquipMiButtonPush() {
  ReturnToEquipBox(1);
  SelectCharacter = 1;
  PlaySE(0);
}

// With true this would show both heroes' boxes at once. ReturnToEquipBox is the way back to a
// single hero's box.
void MapController::ShowEquipBoxes(bool show) {
  for (const Ref<GameObject>* o : {&EquipSaButton, &EquipMiButton, &SaEquipBox, &MiEquipBox}) SetShown(*o, show);
}

// This switches only what is shown; SelectCharacter is left to the caller. Any number other than 0
// shows the second hero's box.
void MapController::ReturnToEquipBox(int Character) {
  SetShown(ItemBoxPanel, false);
  SetShown(EquipNowDataBox, false);
  InItemBoxPanelAllFalse();
  SetShown(EquipSaButton, true);
  SetShown(EquipMiButton, true);
  SetShown(SaEquipBox, Character == 0);
  SetShown(MiEquipBox, Character != 0);
  // The slot's filter ends with the slot list.
  NowTouchEquipTypeNo = -1;
}

void MapController::RefreshEquipStatus() {
  // The totals are worked out first because EquipStatusDisp only prints what SaEquipStatus and
  // MiEquipStatus hold at that moment.
  if (GameController* gc = controller()) {
    gc->EquipStatusCal(gc->SaEquipStatus, 0);
    gc->EquipStatusCal(gc->MiEquipStatus, 1);
  }
  EquipStatusDisp();
  EquipColumnChange();
}

void MapController::EquipColumnChange() {
  SaveData* rec = record();
  GameController* gc = controller();
  if (!rec || !gc) return;
  for (int slot = 0; slot < 8; ++slot) {
    auto box = (slot < 4 ? SaEquipBox : MiEquipBox).lock();
    // Slots 0 to 3 are the first hero's and 4 to 7 the second's, with buttons numbered from 0 in
    // each box: slot 6 is Button2 in MiEquipBox.
    const Lookup button = Lookup(box.get(), "equipment").Below("Button" + std::to_string(slot % 4));
    if (!button.root()) continue;
    const GetItemData* item = rec->FindItem(At(rec->EquipItemNo, slot));
    const SkillItemData::ItemData* kind = item ? SkillItemData::Item(item->Name) : nullptr;
    if (auto img = button.Get<Image>("Image").lock()) {
      // A slot without a known item asks for the icon of type -1, and the image is switched off
      // whenever no sprite comes back.
      img->sprite = gc->ItemIcon(kind ? kind->Type : -1);
      img->enabled = bool(img->sprite);
    }
    if (Text* label = SlotLabel(box.get(), "Button" + std::to_string(slot % 4))) {
      label->text = kind ? kind->ItemName + "  Lv" + std::to_string(item->Lv) : "なし";
      label->color = item ? gc->RankColorChange(item->Rank) : Color{};
    }
  }
}

void MapController::EquipStatusDisp() {
  SaveData* rec = record();
  GameController* gc = controller();
  if (!rec || !gc) return;
  for (int c = 0; c < 2; ++c) {
    const std::array<int, 7>& status = c == 0 ? gc->SaEquipStatus : gc->MiEquipStatus;
    std::string tx = "レベル　" + std::to_string(gc->LvCal(c)) + "\n最　大　" + std::to_string(At(rec->MLv, c));
    for (int i = 0; i < 7; ++i) {
      tx += "\n" + gc->StatusName(i) + "　" + std::to_string(status[size_t(i)]);
      // Only the first four values carry a bonus. TSUp holds four numbers per hero in one row, so
      // value 2 of hero 1 is at 1 * 4 + 2 = 6.
      if (i <= 3) tx += "+" + std::to_string(At(rec->TSUp, c * 4 + i));
    }
    SetText(c == 0 ? SaStatusTx : MiStatusTx, tx);
  }
}

// --- changing the item in a slot

void MapController::EquipChangePanelAppearButton(int ButtonNo) {
  if (SlotType(ButtonNo) < 0) return;
  PlaySE(0);
  // The list is rebuilt before it is filtered, because the filter only reaches entries that exist
  // when it runs.
  RebuildOwnedListIfStale();
  // Slots 3 and 7 both filter on type 3; the other slots use their own number as the type.
  NowTouchEquipTypeNo = SlotType(ButtonNo);
  ShowOwnedEntries(NowTouchEquipTypeNo);
  ScrollOwnedListToTop();
  ENowDataBoxChange(ButtonNo);
  EquipButtonBlack();
  BackButtonSituation = ButtonNo < 4 ? BackSituation::SaItemList : BackSituation::MiItemList;
  ShowEquipBoxes(false);
  SetShown(ItemBox, true);
  SetShown(ItemBoxPanel, true);
  SetShown(EquipNowDataBox, true);
  SetShown(EquipSelectDataBox, true);
  // Equip mode also keeps the price label hidden when an entry is touched later.
  BuySellEquipWhich(kEquipMode);
  ItemDataVanishOrAppear(false);
}

void MapController::ENowDataBoxChange(int ButtonNo) {
  SaveData* rec = record();
  if (!rec || SlotType(ButtonNo) < 0) return;
  // EquipChangeButton writes into the slot remembered here, so the box of the worn item and the
  // slot to be changed stay the same one.
  EquipChangeNo = ButtonNo;
  WriteItemBox(NowItemUi, rec->FindItem(At(rec->EquipItemNo, ButtonNo)));
  SetShown(NowItemUi.Fields, true);
}

void MapController::EquipChangeButton() {
  SaveData* rec = record();
  const int slot = EquipChangeNo;
  if (!rec || SlotType(slot) < 0 || size_t(slot) >= rec->EquipItemNo.size()) return;
  // Only an owned item of the slot's kind that no slot holds yet: after a sort or with
  // nothing touched the highlight is -1, and a slot must never point at nothing.
  const int no = ItemZenTouchNo;
  const GetItemData* item = no >= 0 ? rec->FindItem(no) : nullptr;
  // A type 3 item passes for slot 3 and slot 7, a type 5 item only for slot 5. An unknown item has
  // type -1 and fits none.
  if (!item || ItemType(item->Name) != SlotType(slot)) {
    Refuse("装備する品を選んでください");
    return;
  }
  // All eight slots are searched, so one item cannot be worn twice, not even by the two heroes in
  // slots 3 and 7.
  if (const int worn = EquippedSlot(no); worn >= 0) {
    GameController* gc = controller();
    const std::string hero = gc ? (worn < 4 ? gc->SaName : gc->MiName) : "";
    Refuse(worn == slot ? "いま装備している品です" : hero + "が装備している品です");
    return;
  }
  // The old number has to be read from the slot before it is overwritten below, or the mark of the
  // item taken off would stay.
  if (auto* leaving = OwnedEntry(rec->EquipItemNo[size_t(slot)])) leaving->SetEquipMark(-1);
  if (auto* arriving = OwnedEntry(no)) arriving->SetEquipMark(slot);
  rec->EquipItemNo[size_t(slot)] = no;
  ENowDataBoxChange(slot);
  // Totals, status texts and slot labels all read the save, so they are refreshed after the slot
  // has its new number.
  RefreshEquipStatus();
  PlaySE(2);
}

// --- skill slots

void MapController::EquipSkillColumnChange() {
  for (int c = 0; c < 2; ++c) {
    auto box = (c == 0 ? SaEquipBox : MiEquipBox).lock();
    const std::vector<int>* slots = EquipSkills(c);
    if (!box || !slots) continue;
    for (int i = 0; i <= kUltimateSlot; ++i) {
      const std::string path = i < kUltimateSlot ? "WazaBox/Button" + std::to_string(i) : "WazaBox/OugiBox/Button4";
      Text* label = SlotLabel(box.get(), path);
      if (!label) continue;
      // A slot missing from a shorter saved list is treated like an empty one and reads "なし".
      const int no = size_t(i) < slots->size() ? (*slots)[size_t(i)] : -1;
      const SkillItemData::SkillRecord* skill = no >= 0 ? HeroSkill(c, no) : nullptr;
      label->text = skill ? skill->SkillName : "なし";
    }
  }
}

// Both heroes' entries share one list and their skill numbers overlap, so the hero must match too.
SkillButtonData* MapController::SkillEntry(int Character, int SkillNo) const {
  for (const auto& ref : SkillButtonDataList)
    if (auto e = ref.lock(); e && e->Character == Character && e->SkillNo == SkillNo) return e.get();
  return nullptr;
}

void MapController::EquipSkillChangePanelAppearButton(int ButtonNo) {
  if (ButtonNo < 0 || ButtonNo > kUltimateSlot) return;
  PlaySE(0);
  EquipSkillChangeNo = ButtonNo;
  // The hero's learned skills that fit the slot: ultimate skills only in the last one.
  int shown = 0;
  for (const auto& ref : SkillButtonDataList) {
    auto e = ref.lock();
    if (!e) continue;
    // Two yes-or-no answers are compared: skill 41 shows for slot 4 (true and true) but not for
    // slot 2 (true and false), where only ordinary skills show.
    const bool fits = e->Character == SelectCharacter && IsUltimateSkill(e->SkillNo) == (ButtonNo == kUltimateSlot);
    e->gameObject().SetActive(fits);
    shown += fits ? 1 : 0;
  }
  SetShown(NoneCharacterObjSkill, shown == 0);
  ListToTop(SkillBox);
  ESkillNowDataBoxChange();
  BackButtonSituation = SelectCharacter == 0 ? BackSituation::SaSkillList : BackSituation::MiSkillList;
  ShowEquipBoxes(false);
  SetShown(SkillBox, true);
  SetShown(ItemBoxPanel, true);
  SetShown(SkillNowDataBox, true);
  SetShown(SkillSelectDataBox, true);
  SKillDataVanishOrAppear(false);
  // Mode 2 hides the learn button, which belongs to the skill panel and has no use while a slot is
  // being filled.
  SKillUpGetMaxEquipWhich(2);
  SetShown(ItemBox, false);
  SetShown(EquipSelectDataBox, false);
  SetShown(EquipNowDataBox, false);
}

void MapController::ESkillNowDataBoxChange() {
  const std::vector<int>* slots = EquipSkills(SelectCharacter);
  // A negative slot turned into size_t becomes a huge number and fails the size test, so the list
  // is not read out of range.
  const int no = slots && size_t(EquipSkillChangeNo) < slots->size() && EquipSkillChangeNo >= 0
                     ? (*slots)[size_t(EquipSkillChangeNo)]
                     : -1;
  WriteSkillBox(NowSkillUi, SelectCharacter, no);
  SetShown(NowSkillUi.Fields, true);
}

void MapController::SkillEntryTouched(SkillButtonData& entry) {
  PlaySE(0);
  // The old highlight is looked up before its number is replaced. Touching the same entry again
  // resets its colour and then sets it once more.
  if (auto* before = SkillEntry(SelectCharacter, SkillZenTouchNo)) before->SetColor(ButtonNomalColor);
  SkillZenTouchNo = entry.SkillNo;
  entry.SetColor(ButtonTouchColor);
  WriteSkillBox(SelectSkillUi, entry.Character, entry.SkillNo);
  SKillDataVanishOrAppear(true);
}

void MapController::SKillDataVanishOrAppear(bool show) {
  SetShown(SelectSkillUi.Fields, show);
  SetShown(EquipSkillButtonObj, show);
}

void MapController::EquipSkillChangeButton() {
  const int c = SelectCharacter;
  std::vector<int>* slots = EquipSkills(c);
  const int slot = EquipSkillChangeNo;
  if (!slots || slot < 0 || size_t(slot) >= slots->size()) return;
  // Only a learned skill of this hero that fits the slot and is not in a slot already.
  const int no = SkillZenTouchNo;
  // The first test also stops the negative "nothing touched" value before it is used as a skill
  // number.
  const bool fits = no >= 0 && SkillLevel(c, no) > 0 && IsUltimateSkill(no) == (slot == kUltimateSlot);
  if (!fits) {
    Refuse("装備する技を選んでください");
    return;
  }
  // The slot being changed is searched as well, so pressing again after a change is refused. Empty
  // slots hold -1 and cannot match, as the number is 0 or more here.
  if (std::find(slots->begin(), slots->end(), no) != slots->end()) {
    Refuse("その技はもう装備しています");
    return;
  }
  if (auto* leaving = SkillEntry(c, (*slots)[size_t(slot)])) leaving->SetEquipMark(false);
  if (auto* arriving = SkillEntry(c, no)) arriving->SetEquipMark(true);
  (*slots)[size_t(slot)] = no;
  // Both redraws read the saved slots, so they come after the new number is stored.
  ESkillNowDataBoxChange();
  EquipSkillColumnChange();
  PlaySE(0);
}

void MapController::SkillButtonBlack() {
  if (auto* entry = SkillEntry(SelectCharacter, SkillZenTouchNo))
    entry->SetColor(ButtonNomalColor);
  else
    for (const auto& ref : SkillButtonDataList)
      if (auto e = ref.lock()) e->SetColor(ButtonNomalColor);
  // The value only has to be negative: EquipSkillChangeButton then refuses until a skill is
  // touched again.
  SkillZenTouchNo = -10;
}

}  // namespace kagura
