// The shop, selling one by one and by selection, sorting, the item box and the
// shared selected-item box of MapController.
#include <algorithm>
#include <climits>

#include "core/GameController.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "hub/SkillItemButtonData.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// The box's buttons by mode: 0 buy, 1 sell, 2 equip; any other mode shows none.
constexpr int kBuyMode = 0, kSellMode = 1, kEquipMode = 2, kViewMode = 3;

}  // namespace

// --- prices and shared rules

int MapController::BuyPrice(int Rank, int Lv) const {
  // The factors are multiplied as float and turned into an int once at the end, so no rounding
  // builds up between them. Without a controller the price is 0.
  GameController* gc = controller();
  return gc ? Truncate(gc->RankMoneyChange(Rank) * float(Lv) * gc->BuyMagni) : 0;
}

// The price label, the selection question and the payment all come through here, so the player is
// paid what was shown.
int MapController::SellPrice(int Rank, int Lv) const {
  GameController* gc = controller();
  return gc ? Truncate(gc->RankMoneyChange(Rank) * float(Lv) * gc->SellMagni) : 0;
}

// The slots of both heroes are searched and the first match is returned. Callers that handle a
// touched item rule out negative numbers first, since those are not item numbers.
int MapController::EquippedSlot(int ItemNo) const {
  SaveData* rec = record();
  if (!rec) return -1;
  for (size_t slot = 0; slot < rec->EquipItemNo.size(); ++slot)
    if (rec->EquipItemNo[slot] == ItemNo) return int(slot);
  return -1;
}

bool MapController::IsEquipped(int ItemNo) const { return EquippedSlot(ItemNo) >= 0; }

// Slot 5 gives 5, slot 7 gives 3 like slot 3, and 8 or -1 gives -1, which callers take as "no such
// slot".
int MapController::SlotType(int slot) {
  if (slot < 0 || slot > 7) return -1;
  return slot == 7 ? 3 : slot;
}

// An unknown item gives -1, which equals no valid slot's type, so it can neither be listed for a
// slot nor worn.
int MapController::ItemType(int ItemName) {
  const SkillItemData::ItemData* kind = SkillItemData::Item(ItemName);
  return kind ? kind->Type : -1;
}

void MapController::AddMoney(int amount) {
  SaveData* rec = record();
  if (!rec) return;
  // Money coming in goes through SaveBounds::Add with the Amount limit instead of a plain
  // addition; new sources of money should use AddMoney too.
  rec->Money = SaveBounds::Add(rec->Money, amount, SaveBounds::Amount);
}

// The search is by item number and not by position, because sorting puts other items into the same
// entries.
SkillItemButtonData* MapController::OwnedEntry(int ItemNo) const {
  for (const auto& ref : SkillItemButtonDataList)
    if (auto e = ref.lock(); e && e->No == ItemNo) return e.get();
  return nullptr;
}

// An offer is found by its position, and a touch stores the offer's No as that position. Each
// offer's No therefore has to equal its index in BuyItemButtonDataList.
SkillItemButtonData* MapController::Offer(int index) const {
  if (index < 0 || size_t(index) >= BuyItemButtonDataList.size()) return nullptr;
  return BuyItemButtonDataList[size_t(index)].lock().get();
}

// --- the owned-item list

void MapController::RebuildOwnedListIfStale() {
  GameController* gc = controller();
  // Buying only raises this flag; the entries are rebuilt when a list is about to be used, so
  // several purchases in a row cost one rebuild.
  if (!gc || !gc->HaveItemScrollReStart) return;
  if (auto s = HaveItemScroll.lock()) s->HaveItemScrollStart();
}

// A negative type shows every entry, any other only the items of that type.
void MapController::ShowOwnedEntries(int type) {
  for (const auto& ref : SkillItemButtonDataList)
    if (auto e = ref.lock()) e->gameObject().SetActive(type < 0 || ItemType(e->Name) == type);
}

void MapController::ScrollOwnedListToTop() { ListToTop(ItemBox); }

void MapController::ListToTop(const Ref<GameObject>& view) {
  // Placing the rows now, not at the frame's end, so the first frame shown has them in place.
  auto o = view.lock();
  if (auto* list = o ? o->GetComponentInChildren<ScrollRect>(true) : nullptr) list->ScrollToTop();
}

// --- the selected-item box

