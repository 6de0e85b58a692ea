// The heroes' base: set-up, skill slots and buttons, turn start, costs, the
// auto choice, the normal attacks and the first skill of each.
#include "battle/CombatStage.h"

namespace kagura {
namespace {

// Tests ready an action with one of the GetRedy methods, which choose the routine and the kind of
// movement, and then let Play start it as the battle would. The order matters, since Play reads
// the movement that the readying left behind. Checks partway through an action rely on the seconds
// passed to Play and PlaySeconds.
class Hero : public CombatStage {
 protected:
  void EditRecord(SaveData& r) override {
    r.SaEqipSkill[1] = 5;  // an empty row of the table: no routine
    // Another number without a routine, so the shrine maiden's button for slot 2 stays hidden too.
    r.MiEqipSkill[2] = 13;
  }
  // Plays a prepared action: the move the battle would start, then the routine to its end.
  void Play(BaseCharacter& hero, GameObject* target, float seconds) {
    // A null target clears the selection, as for skills that strike every enemy or none.
    bc->TargetObj = target ? target->handle() : Ref<GameObject>{};
    // ATKMovePosition comes from the readied action, so a GetRedy method has to run before this.
    if (hero.ATKMovePosition == ATKPosition::Target)
      hero.ForTargetMove();
    else
      hero.NoMove();
    hero.CharcterSituation = Situation::Move;
    PlaySeconds(seconds);
  }
  // Gives null when the button, the named child or its Text is absent.
  Text* Label(GameObject* button, const char* name) {
    GameObject* o = button ? button->FindDescendant(name) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
  }
};

TEST_F(Hero, SetUpTakesLevelStatsAndGaugesAndGrowsTheThreshold) {
  EXPECT_EQ(sa->Lv, gc().LvCal(0));
  EXPECT_EQ(sa->EquipStatus, gc().SaEquipStatus);
  EXPECT_EQ(mi->EquipStatus, gc().MiEquipStatus);
  EXPECT_EQ(sa->NowHp, sa->Status[0]);
  EXPECT_FLOAT_EQ(sa->Break, 5.f);
  EXPECT_FLOAT_EQ(mi->NowBreak, 5.f);
  EXPECT_FLOAT_EQ(mi->ATBVal, float(mi->Status[3]));
  // The threshold starts at 100 and grows by the speed of each fighter set up.
  EXPECT_EQ(bc->AllCharaSpeed, 100 + sa->Status[3] + mi->Status[3]);
  ASSERT_NE(sa->HpText.lock(), nullptr);
  EXPECT_EQ(sa->HpText.lock()->text, std::to_string(sa->NowHp));
  EXPECT_FLOAT_EQ(mi->HpSlider.lock()->value(), 1.f);
  // A second set-up of the shrine maiden counts her speed again.
  mi->MikoStart();
  // Unlike an enemy's start, which adds its speed once however often it runs, this set-up adds on
  // each call.
  EXPECT_EQ(bc->AllCharaSpeed, 100 + sa->Status[3] + 2 * mi->Status[3]);
}

TEST_F(Hero, OnlySkillsWithRoutinesBindAndShowTheirButtons) {
  EXPECT_TRUE(BSamuraiController::SkillImplemented(0));
  EXPECT_TRUE(BMikoController::SkillImplemented(0));
  EXPECT_FALSE(BSamuraiController::SkillImplemented(5));
  // A negative number must be answered with false and never be used as an index.
  EXPECT_FALSE(BMikoController::SkillImplemented(-1));
  GameObject* senzin = SkillButton(true, 0);
  ASSERT_NE(senzin, nullptr);
  EXPECT_TRUE(senzin->activeSelf());
  EXPECT_EQ(Label(senzin, "Name")->text, "閃刃");
  EXPECT_EQ(Label(senzin, "CoolTime")->text, "再使用 2");
  EXPECT_EQ(Label(senzin, "SkillCost")->text, "技消費 10");
  EXPECT_FALSE(senzin->Find("HideImage")->activeSelf());
  for (int slot : {1, 2, 3, 4}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(SkillButton(true, slot)->activeSelf());
    EXPECT_FALSE(sa->SkillButtonTouch[size_t(slot)]);
    EXPECT_FALSE(bool(sa->SaATKGetRedyAction[size_t(slot)]));
  }
  EXPECT_TRUE(SkillButton(false, 0)->activeSelf());
  EXPECT_EQ(Label(SkillButton(false, 0), "Name")->text, "神光矢嵐");
  EXPECT_FALSE(SkillButton(false, 2)->activeSelf());
  // More points than the skills cost, so a skill missing from the pool is missing for lack of a
  // routine and not for its price.
  bc->WazaVal = 999;
  sa->MyTurnFunk();
  mi->MyTurnFunk();
  EXPECT_EQ(sa->SaSkillNoList, std::vector<int>{0});
  EXPECT_EQ(mi->MiSkillNoList, std::vector<int>{0});
  // A new turn must not switch on the button of a slot whose skill has no routine.
  EXPECT_FALSE(sa->SkillButtonTouch[1]);
}

TEST_F(Hero, SkillCostsFallWithTheCostOption) {
  EXPECT_EQ(mi->MiSkillCostCal(0), 15);
  gc().MiEquipOpArray[9] = 10;
  // The option is a percentage taken off and the division drops the fraction: 1350 / 100 is 13,
  // not 13.5.
  EXPECT_EQ(mi->MiSkillCostCal(0), 13) << "(90 x 15) / 100";
  gc().SaEquipOpArray[9] = 10;
  EXPECT_EQ(sa->SaSkillCostCal(0), 9);
  EXPECT_EQ(sa->SaSkillCostCal(99), 0) << "no such skill";
}

TEST_F(Hero, ACoolDownOfTwoBlocksTheSkillForOneTurn) {
  // Ample points leave the cool-down as the only thing that can block the skill.
  bc->WazaVal = 100;
  sa->SaSkillGetRedy(0);
  EXPECT_EQ(sa->SaSkillCoolTime[0], 2);
  // The start of a turn lowers the cool-down before it judges the buttons: 2 becomes 1, so the
  // skill is still blocked and the label shows 1. The next start makes it 0 and frees the skill.
  sa->MyTurnFunk();
  EXPECT_FALSE(sa->SkillButtonTouch[0]);
  EXPECT_TRUE(sa->SaSkillNoList.empty());
  EXPECT_TRUE(sa->SkillHideImage[0].lock()->activeSelf());
  EXPECT_EQ(sa->RemainCoolTime[0].lock()->text, "1");
  sa->MyTurnFunk();
  EXPECT_TRUE(sa->SkillButtonTouch[0]);
  EXPECT_FALSE(sa->SkillHideImage[0].lock()->activeSelf());
  EXPECT_EQ(sa->SaSkillNoList, std::vector<int>{0});
}

TEST_F(Hero, TheAutoPoolNeedsTheCostAndTheButtonDoesNotGoBelowIt) {
  // One point below the cost of 10. The button looks only at routine and cool-down, while the
  // automatic pool also asks for the points.
  bc->WazaVal = 9;
  sa->MyTurnFunk();
  EXPECT_TRUE(sa->SkillButtonTouch[0]) << "pressable; the battle refuses it for the points";
  EXPECT_TRUE(sa->SaSkillNoList.empty());
  // Exactly the cost is enough.
  bc->WazaVal = 10;
  sa->MyTurnFunk();
  EXPECT_EQ(sa->SaSkillNoList, std::vector<int>{0});
}

TEST_F(Hero, AutoChoiceDrawsAmongTheNormalAttackAndUsableSkills) {
  bc->WazaVal = 100;
  // Fills the pool of usable skills that the automatic choice draws from, so it has to come first.
  mi->MyTurnFunk();
  const int cool = mi->MiSkillCoolTime[0];
  // A draw of -1 stands for the normal attack and 0 for the first usable skill.
  world->random.ScriptInts({-1});
  mi->MiAutoATKGetRedy();
  EXPECT_EQ(bc->WazaVal, 100) << "the normal attack is free";
  EXPECT_EQ(mi->ATKMovePosition, ATKPosition::NoMove);
  EXPECT_EQ(mi->MiSkillCoolTime[0], cool);
  world->random.ScriptInts({0});
  mi->MiAutoATKGetRedy();
  // The automatic choice takes the cost of 15 itself, whereas SaSkillGetRedy leaves payment to its
  // caller.
  EXPECT_EQ(bc->WazaVal, 85);
  EXPECT_EQ(mi->MiSkillCoolTime[0], 2);
  // With nothing affordable the draw has only the normal attack.
  bc->WazaVal = 0;
  sa->MyTurnFunk();
  const int saCool = sa->SaSkillCoolTime[0];
  // With a filled pool this draw would pick the skill; the unchanged cool-down and points show
  // that the normal attack was taken.
  world->random.ScriptInts({0});
  sa->SaAutoATKGetRedy();
  world->random.ClearScript();
  EXPECT_EQ(sa->SaSkillCoolTime[0], saCool);
  EXPECT_EQ(bc->WazaVal, 0);
  EXPECT_EQ(sa->ATKMovePosition, ATKPosition::Target);
}

TEST_F(Hero, AnUnboundSlotFallsBackToTheNormalAttack) {
  // Slot 1 holds skill 5, which has no routine. The hero still gets an action to play, and no
  // cool-down starts for the slot.
  sa->SaSkillGetRedy(1);
  EXPECT_TRUE(bool(sa->ATKAction));
  EXPECT_EQ(sa->SaSkillCoolTime[1], 0);
  // Beyond slots 0 to 4, which the buttons use; this too must end in a playable action.
  mi->MiSkillGetRedy(7);
  EXPECT_TRUE(bool(mi->ATKAction));
}

TEST_F(Hero, SamuraiNormalAttackRunsUpStrikesAndReturnsWithATurnEnd) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10);
  const glm::vec3 home = sa->transform().position();
  e->Status[2] = 100;
  sa->EquipStatus[1] = 300;
  sa->EquipStatus[5] = 0;
  // The skill points gained when his turn ends, which is why WazaVal goes from 0 to 4 below.
  sa->EquipStatus[6] = 4;
  sa->BuffAddStatusCal();
  sa->Lv = 1;
  e->NowHp = 5000;
  bc->WazaVal = 0;
  sa->SaNATKGetRedy();
  // Drawn in the order spread, critical roll, evasion roll. A spread of 1 changes nothing, and
  // rolls of 100 mean no critical and no evasion.
  world->random.ScriptFloats({1.f, 100.f, 100.f});
  Play(*sa, &e->gameObject(), 0.5f);
  EXPECT_EQ(LastTrigger(*sa), "NATK");
  EXPECT_GT(glm::length(sa->transform().position() - home), 1.f) << "he ran up";
  PlaySeconds(0.5f);
  // Half the defence comes off the attack and level 1 adds one percent: (300 - 100 / 2) x 1.01 =
  // 252.5, cut to 252.
  EXPECT_EQ(e->NowHp, 5000 - 252);
  EXPECT_FLOAT_EQ(e->NowBreak, e->Break - 0.5f);
  PlaySeconds(1.f);
  EXPECT_EQ(sa->CharcterSituation, Situation::None);
  EXPECT_NEAR(glm::length(sa->transform().position() - home), 0.f, 1e-3f);
  EXPECT_EQ(bc->WazaVal, 4) << "his turn ended";
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
}

