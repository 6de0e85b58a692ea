// Esc closes every dialog of the overlay, in the hub and in battle, as the dialog's own back
// button does; in battle it opens the settings only once no dialog is left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BattleDay.h"

namespace kagura {
namespace {

using DialogKeys = BattleDay;

TEST_F(DialogKeys, EscapeClosesEachOverlayDialogInTheHubAndInBattle) {
  struct Dialog {
    const char* name;
    const char* panel;
    std::function<void(GameController&)> open;
  };
  const Dialog dialogs[] = {
      {"the review box", "ReViewAdRePanel", [](GameController& g) { g.ReviewBoxAppear(); }},
      {"the ad-retry box", "ReViewAdRePanel", [](GameController& g) { g.AdReBoxAppear(); }},
      {"a notice", "MessagePanel", [](GameController& g) { g.MessagePanelAppear("お知らせ"); }},
      {"the loot table", "GetItemTablePanel", [](GameController& g) { g.GetItemTableAppearOrVanish(true); }},
  };
  for (bool battle : {false, true}) {
    if (battle)
      EnterBattle();
    else
      BootAfterOpening([](SaveData& r) { std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1); });
    PlaySeconds(1.f);
    for (const Dialog& d : dialogs) {
      const std::string where = std::string(d.name) + (battle ? " in battle" : " in the hub");
      d.open(gc());
      world->StepFrames(1);
      ASSERT_TRUE(Overlay(d.panel)->activeInHierarchy()) << where;
      world->input.KeyDown("Escape");
      world->StepFrames(1);
      EXPECT_FALSE(Overlay(d.panel)->activeInHierarchy()) << where;
      EXPECT_FALSE(Overlay("ConfigPanel")->activeSelf()) << where << ": one press closes one thing";
    }
  }
}

}  // namespace
}  // namespace kagura
