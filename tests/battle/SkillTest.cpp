// Every skill of both heroes, and the samurai's cutting skills one by one.
#include "battle/SkillStage.h"

namespace kagura {
namespace {

// An empty fixture of its own, since one GoogleTest suite cannot mix TEST_F with the parameterised
// TEST_P tests below.
class Skill : public SkillStage {};

struct AnySkill {
  bool samurai;
  int skill;
};

std::string Name(const AnySkill& s) { return std::string(s.samurai ? "samurai " : "miko ") + std::to_string(s.skill); }

class EverySkill : public SkillStage, public ::testing::WithParamInterface<AnySkill> {};

// Each skill once, by the turn's own path, against a standing and a broken enemy: the hero
// comes home, the bars fill again, the time scale is the battle speed again.
TEST_P(EverySkill, RunsToItsEndAndTheBattleGoesOn) {
  const AnySkill s = GetParam();
  // Both passes run on one stage within a single test, so whatever the first leaves behind (enemy,
  // buffs, stance) has to be undone at the bottom of the loop before the second begins.
  for (bool broken : {false, true}) {
    SCOPED_TRACE(Name(s) + (broken ? " on a broken enemy" : " on a standing enemy"));
    // Slot 4 is the special slot and takes the skills numbered 40 and up; the others are tried in
    // slot 0.
    const int slot = s.skill >= 40 ? 4 : 0;
    Equip(s.samurai, slot, s.skill);
    BaseCharacter& hero = s.samurai ? static_cast<BaseCharacter&>(*sa) : *mi;
    ASSERT_TRUE(s.samurai ? BSamuraiController::SkillImplemented(s.skill) : BMikoController::SkillImplemented(s.skill));
    GameObject* button = SkillButton(s.samurai, slot);
    ASSERT_TRUE(button && button->activeSelf()) << "its button is shown";
    BEnemyContoroller* e = PlainEnemy();
    if (broken) {
      // Set after PlainEnemy, which has just filled the break gauge to 1000 to keep a break from
      // happening.
      e->NowBreak = 0.f;
      e->BreakTurn = 2;
    }
    const int hp = e->NowHp;
    hero.NowSpecialVal = 200.f;
    bc->WazaVal = 100;
    // A battle speed other than 1 tells the two ways of ending slow motion apart: a routine that
    // put the scale back to a plain 1 would fail the check for 1.5 below.
    bc->BattleSpeed = 1.5f;
    world->time.timeScale = 1.5f;
    Ready(s.samurai, slot);
    Play(hero, &e->gameObject(), 9.f);
    EXPECT_EQ(hero.CharcterSituation, Situation::None) << "no stalled turn";
    EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
    EXPECT_FLOAT_EQ(world->time.timeScale, 1.5f) << "time scale restored";
    EXPECT_NEAR(glm::length(hero.transform().position() - hero.MyFirstPosition), 0.f, 1e-3f) << "home again";
    const SkillItemData::SkillRecord* row =
        s.samurai ? SkillItemData::SaSkill(s.skill) : SkillItemData::MiSkill(s.skill);
    // A skill with power strikes; a stance strikes only in answer, a support spell never.
    const bool stance = s.samurai && (s.skill == 2 || s.skill == 22 || s.skill == 32 || s.skill == 42);
    if (row->Damage > 0 && !stance) {
      EXPECT_LT(e->NowHp, hp) << "the enemy was struck";
    } else {
      EXPECT_EQ(e->NowHp, hp);
    }
    if (s.skill >= 40)
      EXPECT_FLOAT_EQ(hero.NowSpecialVal, hero.CriticalSuccess ? 15.f : 10.f) << "spent, then its turn end added";
    if (stance) {
      EXPECT_TRUE(sa->IaiStance);
      // The stance outlasts the play, so it is dropped by hand; left on, it would let the second
      // pass meet the check above without the skill having done anything.
      sa->IaiStance = false;
      sa->EffIaiStance.lock()->SetActive(false);
    }
    // The next case starts clean.
    bc->EnemyControllerList.clear();
    world->Destroy(&e->gameObject());
    hero.BuffDataList.clear();
    hero.BuffStatusChangeCal();
    hero.BuffAddStatusCal();
    PlaySeconds(0.1f);
  }
}

std::vector<AnySkill> AllSkills() {
  std::vector<AnySkill> all;
  // Two heroes with fifteen skills each give 30 cases, and each case plays its skill twice.
  for (bool samurai : {true, false})
    for (int n : {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42}) all.push_back({samurai, n});
  return all;
}

INSTANTIATE_TEST_SUITE_P(BothHeroes, EverySkill, ::testing::ValuesIn(AllSkills()),
                         [](const ::testing::TestParamInfo<AnySkill>& i) {
                           // Built without the space that Name puts in, because GoogleTest accepts
                           // only letters, digits and underscores in a parameter's name.
                           return std::string(i.param.samurai ? "Samurai" : "Miko") + std::to_string(i.param.skill);
                         });

TEST_F(Skill, ACoolDownOfThreeBlocksTwoTurnsAndTheSpecialNeverBlocks) {
  Equip(true, 1, 20);  // 必烈閃, CoolTime 3
  Equip(true, 4, 40);  // CoolTime 0
  bc->WazaVal = 100;
  sa->NowSpecialVal = 200.f;
  // Both slots are readied directly, not through Ready, and nothing is played. The gauge therefore
  // keeps its 200, which the special slot needs to stay open over the three turns.
  sa->SaSkillGetRedy(1);
  sa->SaSkillGetRedy(4);
  std::vector<bool> usable, special;
  for (int turn = 0; turn < 3; ++turn) {
    sa->MyTurnFunk();
    usable.push_back(sa->SkillButtonTouch[1]);
    special.push_back(sa->SkillButtonTouch[4]);
  }
  EXPECT_EQ(usable, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(special, (std::vector<bool>{true, true, true}));
}

TEST_F(Skill, TheSpecialSlotOpensAt200ByHandAndAbove199InAutoBattle) {
  Equip(true, 4, 40);
  // With no points at all the special can still be pressed at 200, so the gauge alone decides.
  bc->WazaVal = 0;
  for (auto [gauge, pressable] : {std::pair{199.5f, false}, std::pair{200.f, true}}) {
    sa->NowSpecialVal = gauge;
    // The button flags are worked out when a turn begins, so the turn must be started anew after
    // the gauge changes.
    sa->MyTurnFunk();
    EXPECT_EQ(sa->SkillButtonTouch[4], pressable) << gauge;
  }
  // Auto battle prefers it as soon as the gauge is past 199, without a draw.
  sa->NowSpecialVal = 199.5f;
  sa->MyTurnFunk();
  // At 199.5 the button is still closed, as the loop above showed, yet auto battle takes the
  // special: it goes by the gauge and not by the button's flag.
  sa->SaAutoATKGetRedy();
  EXPECT_EQ(sa->SaSkillCoolTime[4], 0);
  EXPECT_EQ(sa->ATKMovePosition, ATKPosition::Target) << "必閃嵐斬 runs up to the target";
  EXPECT_FALSE(world->random.HasScripted());
  sa->NowSpecialVal = 199.f;
  // The scripted -1 stands for the normal attack. That it is gone afterwards proves a draw was
  // made, which choosing the special by its gauge would not do.
  world->random.ScriptInts({-1});
  sa->SaAutoATKGetRedy();
  EXPECT_FALSE(world->random.HasScripted()) << "at 199 the draw decides";
}

TEST_F(Skill, AutoMeditationNeedsLowHpAndPointsStrictlyAboveItsCost) {
  Equip(true, 2, 12);  // 瞑想, cost 20
  ASSERT_EQ(sa->EquipMeizouNo, 2);
  struct Case {
    int hp;  // of 1000
    int points;
    bool meditates;
  };
  sa->EquipStatus[0] = 1000;
  sa->BuffAddStatusCal();
  // Each refusal misses by the smallest step: 399 of 1000 is under 40 percent and 400 is not, and
  // 21 points exceed the cost of 20 while 20 only equal it.
  for (const Case& c : {Case{399, 21, true}, Case{399, 20, false}, Case{400, 50, false}}) {
    SCOPED_TRACE(c.points);
    sa->NowHp = c.hp;
    sa->SaSkillCoolTime[2] = 0;
    bc->WazaVal = c.points;
    sa->MyTurnFunk();
    EXPECT_EQ(sa->SaSkillNoList, std::vector<int>{0}) << "meditation is never in the random pool";
    // Needed for the cases that do not meditate, where the draw then falls on the normal attack
    // and costs nothing. When he does meditate the value may stay unused, so the script is cleared
    // before the next case.
    world->random.ScriptInts({-1});
    sa->SaAutoATKGetRedy();
    world->random.ClearScript();
    // Slot 2's cooldown was set to 0 above, so a 4 here can only come from meditation having been
    // readied in this call.
    EXPECT_EQ(sa->SaSkillCoolTime[2] == 4, c.meditates);
    EXPECT_EQ(bc->WazaVal, c.meditates ? c.points - 20 : c.points);
  }
}

TEST_F(Skill, WithThreeUsableSkillsEachDrawIsOneInFour) {
  Equip(true, 1, 1);
  Equip(true, 2, 10);
  bc->WazaVal = 100;
  sa->MyTurnFunk();
  ASSERT_EQ(sa->SaSkillNoList, (std::vector<int>{0, 1, 2}));
  // The draw runs from -1 (the normal attack) to 2, one value for each of the four choices.
  for (int draw : {-1, 0, 1, 2}) {
    SCOPED_TRACE(draw);
    // The slot chosen in the previous round would still be cooling down, and a cooldown above 0 is
    // how the check below recognises the choice.
    sa->SaSkillCoolTime = {0, 0, 0, 0, 0};
    bc->WazaVal = 100;
    world->random.ScriptInts({draw});
    sa->SaAutoATKGetRedy();
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(sa->SaSkillCoolTime[size_t(slot)] > 0, slot == draw);
    // The draw is an index into the pool. It can be used as a slot number here only because the
    // pool was asserted to be 0, 1, 2.
    EXPECT_EQ(bc->WazaVal, draw < 0 ? 100 : 100 - sa->SaSkillCostCal(record().SaEqipSkill[size_t(draw)]));
  }
  int seen[4] = {};
  world->random.ClearScript();
  // The upper bound is excluded, so a pool of three gives -1 to 2; adding 1 turns that into the
  // indexes 0 to 3 of the tally.
  for (int i = 0; i < 4000; ++i) ++seen[world->random.Range(-1, int(sa->SaSkillNoList.size())) + 1];
  // 4000 draws over four values average 1000 each with a standard deviation of about 27, so a
  // margin of 120 is more than four deviations wide and an even generator hardly ever fails it.
  for (int n : seen) EXPECT_NEAR(n, 1000, 120);
}

TEST_F(Skill, TheCostOptionMakesFifteenPointsThirteen) {
  gc().SaEquipOpArray[9] = 10;
  Equip(true, 1, 10);  // 一閃, ReiCost 15
  // Ten percent off 15 is 13.5, and the fraction is dropped.
  EXPECT_EQ(sa->SaSkillCostCal(10), 13);
  EXPECT_EQ(SkillButton(true, 1)->FindDescendant("SkillCost")->GetComponent<Text>()->text, "技消費 13")
      << "the button shows what a press pays";
}

TEST_F(Skill, MidareSenpuzinCutsFiveTimesAndLosesTheRemainder) {
  Equip(true, 0, 30);
  PlainHero(*sa);
  BEnemyContoroller* e = PlainEnemy();
  // Ratio at level 0 is 200; 252 with a power bonus of 52: five cuts of 50.
  Bonus(true, 30, 0) = 52;
  ScriptPlainHits(5);
  bc->WazaVal = 100;
  Ready(true, 0);
  Play(*sa, &e->gameObject(), 3.f);
  world->random.ClearScript();
  // 252 / 5 is 50 in whole numbers. Each cut then takes int(0.5 x 100 x 1.01) = int(50.5) = 50, or
  // 250 in all.
  EXPECT_EQ(e->NowHp, 100000 - 5 * PlainDamage(50));
  // The five cuts together take the skill's break value once, and the power bonus of 52 adds
  // nothing to it.
  EXPECT_NEAR(e->NowBreak, e->Break - gc().SkillBreakCal(0, 30), 1e-4f);
}

TEST_F(Skill, MidareSenpuzinsSecondBonusRaisesTheCriticalFactorNotTheRate) {
  Equip(true, 0, 30);
  PlainHero(*sa);
  BEnemyContoroller* e = PlainEnemy();
  Bonus(true, 30, 1) = 50;
  bc->WazaVal = 100;
  Ready(true, 0);
  // Every cut critical (roll 0.1), no spread, no evasion.
  for (int i = 0; i < 5; ++i) world->random.ScriptFloats({1.f, 0.1f, 100.f});
  // Stopped while the skill is still running, because its critical rate has to be read from Status
  // before the action ends.
  Play(*sa, &e->gameObject(), 0.75f);
  // PlainHero set the equipped rate to 0, so the 40 comes from the skill; a bonus wrongly added to
  // the rate would show as 90.
  EXPECT_EQ(sa->Status[5], 40) << "the rate is the table's 40 alone";
  PlaySeconds(2.f);
  world->random.ClearScript();
  // 200 / 5 = 40 a cut at 1.25 + 0.5.
  const int cut = int(1.f * (1.75f * ((40.f / 100.f) * 100.f * 1.01f)));
  EXPECT_EQ(e->NowHp, 100000 - 5 * cut);
  EXPECT_FLOAT_EQ(sa->CriticalFactorBonus, 0.f) << "only its own cuts";
}

TEST_F(Skill, GeneinoTatiOpensWithHalfThenFourEighths) {
  Equip(true, 0, 31);
  PlainHero(*sa);
  BEnemyContoroller* e = PlainEnemy();
  // The bonus makes up whatever the table lacks of 300, so the numbers below hold even if the
  // table's ratio changes.
  Bonus(true, 31, 0) = 300 - gc().SkillDamageCal(0, 31);  // R = 300
  ScriptPlainHits(5);
  bc->WazaVal = 100;
  Ready(true, 0);
  // Long enough for the opening cut and too short for the next, so the half can be checked by
  // itself.
  Play(*sa, &e->gameObject(), 0.7f);
  EXPECT_EQ(e->NowHp, 100000 - PlainDamage(150));
  PlaySeconds(3.f);
  world->random.ClearScript();
  // An eighth of 300 is 37.5, cut to 37. The opening takes 151 and the four others 37 each, 299 in
  // all.
  EXPECT_EQ(e->NowHp, 100000 - PlainDamage(150) - 4 * PlainDamage(37));
  EXPECT_EQ(sa->CharcterSituation, Situation::None);
}

TEST_F(Skill, GeneinoTatiJudgesOnceAfterAllItsCuts) {
  Equip(true, 0, 31);
  PlainHero(*sa, 1000);
  BEnemyContoroller* e = PlainEnemy(100);
  ScriptPlainHits(5);
  bc->WazaVal = 100;
  Ready(true, 0);
  Play(*sa, &e->gameObject(), 1.2f);
  // HP stops at 0 however large the hit, and the remaining cuts do not push it below.
  EXPECT_EQ(e->NowHp, 0);
  EXPECT_FALSE(bc->NowEnemyDeath) << "it stays in place while the cuts go on";
  PlaySeconds(0.8f);
  EXPECT_TRUE(bc->NowEnemyDeath);
  world->random.ClearScript();
}

TEST_F(Skill, ShinsokunoYaibaAtLevelThreeGivesNinetyPercentSpeedAndSlowsTimeOnlyBriefly) {
  // The list is indexed by skill number, not by slot.
  record().SaSkillList[41] = 3;
  Equip(true, 4, 41);
  BEnemyContoroller* e = PlainEnemy();
  sa->NowSpecialVal = 200.f;
  bc->BattleSpeed = 2.f;
  world->time.timeScale = 2.f;
  sa->SaSkillGetRedy(4);
  const int base = sa->EquipStatus[3];
  Play(*sa, &e->gameObject(), 0.2f);
  // Level three's ninety percent makes the factor 1 + 0.9, applied to the equipped speed and cut
  // to a whole number.
  EXPECT_EQ(sa->Status[3], int(1.9f * float(base)));
  PlaySeconds(0.3f);
  // The slow motion is a share of the battle speed, 2 x 0.08 = 0.16, not a fixed scale.
  EXPECT_FLOAT_EQ(world->time.timeScale, 2.f * 0.08f) << "slow motion while he closes in";
  PlaySeconds(3.f);
  EXPECT_FLOAT_EQ(world->time.timeScale, 2.f);
  EXPECT_TRUE(Has(*sa, "ShinsokunoYaiba"));
}

TEST_F(Skill, HituretusenIsSureCriticalAndItsPowerBonusAddsToTheRatio) {
  Equip(true, 0, 20);
  PlainHero(*sa);
  BEnemyContoroller* e = PlainEnemy();
  Bonus(true, 20, 0) = 25;
  bc->WazaVal = 100;
  Ready(true, 0);
  // A critical roll of 99: only a rate of 100 makes it critical.
  world->random.ScriptFloats({1.f, 99.f, 100.f});
  const float breakBefore = e->NowBreak;
  Play(*sa, &e->gameObject(), 1.f);
  world->random.ClearScript();
  const int R = gc().SkillDamageCal(0, 20) + 25;
  // 1.25 is the critical factor without a bonus, and the 25 is added to the ratio in percent
  // before the attack is multiplied in.
  EXPECT_EQ(e->NowHp, 100000 - int(1.f * (1.25f * ((float(R) / 100.f) * 100.f * 1.01f))));
  EXPECT_NEAR(breakBefore - e->NowBreak, gc().SkillBreakCal(0, 20), 1e-3f) << "not +25 break";
}

TEST_F(Skill, IssenStrikesEveryEnemyWithItsBreakBonusDividedBy100) {
  Equip(true, 0, 10);
  BEnemyContoroller* a = PlainEnemy();
  BEnemyContoroller* b = PlainEnemy(100000, {1.5f, 0.f, 1.5f});
  Bonus(true, 10, 0) = 20;
  bc->WazaVal = 100;
  Ready(true, 0);
  EXPECT_EQ(sa->ATKMovePosition, ATKPosition::All);
  Play(*sa, nullptr, 2.f);
  // The bonus of 20 counts as 20 / 100 = 0.2 break. Both enemies lose the full amount; it is not
  // shared out between them.
  const float dealt = gc().SkillBreakCal(0, 10) + 0.2f;
  for (BEnemyContoroller* e : {a, b}) {
    EXPECT_LT(e->NowHp, 100000);
    EXPECT_NEAR(e->Break - e->NowBreak, dealt, 1e-3f);
  }
}

TEST_F(Skill, MeditationHealsAShareOfMaxHpAndPaysItsPoints) {
  Equip(true, 0, 12);
  Bonus(true, 12, 0) = 5;
  Bonus(true, 12, 1) = 10;
  // Low HP leaves room for the whole heal, so the maximum does not cap it and hide its size.
  sa->NowHp = 10;
  bc->WazaVal = 100;
  Ready(true, 0);
  Play(*sa, nullptr, 2.f);
  // The share is 15 percent, 5 of it from the first bonus; the second bonus gives points back
  // instead.
  EXPECT_EQ(sa->NowHp, 10 + sa->Status[0] * 15 / 100);
  EXPECT_EQ(bc->WazaVal, 100 - 20 + 10 + sa->Status[6]) << "cost, bonus, then his turn end";
  EXPECT_EQ(sa->HpText.lock()->text, std::to_string(sa->NowHp));
}

TEST_F(Skill, MikiriLeavesItsMarkerOnlyWithItsSecondBonus) {
  Equip(true, 0, 11);
  bc->WazaVal = 100;
  Ready(true, 0);
  Play(*sa, nullptr, 2.f);
  EXPECT_TRUE(Has(*sa, "Mikiridodge"));
  EXPECT_FALSE(Has(*sa, "MWR"));
  EXPECT_EQ(sa->Status[4], sa->EquipStatus[4] + 50);
  // Set without equipping again: the routine reads the bonus when the skill is played, so the
  // second play already sees it.
  Bonus(true, 11, 1) = 5;
  // No turn passes between the two plays, so the cooldown from the first is cleared by hand.
  sa->SaSkillCoolTime[0] = 0;
  Ready(true, 0);
  Play(*sa, nullptr, 2.f);
  EXPECT_TRUE(Has(*sa, "MWR"));
}

TEST_F(Skill, ShuneizinVanishesAndComesBackFromTheEnemysSide) {
  Equip(true, 0, 1);
  BEnemyContoroller* e = PlainEnemy();
  bc->WazaVal = 100;
  Ready(true, 0);
  // He is not sent running by the battle's move; the skill's own routine shifts him while he is
  // out of sight.
  EXPECT_EQ(sa->ATKMovePosition, ATKPosition::NoMove);
  Play(*sa, &e->gameObject(), 0.1f);
  EXPECT_FALSE(sa->SamuraiModel.lock()->activeSelf()) << "vanished";
  PlaySeconds(0.2f);
  EXPECT_TRUE(sa->SamuraiModel.lock()->activeSelf());
  const glm::vec3 home = sa->MyFirstPosition, foe = e->transform().position();
  // He reappears six tenths of the way from his home position to the enemy.
  EXPECT_NEAR(glm::length(sa->transform().position() - (home + 0.6f * (foe - home))), 0.f, 1e-3f);
  PlaySeconds(2.f);
  EXPECT_EQ(sa->CharcterSituation, Situation::None);
  EXPECT_TRUE(Has(*sa, "Shuneizindodge"));
  EXPECT_TRUE(Has(*sa, "Shuneizinspeed"));
}

TEST_F(Skill, TheSwordGlowFollowsTheFirstListedElementBuffAndStopsWithoutOne) {
  auto glowing = [](const Ref<GameObject>& g) { return Playing(g); };
  // The buff that should lose is added first, so a routine that went by the order of the hero's
  // buffs would give the wrong element.
  sa->BuffAddFunk(3, 30, 0, 3, "Raisengeki", sa->BuffDataList);
  sa->BuffAddFunk(1, 30, 0, 3, "Onigouka", sa->BuffDataList);
  sa->MyTurnFunk();
  EXPECT_EQ(sa->SwordElement, 1) << "Onigouka is listed first";
  // The turn's start only settles which element the sword has; drawing the sword is what lights
  // that element's glow.
  sa->KatanaRightArmAppear();
  EXPECT_TRUE(glowing(sa->FireSword));
  EXPECT_FALSE(glowing(sa->LightningSword));
  sa->SwordGlowStart(2);
  EXPECT_TRUE(glowing(sa->IceSword));
  EXPECT_FALSE(glowing(sa->FireSword)) << "starting one glow stops the others";
  sa->BuffDataList.clear();
  // With no element buff left, the start of the turn sets the element to 0 and also puts out the
  // glow still burning from the call above.
  sa->MyTurnFunk();
  EXPECT_EQ(sa->SwordElement, 0);
  for (const auto* g : {&sa->FireSword, &sa->IceSword, &sa->LightningSword, &sa->HolySword}) EXPECT_FALSE(glowing(*g));
  sa->BuffAddFunk(0, 0, 0, 1, "Holy", sa->BuffDataList);
  sa->MyTurnFunk();
  EXPECT_EQ(sa->SwordElement, 4);
}

TEST_F(Skill, TheSheathedAndDrawnSwordsSwap) {
  // Checked in both directions, since each call must hide the other sword as well as show its own,
  // or he would carry two or none.
  sa->KatanaHipAppear();
  EXPECT_FALSE(sa->KatanaRightArm.lock()->activeSelf());
  EXPECT_TRUE(sa->KatanaHip.lock()->activeSelf());
  sa->KatanaRightArmAppear();
  EXPECT_TRUE(sa->KatanaRightArm.lock()->activeSelf());
  EXPECT_FALSE(sa->KatanaHip.lock()->activeSelf());
}

}  // namespace
}  // namespace kagura
