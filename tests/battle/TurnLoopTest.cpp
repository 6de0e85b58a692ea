/*
 * Steps a live battle frame by frame and checks who may act and when. While the situation is ATBUp
 * the bars climb, and the first combatant to pass AllCharaSpeed takes the turn and ends that
 * frame's scan. Tests stage a moment by writing bars, speeds or situations straight into the
 * characters, then step a frame and read the outcome; those that need enemies first wait for
 * StepUntilRegistered, since the list is empty until the wave is registered. The rest cover the
 * player's side, with taps, buttons and keys during a samurai turn, and what holds the bars back:
 * a character still acting, an arriving wave, a tutorial page or the opening.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleDay.h"
#include "platform/Camera.h"
#include "story/Tutorial.h"

namespace kagura {
namespace {

using TurnLoop = BattleDay;

TEST_F(TurnLoop, HeroesComeFirstAndAHeroTurnEndsTheFrame) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  ASSERT_EQ(bc().MainBattleSituation, BattleSituation::ATBUp);
  // So close under the threshold that one frame's climb carries the bar across.
  const float nearly = float(bc().AllCharaSpeed) - 0.01f;
  BEnemyContoroller* e = Enemies()[0];
  sa().ATBVal = mi().ATBVal = e->ATBVal = nearly;
  world->StepFrames(1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::SamuraiTurn);
  EXPECT_EQ(sa().CharcterSituation, Situation::InputWait);
  EXPECT_FLOAT_EQ(sa().ATBVal, 0.f);
  // All three were ready to cross, so an unchanged bar shows that the scan stopped at the samurai
  // and did not merely rank him first.
  EXPECT_FLOAT_EQ(mi().ATBVal, nearly) << "the shrine maiden's bar did not move on that frame";
  EXPECT_FLOAT_EQ(e->ATBVal, nearly);
  EXPECT_TRUE(bc().SaAttackButtonBox.lock()->activeSelf());
  EXPECT_FALSE(bc().MiAttackButtonBox.lock()->activeSelf());
  EXPECT_TRUE(bc().TargetTouchEnable);
}

TEST_F(TurnLoop, AFallenSamuraiIsSkippedAndTheShrineMaidenActs) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  const float nearly = float(bc().AllCharaSpeed) - 0.01f;
  // Only the HP is written, and his bar is as ready as hers, so it is the HP that makes the scan
  // pass him over.
  sa().NowHp = 0;
  sa().ATBVal = mi().ATBVal = nearly;
  world->StepFrames(1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::MikoTurn);
  EXPECT_FLOAT_EQ(sa().ATBVal, nearly) << "a fallen hero does not advance";
}

TEST_F(TurnLoop, ABarMustBeStrictlyAboveTheThreshold) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  StillBars();
  const float t = float(bc().AllCharaSpeed);
  BEnemyContoroller* e = Enemies()[0];
  // Standing still exactly on the threshold is not past it.
  sa().Status[3] = 0;
  e->Status[3] = 0;
  sa().ATBVal = e->ATBVal = t;
  world->StepFrames(1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::ATBUp);
  EXPECT_EQ(e->CharcterSituation, Situation::None);
  // The smallest float above the threshold; the second argument only gives the direction. That one
  // step is enough for a turn, and the bar then returns to 0.
  e->ATBVal = std::nextafter(t, 2.f * t);
  world->StepFrames(1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::EnemyTurn);
  EXPECT_FLOAT_EQ(e->ATBVal, 0.f);
}

TEST_F(TurnLoop, TheFirstEnemyPastTheThresholdEndsTheScan) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  auto enemies = Enemies();
  ASSERT_EQ(enemies.size(), 2u) << "the first wave of a day has two youkai";
  StillBars();
  const float nearly = float(bc().AllCharaSpeed) - 0.01f;
  // Both would cross on this frame, so only their order in the list decides.
  enemies[0]->ATBVal = enemies[1]->ATBVal = nearly;
  world->StepFrames(1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::EnemyTurn);
  EXPECT_NE(enemies[0]->CharcterSituation, Situation::None) << "the first acts";
  EXPECT_FLOAT_EQ(enemies[1]->ATBVal, nearly) << "the second did not advance this frame";
}

TEST_F(TurnLoop, ThresholdOfTheFirstWaveAndOfALaterOne) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  // Reads the enemies when it is called, so after NextWave it sums the new wave and not the first
  // one.
  auto twice = [&] {
    int sum = 0;
    for (auto* e : Enemies()) sum += 2 * e->Status[3];
    return sum;
  };
  const int heroes = sa().Status[3] + mi().Status[3];
  // Each enemy's speed counts twice and each hero's once. With heroes at 15 and 25 and enemies at
  // 10 and 20, the first wave's threshold is 100 + 40 + 60 = 200, and a later wave with the same
  // speeds would have 100.
  EXPECT_EQ(bc().AllCharaSpeed, 100 + heroes + twice());
  NextWave();
  EXPECT_EQ(bc().AllCharaSpeed, heroes + twice()) << "a cleared wave drops the scene's 100";
}

TEST_F(TurnLoop, ABrokenEnemyLosesTwoFillsThenStandsAgainWithoutActing) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  BEnemyContoroller* e = Enemies()[0];
  // The gauge and the turn count are set together, as a broken enemy has both.
  e->NowBreak = 0.f;
  e->BreakTurn = 2;
  const float nearly = float(bc().AllCharaSpeed) - 0.01f;
  // Each pass fills the bar once. The fill is used up by taking BreakTurn from 2 to 1 and then to
  // 0, and the situation stays ATBUp, so nobody else is held up.
  for (int lost = 1; lost <= 2; ++lost) {
    SCOPED_TRACE(lost);
    StillBars();
    e->ATBVal = nearly;
    world->StepFrames(1);
    EXPECT_EQ(e->BreakTurn, 2 - lost);
    EXPECT_FLOAT_EQ(e->ATBVal, 0.f);
    EXPECT_EQ(bc().MainBattleSituation, BattleSituation::ATBUp);
    EXPECT_EQ(e->CharcterSituation, Situation::None);
  }
  // Reaching 0 on the second fill restores the gauge at once, but that fill is still lost; only
  // the third one becomes a turn.
  EXPECT_FLOAT_EQ(e->NowBreak, e->Break) << "recovered in full";
  EXPECT_EQ(LastTrigger(*e), "NotBreak");
  StillBars();
  e->ATBVal = nearly;
  world->StepFrames(1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::EnemyTurn) << "the next fill is a turn";
}

TEST_F(TurnLoop, SkillPointsShowAtMost999AndKeepTheirValue) {
  EnterBattle();
  // The limit applies to the text alone: 1234 shows as 999 while WazaVal keeps all 1234 points for
  // spending.
  const std::pair<int, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "999"}, {1234, "999"}};
  for (auto [value, shown] : cases) {
    bc().WazaVal = value;
    bc().WazaTxChange();
    EXPECT_EQ(bc().WazaTx.lock()->text, shown);
    EXPECT_EQ(bc().WazaVal, value);
  }
}

TEST_F(TurnLoop, AutoTargetsAreEquallyLikelyAndAnEmptyListKeepsTheTarget) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  auto enemies = Enemies();
  ASSERT_EQ(enemies.size(), 2u);
  // Draws in [0, 100): each enemy owns fifty of them.
  const std::pair<int, int> draws[] = {{0, 0}, {49, 0}, {50, 1}, {99, 1}};
  for (auto [draw, position] : draws) {
    // Scripting the draw makes the choice exact, so the edges of the two halves, 49 and 50, can be
    // checked directly.
    world->random.ScriptInts({draw});
    bc().PEnemyTargetSelect();
    EXPECT_EQ(bc().TargetEnemyNo, position) << draw;
    EXPECT_EQ(bc().TargetEnemyController.lock().get(), enemies[size_t(position)]);
    EXPECT_EQ(bc().TargetObj.lock().get(), &enemies[size_t(position)]->gameObject());
  }
  // The target is still position 1 from the last draw of 99, and that is what has to survive an
  // empty list.
  bc().EnemyControllerList.clear();
  world->random.ScriptInts({0});
  bc().PEnemyTargetSelect();
  EXPECT_EQ(bc().TargetEnemyNo, 1) << "nothing to draw from";
  // The scripted 0 is still waiting, which shows that the method returned before asking for a
  // number.
  EXPECT_TRUE(world->random.HasScripted()) << "and no draw was made";
  world->random.ClearScript();
}

class TargetTap : public BattleDay {
 protected:
  // The samurai's turn, left to the player.
  void SamuraiTurn() {
    EnterBattle();
    ASSERT_GE(StepUntilRegistered(), 0);
    StillBars();
    // Already past the threshold, so the next frame gives him the turn whatever his speed.
    sa().ATBVal = float(bc().AllCharaSpeed) + 1.f;
    world->StepFrames(1);
    ASSERT_EQ(bc().MainBattleSituation, BattleSituation::SamuraiTurn);
  }
  // Aims at the middle of the collider by projecting it through the main camera onto a 540 by 960
  // screen. Press and release are both queued before the single frame, so the tap is complete when
  // that frame runs. A failed ASSERT leaves only this helper, and the calling test goes on.
  void TapOn(BEnemyContoroller& e) {
    auto* cam = MainCamera(*world);
    auto* hit = e.gameObject().Find("Body/Hit")->GetComponent<Collider>();
    auto p = cam->WorldToScreen(hit->transform().position() + hit->center, 540, 960);
    ASSERT_TRUE(p);
    world->input.PointerDown(p->x, p->y);
    world->input.PointerUp(p->x, p->y);
    world->StepFrames(1);
  }
  bool Marked(BEnemyContoroller& e) { return e.TargetImage.lock()->activeSelf(); }
};

TEST_F(TargetTap, ATapOnAYoukaiMakesItTheTargetAndMovesTheMarker) {
  SamuraiTurn();
  auto enemies = Enemies();
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_TRUE(Marked(*enemies[0])) << "the first youkai is marked when the turn opens";
  TapOn(*enemies[1]);
  EXPECT_EQ(bc().TargetEnemyNo, 1);
  EXPECT_EQ(bc().TargetObj.lock().get(), &enemies[1]->gameObject());
  EXPECT_TRUE(Marked(*enemies[1]));
  EXPECT_FALSE(Marked(*enemies[0]));
  // A repeated tap must not work as a toggle that clears the target.
  TapOn(*enemies[1]);
  EXPECT_EQ(bc().TargetEnemyNo, 1) << "tapping the target again keeps it";
  EXPECT_TRUE(Marked(*enemies[1]));
}

TEST_F(TargetTap, OnlyALivingYoukaiOfTheWaveCanBeTargeted) {
  SamuraiTurn();
  auto enemies = Enemies();
  // Her position on the stage stays tappable in the test's terms; the HP of 0 is what must turn
  // the tap down.
  enemies[1]->NowHp = 0;
  TapOn(*enemies[1]);
  EXPECT_EQ(bc().TargetEnemyNo, 0) << "a fallen youkai is not a target";
  // A figure on the stage that is no youkai of this wave.
  GameObject* prop = world->Find("BackGroundBox/Oni");
  ASSERT_NE(prop, nullptr);
  // Called directly, without a tap, so that an object outside the wave and a null pointer both
  // reach the check. Neither may move the target or its marker.
  bc().SelectTarget(prop);
  bc().SelectTarget(nullptr);
  EXPECT_EQ(bc().TargetEnemyNo, 0);
  EXPECT_TRUE(Marked(*enemies[0]));
}

TEST_F(TargetTap, TabCyclesThroughTheLivingYoukai) {
  SamuraiTurn();
  auto enemies = Enemies();
  // The turn opens on position 0, so with two youkai the first press goes to 1, the second wraps
  // round to 0 and the third returns to 1.
  for (int expected : {1, 0, 1}) {
    world->input.KeyDown("Tab");
    world->StepFrames(1);
    EXPECT_EQ(bc().TargetEnemyNo, expected);
  }
}

class Buttons : public TargetTap {};

TEST_F(Buttons, TheAttackButtonActsOnceAndOnlyForTheHeroWhoseTurnItIs) {
  SamuraiTurn();
  // Sounds are compared with this count, so those played while the battle opened do not matter.
  const int pressSounds = Effects("battle_se_2");
  // The wrong hero's button comes first, while the samurai still waits, so it has to leave both of
  // them as they were.
  bc().MiNATKButton();
  EXPECT_EQ(mi().CharcterSituation, Situation::None) << "not her turn";
  EXPECT_EQ(sa().CharcterSituation, Situation::InputWait);
  bc().SaNATKButton();
  world->StepFrames(1);
  EXPECT_EQ(Effects("battle_se_2"), pressSounds + 1);
  EXPECT_NE(sa().CharcterSituation, Situation::InputWait);
  EXPECT_FALSE(bc().SaAttackButtonBox.lock()->activeSelf());
  EXPECT_FALSE(bc().TargetTouchEnable);
  // He has left InputWait by now, so this press must neither start another attack nor add to the
  // sound count.
  bc().SaNATKButton();
  world->StepFrames(1);
  EXPECT_EQ(Effects("battle_se_2"), pressSounds + 1) << "a second press does nothing";
  EXPECT_TRUE(bc().TouchEnable);
}

TEST_F(Buttons, ASkillTooDearOrNotUsableIsRefusedAndChargesNothing) {
  SamuraiTurn();
  const int cost = sa().SaSkillCostCal(record().SaEqipSkill[0]);
  // With a free skill the value one below its cost would be negative, and the refusal would prove
  // little.
  ASSERT_GT(cost, 0);
  const int refusals = Effects("hub_se_1");
  bc().WazaVal = cost - 1;
  bc().SaSkillButton(0);
  world->StepFrames(1);
  EXPECT_EQ(Effects("hub_se_1"), refusals + 1);
  EXPECT_EQ(bc().WazaVal, cost - 1);
  EXPECT_EQ(sa().CharcterSituation, Situation::InputWait);
  bc().WazaVal = 100;
  // There are points enough this time, so the refusal can only come from the slot's flag.
  sa().SkillButtonTouch[0] = false;
  bc().SaSkillButton(0);
  world->StepFrames(1);
  EXPECT_EQ(Effects("hub_se_1"), refusals + 2);
  EXPECT_EQ(bc().WazaVal, 100);
  sa().SkillButtonTouch[0] = true;
  // Indices beyond either end of the slots must be turned away without charging anything.
  bc().SaSkillButton(9);
  bc().SaSkillButton(-1);
  EXPECT_EQ(bc().WazaVal, 100) << "no such slot";
  // The same slot is accepted once points and flag both allow it, and the cost is taken a single
  // time.
  bc().SaSkillButton(0);
  world->StepFrames(1);
  EXPECT_EQ(bc().WazaVal, 100 - cost);
  EXPECT_NE(sa().CharcterSituation, Situation::InputWait);
}

TEST_F(Buttons, APressAfterAutoBattleTookTheTurnChargesNothing) {
  SamuraiTurn();
  bc().WazaVal = 100;
  bc().AutoBattleButton();
  EXPECT_TRUE(bc().AutoBattle);
  EXPECT_TRUE(record().BAuto);
  EXPECT_NE(sa().CharcterSituation, Situation::InputWait) << "auto battle took the turn over";
  // Auto battle may have spent points on a skill of its own, so the comparison starts from here
  // and not from 100.
  const int afterAuto = bc().WazaVal;
  bc().SaSkillButton(0);
  bc().SaNATKButton();
  EXPECT_EQ(bc().WazaVal, afterAuto);
}

TEST_F(Buttons, AutoBattleAndSpeedButtonsRestForHalfASecond) {
  EnterBattle();
  bc().AutoBattleButton();
  // No time passes between the two presses, so this one falls within the rest period and must not
  // switch auto battle off again.
  bc().AutoBattleButton();
  EXPECT_TRUE(record().BAuto) << "the second press came too soon";
  // Just longer than the half second of rest, so the next press counts.
  PlaySeconds(0.6f);
  bc().AutoBattleButton();
  EXPECT_FALSE(record().BAuto);
  // The button steps from speed 0 to 1 and 2, then wraps back to 0.
  const std::pair<int, float> speeds[] = {{1, 1.5f}, {2, 2.f}, {0, 1.f}};
  for (auto [speed, scale] : speeds) {
    PlaySeconds(0.6f);
    bc().BTimeSpeedChange();
    EXPECT_EQ(record().TimeSpeed, speed);
    EXPECT_FLOAT_EQ(world->time.timeScale, scale);
    EXPECT_FLOAT_EQ(bc().BattleSpeed, scale);
    // The marks light up cumulatively: speed 1 shows marks 0 and 1, speed 2 all three, and speed 0
    // only the first.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bc().BTimeSpeedObj[size_t(i)].lock()->activeSelf(), i <= speed) << i;
  }
}

TEST_F(Buttons, KeysPressTheButtonsOfTheWindow) {
  SamuraiTurn();
  // Each key is paired with the state it must bring about. Escape has to come last, because it
  // opens the settings, and while they are open the other keys are held.
  const std::pair<const char*, std::function<bool()>> keys[] = {
      {"S", [&] { return record().TimeSpeed == 1; }},
      {"D", [&] { return record().DAuto; }},
      {"Escape", [&] { return gc().ConfigPanel.lock()->activeSelf(); }},
  };
  for (auto& [key, pressed] : keys) {
    // Waits out the buttons' rest, so a key is not ignored for coming too soon after the one
    // before.
    PlaySeconds(0.6f);
    world->input.KeyDown(key);
    world->StepFrames(1);
    EXPECT_TRUE(pressed()) << key;
  }
  world->input.KeyDown("Space");
  world->StepFrames(1);
  EXPECT_EQ(sa().CharcterSituation, Situation::InputWait) << "the settings hold every other key";
  // Escape still works while the settings are open, and closes them; the attack key below depends
  // on that.
  world->input.KeyDown("Escape");
  world->StepFrames(1);
  EXPECT_FALSE(gc().ConfigPanel.lock()->activeSelf());
  world->input.KeyDown("Return");
  world->StepFrames(1);
  EXPECT_NE(sa().CharcterSituation, Situation::InputWait) << "Enter attacks";
  PlaySeconds(0.6f);
  world->input.KeyDown("A");
  world->StepFrames(1);
  EXPECT_TRUE(record().BAuto);
}

using TurnOrder = BattleDay;

TEST_F(TurnOrder, BarsFillAgainOnlyWhenNobodyIsActing) {
  EnterBattle();
  ASSERT_GE(StepUntilRegistered(), 0);
  // The situation starts at None so that a change to ATBUp can be noticed. Each step then sets one
  // obstacle, calls TurnFinished and removes the obstacle again, so every refusal has a single
  // cause.
  bc().MainBattleSituation = BattleSituation::None;
  sa().CharcterSituation = Situation::Return;
  bc().TurnFinished();
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::None) << "the samurai is still walking back";
  sa().CharcterSituation = Situation::None;
  mi().CharcterSituation = Situation::InputWait;
  bc().TurnFinished();
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::None) << "she waits for the player";
  mi().CharcterSituation = Situation::None;
  Enemies()[0]->CharcterSituation = Situation::Wait;
  bc().TurnFinished();
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::None);
  Enemies()[0]->CharcterSituation = Situation::None;
  // Here all the characters are idle, and a youkai's death in progress is enough to hold the bars.
  bc().NowEnemyDeath = true;
  bc().TurnFinished();
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::None);
  bc().NowEnemyDeath = false;
  bc().TurnFinished();
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::ATBUp);
}

TEST_F(TurnOrder, TheFirstWaveComesASecondInAndTheBarsWaitForItsRegistration) {
  EnterBattle();
  const double start = world->time.time;
  std::vector<double> arrivals;
  // A negative time means not yet registered, and it ends the loop below once replaced.
  double registered = -1;
  // Ninety frames of a thirtieth of a second allow three seconds, so a wave that fails to register
  // ends the loop instead of hanging the test.
  for (int i = 0; i < 90 && registered < 0; ++i) {
    EXPECT_EQ(bc().MainBattleSituation, BattleSituation::None) << "no turn before the wave is registered";
    world->StepFrames(1);
    while (Spawned().size() > arrivals.size()) arrivals.push_back(world->time.time - start);
    if (!bc().EnemyControllerList.empty()) registered = world->time.time - start;
  }
  const double frame = 1.0 / 30.0;
  ASSERT_EQ(arrivals.size(), 2u);
  // Arrivals are seen only at frame ends, hence the allowance of one and a half frames, 0.05 s.
  // The expected times are about 1.0 s, 1.2 s and, for the registration, 1.4 s.
  EXPECT_NEAR(arrivals[0], 1.0, 1.5 * frame);
  EXPECT_NEAR(arrivals[1] - arrivals[0], 0.2, 1.5 * frame);
  EXPECT_NEAR(registered - arrivals[1], 0.2, 1.5 * frame);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::ATBUp);
  EXPECT_EQ(bc().NowEnemyAppear, 1);
}

TEST_F(TurnOrder, TheVeryFirstPageHoldsTheBattleUntilItCloses) {
  // Both the first and the second set are unseen, so each of the first two waves has a page to
  // show.
  EnterBattle([](SaveData& r) { r.Tutorial[0] = r.Tutorial[1] = 0; });
  ASSERT_GE(StepUntilRegistered(), 0);
  world->StepFrames(1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::None) << "registered, but the first page is due";
  auto tutorial = gc().TutorialScript.lock();
  GameObject* panel = tutorial->TutorialPanel.lock().get();
  // The panel opens some frames after the registration, so the test waits for it, but for no more
  // than 40 frames.
  for (int i = 0; i < 40 && !panel->activeSelf(); ++i) world->StepFrames(1);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(tutorial->TutorialTypeNo, 0);
  // The set is marked as seen as soon as it opens, before any page has been tapped away.
  EXPECT_EQ(record().Tutorial[0], 1);
  // Taps through however many pages the set has, up to ten, until the panel closes and the bars
  // may start.
  for (int i = 0; i < 10 && panel->activeSelf(); ++i) Tap(panel);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::ATBUp);
  NextWave();
  EXPECT_TRUE(panel->activeSelf()) << "the second wave shows the second set";
  EXPECT_EQ(tutorial->TutorialTypeNo, 1);
  EXPECT_EQ(bc().MainBattleSituation, BattleSituation::None);
}

TEST_F(TurnOrder, EnteringTheBattleUnseenPlaysTheOpeningAndLeavesTheSceneNumberToTheSceneChange) {
  // Every tutorial is marked as seen, so that no page can be what holds the battle; only the
  // opening is left unseen.
  BootAfterOpening([](SaveData& r) { std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1); });
  record().Event[0] = 0;
  // Loads the scene directly instead of going through the game's own scene change, which is why
  // the scene number must still be 0 at the end.
  world->LoadSceneNow("Battle");
  world->StepFrames(2);
  EXPECT_TRUE(bc().EventNow) << "the opening plays before the first battle";
  EXPECT_EQ(record().Event[0], 0) << "only the opening's end marks it seen";
  EXPECT_EQ(gc().NowSceneNo, 0) << "only a scene change writes it";
}

}  // namespace
}  // namespace kagura
