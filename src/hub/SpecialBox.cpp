/*
 * Draws two different rewards, shows them on the panel and pays both after a rewarded
 * advertisement. SpecialBoxDecide lists the possible entries and DecideOffer draws from that list,
 * fixing the amounts at that moment. GetSpecialBoxTresure hands the advertisement service a
 * callback to RewardSpecialBoxGetFunk, which pays what SelectNo, MoneyVal, MagatamaVal and the
 * item held on the game controller say. A new draw before payment would therefore change what is
 * paid. Closing the panel, paid or not, restarts the timer on the game controller.
 */
#include "hub/SpecialBox.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/GameController.h"
#include "core/GetItemTable.h"
#include "core/SaveBounds.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "platform/Lookup.h"
#include "platform/Random.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"

namespace kagura {

namespace {

// Both heroes' entries of the experience, level and skill-point lists: a record
// without them is offered and paid nothing that reads them.
bool HeroListsFit(const SaveData& rec) { return rec.PExp.size() >= 2 && rec.MLv.size() >= 2 && rec.SP.size() >= 2; }

// Accepts a null box and returns null for a missing child or component, so callers test only the
// result.
Text* LabelOf(GameObject* box, const char* name) {
  GameObject* o = box ? box->Find(name) : nullptr;
  return o ? o->GetComponent<Text>() : nullptr;
}

Image* IconOf(GameObject* box) {
  GameObject* o = box ? box->Find("Image") : nullptr;
  return o ? o->GetComponent<Image>() : nullptr;
}

}  // namespace

// Without a game controller this answers false, and the callers take the hub's path.
bool SpecialBox::InBattle() const {
  auto gc = GameControllerScript.lock();
  return gc && gc->NowSceneNo == 1;
}

void SpecialBox::SpecialBoxStart() {
  // 1. The icons.
  auto it = world().spriteSets.find("Sprite/SpecialBoxIcon");
  if (it != world().spriteSets.end()) SpeCialBoxIconSprite = it->second;
  // 2. The save owner and the game controller.
  GameObject* owner = world().FindWithTag("GameController");
  SaveJsonScript = RefTo(owner ? owner->GetComponent<SaveJson>() : nullptr);
  GameController* gc = owner ? owner->GetComponent<GameController>() : nullptr;
  GameControllerScript = RefTo(gc);
  // 3. The controller of this scene.
  if (gc && gc->NowSceneNo == 1) {
    GameObject* o = world().FindWithTag("BattleController");
    BattleControllerScript = RefAs(o ? o->GetComponent<RunningBattle>() : nullptr);
  } else {
    GameObject* o = world().FindWithTag("MapController");
    MapControllerScript = RefTo(o ? o->GetComponent<MapController>() : nullptr);
  }
  // 4. The two offers, in the frame both scenes build under the panel.
  const Lookup frame = Lookup(&gameObject(), "special box").Below("SpecialBoxBox");
  for (int i = 0; i < 2; ++i) SelectBox[size_t(i)] = frame.Handle("SelectBox" + std::to_string(i));
  StartFunkComplete = true;
}

// Builds the pool afresh for each box. With the first hero at level 100 and the second at 40, it
// holds entries 1 to 9; if the record lacks the hero lists, only 3 and 6 to 9 remain.
void SpecialBox::SpecialBoxDecide() {
  if (!StartFunkComplete) SpecialBoxStart();
  auto save = SaveJsonScript.lock();
  if (!save) return;
  const SaveData& rec = save->SaveDataClass;
  // Experience only for a hero short of the top level, everything else always.
  SpecialBoxSelectList.clear();
  const bool heroes = HeroListsFit(rec);
  for (int c = 0; c < 2; ++c)
    if (heroes && rec.MLv[size_t(c)] < kTopLevel) SpecialBoxSelectList.push_back(c);
  for (int n = kMoney; n < kEntries; ++n)
    if (heroes || (n != kMoney && n != kSaPoint && n != kMiPoint)) SpecialBoxSelectList.push_back(n);
  // The second draw uses what the first left in the pool, so the order matters.
  for (int i = 0; i < 2; ++i) DecideOffer(i);
}

void SpecialBox::DecideOffer(int i) {
  auto save = SaveJsonScript.lock();
  auto gc = GameControllerScript.lock();
  GameObject* box = SelectBox[size_t(i)].lock().get();
  if (!save || !gc || SpecialBoxSelectList.empty()) return;
  SaveData& rec = save->SaveDataClass;
  // The panel is reused, so the loot-table button and label colour of an earlier item offer are
  // reset before the draw.
  if (GameObject* table = box ? box->Find("GetItemTableButton") : nullptr) table->SetActive(false);
  Text* label = LabelOf(box, "SelectTx");
  if (label) label->color = {1, 1, 1, 1};
  const int at = world().random.Range(0, int(SpecialBoxSelectList.size()));
  const int entry = SpecialBoxSelectList[size_t(at)];
  // Recorded even when the panel's box is missing, because the payout reads SelectNo and not the
  // panel.
  SelectNo[size_t(i)] = entry;
  Image* icon = IconOf(box);
  if (icon && size_t(entry) < SpeCialBoxIconSprite.size()) icon->sprite = SpeCialBoxIconSprite[size_t(entry)];
  std::string text;
  // The controller has room for a single generated item, and a second one would overwrite it. That
  // is why this branch also takes the remaining item entries out of the pool.
  if (entry >= kFirstItem) {
    // A best-rank item at a hero's highest level, held on the controller until it is paid for.
    save->GetItem(true, 2, 0);
    const SkillItemData::ItemData* kind = SkillItemData::Item(gc->CreateName);
    const int type = kind ? kind->Type : -1;
    // Types 0 to 2 give 0, types 4 to 6 give 1, and everything else gives 2, including type 3 and
    // the -1 of an unknown kind.
    ItemWearer = type >= 0 && type <= 2 ? 0 : type >= 4 && type <= 6 ? 1 : 2;
    if (GameObject* table = box ? box->Find("GetItemTableButton") : nullptr) table->SetActive(true);
    // The item's own icon replaces the general one from the table, if there is one.
    if (SpriteRef art = gc->ItemIcon(type); icon && art) icon->sprite = art;
    text = gc->RankNameDecide(gc->CreateRank) + "　Lv" + std::to_string(gc->CreateLv) + "　" +
           (kind ? kind->ItemName : "");
    if (label) label->color = gc->RankColorChange(gc->CreateRank);
    // One item per box.
    std::erase_if(SpecialBoxSelectList, [](int n) { return n >= kFirstItem; });
  } else if (entry == kMoney) {
    // Offered only with both heroes' levels on the record (SpecialBoxDecide).
    const int hero = world().random.Range(0, 2);
    // Sixty for each level of a randomly picked hero: level 25 gives 1500. The product is formed
    // in long long so that it cannot overflow before the clamp.
    MoneyVal = int(std::clamp<long long>((long long)rec.MLv[size_t(hero)] * 60, INT_MIN, INT_MAX));
    text = std::to_string(MoneyVal) + "銭";
  } else if (entry == kMagatama) {
    // Eight for each day of MaxDay, so 30 gives 240, clamped in the same way.
    MagatamaVal = int(std::clamp<long long>((long long)rec.MaxDay * 8, INT_MIN, INT_MAX));
    text = std::to_string(MagatamaVal) + "勾玉";
  } else if (size_t(entry) < SkillItemData::SpecialBox::SpecialBoxs.size()) {
    text = SkillItemData::SpecialBox::SpecialBoxs[size_t(entry)].Explanation;
  }
  if (label) label->text = text;
  // The two offers differ.
  std::erase(SpecialBoxSelectList, entry);
}

void SpecialBox::GetItemTableButton() {
  GameObject* owner = world().FindWithTag("GameController");
  if (auto* table = owner ? owner->GetComponent<GetItemTable>() : nullptr) {
    // The table reads the kind from this field, so it is set before the table is opened.
    table->ItemTableGetEquipType = ItemWearer;
    table->UpEffectTableButton();
  }
}

// Counts from zero again towards the given number of seconds; a later call replaces the earlier
// wait.
void SpecialBox::RestartTimer(float seconds) {
  auto gc = GameControllerScript.lock();
  if (!gc) return;
  gc->SpecialBoxTimeCount = 0.f;
  gc->SpecialBoxAppearTime = seconds;
  gc->SpecialBoxTimerStart = true;
}

void SpecialBox::GetSpecialBoxTresure() {
  auto gc = GameControllerScript.lock();
  auto ad = gc ? gc->AdmobScript.lock() : nullptr;
  if (!gc || !ad) return;
  const bool battle = InBattle();
  Ref<SpecialBox> self = RefTo(this);
  // Set before the advertisement is shown or the fallback box appears, so the reward has somewhere
  // to go. The callback locks its reference, and does nothing if the panel is gone by then.
  ad->RewardAction = [self] {
    if (auto box = self.lock()) box->RewardSpecialBoxGetFunk();
  };
  if (ad->RewardedAdLoaded) {
    ad->RewardShow();
  } else {
    // No advertisement is loaded: RewardType tells battle (1) from hub (0) before the controller's
    // own box appears.
    ad->RewardType = battle ? 1 : 0;
    gc->AdReBoxAppear();
  }
  gameObject().SetActive(false);
  // The wait for an unpaid box; RewardSpecialBoxGetFunk sets the longer one when it pays.
  RestartTimer(battle ? kBattleSeconds : kHubSeconds);
  if (auto b = BattleControllerScript.lock(); b && battle) b->HideSpecialBoxButton();
  if (auto m = MapControllerScript.lock(); m && !battle) m->SpecialBoxButtonAppearOrVanish(false);
}

// Used both for declining and as the last part of a payout. In battle it also clears RewardType
// and resumes auto battle, unless a story script holds the battle.
void SpecialBox::SpecialBoxClose() {
  const bool battle = InBattle();
  if (auto m = MapControllerScript.lock()) m->PlaySE(0);
  gameObject().SetActive(false);
  RestartTimer(battle ? kBattleSeconds : kHubSeconds);
  if (!battle) return;
  auto gc = GameControllerScript.lock();
  if (auto ad = gc ? gc->AdmobScript.lock() : nullptr) ad->RewardType = 0;
  auto b = BattleControllerScript.lock();
  if (b && !b->HeldByStory()) b->ResumeAutoBattle();
}

bool SpecialBox::RewardExp(int Character) {
  auto save = SaveJsonScript.lock();
  auto gc = GameControllerScript.lock();
  // The cast to size_t turns a negative Character into a huge number, so this one test rejects
  // both ends.
  if (!save || !gc || size_t(Character) >= 2 || !HeroListsFit(save->SaveDataClass)) return false;
  SaveData& rec = save->SaveDataClass;
  const size_t c = size_t(Character);
  const int before = gc->LvCal(Character);
  const int top = rec.MLv[c];
  // The amount follows the highest level, not the current one: if the step from there to the next
  // level needs 1000, the hero gets 1200. A hero now below that highest level can gain several
  // levels at once.
  const float step = float((long long)gc->NeedExp(top + 1) - gc->NeedExp(top)) * 1.2f;
  // The upper limit is the largest float below 2^31, and a negative step becomes 0.
  rec.PExp[c] = SaveBounds::Add(rec.PExp[c], (long long)std::clamp(step, 0.f, 2147483520.f), SaveBounds::Amount);
  const int after = gc->LvCal(Character);
  // Skill points are paid only for levels beyond the old highest. With a highest level of 25,
  // rising from 20 to 24 pays none and reaching 26 pays one.
  if (after > top) {
    rec.SP[c] = SaveBounds::Add(rec.SP[c], after - top, SaveBounds::Count);
    rec.MLv[c] = after;
  }
  gc->EquipStatusCal(Character == 0 ? gc->SaEquipStatus : gc->MiEquipStatus, Character);
  // Compared with the level before the payment, so regaining an old level also counts as a change.
  return after != before;
}

void SpecialBox::RewardSpecialBoxGetFunk() {
  auto save = SaveJsonScript.lock();
  auto gc = GameControllerScript.lock();
  if (!save || !gc) return;
  SaveData& rec = save->SaveDataClass;
  std::array<bool, 2> levelled{false, false};
  for (int entry : SelectNo) {
    switch (entry) {
      case kSaExp:
      case kMiExp:
        // The entry number doubles as the hero index. RewardExp stands on the left of the || so
        // that it runs whatever the flag already holds.
        levelled[size_t(entry)] = RewardExp(entry) || levelled[size_t(entry)];
        break;
      case kMoney:
        rec.Money = SaveBounds::Add(rec.Money, MoneyVal, SaveBounds::Amount);
        break;
      case kMagatama:
        rec.Maga = SaveBounds::Add(rec.Maga, MagatamaVal, SaveBounds::Amount);
        break;
      case kSaPoint:
      case kMiPoint:
        if (HeroListsFit(rec)) {
          // Entries 4 and 5 become hero indexes 0 and 1.
          int& sp = rec.SP[size_t(entry - kSaPoint)];
          sp = SaveBounds::Add(sp, 1, SaveBounds::Count);
        }
        break;
      default:
        if (entry >= kFirstItem && entry < kEntries) {
          save->SpecialBoxItemSave(gc.get());
          // Flags the owned-item list as out of date; Scroll clears this when it rebuilds that
          // list.
          gc->HaveItemScrollReStart = true;
        }
        break;
    }
  }
  if (InBattle()) {
    BattleAfterReward(levelled);
  } else if (auto m = MapControllerScript.lock()) {
    m->MoneyTxChange();
    m->MagatamaTxChange();
    m->EquipStatusDisp();
    m->SpecialBoxButtonAppearOrVanish(false);
  }
  SpecialBoxClose();
  // Must follow SpecialBoxClose, which has just set the shorter unpaid wait of 60 or 120 seconds.
  gc->SpecialBoxAppearTime = kPaidSeconds;
  // Saved last, so the record written includes both rewards.
  save->Save(save->SaveDataClass);
}

// Runs before SpecialBoxClose, so level-ups and time speed are settled by the time auto battle
// resumes.
void SpecialBox::BattleAfterReward(const std::array<bool, 2>& levelled) {
  auto b = BattleControllerScript.lock();
  if (!b) return;
  b->HideSpecialBoxButton();
  for (int c = 0; c < 2; ++c)
    if (levelled[size_t(c)]) b->HeroLevelledUp(c);
  // A story script keeps normal time and the heroes' hands off; SpecialBoxClose resumes auto battle.
  if (b->HeldByStory())
    world().time.timeScale = 1.f;
  else
    b->ResumeTimeSpeed();
}

}  // namespace kagura