TEST_F(Hero, SenzinIsAStrongerCutWithACriticalBoostForItsTurn) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10);
  e->Status[2] = 100;
  sa->EquipStatus[1] = 300;
  sa->EquipStatus[5] = 3;
  sa->BuffAddStatusCal();
  sa->Lv = 1;
  e->NowHp = 5000;
  bc->WazaVal = 50;
  // Opens the turn first: this is what makes the button pressable. Run after the readying, it
  // would also lower the new cool-down.
  sa->MyTurnFunk();
  ASSERT_TRUE(sa->SkillButtonTouch[0]);
  bc->WazaVal -= sa->SaSkillCostCal(0);  // the battle takes the cost of a pressed button
  sa->SaSkillGetRedy(0);
  EXPECT_EQ(sa->ATKMovePosition, ATKPosition::Target);
  world->random.ScriptFloats({1.f, 100.f, 100.f});
  Play(*sa, &e->gameObject(), 0.35f);
  // His own 3 plus the boost of 20. The roll of 100 is still no critical, so the damage below
  // comes from the skill ratio alone.
  EXPECT_EQ(sa->Status[5], 23) << "critical +20 while the skill runs";
  PlaySeconds(0.3f);
  // Ratio (1 / 20 + 1) x 120 at skill level 1 is 125 in single precision: (int)(1.25 x 250 x 1.01).
  EXPECT_EQ(gc().SkillDamageCal(0, 0), 125);
  EXPECT_EQ(e->NowHp, 5000 - 315);
  EXPECT_FLOAT_EQ(e->NowBreak, e->Break - gc().SkillBreakCal(0, 0));
  PlaySeconds(1.f);
  EXPECT_EQ(sa->CharcterSituation, Situation::None);
  EXPECT_EQ(sa->Status[5], 3) << "the boost ended with the turn";
  // Still the full 2: the end of a turn does not lower the cool-down, only the start of his next
  // one does.
  EXPECT_EQ(sa->SaSkillCoolTime[0], 2);
}

