/*
 * Shows one item from its own copy of the fields and turns a steady press into a lock toggle.
 * SetItem fills the copy and redraws it, with the map controller supplying icon, colours and
 * equipped slot. The pointer handlers only record the state of the press; Update does the timing
 * and cancels the hold when the touch ends or the entry moves. Only a completed hold writes back
 * to the save record.
 */
#include "hub/SkillItemButtonData.h"

#include <cmath>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

template <class T>
T* Child(GameObject& o, const char* name) {
  return Lookup(&o, "item entry").Get<T>(name).lock().get();
}

}  // namespace

// MapControllerScript and IsOffer must already be set, since the redraw at the end reads both.
void SkillItemButtonData::SetItem(const GetItemData& item) {
  No = item.No;
  Name = item.Name;
  Lv = item.Lv;
  Rank = item.Rank;
  SkNo1 = item.SkNo1;
  SkEff1 = item.SkEff1;
  SkNo2 = item.SkNo2;
  SkEff2 = item.SkEff2;
  Lock = item.Lock;
  OpList = item.OpList;
  Redraw();
}

GetItemData SkillItemButtonData::Item() const {
  return GetItemData{.No = No,
                     .Lv = Lv,
                     .Rank = Rank,
                     .SkNo1 = SkNo1,
                     .SkEff1 = SkEff1,
                     .SkNo2 = SkNo2,
                     .SkEff2 = SkEff2,
                     .Name = Name,
                     .Lock = Lock,
                     .OpList = OpList};
}

void SkillItemButtonData::Redraw() {
  auto map = MapControllerScript.lock();
  GameController* gc = map ? map->controller() : nullptr;
  const int type = MapController::ItemType(Name);
  if (auto* icon = Child<Image>(gameObject(), "EquipImage")) {
    icon->sprite = gc ? gc->ItemIcon(type) : SpriteRef();
    // Without a sprite the image is switched off rather than drawn empty.
    icon->enabled = bool(icon->sprite);
  }
  if (auto* name = Child<Text>(gameObject(), "Name")) {
    const SkillItemData::ItemData* kind = SkillItemData::Item(Name);
    name->text = kind ? kind->ItemName : "";
    if (gc) name->color = gc->RankColorChange(Rank);
  }
  if (auto* lv = Child<Text>(gameObject(), "Lv")) lv->text = "Lv" + std::to_string(Lv);
  if (GameObject* lock = Lookup(&gameObject(), "item entry").At("Lock")) lock->SetActive(Lock != 0);
  // A slot of -1 hides the mark; offers get it without a lookup by No.
  SetEquipMark(!IsOffer && map ? map->EquippedSlot(No) : -1);
}

void SkillItemButtonData::SetEquipMark(int slot) {
  GameObject* mark = Lookup(&gameObject(), "item entry").At("E");
  if (!mark) return;
  mark->SetActive(slot >= 0);
  auto map = MapControllerScript.lock();
  if (auto* t = mark->GetComponent<Text>(); t && map && slot >= 0) t->color = map->EquipMarkColor(slot);
}

void SkillItemButtonData::SetColor(const Color& color) {
  if (auto img = ButtonImage.lock()) img->color = color;
}

float SkillItemButtonData::CentreY() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  // With no RectTransform the height is a constant 0, so the drag check in Update never sees
  // movement.
  return rt ? rt->CanvasRect().center().y : 0.f;
}

void SkillItemButtonData::ItemButtonTouchFunk() {
  // 1. The long press starts with this touch.
  NowTouch = !IsOffer;
  TouchCount = 0.f;
  pressedThisTouch_ = !IsOffer;
  pressY_ = CentreY();
  // 2-4. Highlight, the selected-item box and the price.
  if (auto map = MapControllerScript.lock()) map->ItemEntryTouched(*this);
}

// Leaves pressedThisTouch_ alone, so a finger that slides off and returns can resume through
// ItemButtonEnter, counting from zero again.
void SkillItemButtonData::ItemButtonReleaseFunk() {
  NowTouch = false;
  TouchCount = 0.f;
}

void SkillItemButtonData::ItemButtonEnter() {
  // Only the entry this touch began on, and only while the finger is still down:
  // a finger sliding across the list must not lock what it passes.
  if (pressedThisTouch_ && world().input.pressed()) NowTouch = true;
}

void SkillItemButtonData::Update() {
  if (pressedThisTouch_ && !world().input.pressed()) pressedThisTouch_ = false;
  if (!NowTouch) return;
  // A list that scrolls under the finger is being dragged, not held.
  if (!pressedThisTouch_ || std::abs(CentreY() - pressY_) > kHoldSlack) {
    ItemButtonReleaseFunk();
    // Also forgets the touch, so re-entering the entry cannot restart the hold. With a start
    // height of 300, 312 still holds and 313 cancels.
    pressedThisTouch_ = false;
    return;
  }
  TouchCount += world().time.deltaTime;
  if (TouchCount < kLockSeconds) return;
  // Ends the hold before toggling; otherwise the next frame would flip the lock back while the
  // finger rests.
  ItemButtonReleaseFunk();
  ToggleLock();
}

void SkillItemButtonData::ToggleLock() {
  Lock = Lock == 0 ? 1 : 0;
  if (GameObject* lock = Lookup(&gameObject(), "item entry").At("Lock")) lock->SetActive(Lock != 0);
  // The entry is only a copy, so the new state is also written to the record's item with the same
  // No; a rebuilt list reads it from there.
  auto map = MapControllerScript.lock();
  if (SaveData* rec = map ? map->record() : nullptr)
    if (GetItemData* item = rec->FindItem(No)) item->Lock = Lock;
}

}  // namespace kagura