void MapController::WriteItemBox(const ItemDataBoxUi& ui, const GetItemData* item) {
  GameController* gc = controller();
  const SkillItemData::ItemData* kind = item ? SkillItemData::Item(item->Name) : nullptr;
  const int type = kind ? kind->Type : -1;
  // Who may wear it: an orb either hero, the rest their own hero.
  SetShown(ui.SaMark, type >= 0 && type <= 3);
  // Type 3 passes both tests and shows both marks, type 2 only the first and type 5 only the
  // second. Type -1, for no item, shows neither.
  SetShown(ui.MiMark, type >= 3);
  if (auto icon = ui.Icon.lock()) {
    icon->sprite = gc ? gc->ItemIcon(type) : SpriteRef();
    icon->enabled = bool(icon->sprite);
  }
  // The marks and the icon were already set for type -1 above, so only the texts are left to
  // empty.
  if (!item || !gc) {
    for (const Ref<Text>* t : {&ui.RankTx, &ui.LvTx, &ui.NameTx, &ui.HpTx, &ui.AtkTx, &ui.DefTx, &ui.SpdTx, &ui.OpTx})
      SetText(*t, "");
    return;
  }
  const Color rank = gc->RankColorChange(item->Rank);
  for (const Ref<Text>* t : {&ui.RankTx, &ui.LvTx, &ui.NameTx})
    if (auto label = t->lock()) label->color = rank;
  SetText(ui.RankTx, gc->RankNameDecide(item->Rank));
  SetText(ui.LvTx, "Lv" + std::to_string(item->Lv));
  SetText(ui.NameTx, kind ? kind->ItemName : "");
  const char* heads[] = {"体 ", "攻 ", "守 ", "速 "};
  const Ref<Text>* stats[] = {&ui.HpTx, &ui.AtkTx, &ui.DefTx, &ui.SpdTx};
  // The position k ties the heading, the label and the stat asked of EachStatusCal together, so
  // the two arrays must keep the same order.
  for (int k = 0; k < 4; ++k)
    SetText(*stats[k], heads[k] + std::to_string(gc->EachStatusCal(k, item->Name, item->Lv, item->Rank)));
  if (auto op = ui.OpTx.lock()) {
    gc->OpListTxChange(item->OpList, op.get(), item->Lv);
    gc->SkillOpTxChange(item->Name, item->SkNo1, item->SkNo2, item->SkEff1, item->SkEff2, op.get());
  }
}

void MapController::ItemEntryTouched(SkillItemButtonData& entry) {
  // 1. The touch sound (the long press was started by the entry).
  PlaySE(0);
  // 2. One highlight per list: offers in the shop, owned items everywhere else.
  if (entry.IsOffer) {
    // The earlier entry is found through the old number, so this must come before the number is
    // replaced.
    if (auto* before = Offer(BuyItemZenTouchNo)) before->SetColor(ButtonNomalColor);
    BuyItemZenTouchNo = entry.No;
  } else {
    if (auto* before = OwnedEntry(ItemZenTouchNo)) before->SetColor(ButtonNomalColor);
    ItemZenTouchNo = entry.No;
  }
  // The new colour comes after the reset, so an entry touched twice in a row stays highlighted.
  entry.SetColor(ButtonTouchColor);
  // 3. The item in the selected-item box.
  const GetItemData item = entry.Item();
  WriteItemBox(SelectItemUi, &item);
  ItemDataVanishOrAppear(true);
  // 4. Its price, when it is being bought or sold.
  if (entry.IsOffer && BuySellEquipWhichNo == kBuyMode) SetText(PriceTx, std::to_string(BuyPrice(item.Rank, item.Lv)));
  // The mode is tested as well as the kind of entry, because the same owned entries are touched
  // while equipping or just viewing, where no price is written.
  if (!entry.IsOffer && BuySellEquipWhichNo == kSellMode)
    SetText(PriceTx, std::to_string(SellPrice(item.Rank, item.Lv)));
}

void MapController::BuySellEquipWhich(int which) {
  // The stored mode is read later too: it decides whether a touch writes a price and whether
  // ItemDataVanishOrAppear shows the label.
  BuySellEquipWhichNo = which;
  SetShown(BuyButtonObj, which == kBuyMode);
  SetShown(SellButtonObj, which == kSellMode);
  SetShown(EquipButtonObj, which == kEquipMode);
}

void MapController::ItemDataVanishOrAppear(bool show) {
  SetShown(SelectItemUi.Fields, show);
  if (auto price = PriceTx.lock())
    price->gameObject().SetActive(show && (BuySellEquipWhichNo == kBuyMode || BuySellEquipWhichNo == kSellMode));
}

