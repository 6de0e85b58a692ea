// The shrine maiden's spells: their bonuses and thresholds, the follow-ups,
// the buffs on both heroes and the three specials' gifts to the samurai.
#include "battle/SkillStage.h"

namespace kagura {
namespace {

class Spell : public SkillStage {
 protected:
  // Skills numbered 40 and up go into slot 4 and the rest into slot 0, so tests that cast again
  // from slot 0 clear MiSkillCoolTime[0] first. The gauge and the points are overwritten on each
  // call; points is what she holds before paying for the spell.
  void Cast(int skill, GameObject* target, float seconds, int points = 100) {
    const int slot = skill >= 40 ? 4 : 0;
    Equip(false, slot, skill);
    mi->NowSpecialVal = 200.f;
    bc->WazaVal = points;
    Ready(false, slot);
    Play(*mi, target, seconds);
  }
};

TEST_F(Spell, TumuziKazeNeedsFortyPointsLeftForItsSecondBonus) {
  PlainHero(*mi);
  Bonus(false, 10, 1) = 40;
  // Both sides of the threshold: 39 points left give no bonus, 40 give all of it.
  for (auto [left, bonus] : {std::pair{39, 0}, std::pair{40, 40}}) {
    SCOPED_TRACE(left);
    BEnemyContoroller* e = PlainEnemy();
    ScriptPlainHits(5);
    // The cost is added on top, so that exactly the wanted number of points remains once the spell
    // is paid for.
    Cast(10, &e->gameObject(), 4.f, left + mi->MiSkillCostCal(10));
    world->random.ClearScript();
    // The bonus joins the total before it is split over five hits. Were the skill's damage 100,
    // each hit would carry 20 without the bonus and 28 with it.
    EXPECT_EQ(e->NowHp, 100000 - 5 * PlainDamage((gc().SkillDamageCal(1, 10) + bonus) / 5));
    // The list is emptied before the object goes, so the next pass starts with its own enemy
    // alone.
    bc->EnemyControllerList.clear();
    world->Destroy(&e->gameObject());
    mi->MiSkillCoolTime[0] = 0;
  }
}

TEST_F(Spell, YataGarasuCostsATenthOfHerHpButNeverHerLastPoint) {
  PlainEnemy();
  Bonus(false, 20, 1) = 50;
  mi->EquipStatus[0] = 100;
  mi->BuffAddStatusCal();
  // The tenth is taken from the 100 set above, not from her current HP: 50 falls by 10 to 40,
  // where a tenth of 50 would leave 45. From 5 the same cost would reach -5, and she is held at 1.
  for (auto [before, after] : {std::pair{5, 1}, std::pair{50, 40}}) {
    mi->NowHp = before;
    mi->MiSkillCoolTime[0] = 0;
    Cast(20, nullptr, 0.1f);
    EXPECT_EQ(mi->NowHp, after) << before;
    // Lets the spell run out before the next pass sets her HP and casts again.
    PlaySeconds(3.f);
  }
}

TEST_F(Spell, ShouKonFollowsUpOnlyWhenItsOwnHitBreaksTheTarget) {
  PlainHero(*mi);
  Bonus(false, 1, 1) = 5;
  struct Case {
    float gauge;  // before the spell
    bool followUp;
  };
  // Broken already (exactly, or a float remainder under 0.01): no follow-up; broken by it: one.
  for (const Case& c : {Case{0.f, false}, Case{0.005f, false}, Case{0.1f, true}, Case{50.f, false}}) {
    SCOPED_TRACE(c.gauge);
    BEnemyContoroller* e = PlainEnemy();
    e->NowBreak = c.gauge;
    // Enough scripted hits for the case with a follow-up; ClearScript drops the one left over when
    // there is a single hit.
    ScriptPlainHits(2);
    Cast(1, &e->gameObject(), 3.f);
    world->random.ClearScript();
    const int R = gc().SkillDamageCal(1, 1);
    // The bonus of 5 belongs to the follow-up alone; the first hit carries plain R in each case.
    EXPECT_EQ(e->NowHp, 100000 - PlainDamage(R) - (c.followUp ? PlainDamage(R + 5) : 0));
    bc->EnemyControllerList.clear();
    world->Destroy(&e->gameObject());
    mi->MiSkillCoolTime[0] = 0;
  }
}

TEST_F(Spell, AratamaShouraisFollowUpStrikesWithNoBreak) {
  PlainHero(*mi);
  Bonus(false, 31, 1) = 10;
  BEnemyContoroller* e = PlainEnemy();
  e->NowBreak = 0.5f;
  ScriptPlainHits(3);
  Cast(31, &e->gameObject(), 7.f);
  world->random.ClearScript();
  const int R = gc().SkillDamageCal(1, 31);
  // Three hits: two of half the skill's damage, then the follow-up with the whole of it plus the
  // bonus of 10.
  EXPECT_EQ(e->NowHp, 100000 - 2 * PlainDamage(R / 2) - PlainDamage(R + 10));
}

TEST_F(Spell, ShinkouYaarashisCrowdBonusNeedsTwoEnemies) {
  PlainHero(*mi);
  Bonus(false, 0, 1) = 30;
  const int R = gc().SkillDamageCal(1, 0);
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    std::vector<BEnemyContoroller*> es;
    for (int i = 0; i < n; ++i) es.push_back(PlainEnemy(100000, {1.5f * float(i), 0.f, 1.5f}));
    // Two waves, each striking every enemy, so two scripted hits per enemy.
    ScriptPlainHits(2 * n);
    Cast(0, nullptr, 3.f);
    world->random.ClearScript();
    // The bonus is added before the halving, so 30 is worth about 15 to each wave rather than 30.
    const int wave = (R + (n > 1 ? 30 : 0)) / 2;
    for (BEnemyContoroller* e : es) EXPECT_EQ(e->NowHp, 100000 - 2 * PlainDamage(wave));
    bc->EnemyControllerList.clear();
    for (BEnemyContoroller* e : es) world->Destroy(&e->gameObject());
    mi->MiSkillCoolTime[0] = 0;
  }
}

TEST_F(Spell, KaminoSabakisSecondBonusStrengthensEveryWaveOnABrokenEnemy) {
  PlainHero(*mi);
  Bonus(false, 30, 1) = 40;
  BEnemyContoroller* standing = PlainEnemy();
  BEnemyContoroller* broken = PlainEnemy(100000, {1.5f, 0.f, 1.5f});
  // An empty gauge and turns left to lose together make up the broken state.
  broken->NowBreak = 0.f;
  broken->BreakTurn = 2;
  ScriptPlainHits(6);
  Cast(30, nullptr, 5.f);
  world->random.ClearScript();
  const int R = gc().SkillDamageCal(1, 30);
  // One cast strikes both, so the bonus has to be decided per target: the standing enemy takes R /
  // 3 from each of the three waves while its neighbour takes more.
  EXPECT_EQ(standing->NowHp, 100000 - 3 * PlainDamage(R / 3));
  EXPECT_EQ(broken->NowHp, 100000 - 3 * PlainDamage((R + 40) / 3));
}

TEST_F(Spell, BuffSpellsReachBothHeroesEvenADownedOne) {
  // He is down before the cast and must still receive the buffs.
  sa->NowHp = 0;
  Cast(2, nullptr, 3.f);
  for (BaseCharacter* h : {static_cast<BaseCharacter*>(sa), static_cast<BaseCharacter*>(mi)}) {
    EXPECT_TRUE(Has(*h, "KoubouATK"));
    EXPECT_TRUE(Has(*h, "KoubouDEF"));
    // The raised value is cut to a whole number: 15 becomes 16.5 and counts as 16. It is taken
    // from EquipStatus, the value before buffs.
    EXPECT_EQ(h->Status[1], int(1.1f * float(h->EquipStatus[1])));
  }
  mi->MiSkillCoolTime[0] = 0;
  Cast(32, nullptr, 3.f);
  EXPECT_TRUE(Has(*sa, "ShintakuDodge"));
  EXPECT_TRUE(Has(*sa, "ShintakuCri"));
  EXPECT_EQ(sa->Status[5], sa->EquipStatus[5] + 10);
}

TEST_F(Spell, ARenewedKouBounoZinOnlyRefreshesItsTurns) {
  Cast(2, nullptr, 3.f);
  // Her turn end aged her own copy to 1; the samurai's is still at 2.
  const int attack = sa->Status[1];
  // Ages his copy from 2 to 1, so that the 2 found below can only come from the second cast.
  sa->BuffTurnEndFunk();
  mi->MiSkillCoolTime[0] = 0;
  Cast(2, nullptr, 3.f);
  EXPECT_EQ(sa->Status[1], attack) << "not stacked";
  int count = 0;
  for (const BuffData& b : sa->BuffDataList)
    if (b.BuffName == "KoubouATK") {
      ++count;
      EXPECT_EQ(b.RemainTurn, 2);
    }
  // Rules out a second copy, and also a loop that matched nothing and so checked nothing.
  EXPECT_EQ(count, 1);
}

TEST_F(Spell, ShuureiRestoresPointsWithBothBonuses) {
  Bonus(false, 22, 0) = 10;
  Bonus(false, 22, 1) = 10;
  // She starts with no points, so the final value is the whole gain.
  Cast(22, nullptr, 4.f, 0);
  EXPECT_EQ(bc->WazaVal, 20 + 10 + 10 + mi->Status[6]);
}

TEST_F(Spell, ExplodeRensBoostIsThirtyForHerTurnAndItsTextSaysSo) {
  BEnemyContoroller* e = PlainEnemy();
  const int base = mi->Status[5];
  // Stops while the spell is still under way, when the boost can be seen; the longer wait below
  // carries her past the end of her turn.
  Cast(12, &e->gameObject(), 0.2f);
  EXPECT_EQ(mi->Status[5], base + 30);
  PlaySeconds(3.f);
  EXPECT_EQ(mi->Status[5], base);
  EXPECT_NE(gc().SkillExplainTx(1, 12).find("会心率 +30%"), std::string::npos);
}

TEST_F(Spell, EachSpecialLeavesTheSamuraiThreeTurnsOfItsBuffAndItsGlow) {
  struct Case {
    int skill, stat;
    const char* buff;
    int element;
  };
  for (const Case& c : {Case{40, 1, "Onigouka", 1}, Case{41, 2, "Koorigeshiki", 2}, Case{42, 3, "Raisengeki", 3}}) {
    SCOPED_TRACE(c.skill);
    BEnemyContoroller* e = PlainEnemy();
    // Without this, a buff from the previous special would still be raising his stats.
    sa->BuffDataList.clear();
    Cast(c.skill, &e->gameObject(), 5.f);
    // Cast filled the gauge to 200; the special spends it, and what remains depends on whether she
    // scored a critical.
    EXPECT_FLOAT_EQ(mi->NowSpecialVal, mi->CriticalSuccess ? 15.f : 10.f);
    ASSERT_TRUE(Has(*sa, c.buff));
    for (const BuffData& b : sa->BuffDataList)
      if (b.BuffName == c.buff) EXPECT_EQ(b.RemainTurn, 3);
    // A 30% rise on the unbuffed value, cut to a whole number: 25 gives 32.
    EXPECT_EQ(sa->Status[size_t(c.stat)], int(1.3f * float(sa->EquipStatus[size_t(c.stat)])));
    EXPECT_EQ(sa->SwordElement, c.element);
    const Ref<GameObject>* glows[] = {&sa->FireSword, &sa->IceSword, &sa->LightningSword};
    // Elements count from 1 and the array from 0, so element 2 must light glows[1] and leave the
    // other two dark.
    for (int g = 0; g < 3; ++g) EXPECT_EQ(Playing(*glows[g]), g + 1 == c.element);
    sa->MyTurnFunk();
    EXPECT_EQ(sa->SwordElement, c.element) << "his turn start reads it back from the buff";
    bc->EnemyControllerList.clear();
    world->Destroy(&e->gameObject());
  }
}

TEST_F(Spell, AutoWithNothingAffordableAlwaysAttacks) {
  Equip(false, 1, 30);  // cost 40
  // One point short of slot 1's spell, so only slot 0 may stay on the list, which holds slot
  // indices and not skill numbers.
  bc->WazaVal = 39;
  mi->MyTurnFunk();
  EXPECT_EQ(mi->MiSkillNoList, std::vector<int>{0}) << "slot 0 holds a cheaper spell";
  bc->WazaVal = 5;
  mi->MyTurnFunk();
  EXPECT_TRUE(mi->MiSkillNoList.empty());
  const auto cool = mi->MiSkillCoolTime;
  // A scripted 0 would pick the first entry if there were one; with the list empty, points and
  // cooldowns must stay as they are.
  world->random.ScriptInts({0});
  mi->MiAutoATKGetRedy();
  world->random.ClearScript();
  EXPECT_EQ(bc->WazaVal, 5);
  EXPECT_EQ(mi->MiSkillCoolTime, cool) << "no skill was taken";
}

}  // namespace
}  // namespace kagura
