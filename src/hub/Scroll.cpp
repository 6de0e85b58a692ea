/*
 * Fills the hub's scrolling lists with entries made from templates and parented to the object this
 * component sits on. ScrollStart picks a build by ScrollNo; a build looks up the controller
 * afresh, clears the old children and sets up new entries. The item, skill and shop builds also
 * refill the controller's matching list of entry references, so children and references have to be
 * cleared together. In the shop build the loot generator's results pass through the Create fields
 * of this component on their way into the entries.
 */
#include "hub/Scroll.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/SelectSellButton.h"
#include "hub/SkillButtonData.h"
#include "hub/SkillItemButtonData.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr int kSellLevels = 15;  // 10, 20 … 150
constexpr int kRanks = 4;

}  // namespace

MapController* Scroll::Map() const {
  GameObject* o = world().FindWithTag("MapController");
  return o ? o->GetComponent<MapController>() : nullptr;
}

SaveJson* Scroll::Save() const { return SaveJson::Of(world()); }

// Removes the children of this object whichever build made them, so nothing that must outlive a
// rebuild can be parented here.
void Scroll::Clear() {
  for (auto& child : gameObject().children()) world().Destroy(child.get());
}

GameObject* Scroll::Entry(const char* templatePath) { return world().Instantiate(templatePath, &gameObject()); }

void Scroll::ScrollStart() {
  switch (ScrollNo) {
    case kHaveItem:
      return HaveItemScrollStart();
    case kHaveSkill:
      return HaveSkillScrollStart();
    case kSelectSellLv:
      return SelectSellLvScrollStart();
    case kSelectSellRank:
      return SelectSellRankScrollStart();
    case kBuyItem:
      return BuyItemScrollStart();
    case kRibirthContents:
      return RibirthContentsScrollStart();
    case kSelectRibirthDay:
      return SelectRibirthDayScrollStart();
    default:
      return;
  }
}

void Scroll::HaveItemScrollStart() {
  // 1. Who asks, and the list is fresh from now on.
  MapController* map = Map();
  SaveJson* save = Save();
  GameController* gc = map ? map->controller() : nullptr;
  // If one of the three is missing, the build stops before it changes anything: the old entries
  // stay and HaveItemScrollReStart keeps its value.
  if (!map || !save || !gc) return;
  gc->HaveItemScrollReStart = false;
  // 2. Highest level first.
  gc->ItemSort(0);
  // 3. Out with the old entries.
  Clear();
  // These references point at the entries just removed, so they go before new ones are appended.
  map->SkillItemButtonDataList.clear();
  // 4. One entry per owned item, in list order.
  for (const GetItemData& item : save->SaveDataClass.GetItemList) {
    GameObject* o = Entry("Other/ItemButton");
    auto* entry = o ? o->GetComponent<SkillItemButtonData>() : nullptr;
    // Skips only this item, so the controller's list can be shorter than the owned list; do not
    // assume that an index in one fits the other.
    if (!entry) continue;
    // The controller goes in before SetItem, which redraws at once and asks it for the icon, the
    // rank colour and the equipped slot.
    entry->MapControllerScript = RefTo(map);
    entry->SetItem(item);
    entry->SetColor(map->ButtonNomalColor);
    map->SkillItemButtonDataList.push_back(RefTo(entry));
  }
}

void Scroll::HaveSkillScrollStart() {
  MapController* map = Map();
  if (!map) return;
  Clear();
  map->SkillButtonDataList.clear();
  // The placeholder that says there is no skill comes first.
  GameObject* none = Entry("Other/None");
  // With no placeholder created, an empty reference replaces the one to the old, cleared object.
  map->NoneCharacterObjSkill = none ? none->handle() : Ref<GameObject>();
  // Then every learned skill, the samurai's before the shrine maiden's.
  for (int c = 0; c < 2; ++c) {
    const auto& table = c == 0 ? SkillItemData::SaSkillData::Skills : SkillItemData::MiSkillData::Skills;
    // May be null, in which case no skill of this hero counts as equipped.
    const std::vector<int>* slots = map->EquipSkills(c);
    for (const auto& skill : table) {
      const int level = map->SkillLevel(c, skill.SkillNo);
      if (level <= 0) continue;
      GameObject* o = Entry("Other/SkillButton");
      auto* entry = o ? o->GetComponent<SkillButtonData>() : nullptr;
      if (!entry) continue;
      // SetEquipMark takes its colour from the controller and Character, so both are set before it
      // is called.
      entry->MapControllerScript = RefTo(map);
      entry->Character = c;
      entry->SkillNo = skill.SkillNo;
      entry->Lv = level;
      if (auto t = Lookup(o, "skill entry").Get<Text>("Name").lock()) t->text = skill.SkillName;
      const bool equipped = slots && std::find(slots->begin(), slots->end(), skill.SkillNo) != slots->end();
      entry->SetEquipMark(equipped);
      entry->SetColor(map->ButtonNomalColor);
      map->SkillButtonDataList.push_back(RefTo(entry));
    }
  }
}

