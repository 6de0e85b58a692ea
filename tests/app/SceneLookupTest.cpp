#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/BattleDay.h"
#include "core/GameController.h"
#include "hub/SpecialBox.h"
#include "platform/Lookup.h"

namespace kagura {
namespace {

// Every scene as the game builds it: the first launch, the hub (after a wipe, after the story
// too), the battle on every day a story scene opens it, an ordinary day and the extreme
// battles. Each looks up every interface object it names, at its start and while it plays.
class SceneLookupTest : public BattleDay {
 protected:
  // A battle entered from the hub with this record, in the extreme battle `kiwami` (-1: the story's).
  void Battle(const std::function<void(SaveData&)>& edit, int kiwami = -1) {
    BootAfterOpening([&](SaveData& r) {
      std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1);
      std::fill(r.Event.begin(), r.Event.begin() + 20, 1);
      edit(r);
    });
    gc().KiwamiBattleNo = kiwami;
    gc().SceneChangeFunk(1);
    for (int i = 0; i < 90 && !Started(); ++i) world->StepFrames(1);
    ASSERT_TRUE(Started());
  }
  // The day's story scene is not seen yet: it opens the battle.
  void StoryDay(int day, int entry) {
    Battle([&](SaveData& r) {
      r.NowDay = r.MaxDay = day;
      r.Event[size_t(entry)] = 0;
    });
    EXPECT_TRUE(bc().EventNow) << "day " << day << " opens with its story";
  }
};

TEST_F(SceneLookupTest, EveryLookupOfEverySceneResolves) {
  struct Case {
    std::string what;
    std::function<void()> enter;
  };
  std::vector<Case> cases = {
      {"the first launch", [this] { Boot(); }},
      {"the opening battle",
       [this] {
         Boot();
         gc().ConfigPanelAppearOrVanish(false);
       }},
      {"the hub", [this] { BootAfterOpening(); }},
      {"the hub after a wipe", [this] { BootAfterOpening([](SaveData& r) { r.PDead = true; }); }},
      {"the hub after the story",
       [this] {
         BootAfterOpening([](SaveData& r) {
           std::fill(r.Event.begin(), r.Event.begin() + 20, 1);
           r.NowDay = r.MaxDay = 120;
         });
       }},
      {"an ordinary day", [this] { Battle([](SaveData& r) { r.NowDay = r.MaxDay = 7; }); }},
  };
  // The story scenes that open a day: the day and the story flag still unseen.
  const std::pair<int, int> storyDays[] = {{10, 2},  {30, 4},  {31, 6},  {40, 7},   {60, 9},
                                           {61, 11}, {70, 12}, {80, 14}, {100, 16}, {120, 18}};
  for (auto [day, entry] : storyDays)
    cases.push_back({"day " + std::to_string(day) + "'s story", [=, this] { StoryDay(day, entry); }});
  for (int kiwami = 0; kiwami < 4; ++kiwami)
    cases.push_back({"extreme battle " + std::to_string(kiwami),
                     [=, this] { Battle([](SaveData& r) { r.NowDay = r.MaxDay = 120; }, kiwami); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshDir();
    ClearLookupMisses();
    c.enter();
    PlaySeconds(5.f);
    // The special box looks up its offers when it first opens.
    for (SpecialBox* box : world->FindComponents<SpecialBox>(true)) box->SpecialBoxStart();
    for (const std::string& miss : LookupMisses()) ADD_FAILURE() << miss;
  }
  ClearLookupMisses();
}

}  // namespace
}  // namespace kagura
