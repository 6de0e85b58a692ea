// The iai stances: the guard they give, the counters an enemy hit arms, and a
// counter that is no turn of his own.
#include "battle/SkillStage.h"

namespace kagura {
namespace {

class Iai : public SkillStage {
 protected:
  // Takes a stance from slot 0 (or the special slot) and plays it to its end.
  void TakeStance(int skill) {
    // Skill 42 sits in slot 4, the others in slot 0. The gauge and the points are filled before
    // Ready so that neither runs short.
    const int slot = skill == 42 ? 4 : 0;
    Equip(true, slot, skill);
    sa->NowSpecialVal = 200.f;
    bc->WazaVal = 100;
    Ready(true, slot);
    Play(*sa, nullptr, 2.5f);
  }
  // An enemy's hit on him, then its walk back; the counter (if any) is played to its end.
  void EnemyHitsAndWalksBack(BEnemyContoroller& e, float evadeRoll = 100.f) {
    // The third roll decides evasion: the default 100 lets the hit land, while 0 makes it miss.
    // The script is cleared right after the hit, so later rolls don't draw from it.
    world->random.ScriptFloats({1.f, 100.f, evadeRoll});
    e.ATKDamageFunk(&sa->gameObject(), 0.f, true, 10.f);
    world->random.ClearScript();
    // The hit was called directly, so the enemy's turn is set by hand before the attacker is sent
    // home. No frames are stepped here: a check right after this call sees the counter armed but
    // not begun, and the caller plays it with PlaySeconds.
    bc->MainBattleSituation = BattleSituation::EnemyTurn;
    e.ReturnFirstPosition();
  }
};

TEST_F(Iai, EachStanceGuardsAsItsTableSays) {
  struct Case {
    int skill, which, stat, gain;
    const char* buff;
  };
  for (const Case& c : {Case{2, 0, 2, 40, "Iaiguard"}, Case{22, 1, 2, 50, "Iaiguard"}, Case{32, 2, 2, 30, "Iaiguard"},
                        Case{42, 3, 4, 50, "IaiMakotododge"}}) {
    SCOPED_TRACE(c.skill);
    // Empties the list and recalculates, so that the previous case's guard doesn't count in this
    // case's Status.
    sa->BuffDataList.clear();
    sa->BuffStatusChangeCal();
    sa->BuffAddStatusCal();
    TakeStance(c.skill);
    EXPECT_TRUE(sa->IaiStance);
    EXPECT_EQ(sa->IaiWhich, c.which);
    EXPECT_TRUE(Has(*sa, c.buff));
    // The base comes from EquipStatus because Status already contains the guard. For stat 2 the
    // gain is a percentage, cut to a whole number: a base of 51 with a gain of 50 gives 76.5, so
    // 76. Skill 42 adds its gain outright: 51 becomes 101.
    const int base = sa->EquipStatus[size_t(c.stat)];
    EXPECT_EQ(sa->Status[size_t(c.stat)],
              c.stat == 2 ? int((float(c.gain) / 100.f + 1.f) * float(base)) : base + c.gain);
    EXPECT_TRUE(Playing(sa->EffIaiStance)) << "the aura stays";
    EXPECT_TRUE(sa->KatanaHip.lock()->activeSelf()) << "sword sheathed";
    if (c.skill == 42) EXPECT_FLOAT_EQ(sa->NowSpecialVal, 10.f);
    // Dropped by hand, so the next case's check of IaiStance can only pass through a newly taken
    // stance.
    sa->IaiStance = false;
  }
}

// A stance taken while the other's guard lasts gives its own guard, whichever comes first.
TEST_F(Iai, EachStanceOrderGivesTheNewerStancesGuard) {
  struct Order {
    int first, second, guard;
  };
  // Weaker follows stronger as well as the reverse. For 22 then 32, keeping the larger guard would
  // leave 50 and adding them would give 80; only replacement gives 30.
  for (const Order& o : {Order{22, 32, 30}, Order{32, 22, 50}, Order{2, 22, 50}, Order{22, 2, 40}}) {
    SCOPED_TRACE(std::to_string(o.first) + " then " + std::to_string(o.second));
    sa->BuffDataList.clear();
    sa->BuffStatusChangeCal();
    sa->BuffAddStatusCal();
    // The first stance's guard still lasts (one turn left) when the second is taken.
    TakeStance(o.first);
    // Only the flag is cleared. The buff stays in the list, so the second stance meets a guard of
    // the same name.
    sa->IaiStance = false;
    TakeStance(o.second);
    int guards = 0;
    for (const BuffData& b : sa->BuffDataList)
      if (b.BuffName == "Iaiguard") {
        ++guards;
        EXPECT_EQ(b.ChangeRatio, o.guard);
        EXPECT_EQ(b.RemainTurn, 1) << "its turns started over, then this turn's end aged them";
      }
    EXPECT_EQ(guards, 1);
    const int base = sa->EquipStatus[2];
    EXPECT_EQ(sa->Status[2], int((float(o.guard) / 100.f + 1.f) * float(base)));
    sa->IaiStance = false;
  }
}

TEST_F(Iai, AHitInTheStanceArmsACounterThatIsNoTurnAndKeepsTheStance) {
  BEnemyContoroller* e = PlainEnemy();
  TakeStance(2);
  PlainHero(*sa);
  // These values are taken after the stance has been paid for, so any later difference comes from
  // the hit or the counter.
  const int points = bc->WazaVal;
  const float gauge = sa->NowSpecialVal;
  const auto buffs = sa->BuffDataList;
  const int hp = e->NowHp;
  EnemyHitsAndWalksBack(*e);
  EXPECT_TRUE(sa->IaiCounter) << "armed by the hit";
  // By 0.4 s the attacker is back and the counter has begun: IaiCounter, the armed state, has
  // given way to IaiImmediately, the state while it plays.
  PlaySeconds(0.4f);
  EXPECT_FALSE(sa->IaiCounter);
  EXPECT_TRUE(sa->IaiImmediately);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::EnemyTurn) << "the bars wait for the counter";
  PlaySeconds(3.f);  // a break's slow motion may stretch it
  EXPECT_LT(e->NowHp, hp) << "the attacker was cut";
  EXPECT_EQ(sa->CharcterSituation, Situation::None);
  EXPECT_FALSE(sa->IaiImmediately);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
  EXPECT_EQ(bc->WazaVal, points) << "no skill points";
  EXPECT_FLOAT_EQ(sa->NowSpecialVal, gauge) << "no special gauge";
  // The sizes must match before the loop indexes both lists. Unchanged RemainTurn values show that
  // the counter doesn't age buffs as the end of a turn does.
  ASSERT_EQ(sa->BuffDataList.size(), buffs.size());
  for (size_t i = 0; i < buffs.size(); ++i) EXPECT_EQ(sa->BuffDataList[i].RemainTurn, buffs[i].RemainTurn);
  EXPECT_TRUE(sa->IaiStance);
  EXPECT_TRUE(Playing(sa->EffIaiStance));
  EXPECT_TRUE(sa->KatanaHip.lock()->activeSelf()) << "back at his hip after the cut";
  // A second hit arms a second counter.
  const int after = e->NowHp;
  EnemyHitsAndWalksBack(*e);
  PlaySeconds(3.5f);
  EXPECT_LT(e->NowHp, after);
}

TEST_F(Iai, AnEvadedHitArmsACounterToo) {
  BEnemyContoroller* e = PlainEnemy();
  TakeStance(22);
  const int hp = sa->NowHp;
  EnemyHitsAndWalksBack(*e, 0.f);
  EXPECT_TRUE(e->AvoidSuccess);
  EXPECT_EQ(sa->NowHp, hp);
  EXPECT_TRUE(sa->IaiCounter);
  PlaySeconds(3.5f);
  EXPECT_LT(e->NowHp, 100000);
}

TEST_F(Iai, IaiGekiWithItsBonusCountersEveryEnemy) {
  BEnemyContoroller* attacker = PlainEnemy();
  BEnemyContoroller* other = PlainEnemy(100000, {1.5f, 0.f, 1.5f});
  for (int bonus : {0, 1}) {
    SCOPED_TRACE(bonus);
    // Both enemies are refilled each round, so damage from one round can't pass for damage in the
    // next.
    attacker->NowHp = other->NowHp = 100000;
    Bonus(true, 32, 1) = bonus;
    TakeStance(32);
    EnemyHitsAndWalksBack(*attacker);
    PlaySeconds(0.75f);
    EXPECT_EQ(Playing(sa->EffIaiGekiAll), bonus > 0);
    PlaySeconds(3.f);
    EXPECT_LT(attacker->NowHp, 100000);
    EXPECT_EQ(other->NowHp < 100000, bonus > 0);
    sa->IaiStance = false;
    // Clears slot 0's cool time so that none is left over when the stance is taken again in the
    // second round.
    sa->SaSkillCoolTime[0] = 0;
  }
}

TEST_F(Iai, IaiHouHealsOnItsCounterAndBreaksHarderWithItsBonus) {
  BEnemyContoroller* e = PlainEnemy();
  Bonus(true, 22, 0) = 20;
  Bonus(true, 22, 1) = 5;
  TakeStance(22);
  EnemyHitsAndWalksBack(*e);
  // Read after the hit, so that the comparison below measures only the healing and not the damage
  // he took.
  const int hp = sa->NowHp;
  const float gauge = e->NowBreak;
  PlaySeconds(3.5f);
  // The bonus of 5 heals 5 percent of his maximum in whole numbers, capped at that maximum: with
  // 1230 it is 61. The bonus of 20 adds 0.2 to the break below.
  EXPECT_EQ(sa->NowHp, std::min(sa->Status[0], hp + sa->Status[0] * 5 / 100));
  EXPECT_NEAR(gauge - e->NowBreak, gc().SkillBreakCal(0, 22) + 0.2f, 1e-4f);
}

}  // namespace
}  // namespace kagura
