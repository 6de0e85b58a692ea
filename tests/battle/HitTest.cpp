// The hit pipeline: damage, critical, defence, evasion, damage numbers, and a
// fallen hero who takes no more hits.
#include "battle/CombatStage.h"

namespace kagura {
namespace {

// These tests send single hits through the damage code with the random draws fixed, then read the
// results from HP, the break gauge, the flags on both fighters and the pooled numbers and effects.
// A hit first has to find its target standing and not evading; only then does it deal damage,
// which may empty the gauge or fell a hero. The fall of the second hero starts the defeat
// sequence, which saves the record and leads back to the hub. Hit effects are played by a separate
// call that relies on the outcome of the preceding hit.
class Hit : public CombatStage {};

// Stats, fixed rolls and the damage they must give. A critRoll of 100 keeps a hit from being
// critical, and ratio is the skill's strength in percent.
struct DamageCase {
  const char* what;
  int attack, defence, level, crit;
  bool broken;
  float spread, critRoll, ratio;
  int expected;
};

// Damage is (attack - defence / 2) x (1 + level / 100), times the critical, ratio and spread
// factors, then cut to a whole number and raised to at least 1. The plain hit is 250 x 1.01 =
// 252.5, so 252. A broken target's defence counts 25 instead of 50: 275 x 1.01 = 277.75, so 277.
// The critical comes to 315.625 before it is cut to 315.
TEST_F(Hit, DamageFollowsTheRuleInSinglePrecision) {
  const DamageCase cases[] = {
      {"plain hit", 300, 100, 1, 0, false, 1.f, 100.f, 100.f, 252},
      {"broken target's defence counts half", 300, 100, 1, 0, true, 1.f, 100.f, 100.f, 277},
      {"critical multiplies by 1.25", 300, 100, 1, 50, false, 1.f, 10.f, 100.f, 315},
      {"level 50 adds half", 300, 100, 50, 0, false, 1.f, 100.f, 100.f, 375},
      {"skill ratio 250", 300, 100, 1, 0, false, 1.f, 100.f, 250.f, 631},
      {"low spread", 300, 100, 1, 0, false, 0.95f, 100.f, 100.f, 239},
      {"defence above attack still deals 1", 10, 100, 1, 0, false, 1.f, 100.f, 100.f, 1},
      {"zero attack still deals 1", 0, 0, 1, 0, false, 1.f, 100.f, 100.f, 1},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    BEnemyContoroller* e = AddEnemy("Kappahumanoid");
    // The tests write Status directly, which holds only until a buff recalculation overwrites it
    // from EquipStatus.
    sa->Status[1] = c.attack;
    sa->Status[5] = c.crit;
    sa->Lv = c.level;
    e->Status[2] = c.defence;
    // Without speed the target gains no evasion from being faster, so every row lands.
    e->Status[3] = 0;
    // High enough that the largest row, 631, cannot reach the floor at zero and hide a wrong
    // amount.
    e->NowHp = 5000;
    e->NowBreak = c.broken ? 0.f : e->Break;
    HitWith(*sa, *e, c.spread, c.critRoll, 100.f, c.ratio, false);
    EXPECT_EQ(e->NowHp, 5000 - c.expected);
    EXPECT_TRUE(e->ATKHit);
    ASSERT_NE(ShownDamageText(), nullptr);
    EXPECT_EQ(ShownDamageText()->text, std::to_string(c.expected));
    // Numbers stay shown after a hit, so they are hidden here; otherwise the next row could read
    // this row's text.
    for (auto& r : bc->DamageTxArray) SetShown(r, false);
  }
}

TEST_F(Hit, HpNeverDropsBelowZeroAndBreakGaugeFalls) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid");
  e->NowHp = 10;
  sa->Status[1] = 10000;
  HitWith(*sa, *e, 1.f, 100.f, 100.f, 100.f, false, 0.5f);
  EXPECT_EQ(e->NowHp, 0);
  EXPECT_FLOAT_EQ(e->NowBreak, e->Break - 0.5f);
}

// The evasion stat and the speed gap together make a chance, and the hit is evaded when the roll
// is strictly below it.
struct EvasionCase {
  int speedGap;  // target's speed minus the attacker's
  int evasion;
  float roll;
  bool evaded;
};

// Each full 10 points of speed lead add 1: a gap of 29 still gives 2, and 30 gives 3. A gap of 500
// would give 50 but stops at 35. A slower target loses nothing, so -300 leaves its evasion of 5
// intact. A chance of 0 fails even on a roll of 0.
TEST_F(Hit, OnlyAFasterTargetGainsEvasionFromSpeed) {
  const EvasionCase cases[] = {
      {20, 0, 1.9f, true},   {20, 0, 2.f, false},   {29, 0, 2.f, false}, {30, 0, 2.9f, true}, {500, 0, 34.9f, true},
      {500, 0, 35.f, false}, {-1, 5, 4.9f, true},   {-5, 5, 4.9f, true}, {-9, 5, 4.9f, true}, {-9, 5, 5.f, false},
      {-10, 5, 4.9f, true},  {-300, 5, 4.9f, true}, {0, 0, 0.f, false},  {9, 0, 0.f, false},
  };
  for (const EvasionCase& c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.speedGap) + " roll " + std::to_string(c.roll));
    BEnemyContoroller* e = AddEnemy("Kappahumanoid");
    sa->Status[3] = 400;
    e->Status[3] = 400 + c.speedGap;
    e->Status[4] = c.evasion;
    const int hp = e->NowHp;
    HitWith(*sa, *e, 1.f, 100.f, c.roll);
    // The attacker records that its hit was evaded, while ATKHit is set on the target.
    EXPECT_EQ(sa->AvoidSuccess, c.evaded);
    EXPECT_EQ(e->NowHp == hp, c.evaded);
    EXPECT_EQ(e->ATKHit, !c.evaded);
    for (auto& r : bc->DamageTxArray) SetShown(r, false);
  }
}

