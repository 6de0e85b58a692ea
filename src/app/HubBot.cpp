#include "app/HubBot.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/SelectSellButton.h"
#include "hub/SkillButtonData.h"
#include "hub/SkillItemButtonData.h"
#include "platform/Lookup.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// An action is taken on one frame and its result read on the next; a phase that
// has not finished after this many is given up for the visit.
constexpr int kMaxActionsPerPhase = 400;
// Items are bought only while the price is at most this share of the money.
constexpr int kSpareMoneyShare = 2;
// Purchases stop short of the limit, so that drops in battle still fit.
constexpr size_t kBuyItemCeiling = 180;
// The story's last day.
constexpr int kLastStoryDay = 120;
// Above this many items the surplus goes whatever its rank.
constexpr size_t kCrowded = 150;

GameObject* OverlayPanel(World& w, const std::string& path) {
  return w.Find("GameController/FadeCanvas/ResolutionChangePanelObj/" + path);
}

// Null counts as hidden, so the result of a Find can be passed in unchecked.
bool Visible(const GameObject* o) { return o && o->activeInHierarchy(); }

GameObject* IfVisible(GameObject* o) { return Visible(o) ? o : nullptr; }

MapController* MapOf(World& w) {
  GameObject* o = w.FindWithTag("MapController");
  return o ? o->GetComponent<MapController>() : nullptr;
}

GameController* ControllerOf(World& w) {
  GameObject* o = w.FindWithTag("GameController");
  return o ? o->GetComponent<GameController>() : nullptr;
}

// A slot number outside EquipItemNo gives nullptr instead of reading past the end of the vector.
const GetItemData* SlotItem(const SaveData& rec, int slot) {
  return slot >= 0 && size_t(slot) < rec.EquipItemNo.size() ? rec.FindItem(rec.EquipItemNo[size_t(slot)]) : nullptr;
}

// No item scores 0, so an empty slot loses to an item with a positive total.
int Score(World& w, const GetItemData* item) {
  return item ? HubBot::ItemScore(w, item->Name, item->Lv, item->Rank, item->OpList) : 0;
}

// The slots that take an item type.
std::vector<int> SlotsFor(int type) {
  // Type 3 fits one slot of either hero; the other types up to 6 have the slot of the same number.
  // An empty result means that nothing can wear the item, and BuyStep then leaves the offer alone.
  if (type == 3) return {3, 7};
  if (type >= 0 && type <= 6) return {type};
  return {};
}

const char* HeroBox(int slot) { return slot < 4 ? "SaEquipBox" : "MiEquipBox"; }

// The panels with a back button of their own, in the hub's back order.
std::vector<const HubPanel*> BackOrder() {
  std::vector<const HubPanel*> panels;
  for (const HubPanel& p : kHubPanels)
    if (p.backOrder != HubPanel::kNoBackButton) panels.push_back(&p);
  std::sort(panels.begin(), panels.end(), [](auto* a, auto* b) { return a->backOrder < b->backOrder; });
  return panels;
}

}  // namespace

// Adds base stats 0 to 3 at the item's level and rank, then what its options numbered 0 to 6 give
// at that level; other option numbers add nothing. Without a GameController it returns 0, the same
// as an empty slot.
int HubBot::ItemScore(World& w, int ItemName, int Lv, int Rank, const std::vector<int>& OpList) {
  GameController* gc = ControllerOf(w);
  if (!gc) return 0;
  int total = 0;
  for (int k = 0; k < 4; ++k) total += gc->EachStatusCal(k, ItemName, Lv, Rank);
  for (int o : OpList)
    if (o >= 0 && o <= 6) total += gc->OpStatuCal(o, Lv);
  return total;
}

std::string HubBot::Summary(World& w) {
  GameController* gc = ControllerOf(w);
  SaveJson* s = SaveJson::Of(w);
  if (!gc || !s) return "";
  // The first four of the seven totals are written, as in "120/30/25/10".
  auto stats = [](const std::array<int, 7>& st) {
    return std::to_string(st[0]) + "/" + std::to_string(st[1]) + "/" + std::to_string(st[2]) + "/" +
           std::to_string(st[3]);
  };
  return "money " + std::to_string(s->SaveDataClass.Money) + ", items " +
         std::to_string(s->SaveDataClass.GetItemList.size()) + ", equipment " + stats(gc->SaEquipStatus) + " | " +
         stats(gc->MiEquipStatus);
}

