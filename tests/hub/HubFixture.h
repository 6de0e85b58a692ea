#pragma once
// The hub after the opening, played by taps: helpers to reach its panels and
// lists, to read what it plays, and to lay out a record before it opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "hub/SkillButtonData.h"
#include "hub/SkillItemButtonData.h"
#include "hub/SkillTreeButton.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "services/Admob.h"
#include "story/Tutorial.h"
#include "support/GameFixture.h"

namespace kagura {

inline GetItemData MakeItem(int no, int kind, int lv, int rank = 0, int lock = 0, std::vector<int> ops = {}) {
  return GetItemData{.No = no,
                     .Lv = lv,
                     .Rank = rank,
                     .SkNo1 = -1,
                     .SkEff1 = 0,
                     .SkNo2 = -1,
                     .SkEff2 = 0,
                     .Name = kind,
                     .Lock = lock,
                     .OpList = std::move(ops)};
}

// Appends an item with the next number; returns that number.
inline int AddItemTo(SaveData& d, GetItemData item) {
  const int no = item.No = d.GetItemSum++;
  d.GetItemList.push_back(std::move(item));
  return no;
}

class HubFixture : public GameFixture {
 protected:
  // A hub opened from a record that `edit` prepared, faded in and ready for taps.
  void OpenHub(const std::function<void(SaveData&)>& edit = {}, const std::function<void(World&)>& beforeStart = {}) {
    BootAfterOpening(edit, beforeStart);
    PlaySeconds(0.6f);
  }
  // Appends items with the next numbers.
  static void AddItems(SaveData& d, const std::vector<GetItemData>& items) {
    for (const GetItemData& item : items) AddItemTo(d, item);
  }

  MapController& map() { return *world->FindWithTag("MapController")->GetComponent<MapController>(); }
  GameObject* Hub(const std::string& path) { return world->Find("Canvas/ResolutionChangePanelObj/" + path); }
  bool Shown(const std::string& path) {
    GameObject* o = Hub(path);
    return o && o->activeInHierarchy();
  }
  // Taps through any tutorial pages that opened.
  void CloseTutorial() {
    for (int i = 0; i < 5 && Overlay("TutorialPanel")->activeSelf(); ++i) Tap(Overlay("TutorialPanel"));
  }
  void TapHub(const std::string& path) {
    Tap(Hub(path));
    CloseTutorial();
  }
  int TutorialShown() {
    auto t = gc().TutorialScript.lock();
    return Overlay("TutorialPanel")->activeSelf() && t ? t->TutorialTypeNo : -1;
  }

  // Hub effects played since the last clear, by index.
  int Effects(int index) {
    int n = 0;
    for (auto& e : audio().effects) n += e.clip == "hub_se_" + std::to_string(index);
    return n;
  }
  void ClearEffects() { audio().effects.clear(); }
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(*world->services.audio); }
  Admob& ad() { return *world->FindWithTag("GameController")->GetComponent<Admob>(); }

  // Entries of the lists, as they stand.
  std::vector<SkillItemButtonData*> OwnedEntries() {
    std::vector<SkillItemButtonData*> out;
    for (auto& r : map().SkillItemButtonDataList)
      if (auto e = r.lock()) out.push_back(e.get());
    return out;
  }
  std::vector<SkillItemButtonData*> ShownOwnedEntries() {
    std::vector<SkillItemButtonData*> out;
    for (auto* e : OwnedEntries())
      if (e->gameObject().activeSelf()) out.push_back(e);
    return out;
  }
  SkillItemButtonData* OwnedEntry(int no) {
    for (auto* e : OwnedEntries())
      if (e->No == no) return e;
    return nullptr;
  }
  SkillItemButtonData* Offer(int i) { return map().BuyItemButtonDataList.at(size_t(i)).lock().get(); }
  SkillButtonData* SkillEntry(int c, int n) {
    for (auto& r : map().SkillButtonDataList)
      if (auto e = r.lock(); e && e->Character == c && e->SkillNo == n) return e.get();
    return nullptr;
  }
  GameObject* TreeNode(int c, int n) {
    return Hub(std::string("SkillPanel/") + (c == 0 ? "SaSkillTree" : "MiSkillTree") + "/ButtonBox/Node" +
               std::to_string(n));
  }
  std::string TreeName(int c, int n) { return TreeNode(c, n)->Find("Tx")->GetComponent<Text>()->text; }
  std::string Label(const std::string& path) { return Hub(path)->GetComponent<Text>()->text; }
  // An entry tapped where it is: turned into view by the list's wheel first.
  void TapEntry(GameObject* entry) {
    ASSERT_NE(entry, nullptr);
    auto* list = entry->GetComponentInParent<ScrollRect>();
    ASSERT_NE(list, nullptr);
    auto content = list->content.lock();
    Rect view = content->gameObject().parent()->GetComponent<RectTransform>()->CanvasRect();
    Rect r = entry->GetComponent<RectTransform>()->CanvasRect();
    if (r.min.y < view.min.y || r.max.y > view.max.y) {
      glm::vec2 at = world->input.CanvasToScreen(view.center());
      world->input.Scroll(at.x, at.y, (r.center().y - view.center().y) / list->scrollSensitivity);
      world->StepFrames(1);
    }
    Tap(entry);
  }
  // The record as the save file holds it.
  SaveData Saved() { return *ParseSaveData(*FileText()); }
};

}  // namespace kagura