// --- shop

void MapController::ShopPanelAppear() {
  CloseAllPanels();
  ShowTutorialOnce(2);
  SetShown(ShopPanel, true);
  SetShown(ItemBoxPanel, true);
  SetShown(EquipSelectDataBox, true);
  SetShown(EquipNowDataBox, false);
  SetShown(MigiWaku, true);
  SetShown(SelectSellPanel, false);
  MainUIObjAppearOrVanish(false);
  // The shop opens on the buying side, and BuyBoxOpen plays the touch sound, so none is played
  // here.
  BuyBoxOpen();
}

void MapController::BuyBoxOpen() {
  PlaySE(0);
  SetShown(BuyBox, true);
  ListToTop(BuyBox);
  SetShown(ItemBox, false);
  BuySellEquipWhich(kBuyMode);
  ItemDataVanishOrAppear(false);
  // The earlier choice is dropped with the box, so the buy button cannot act on an offer picked
  // during the last visit.
  BuyButtonBlack();
}

void MapController::SellBoxOpen() {
  PlaySE(0);
  RebuildOwnedListIfStale();
  // A type left over from an equipment slot would filter the list again at the next sort, so it is
  // cleared along with the filter.
  NowTouchEquipTypeNo = -1;
  ShowOwnedEntries(-1);
  ScrollOwnedListToTop();
  EquipButtonBlack();
  BuySellEquipWhich(kSellMode);
  ItemDataVanishOrAppear(false);
  SetShown(BuyBox, false);
  SetShown(ItemBox, true);
}

void MapController::BuyFunkSave(SaveJson& save, int TouchNo) {
  if (TouchNo < 0 || size_t(TouchNo) >= BuyItemButtonDataList.size()) return;
  auto entry = BuyItemButtonDataList[size_t(TouchNo)].lock();
  if (!entry) return;
  // The fields are copied from the offer, and the new item starts unlocked whatever the offer
  // holds.
  save.StoreNewItem(GetItemData{.Lv = entry->Lv,
                                .Rank = entry->Rank,
                                .SkNo1 = entry->SkNo1,
                                .SkEff1 = entry->SkEff1,
                                .SkNo2 = entry->SkNo2,
                                .SkEff2 = entry->SkEff2,
                                .Name = entry->Name,
                                .Lock = 0,
                                .OpList = entry->OpList});
}

void MapController::BuyButtonFunk() {
  SkillItemButtonData* offer = Offer(BuyItemZenTouchNo);
  SaveData* rec = record();
  auto save = SaveJsonScript.lock();
  GameController* gc = controller();
  // Everything the purchase needs is checked before the item is stored or money is taken, so it
  // does not stop halfway.
  if (!offer || !rec || !save || !gc) return;
  const int price = BuyPrice(offer->Rank, offer->Lv);
  // Having exactly the price is enough: 500 against a price of 500 goes through and leaves 0.
  if (rec->Money < price) {
    Refuse("銭が足りません");
    return;
  }
  // The offer stays for another purchase; the copy gets the next item number.
  BuyFunkSave(*save, BuyItemZenTouchNo);
  rec->Money -= price;
  MoneyTxChange();
  // The new item has no entry in the owned list yet; the flag makes the next opening or sort build
  // one.
  gc->HaveItemScrollReStart = true;
  // The box empties with the highlight, so no button stands there for an offer no longer chosen.
  BuyButtonBlack();
  ItemDataVanishOrAppear(false);
  PlaySE(3);
}

void MapController::SellMoneyAdd(int ItemNo) {
  SaveData* rec = record();
  if (!rec) return;
  auto& items = rec->GetItemList;
  auto it = std::find_if(items.rbegin(), items.rend(), [&](const GetItemData& i) { return i.No == ItemNo; });
  // An item number that is not found pays nothing. The item must still be in the list, as its rank
  // and level give the price.
  if (it != items.rend()) AddMoney(SellPrice(it->Rank, it->Lv));
}