// Resets what belongs to one visit. rewards_ is left as it is, because its count of wipes on the
// same day has to last from one visit to the next.
void HubBot::Begin(MapController& map) {
  visit_ = RefTo(&map);
  phase_ = Phase::Buy;
  actions_ = 0;
  bought_.clear();
  sellHarder_ = false;
}

bool HubBot::Step(World& w) {
  MapController* map = MapOf(w);
  SaveJson* save = SaveJson::Of(w);
  GameController* gc = ControllerOf(w);
  if (w.activeScene() != "Map" || !map || !save || !gc) return false;
  if (visit_.lock().get() != map) Begin(*map);
  // The first launch asks for the settings; closing them starts the opening battle.
  const bool firstLaunch = !save->SaveDataClass.Event.empty() && save->SaveDataClass.Event[0] == 0;
  if (GameObject* config = IfVisible(OverlayPanel(w, "ConfigPanel"))) {
    if (phase_ == Phase::Done) return false;
    w.input.Tap(config->Find("ConfigBox/CloseButton"));
    if (firstLaunch) phase_ = Phase::Done;
    return firstLaunch;
  }
  if (Overlay(w) || phase_ == Phase::Done || firstLaunch) return false;
  // The hub is ready once it has faded in.
  if (!map->started() || !map->TouchEnable || gc->FadeValue > 0.f) return false;
  if (GameObject* reward = rewards_.NextTap(w, *map)) return Press(w, reward), false;
  if (IsShown(map->RibirthPanel)) return false;
  if (++actions_ > kMaxActionsPerPhase) {
    phase_ = Phase(int(phase_) + 1);
    actions_ = 0;
  }
  for (;;) {
    bool acted = false;
    switch (phase_) {
      case Phase::Buy:
        acted = BuyStep(w, *map);
        break;
      case Phase::Equip:
        acted = EquipStep(w, *map);
        break;
      case Phase::Skills:
        acted = SkillStep(w, *map);
        break;
      case Phase::SkillSlots:
        acted = SkillSlotStep(w, *map);
        break;
      case Phase::Sell:
        acted = SellStep(w, *map);
        break;
      case Phase::Benefits:
        acted = BenefitStep(w, *map);
        break;
      case Phase::Offer:
        acted = OfferStep(w, *map);
        break;
      case Phase::Battle:
        return BattleStep(w, *map);
      case Phase::Done:
        return false;
    }
    if (acted) return false;
    phase_ = Phase(int(phase_) + 1);
    actions_ = 0;
  }
}

bool HubBot::Overlay(World& w) {
  // An advertisement is watched (a rewarded one to its end), then tutorial pages,
  // notices and an advertisement's question are answered first.
  if (GameObject* screen = IfVisible(OverlayPanel(w, "AdPanel/AdScreen"))) {
    const AdService& ads = *w.services.ads;
    if (ads.showing() && ads.showingKind() == AdService::Kind::Rewarded && ads.remaining() > 0.f) return true;
    return w.input.Tap(screen->Find("CloseButton"));
  }
  if (GameObject* page = IfVisible(OverlayPanel(w, "TutorialPanel"))) return w.input.Tap(page);
  if (GameObject* notice = IfVisible(OverlayPanel(w, "MessagePanel")))
    return w.input.Tap(notice->Find("MessageBox/OkButton"));
  if (GameObject* ask = IfVisible(OverlayPanel(w, "ReViewAdRePanel"))) {
    GameObject* back = IfVisible(ask->Find("AdReBox/RewardBackButton"));
    return w.input.Tap(back ? back : ask->Find("ReviewBox/Button1"));
  }
  return false;
}