TEST_F(Hit, DamageNumbersTellEvasionCriticalAndHealing) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid");
  e->Status[4] = 100;
  HitWith(*sa, *e, 1.f, 100.f, 0.f);
  Text* t = ShownDamageText();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "回避");
  EXPECT_EQ(t->color, (Color{1.f, 1.f, 1.f, 1.f}));
  EXPECT_EQ(ShownCount(bc->EffDamageArray), 0) << "an evaded hit shows no hit effect";
  sa->DamageEffectPlay(&e->gameObject());
  EXPECT_EQ(ShownCount(bc->EffDamageArray), 0);
  t->gameObject().SetActive(false);

  e->Status[4] = 0;
  sa->Status[5] = 100;
  HitWith(*sa, *e, 1.f, 50.f, 100.f);
  t = ShownDamageText();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->color, (Color{0.93333334f, 0.7647059f, 0.27058825f, 1.f})) << "critical numbers are gold";
  EXPECT_TRUE(sa->CriticalSuccess);
  sa->DamageEffectPlay(&e->gameObject());
  EXPECT_EQ(ShownCount(bc->EffDamageArray), 1);
  t->gameObject().SetActive(false);

  // This expects the pool to hand out its first slot, which holds because the numbers shown above
  // were hidden again.
  auto* rect = bc->DamageTxArray[0].lock()->GetComponent<RectTransform>();
  // A negative amount marks a heal and is shown without its sign. From y = 100 the range is 100 +
  // 200 - 40 = 260 up to 100 + 250 - 40 = 310.
  sa->DamageTxAppearAndColorChange({100.f, 100.f}, -25, 1.f);
  t = ShownDamageText();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "25");
  EXPECT_EQ(t->color, (Color{0.38039216f, 0.6901961f, 0.4627451f, 1.f}));
  // Offsets of 0..20 across and 200..250 up, 40 lower for a heal.
  EXPECT_GE(rect->anchoredPosition.x, 100.f);
  EXPECT_LE(rect->anchoredPosition.x, 120.f);
  EXPECT_GE(rect->anchoredPosition.y, 260.f);
  EXPECT_LE(rect->anchoredPosition.y, 310.f);
}

TEST_F(Hit, EveryNumberShowsUntilThePoolRunsOut) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid");
  for (int i = 0; i < 6; ++i) PlainHit(*sa, *e, 100.f, false);
  // Six hits must fill the pool and any surplus must do no harm, so a pool larger than six needs
  // more hits here.
  EXPECT_EQ(ShownCount(bc->DamageTxArray), int(bc->DamageTxArray.size()));
}

// HP of 0 would look the same after an ordinary hit, so healing on evasion is switched on: a hit
// that wrongly ran could lift her above 0.
TEST_F(Hit, AHitOnAFallenHeroDoesNothing) {
  BEnemyContoroller* e = AddEnemy("Oni", 30);
  gc().MiEquipOpArray[16] = 50;  // evasion would heal her
  mi->NowHp = 0;
  mi->Status[4] = 100;  // and she would evade
  sa->NowHp = 1;
  PlainHit(*e, *mi);
  EXPECT_EQ(mi->NowHp, 0);
  EXPECT_FALSE(mi->ATKHit);
  EXPECT_EQ(ShownDamageText(), nullptr);
  // The draws scripted for the hit must remain unused, and are then cleared so that later code
  // does not take them.
  EXPECT_TRUE(world->random.HasScripted()) << "no draw was made";
  world->random.ClearScript();
  EXPECT_NE(LastTrigger(*mi), "Down");
  e->DamageEffectPlay(&mi->gameObject());
  EXPECT_EQ(ShownCount(bc->EffDamageArray), 0) << "nor a hit effect";
}