TEST_F(Hero, ShrineMaidenCastsFromHerPlace) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10);
  const glm::vec3 home = mi->transform().position();
  mi->MiNATKGetRedy();
  const int hp = e->NowHp;
  Play(*mi, &e->gameObject(), 0.6f);
  EXPECT_NEAR(glm::length(mi->transform().position() - home), 0.f, 1e-4f);
  PlaySeconds(2.f);
  // The draws are not scripted here, so only a loss of HP is certain, not its amount.
  EXPECT_LT(e->NowHp, hp) << "the selected enemy was hit";
  EXPECT_EQ(mi->CharcterSituation, Situation::None);
  EXPECT_NE(LastTrigger(*mi), "Return") << "she never walks back";
}

// Covers a skill that strikes every enemy in two waves, each with half the ratio and half the
// break. Prepare fixes the stats and queues the random draws for all hits, so it needs the
// complete list of enemies and must run before Play.
class ShinkouYaarashi : public Hero {
 protected:
  // Attack 100 on defence 0 at level 1: a wave of ratio r takes (int)(r / 100 x 100 x 1.01).
  void Prepare(std::vector<BEnemyContoroller*> enemies) {
    mi->EquipStatus[1] = 100;
    mi->EquipStatus[5] = 0;
    mi->BuffAddStatusCal();
    mi->Lv = 1;
    for (BEnemyContoroller* e : enemies) {
      // Written straight into Status, after AddEnemy has set it; defence and evasion of 0 leave
      // the wave's ratio as the only factor.
      e->Status[2] = 0;
      e->Status[4] = 0;
    }
    gc().MiEquipSkillOpArray[0] = {0, 30};  // +30 with two or more enemies
    // Each hit draws five numbers: spread, critical, evasion, then the two offsets of the damage
    // number. Leaving out the offsets would shift the draws of later hits. Two waves on two
    // enemies take 4 x 5 = 20.
    for (int i = 0; i < 2 * int(enemies.size()); ++i) world->random.ScriptFloats({1.f, 100.f, 100.f, 0.f, 200.f});
    mi->MiSkillGetRedy(0);
  }
};