// True means the frame's action was used, either for a tap or for a scroll. After a scroll the
// calling phase reaches the same element again on a later frame and taps it then. A hidden element
// gives false, which ends the phase if the caller passes it on.
bool HubBot::Press(World& w, GameObject* element) {
  if (!Visible(element)) return false;
  auto* rt = element->GetComponent<RectTransform>();
  ScrollRect* list = element->GetComponentInParent<ScrollRect>();
  auto content = list ? list->content.lock() : nullptr;
  // The content's parent is taken as the list's visible window. An element outside a list, or in
  // one without such a parent, is tapped directly.
  GameObject* port = content ? content->gameObject().parent() : nullptr;
  auto* view = port ? port->GetComponent<RectTransform>() : nullptr;
  if (rt && view) {
    const Rect r = rt->CanvasRect(), v = view->CanvasRect();
    // Out of the list's view: one turn of the wheel brings it to the middle.
    if (r.min.y < v.min.y - 0.5f || r.max.y > v.max.y + 0.5f) {
      const glm::vec2 at = w.input.CanvasToScreen(v.center());
      // The distance to the middle is divided by what one unit of the wheel moves: an element 300
      // below the middle with a sensitivity of 20 gives a turn of -15.
      w.input.Scroll(at.x, at.y, (r.center().y - v.center().y) / list->scrollSensitivity);
      return true;
    }
  }
  return w.input.Tap(element);
}

bool HubBot::CloseAll(World& w, const MapController& map) {
  if (GameObject* sel = IfVisible(map.SelectSellPanel.lock().get())) return w.input.Tap(sel->Find("CloseButton"));
  if (GameObject* no = IfVisible(Under(map.BattlePanel, "BattleBox/BattleNoButton"))) return w.input.Tap(no);
  // The rebirth panel's is never reached: the reward bot has the hub while that panel is open.
  for (const HubPanel* panel : BackOrder())
    if (GameObject* back = IfVisible(Under(map.*panel->slot, "BackButton"))) return w.input.Tap(back);
  return false;
}

// --- buying

bool HubBot::BuyStep(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (!rec) return false;
  int best = -1, bestGain = 0;
  if (rec->GetItemList.size() < kBuyItemCeiling)
    for (size_t i = 0; i < map.BuyItemButtonDataList.size(); ++i) {
      auto offer = map.BuyItemButtonDataList[i].lock();
      if (!offer || bought_.count(int(i))) continue;
      if (map.BuyPrice(offer->Rank, offer->Lv) * kSpareMoneyShare > rec->Money) continue;
      // Worth it only over the weakest item it could replace.
      int worn = -1;
      for (int slot : SlotsFor(MapController::ItemType(offer->Name))) {
        const int s = Score(w, SlotItem(*rec, slot));
        worn = worn < 0 ? s : std::min(worn, s);
      }
      const int gain = ItemScore(w, offer->Name, offer->Lv, offer->Rank, offer->OpList) - worn;
      if (worn >= 0 && gain > bestGain) best = int(i), bestGain = gain;
    }
  if (best < 0) return CloseAll(w, map);
  if (!IsShown(map.ShopPanel)) return CloseAll(w, map) || w.input.Tap(Under(map.DownUiBox, "ShopMenuButton"));
  if (!IsShown(map.BuyBox)) return w.input.Tap(Under(map.ShopPanel, "BuyTab"));
  if (map.BuyItemZenTouchNo != best) return Press(w, &map.BuyItemButtonDataList[size_t(best)].lock()->gameObject());
  bought_.insert(best);
  return w.input.Tap(map.BuyButtonObj.lock().get());
}

// --- equipment

bool HubBot::EquipStep(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (!rec) return false;
  // The first slot that holds less than the best item free for it.
  int slot = -1, no = -1;
  for (int s = 0; s < 8 && slot < 0; ++s) {
    const GetItemData* worn = SlotItem(*rec, s);
    int best = Score(w, worn);
    for (const GetItemData& item : rec->GetItemList) {
      if (MapController::ItemType(item.Name) != MapController::SlotType(s)) continue;
      const int other = map.EquippedSlot(item.No);
      if (other >= 0 && other != s) continue;
      const int score = Score(w, &item);
      if (score > best) best = score, slot = s, no = item.No;
    }
  }
  if (slot < 0) return CloseAll(w, map);
  if (!IsShown(map.EquipPanel)) return CloseAll(w, map) || w.input.Tap(Under(map.DownUiBox, "EquipMenuButton"));
  const int hero = slot < 4 ? 0 : 1;
  if (map.BackButtonSituation == BackSituation::Main) {
    if (map.SelectCharacter != hero)
      return w.input.Tap((hero == 0 ? map.EquipSaButton : map.EquipMiButton).lock().get());
    return w.input.Tap(Under(map.EquipPanel, std::string(HeroBox(slot)) + "/Button" + std::to_string(slot % 4)));
  }
  const bool itemList =
      map.BackButtonSituation == BackSituation::SaItemList || map.BackButtonSituation == BackSituation::MiItemList;
  if (!itemList || map.EquipChangeNo != slot) return CloseAll(w, map);
  if (map.ItemZenTouchNo != no) {
    for (const auto& ref : map.SkillItemButtonDataList)
      if (auto e = ref.lock(); e && e->No == no) return Press(w, &e->gameObject());
    return CloseAll(w, map);
  }
  return w.input.Tap(map.EquipButtonObj.lock().get());
}

