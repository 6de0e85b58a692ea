// A monkey at the screen: random taps, drags and wheel turns anywhere, a few frames apart,
// in every place a player reaches (the first launch, each hub panel, a battle, a story
// scene), with a fixed seed so that a failure comes back. Nothing may crash or assert; and
// whatever the monkey left behind, the player bot then plays the next day to its end: the
// game never wedges.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/SaveData.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

constexpr float kScreenW = 540.f, kScreenH = 960.f;

bool Shown(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

// The pointer events of a player's hand: mostly taps, some drags (lists, swipes), a wheel.
class Monkey {
 public:
  explicit Monkey(unsigned seed) : rng_(seed) {}

  void Act(World& w) {
    const glm::vec2 at = Point();
    const int kind = Draw(0, 19);
    if (kind < 15) {
      w.input.PointerDown(at.x, at.y);
      w.StepFrames(Draw(0, 1));
      w.input.PointerUp(at.x, at.y);
    } else if (kind < 19) {
      const glm::vec2 to = Point();
      w.input.PointerDown(at.x, at.y);
      for (int step = 1; step <= 3; ++step) {
        w.StepFrames(1);
        const glm::vec2 p = at + (to - at) * (float(step) / 3.f);
        w.input.PointerMove(p.x, p.y);
      }
      w.input.PointerUp(to.x, to.y);
    } else {
      w.input.Scroll(at.x, at.y, float(Draw(-3, 3)));
    }
    w.StepFrames(Draw(1, 3));
    ++acts_;
  }
  int acts() const { return acts_; }

 private:
  int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  glm::vec2 Point() {
    return {std::uniform_real_distribution<float>(0.f, kScreenW)(rng_),
            std::uniform_real_distribution<float>(0.f, kScreenH)(rng_)};
  }
  std::mt19937 rng_;
  int acts_ = 0;
};

// Where a round starts, and what the monkey does there.
struct Round {
  const char* name;
  enum class Save { Fresh, MidGame, StoryDay } save;
  // Hub buttons opened in turn, each followed by the monkey's acts; none: the monkey alone.
  std::vector<const char*> openers;
  bool intoBattle;  // the hub's battle button and yes first
  int actsPerPlace;
  // An overlay the round must have shown (a path under the overlay canvas), or none.
  const char* mustShow;
};

std::ostream& operator<<(std::ostream& os, const Round& s) { return os << s.name; }

class MonkeyTest : public GameFixture, public testing::WithParamInterface<Round> {
 protected:
  // A hero of some standing on day 40, money and magatama to spend, points to learn with,
  // boxes to open and a bag of loot: every hub panel has something to do.
  void MidGame(SaveData& r, int day) {
    r.NowDay = r.MaxDay = day;
    std::fill(r.Event.begin(), r.Event.end(), 1);
    for (int& t : r.Tutorial) t = 1;
    r.PExp = {60000, 60000};
    r.MLv = {47, 47};
    r.SP = {40, 40};
    r.Money = 500000;
    r.Maga = 800;
    r.RTBox = 4;
    r.ClearDays = 700;
    for (int i = 0; i < 30; ++i) save().GetItem(i % 7 == 0, 0, i % 5);
  }
  // A new data folder each time: nothing the monkey saved carries over.
  void BootAt(Round::Save kind) {
    FreshDir();
    if (kind == Round::Save::Fresh) return Boot();
    BootAfterOpening([&](SaveData& r) {
      if (kind == Round::Save::MidGame) return MidGame(r, 40);
      // Day 10 opens with the oni's first scene, still unseen.
      MidGame(r, 10);
      std::fill(r.Event.begin() + 2, r.Event.end(), 0);
    });
  }
  GameObject* HubButton(const char* name) {
    GameObject* canvas = world->activeScene() == "Map" ? world->Find("Canvas") : nullptr;
    GameObject* b = canvas ? canvas->FindDescendant(name) : nullptr;
    return Shown(b) ? b : nullptr;
  }
  // Taps a button of the hub if it is there to tap, and lets the tap land.
  bool Press(const char* name) {
    GameObject* b = HubButton(name);
    if (!b) return false;
    world->input.Tap(b);
    world->StepFrames(2);
    return true;
  }
  bool OverlayShown(const char* path) { return Shown(Overlay(path)); }
  void EnterBattle() {
    Press("BattleButton");
    Press("BattleYesButton");
    for (int f = 0; f < 120 && world->activeScene() != "Battle"; ++f) world->StepFrames(1);
    ASSERT_EQ(world->activeScene(), "Battle") << "the hub's battle button leads to the battle";
  }
  // The day the run is on: the extreme run's while one is fought, else the story's.
  int Day() { return gc().KiwamiBattleNo == 3 ? record().MNowDay : record().NowDay; }
  // The bot plays on until a day is won (the day counter steps up by one); false if none is
  // within the bound. A lost day sends the party through a rebirth to an earlier day first.
  bool BotWinsADay(int maxFrames) {
    Autoplay bot(*world);
    for (int f = 0, day = Day(); f < maxFrames; ++f) {
      world->StepFrames(1);
      bot.AfterFrame();
      if (Day() == day + 1) return true;
      day = Day();
    }
    return false;
  }
};

TEST_P(MonkeyTest, RandomTapsNeitherCrashNorWedgeTheGame) {
  const Round& s = GetParam();
  Monkey monkey(1234);
  bool shown = false;
  auto play = [&] {
    for (int i = 0; i < s.actsPerPlace; ++i) {
      monkey.Act(*world);
      shown = shown || (s.mustShow && OverlayShown(s.mustShow));
    }
  };
  if (s.openers.empty()) {
    BootAt(s.save);
    if (s.intoBattle) ASSERT_NO_FATAL_FAILURE(EnterBattle());
    play();
  }
  for (const char* opener : s.openers) {
    // Each panel from the hub's main screen, once the special box has had time to turn up.
    BootAt(s.save);
    world->StepSeconds(12.f);
    EXPECT_TRUE(Press(opener)) << opener << " is there to open";
    play();
  }
  if (s.mustShow) EXPECT_TRUE(shown) << s.mustShow << " was never shown";
  EXPECT_TRUE(BotWinsADay(12000)) << s.name << ": the bot won no day after the monkey; scene " << world->activeScene()
                                  << ", day " << Day();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, MonkeyTest,
                         testing::Values(Round{"FirstLaunch", Round::Save::Fresh, {}, false, 8000, "TutorialPanel"},
                                         Round{"HubPanels",
                                               Round::Save::MidGame,
                                               {"ShopMenuButton", "EquipMenuButton", "SkillMenuButton",
                                                "ItemBoxMenuButton", "ReiMenuButton", "RibirthMenuButton",
                                                "RedTresureBoxButton", "SpecialBoxButton", "ConfigButton",
                                                "ExBattleButton"},
                                               false,
                                               2000,
                                               nullptr},
                                         Round{"Battle", Round::Save::MidGame, {}, true, 15000, nullptr},
                                         Round{"StoryScene", Round::Save::StoryDay, {}, true, 8000, "DialoguePanel"}),
                         [](const testing::TestParamInfo<Round>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kagura