void Scroll::SelectSellLvScrollStart() {
  MapController* map = Map();
  Clear();
  for (int i = 1; i <= kSellLevels; ++i) {
    GameObject* o = Entry("Other/SelectSellButton");
    auto* entry = o ? o->GetComponent<SelectSellButton>() : nullptr;
    if (!entry) continue;
    entry->MapControllerScript = RefTo(map);
    entry->Lv = 10 * i;
    entry->SelectSellKind = 0;
    // Called last because the label is written from the level and kind set above; i = 3, for
    // example, gives a level 30 entry.
    entry->SelectSellButtonStart();
  }
}

void Scroll::SelectSellRankScrollStart() {
  MapController* map = Map();
  Clear();
  for (int rank = 0; rank < kRanks; ++rank) {
    GameObject* o = Entry("Other/SelectSellButton");
    auto* entry = o ? o->GetComponent<SelectSellButton>() : nullptr;
    if (!entry) continue;
    entry->MapControllerScript = RefTo(map);
    entry->Rank = rank;
    // Kind 1 makes the button read Rank instead of Lv, so it too must be set before the label is
    // written.
    entry->SelectSellKind = 1;
    entry->SelectSellButtonStart();
  }
}

void Scroll::BuyItemScrollStart() {
  MapController* map = Map();
  SaveJson* save = Save();
  if (!map || !save) return;
  Clear();
  map->BuyItemButtonDataList.clear();
  // The loot generator writes each offer into this list's fields, not the record.
  save->ShopStock = OfferWriter();
  for (int i = 0; i < kOfferCount; ++i) {
    GameObject* o = Entry("Other/ItemButton");
    auto* entry = o ? o->GetComponent<SkillItemButtonData>() : nullptr;
    if (!entry) continue;
    // Makes one offer, which arrives in the Create fields through ShopStock. SetItem below copies
    // them into the entry before the next round overwrites them.
    save->GetItem(false, 1, 0);
    entry->MapControllerScript = RefTo(map);
    // Set before SetItem: an offer's No is only its index, 0 to 7, and could equal an owned item's
    // number. IsOffer keeps Redraw from looking that number up and marking the offer as equipped.
    entry->IsOffer = true;
    entry->SetItem(GetItemData{.No = i,
                               .Lv = CreateLv,
                               .Rank = CreateRank,
                               .SkNo1 = CreateSkNo1,
                               .SkEff1 = CreateSkEff1,
                               .SkNo2 = CreateSkNo2,
                               .SkEff2 = CreateSkEff2,
                               .Name = CreateName,
                               .Lock = 0,
                               .OpList = CreateOpList});
    entry->SetColor(map->ButtonNomalColor);
    map->BuyItemButtonDataList.push_back(RefTo(entry));
  }
  // Detached once the offers are made, so that items generated later do not land in this list's
  // fields.
  save->ShopStock = nullptr;
}

// The returned function holds the list by a reference it locks on each call, so a call after the
// list is gone writes nothing. No and Lock are not taken over; BuyItemScrollStart supplies its
// own.
std::function<void(const GetItemData&)> Scroll::OfferWriter() {
  return [self = RefTo(this)](const GetItemData& item) {
    auto list = self.lock();
    if (!list) return;
    list->CreateName = item.Name;
    list->CreateLv = item.Lv;
    list->CreateRank = item.Rank;
    list->CreateSkNo1 = item.SkNo1;
    list->CreateSkEff1 = item.SkEff1;
    list->CreateSkNo2 = item.SkNo2;
    list->CreateSkEff2 = item.SkEff2;
    list->CreateOpList = item.OpList;
  };
}

}  // namespace kagura