// --- skills

namespace {

// The next skill to spend points on: a new one the tree offers (lowest tier first),
// else the learned one of the lowest level.
int NextSkill(const MapController& map, int c) {
  int low = -1, lowLv = 10;
  for (int tier = 0; tier < 5; ++tier)
    for (int col = 0; col < 3; ++col) {
      // The tens are the tier and the ones the column, so 21 is the second skill of the third
      // tier.
      const int n = tier * 10 + col;
      const int level = map.SkillLevel(c, n);
      if (!map.SkillPrerequisiteMet(c, n) || level >= 10) continue;
      // The shrine maiden's ultimate skills come from the story alone.
      if (c == 1 && n >= 40 && level == 0) continue;
      // Returning at once puts a new skill before raising a learned one, even if an earlier tier
      // holds one of level 1.
      if (level == 0) return n;
      if (level < lowLv) low = n, lowLv = level;
    }
  return low;
}

}  // namespace

bool HubBot::SkillStep(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (!rec) return false;
  int c = -1, n = -1;
  for (int hero = 0; hero < 2 && c < 0; ++hero)
    if (size_t(hero) < rec->SP.size() && rec->SP[size_t(hero)] >= 3 && (n = NextSkill(map, hero)) >= 0) c = hero;
  if (c < 0) return CloseAll(w, map);
  if (!IsShown(map.SkillPanel)) return CloseAll(w, map) || w.input.Tap(Under(map.DownUiBox, "SkillMenuButton"));
  if (map.SelectCharacter != c) return w.input.Tap(Under(map.SkillPanel, c == 0 ? "SkillSaButton" : "SkillMiButton"));
  if (!IsShown(map.SkillDataBox) || map.LvUpSkillNo != n)
    return w.input.Tap(Under(c == 0 ? map.SaSkillTree : map.MiSkillTree, "ButtonBox/Node" + std::to_string(n)));
  return w.input.Tap(map.SkillLvUpButtonObj.lock().get());
}

bool HubBot::SkillSlotStep(World& w, MapController& map) {
  // The first empty slot with a learned skill to put in it, the strongest first.
  int c = -1, slot = -1, n = -1;
  for (int hero = 0; hero < 2 && c < 0; ++hero) {
    const std::vector<int>* slots = map.EquipSkills(hero);
    if (!slots) continue;
    for (int s = 0; s <= 4 && c < 0; ++s) {
      if (size_t(s) >= slots->size() || (*slots)[size_t(s)] >= 0) continue;
      for (int k = 42; k >= 0; --k) {
        const bool fits = MapController::IsUltimateSkill(k) == (s == 4);
        if (!fits || map.SkillLevel(hero, k) <= 0 || std::find(slots->begin(), slots->end(), k) != slots->end())
          continue;
        c = hero, slot = s, n = k;
        break;
      }
    }
  }
  if (c < 0) return CloseAll(w, map);
  if (!IsShown(map.EquipPanel)) return CloseAll(w, map) || w.input.Tap(Under(map.DownUiBox, "EquipMenuButton"));
  if (map.BackButtonSituation == BackSituation::Main) {
    if (map.SelectCharacter != c) return w.input.Tap((c == 0 ? map.EquipSaButton : map.EquipMiButton).lock().get());
    return w.input.Tap(Under(c == 0 ? map.SaEquipBox : map.MiEquipBox,
                             slot == 4 ? "WazaBox/OugiBox/Button4" : "WazaBox/Button" + std::to_string(slot)));
  }
  const bool itemList =
      map.BackButtonSituation == BackSituation::SaItemList || map.BackButtonSituation == BackSituation::MiItemList;
  if (itemList || map.EquipSkillChangeNo != slot) return CloseAll(w, map);
  if (map.SkillZenTouchNo != n) {
    for (const auto& ref : map.SkillButtonDataList)
      if (auto e = ref.lock(); e && e->Character == c && e->SkillNo == n) return Press(w, &e->gameObject());
    return CloseAll(w, map);
  }
  return w.input.Tap(map.EquipSkillButtonObj.lock().get());
}