TEST_F(Hit, FallenHeroGoesDownOnceAndKeepsSpeedZero) {
  BEnemyContoroller* e = AddEnemy("Oni", 30);
  e->Status[1] = 100000;
  PlainHit(*e, *sa);
  EXPECT_EQ(sa->NowHp, 0);
  EXPECT_EQ(LastTrigger(*sa), "Down");
  EXPECT_FLOAT_EQ(sa->ATBVal, -1000.f);
  EXPECT_EQ(sa->Status[3], 0);
  // Buffs and their ageing recompute the stats; a fallen hero stays out of the turn order.
  sa->BuffAddFunk(3, 100, 500, 3, "SpeedUp", sa->BuffDataList);
  EXPECT_EQ(sa->Status[3], 0);
  sa->BuffTurnEndFunk();
  EXPECT_EQ(sa->Status[3], 0);
  EXPECT_GT(sa->Status[1], 0) << "other stats are recomputed as usual";
  EXPECT_GT(mi->Status[3], 0);
}

TEST_F(Hit, PartyDefeatRunsOncePerWipe) {
  BEnemyContoroller* e = AddEnemy("Raizyuu", 70);
  e->Status[1] = 100000;
  PlainHit(*e, *sa);
  PlaySeconds(1.5f);
  EXPECT_FALSE(record().PDead) << "the shrine maiden still stands";
  PlainHit(*e, *mi);
  // The second hit of a double strike, on a hero who already fell.
  PlainHit(*e, *mi);
  world->random.ClearScript();
  // Runs the defeat check once more by hand; together with the extra hit it must not start the
  // sequence again, which the single play of the effect confirms below.
  mi->DeathBreakJudgeFunk(&mi->gameObject());
  EXPECT_TRUE(record().PDead);
  // The file is read before any time passes, so the save must happen within the hit and not at the
  // end of the defeat scene.
  auto saved = FileText();
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved->find("\"PDead\":true"), std::string::npos) << "saved at once";
  PlaySeconds(1.5f);
  auto* effect = bc->EffDeadAll.lock()->GetComponent<ParticleSystem>();
  EXPECT_EQ(effect->plays, 1);
  EXPECT_TRUE(bc->DeadAllPanel.lock()->activeSelf());
  PlaySeconds(5.f);
  EXPECT_EQ(world->activeScene(), "Map") << "back to the hub";
}

TEST_F(Hit, ReFightDefeatSavesWithoutTheFlag) {
  gc().KiwamiBattleNo = 1;
  // A recognisable amount that shows the file was written from the current record, since PDead
  // being false would not prove a save.
  record().Money = 12345;
  BEnemyContoroller* e = AddEnemy("Yukionna", 60);
  e->Status[1] = 100000;
  PlainHit(*e, *sa);
  PlainHit(*e, *mi);
  EXPECT_FALSE(record().PDead);
  auto saved = FileText();
  ASSERT_TRUE(saved.has_value());
  EXPECT_NE(saved->find("\"Money\":12345"), std::string::npos) << "the record was still saved";
  EXPECT_NE(saved->find("\"PDead\":false"), std::string::npos);
}

TEST_F(Hit, FreshBreakStaggersSlowsTimeAndCancelsACharge) {
  BEnemyContoroller* e = AddEnemy("Oni", 30, 2);
  e->TameTurn = true;
  auto* tame = world->CreateObject("EffTame", &e->gameObject());
  auto* tameFx = tame->AddComponent<ParticleSystem>();
  tameFx->Play();
  // A speed other than 1 shows that the slowdown scales with the chosen battle speed, 1.5 x 0.1 =
  // 0.15, and that time returns to 1.5 and not to 1.
  bc->BattleSpeed = 1.5f;
  world->time.timeScale = 1.5f;
  // The last argument takes 10 off the gauge, more than the 5 this oni has, so one hit breaks it.
  HitWith(*sa, *e, 1.f, 100.f, 100.f, 100.f, true, 10.f);
  EXPECT_TRUE(e->Broken());
  EXPECT_EQ(e->BreakTurn, 2);
  EXPECT_FALSE(e->TameTurn);
  EXPECT_FALSE(tameFx->playing);
  EXPECT_EQ(ShownCount(bc->EffBreakArray), 1);
  EXPECT_FLOAT_EQ(world->time.timeScale, 0.15f);
  PlaySeconds(1.f);
  EXPECT_FLOAT_EQ(world->time.timeScale, 1.5f);
  // A broken enemy is hit again: no second break while it stays broken.
  HitWith(*sa, *e, 1.f, 100.f, 100.f, 100.f, true, 10.f);
  EXPECT_EQ(ShownCount(bc->EffBreakArray), 1);
}

}  // namespace
}  // namespace kagura