void MapController::SellButtonFunk() {
  SaveData* rec = record();
  if (!rec) return;
  auto& items = rec->GetItemList;
  const int no = ItemZenTouchNo;
  auto it = std::find_if(items.rbegin(), items.rend(), [&](const GetItemData& i) { return i.No == no; });
  // Nothing highlighted, worn, locked, or already sold: a second press pays nothing.
  if (no < 0 || it == items.rend()) {
    Refuse("売る品を選んでください");
    return;
  }
  if (IsEquipped(no)) {
    Refuse("装備中の品は売れません");
    return;
  }
  if (it->Lock != 0) {
    Refuse("ロック中の品は売れません\n（長押しで外せます）");
    return;
  }
  // Payment comes before the erase, because SellMoneyAdd looks the item up in the list again.
  SellMoneyAdd(no);
  // A reverse iterator's base() lies one element further on. With the item at index 3, it.base()
  // is index 4, and stepping once more first gives index 3, the one to erase.
  items.erase(std::next(it).base());
  PlaySE(3);
  // Removing the one matching entry keeps the entries in step with the save without rebuilding the
  // list. The loop can stop there, as an item number belongs to one entry.
  for (size_t i = SkillItemButtonDataList.size(); i-- > 0;) {
    auto e = SkillItemButtonDataList[i].lock();
    if (!e || e->No != no) continue;
    world().Destroy(&e->gameObject());
    SkillItemButtonDataList.erase(SkillItemButtonDataList.begin() + std::ptrdiff_t(i));
    break;
  }
  // The sold item leaves the box too.
  ItemZenTouchNo = -1;
  ItemDataVanishOrAppear(false);
  MoneyTxChange();
}

// Normally one entry is reset. If the highlighted offer cannot be found, all are, so no colour is
// left behind.
void MapController::BuyButtonBlack() {
  if (auto* offer = Offer(BuyItemZenTouchNo))
    offer->SetColor(ButtonNomalColor);
  else
    for (const auto& ref : BuyItemButtonDataList)
      if (auto e = ref.lock()) e->SetColor(ButtonNomalColor);
  BuyItemZenTouchNo = -1;
}

void MapController::EquipButtonBlack() {
  if (auto* entry = ItemZenTouchNo >= 0 ? OwnedEntry(ItemZenTouchNo) : nullptr)
    entry->SetColor(ButtonNomalColor);
  else
    for (const auto& ref : SkillItemButtonDataList)
      if (auto e = ref.lock()) e->SetColor(ButtonNomalColor);
  ItemZenTouchNo = -1;
}

// --- selling by selection

void MapController::SelectSellPanelAppear() {
  SetShown(SelectSellPanel, true);
  // A question left open from before is closed, since SelectSellYesButton acts only while that box
  // is shown.
  SetShown(SelectSellAskBox, false);
  SetShown(SelectSellLvScroll, false);
  SetShown(SelectSellRankScroll, false);
  SetShown(ItemBoxPanel, false);
  PlaySE(0);
}

void MapController::SelectSellLvScrollAppear() {
  SetShown(SelectSellLvScroll, true);
  ListToTop(SelectSellLvScroll);
  SetShown(SelectSellRankScroll, false);
  PlaySE(0);
}

void MapController::SelectSellRankScrollAppear() {
  SetShown(SelectSellRankScroll, true);
  ListToTop(SelectSellRankScroll);
  SetShown(SelectSellLvScroll, false);
  PlaySE(0);
}

void MapController::SelectSellPanelVanish() {
  // The owned list comes back into view here, so it is brought up to date first.
  RebuildOwnedListIfStale();
  SetShown(SelectSellPanel, false);
  SetShown(ItemBoxPanel, true);
  PlaySE(0);
}

bool MapController::SelectSellTest(const GetItemData& item) const {
  // The level limit is exclusive and the rank limit inclusive: with SellLv 20 and SellRank 2, a
  // level 19 item of rank 2 goes, while level 20 or rank 3 stays. Locked and worn items stay as
  // well.
  return item.Lv < SellLv && item.Rank <= SellRank && item.Lock == 0 && !IsEquipped(item.No);
}

void MapController::SelectSellFunk() {
  SaveData* rec = record();
  if (!rec) return;
  // How many go and what they bring, asked before anything is sold.
  int count = 0;
  // Many int prices are added up, so the sum is kept in a wider type than a single price.
  long long money = 0;
  for (const GetItemData& item : rec->GetItemList)
    if (SelectSellTest(item)) {
      ++count;
      money += SellPrice(item.Rank, item.Lv);
    }
  if (count == 0) {
    Refuse("条件に合う品がありません");
    return;
  }
  SetText(SelectSellAskTx,
          std::to_string(count) + "個の品を売り、\n" + std::to_string(money) + "銭を得ます。\nよろしいですか？");
  SetShown(SelectSellAskBox, true);
  PlaySE(0);
}