// --- selling the surplus

bool HubBot::SellStep(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (!rec) return false;
  // Everything below the weakest worn level (in tens) and short of the top rank; when
  // crowded or over the limit, whatever is neither worn nor locked.
  int lv = 0, rank = 2;
  if (sellHarder_ || rec->GetItemList.size() > kCrowded) {
    lv = 150, rank = 3;
  } else {
    int weakest = 1 << 30;
    for (int s = 0; s < 8; ++s)
      if (const GetItemData* item = SlotItem(*rec, s)) weakest = std::min(weakest, item->Lv);
    lv = std::min(150, weakest / 10 * 10);
  }
  const bool surplus =
      lv >= 10 && std::any_of(rec->GetItemList.begin(), rec->GetItemList.end(), [&](const GetItemData& i) {
        return i.Lv < lv && i.Rank <= rank && i.Lock == 0 && !map.IsEquipped(i.No);
      });
  if (!surplus) return CloseAll(w, map);
  if (!IsShown(map.ShopPanel)) return CloseAll(w, map) || w.input.Tap(Under(map.DownUiBox, "ShopMenuButton"));
  if (!IsShown(map.SelectSellPanel)) return w.input.Tap(Under(map.ShopPanel, "SelectSellTab"));
  auto pick = [&](const Ref<GameObject>& popup, const char* button, int kind, int value) {
    if (!IsShown(popup)) return w.input.Tap(Under(map.SelectSellPanel, button));
    std::vector<SelectSellButton*> entries;
    popup.lock()->GetComponentsInChildren(entries);
    for (SelectSellButton* e : entries)
      if ((kind == 0 ? e->Lv : e->Rank) == value) return Press(w, &e->gameObject());
    return false;
  };
  if (map.SellLv != lv) return pick(map.SelectSellLvScroll, "SelectSellLvButton", 0, lv);
  if (map.SellRank != rank) return pick(map.SelectSellRankScroll, "SelectSellRankButton", 1, rank);
  // The shop asks with the count and the money; the bot has chosen, so it agrees.
  if (GameObject* yes = IfVisible(Under(map.SelectSellAskBox, "YesButton"))) return w.input.Tap(yes);
  return w.input.Tap(Under(map.SelectSellPanel, "SelectSellButton"));
}

// --- offerings

namespace {

using OfferingRow = SkillItemData::RBarSuccessEff;

// The price of a row's next level, or -1 when there is none to buy.
long long OfferingPrice(const std::vector<int>& levels, int n, bool magatama) {
  const auto& rows = OfferingRow::RBSE;
  // A row missing from the table or from the save counts as not for sale, which also keeps later
  // reads of levels within bounds.
  if (size_t(n) >= rows.size() || size_t(n) >= levels.size()) return -1;
  const OfferingRow& row = rows[size_t(n)];
  const int level = levels[size_t(n)];
  if (level >= row.MaxLv) return -1;
  // The price grows with the current level: level 3 at 200 a level costs 600. The product is taken
  // in 64 bits.
  return (long long)level * (magatama ? row.IncMagatamaVal : row.IncMoneyVal);
}

// A bar colour whose one catch already fills its store gains nothing from a larger catch.
bool CatchFillsStore(const SaveData& rec, int n) {
  const auto& rows = OfferingRow::RBSE;
  if (n >= 4 || size_t(n) >= rows.size() || size_t(n) >= rec.RBarEffI.size() || size_t(n) >= rec.RBarEffM.size())
    return false;
  const OfferingRow& row = rows[size_t(n)];
  // Compares one catch with the store's size: level 3 at 10 a level gives 30, which fills a store
  // of level 2 at 15 a level, so money goes to another row until the store grows.
  return (long long)rec.RBarEffI[size_t(n)] * row.IncVal >= (long long)rec.RBarEffM[size_t(n)] * row.IncMaxVal;
}

// The lowest level among the rows affordable within the budget, the order breaking ties.
int LowestAffordable(const SaveData& rec, bool magatama, long long budget) {
  const std::vector<int>& levels = magatama ? rec.RBarEffM : rec.RBarEffI;
  int pick = -1;
  for (int n : HubBot::kOfferingOrder) {
    if (magatama && n >= 4) continue;
    if (!magatama && CatchFillsStore(rec, n)) continue;
    const long long price = OfferingPrice(levels, n, magatama);
    if (price < 0 || price > budget) continue;
    // The strict comparison lets the earlier row win a tie. With levels 3, 2, 2 in rows 0, 1, 2,
    // row 2 is chosen, because the order visits it before row 1.
    if (pick < 0 || levels[size_t(n)] < levels[size_t(pick)]) pick = n;
  }
  return pick;
}

}  // namespace