TEST_F(ShinkouYaarashi, TwoWavesOnEveryEnemyStrongerAgainstACrowd) {
  BEnemyContoroller* a = AddEnemy("Kappahumanoid", 10);
  BEnemyContoroller* b = AddEnemy("Dog", 10, 0, {1.5f, 0.f, 1.5f});
  a->NowHp = b->NowHp = 10000;
  Prepare({a, b});
  // No enemy is selected; the skill finds its targets itself.
  Play(*mi, nullptr, 4.f);
  world->random.ClearScript();
  // (125 + 30) / 2 = 77 a wave.
  EXPECT_EQ(a->NowHp, 10000 - 2 * 77);
  EXPECT_EQ(b->NowHp, 10000 - 2 * 77);
  // Each wave takes half the skill's break, so both together take it once.
  EXPECT_FLOAT_EQ(a->NowBreak, a->Break - 2 * 0.5f * gc().SkillBreakCal(1, 0));
  EXPECT_EQ(mi->CharcterSituation, Situation::None);
}

TEST_F(ShinkouYaarashi, AloneAnEnemyTakesTwoHalves) {
  BEnemyContoroller* a = AddEnemy("Kappahumanoid", 10);
  a->NowHp = 10000;
  Prepare({a});
  Play(*mi, nullptr, 4.f);
  world->random.ClearScript();
  // One enemy is no crowd, so the +30 does not count: a ratio of 62 gives 62.62, cut to 62.
  EXPECT_EQ(a->NowHp, 10000 - 2 * 62) << "125 / 2 = 62 a wave";
}

TEST_F(ShinkouYaarashi, TheFirstWaveJudgesNoDeath) {
  BEnemyContoroller* a = AddEnemy("Kappahumanoid", 10);
  BEnemyContoroller* b = AddEnemy("Dog", 10, 0, {1.5f, 0.f, 1.5f});
  a->NowHp = 10000;
  // Below the 77 of one wave, so the first wave already empties it.
  b->NowHp = 50;
  Prepare({a, b});
  Play(*mi, nullptr, 1.5f);  // after the first wave
  EXPECT_EQ(b->NowHp, 0);
  EXPECT_FALSE(bc->NowEnemyDeath) << "it falls with the second wave";
  PlaySeconds(0.8f);
  EXPECT_TRUE(bc->NowEnemyDeath);
  PlaySeconds(2.f);
  world->random.ClearScript();
  EXPECT_EQ(bc->EnemyControllerList.size(), 1u);
  // The second wave also deals 77, not 62: the enemy at zero HP still counts towards the crowd
  // until its death is judged.
  EXPECT_EQ(a->NowHp, 10000 - 2 * 77);
}

}  // namespace
}  // namespace kagura