void MapController::SelectSellAskVanish() {
  SetShown(SelectSellAskBox, false);
  PlaySE(0);
}

void MapController::SelectSellYesButton() {
  SaveData* rec = record();
  if (!rec || !IsShown(SelectSellAskBox)) return;
  // The box is closed before selling, so a second press fails the test above and sells nothing.
  SetShown(SelectSellAskBox, false);
  PlaySE(3);
  auto& items = rec->GetItemList;
  // Going backwards keeps the remaining indexes right: erasing index 4 of 6 moves only index 5,
  // which was already tested.
  for (size_t i = items.size(); i-- > 0;) {
    if (!SelectSellTest(items[i])) continue;
    // The price is read before the erase, after which this index holds another item or none.
    AddMoney(SellPrice(items[i].Rank, items[i].Lv));
    items.erase(items.begin() + std::ptrdiff_t(i));
  }
  for (size_t i = SkillItemButtonDataList.size(); i-- > 0;) {
    auto e = SkillItemButtonDataList[i].lock();
    // Entries are judged by the same rule on the item data they carry, so their level, rank and
    // lock must match the save. Entries whose object is already gone are dropped from the list as
    // well.
    if (e && !SelectSellTest(e->Item())) continue;
    if (e) world().Destroy(&e->gameObject());
    SkillItemButtonDataList.erase(SkillItemButtonDataList.begin() + std::ptrdiff_t(i));
  }
  MoneyTxChange();
  ScrollOwnedListToTop();
  // A highlighted item may have gone with the others.
  EquipButtonBlack();
  ItemDataVanishOrAppear(false);
}

void MapController::ShopTabsShow() {
  // The tab of the mode on: buying, selling one by one, or selling by selection.
  const int on = IsShown(SelectSellPanel) ? 2 : BuySellEquipWhichNo == kSellMode ? 1 : 0;
  // ShopTabs is ordered buy, sell, sell by selection. The selection panel is tested first because
  // opening it leaves the mode unchanged.
  for (size_t i = 0; i < ShopTabs.size(); ++i) SetShown(ShopTabs[i], int(i) == on);
}

// --- sorting and the item box

void MapController::ItemSort(int SortNo) {
  SaveData* rec = record();
  GameController* gc = controller();
  if (!rec || !gc) return;
  PlaySE(0);
  // The highlight goes before the entries are rewritten; otherwise it would stay on a row that now
  // holds a different item.
  EquipButtonBlack();
  ItemDataVanishOrAppear(false);
  // Entries are rewritten in place, so they must stand for the items they are put over.
  if (gc->HaveItemScrollReStart || SkillItemButtonDataList.size() != rec->GetItemList.size())
    if (auto s = HaveItemScroll.lock()) s->HaveItemScrollStart();
  gc->ItemSort(SortNo);
  // If the rebuild could not run, the two lists may still differ in length, and the shorter one
  // bounds the loop.
  const size_t n = std::min(SkillItemButtonDataList.size(), rec->GetItemList.size());
  for (size_t i = 0; i < n; ++i)
    if (auto e = SkillItemButtonDataList[i].lock()) {
      // Entry i takes item i of the sorted save list, so the rows change order without any object
      // being created or moved.
      e->SetItem(rec->GetItemList[i]);
      e->SetColor(ButtonNomalColor);
    }
  // Each row was shown or hidden for the item it held before, so the filter is applied again to
  // the new ones. With -1 every row shows.
  ShowOwnedEntries(NowTouchEquipTypeNo);
}

void MapController::ItemBoxPanelAppear() {
  CloseAllPanels();
  // After a purchase, or after a slot showed only its own kind, the box lists everything again.
  RebuildOwnedListIfStale();
  NowTouchEquipTypeNo = -1;
  ShowOwnedEntries(-1);
  ScrollOwnedListToTop();
  EquipButtonBlack();
  // This mode matches none of the three action buttons and no price case, so the box only displays
  // the touched item.
  BuySellEquipWhich(kViewMode);
  SetShown(ItemBoxPanel, true);
  SetShown(ItemBox, true);
  SetShown(EquipSelectDataBox, true);
  SetShown(EquipNowDataBox, false);
  ItemDataVanishOrAppear(false);
  PlaySE(0);
}

}  // namespace kagura