int HubBot::MoneyOffering(const MapController& map, const SaveData& rec) {
  // The shop may ask for its dearest offer at the share the bot buys at.
  long long reserve = 0;
  for (const auto& ref : map.BuyItemButtonDataList)
    if (auto offer = ref.lock()) reserve = std::max<long long>(reserve, map.BuyPrice(offer->Rank, offer->Lv));
  // With 10000 in money and a dearest offer of 3000, 6000 is held back and 4000 may be spent. A
  // negative budget rules out every row.
  return LowestAffordable(rec, false, (long long)rec.Money - reserve * kSpareMoneyShare);
}

int HubBot::MagatamaOffering(const SaveData& rec) { return LowestAffordable(rec, true, rec.Maga); }

int HubBot::AffordableBenefit(const MapController& map, const SaveData& rec) {
  for (int n : RewardBot::kPriority)
    if (!map.RibirthBenefitClosed(n) && map.RibirthCost(n) <= rec.Maga) return n;
  return -1;
}

// Benefits are bought on the rebirth panel's list, which the reward bot works through.
bool HubBot::BenefitStep(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (!rec || AffordableBenefit(map, *rec) < 0) return CloseAll(w, map);
  return CloseAll(w, map) || w.input.Tap(Under(map.DownUiBox, "RibirthMenuButton"));
}

bool HubBot::OfferStep(World& w, MapController& map) {
  SaveData* rec = map.record();
  if (!rec) return false;
  const int money = MoneyOffering(map, *rec);
  const int maga = money < 0 && AffordableBenefit(map, *rec) < 0 ? MagatamaOffering(*rec) : -1;
  if (money < 0 && maga < 0) return CloseAll(w, map);
  if (!IsShown(map.ReiPanel)) return CloseAll(w, map) || w.input.Tap(Under(map.DownUiBox, "ReiMenuButton"));
  const int n = money >= 0 ? money : maga;
  return Press(w, Under(map.ReiPanel,
                        "ReiBox/Content" + std::to_string(n) + (money >= 0 ? "/IncriseUpButton" : "/MaxUpButton")));
}

// --- the next battle

bool HubBot::BattleStep(World& w, MapController& map) {
  SaveData* rec = map.record();
  const bool crowded = rec && rec->GetItemList.size() > size_t(MapController::kItemLimit);
  // Once the story is cleared and its days are behind (a rebirth may wake before the last), the
  // last day would only replay: the extreme battles' door instead.
  const bool cleared = rec && rec->Event.size() > 19 && rec->Event[19] != 0 && rec->NowDay >= kLastStoryDay;
  GameObject* yes = IfVisible(cleared ? Under(map.KiwamiDecideBox, "YesButton")
                                      : Under(map.BattlePanel, "BattleBox/BattleYesButton"));
  if (yes) {
    if (crowded) {
      CloseAll(w, map);
      return false;
    }
    phase_ = Phase::Done;
    if (cleared) kiwami_ = (kiwami_ + 1) % kKiwamiChoices;
    return w.input.Tap(yes);
  }
  const std::string choice = "KiwamiButton" + std::to_string(kiwami_);
  if (GameObject* b = cleared ? IfVisible(Under(map.KiwamiSelectList, choice)) : nullptr) return w.input.Tap(b), false;
  if (CloseAll(w, map)) return false;
  if (crowded) {
    sellHarder_ = true;
    phase_ = Phase::Sell;
    actions_ = 0;
    return false;
  }
  w.input.Tap(cleared ? map.ExBattleButton.lock().get() : Under(map.DownUiBox, "BattleButton"));
  return false;
}

}  // namespace kagura
