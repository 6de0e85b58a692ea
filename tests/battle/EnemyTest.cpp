// Youkai: stats from level, type and kind; the choice of the hero to attack;
// the plain attack turn; a kind with nothing to do.
#include "battle/CombatStage.h"

namespace kagura {
namespace {

// These tests drive enemies through the shared combat stage and check what they compute and do.
// AddEnemy gives each one a kind, level and type, from which its stats and its share of the turn
// threshold follow. On its turn the enemy picks a hero with a scripted roll, runs up, strikes,
// returns and puts the battle back into the phase where the gauges fill. An enemy whose kind is
// not in the table must still pass through the same turn without blocking the battle.
class Enemy : public CombatStage {};

// One row of inputs and the exact stats they must give. The integers are truncated results, so a
// change in rounding or order of multiplication can fail a row by one.
struct StatCase {
  const char* kind;
  int lv, type;
  int hp, atk, def, speed;
  float breakk;
};

TEST_F(Enemy, StatsComeFromLevelTypeAndKindInSinglePrecision) {
  const StatCase cases[] = {
      {"Kappahumanoid", 10, 0, 300, 200, 160, 196, 2.f}, {"Kappahumanoid", 10, 1, 360, 240, 192, 235, 2.f},
      {"Kappahumanoid", 12, 0, 340, 220, 176, 215, 2.f},  // 12 / 5 is 2.4, not 2
      {"Kappahumanoid", 10, 3, 360, 240, 192, 235, 2.f}, {"Kappahumanoid", 10, 2, 300, 200, 160, 196, 2.f},
      {"Oni", 30, 2, 7000, 720, 320, 392, 5.f},          {"KarakasaObake", 1, 0, 120, 88, 88, 107, 1.25f},
      {"Fox", 35, 0, 800, 360, 288, 617, 2.f},           {"UsiwakaTengu", 100, 0, 25200, 1760, 1320, 1293, 5.f},
  };
  for (const StatCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " lv " + std::to_string(c.lv) + " type " + std::to_string(c.type));
    BEnemyContoroller* e = AddEnemy(c.kind, c.lv, c.type);
    EXPECT_EQ(e->Status[0], c.hp);
    EXPECT_EQ(e->Status[1], c.atk);
    EXPECT_EQ(e->Status[2], c.def);
    EXPECT_EQ(e->Status[3], c.speed);
    EXPECT_EQ(e->Status[4] + e->Status[5] + e->Status[6], 0);
    // With no buffs the stats before and after buffs must agree, because a later recalculation
    // starts again from EquipStatus.
    EXPECT_EQ(e->EquipStatus, e->Status);
    EXPECT_EQ(e->NowHp, c.hp);
    EXPECT_FLOAT_EQ(e->Break, c.breakk);
    EXPECT_FLOAT_EQ(e->NowBreak, c.breakk);
    EXPECT_FLOAT_EQ(e->ATBVal, float(c.speed));
  }
}

TEST_F(Enemy, EachEnemyAddsItsSpeedToTheThreshold) {
  // The heroes may already count in the sum, so it is read first and only the increase is checked.
  const int before = bc->AllCharaSpeed;
  BEnemyContoroller* a = AddEnemy("Kappahumanoid", 10);
  BEnemyContoroller* b = AddEnemy("Dog", 10);
  EXPECT_EQ(bc->AllCharaSpeed, before + a->Status[3] + b->Status[3]);
  a->EnemyStart();  // the engine's start after the encounter's call changes nothing
  EXPECT_EQ(bc->AllCharaSpeed, before + a->Status[3] + b->Status[3]);
}

// Run numbers must be set before AddEnemy, since the stats are worked out when the enemy starts.
// At level 110 HP is 100 x (1 + 110 / 5) = 2300, while Lv itself stays 30.
TEST_F(Enemy, ReFightsUseLevel110ForStatsButTheirOwnLevelForDamage) {
  gc().KiwamiBattleNo = 0;
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 30);
  EXPECT_EQ(e->Status[0], 2300);
  EXPECT_EQ(e->Status[1], 1200);
  EXPECT_EQ(e->Status[2], 960);
  EXPECT_EQ(e->Status[3], 1176);
  EXPECT_EQ(e->Lv, 30);
  // Attack 1200 on defence 0 at level 30: 1200 x 1.3.
  sa->EquipStatus[2] = 0;
  sa->EquipStatus[4] = 0;
  sa->BuffAddStatusCal();
  sa->NowHp = 100000;
  // Using level 110 here as well would give 1200 x 2.1 = 2520 instead of 1560, so this hit tells
  // the two levels apart.
  PlainHit(*e, *sa);
  EXPECT_EQ(sa->NowHp, 100000 - 1560);
  gc().KiwamiBattleNo = 3;
  EXPECT_EQ(AddEnemy("Kappahumanoid", 30)->Status[0], 700) << "the extreme run uses the level";
}

TEST_F(Enemy, TheKindTableHoldsTheTwentyOneKindsOnceInTheSetUpsOrder) {
  const auto& kinds = BEnemyContoroller::Kinds();
  const char* const named[] = {
      "Kappahumanoid", "KarakasaObake", "Kamaitati",  "Dog",      "Yukiotoko",    "Rokurokubi",    "Inugami",
      "Tesso",         "Yuurei",        "Nurarihyon", "Hannya",   "ChoutinObake", "HitotumeKozou", "Fox",
      "Youko",         "Oni",           "Yukinko",    "Yukionna", "Raizyuu",      "Baku",          "UsiwakaTengu"};
  // A kind added later follows these; the game's own come first, in this order.
  ASSERT_GE(kinds.size(), std::size(named));
  for (size_t i = 0; i < std::size(named); ++i) EXPECT_STREQ(kinds[i].name, named[i]);
  for (const EnemyKindData& k : kinds) {
    // Comparing addresses also catches duplicates: a lookup by name can return only one of two
    // equal entries, and the other would fail.
    EXPECT_EQ(BEnemyContoroller::FindKind(k.name), &k);
    EXPECT_GT(k.breakk, 0.f) << k.name;
    EXPECT_GT(k.strikeDelay, 0.f) << k.name;
  }
  EXPECT_STREQ(BEnemyContoroller::FindKind("Oni")->displayName, "鬼");
  EXPECT_EQ(BEnemyContoroller::FindKind("Youkaida"), nullptr);
}

// Options 10 and 11 of each hero, who has fallen, the scripted roll, and whether the samurai is
// the expected target.
struct TargetCase {
  int saOp10, saOp11, miOp10, miOp11;
  bool samuraiDown, mikoDown;
  int roll;
  bool samurai;
};

// The samurai is chosen when the roll is below 50 + his option 10 - his option 11 - her option 10
// + her option 11. With his option 10 at 10 the limit is 60, so 59 picks him and 60 picks her. The
// last two rows give the fallen hero a certain win on the roll, and the one still standing must be
// chosen anyway.
TEST_F(Enemy, TargetChoiceFollowsTheTargetingOptionsAndSkipsTheFallen) {
  const TargetCase cases[] = {
      {0, 0, 0, 0, false, false, 49, true},  {0, 0, 0, 0, false, false, 50, false},
      {50, 0, 0, 0, false, false, 99, true}, {0, 0, 0, 50, false, false, 99, true},
      {0, 50, 0, 0, false, false, 0, false}, {0, 0, 50, 0, false, false, 0, false},
      {10, 0, 0, 0, false, false, 59, true}, {10, 0, 0, 0, false, false, 60, false},
      {50, 0, 0, 0, true, false, 0, false},  {0, 0, 50, 0, false, true, 99, true},
  };
  BEnemyContoroller* e = AddEnemy("Dog");
  for (const TargetCase& c : cases) {
    SCOPED_TRACE("roll " + std::to_string(c.roll));
    // The same enemy and heroes serve every row, so all four options and both HP values are
    // written each time; otherwise one row would leak into the next.
    gc().SaEquipOpArray[10] = c.saOp10;
    gc().SaEquipOpArray[11] = c.saOp11;
    gc().MiEquipOpArray[10] = c.miOp10;
    gc().MiEquipOpArray[11] = c.miOp11;
    sa->NowHp = c.samuraiDown ? 0 : 100;
    mi->NowHp = c.mikoDown ? 0 : 100;
    world->random.ScriptInts({c.roll});
    e->MoveNo = 1;
    e->TargetSelect();
    world->random.ClearScript();
    ASSERT_NE(e->TargetHero(), nullptr);
    EXPECT_EQ(e->TargetHero(), c.samurai ? static_cast<BaseCharacter*>(sa) : mi);
    EXPECT_EQ(e->TargetPosition, e->TargetHero()->transform().position());
  }
}

TEST_F(Enemy, APlainTurnRunsUpStrikesReturnsAndHandsTheTurnBack) {
  BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10);
  const glm::vec3 home = e->transform().position();
  sa->NowHp = sa->Status[0];
  mi->NowHp = 0;  // only the samurai can be chosen
  sa->EquipStatus[4] = 0;
  // Recalculates Status from EquipStatus, so that the evasion just cleared takes effect in the
  // hit.
  sa->BuffAddStatusCal();
  bc->MainBattleSituation = BattleSituation::EnemyTurn;
  e->EnemyATKFunk();
  EXPECT_EQ(e->CharcterSituation, Situation::Move);
  EXPECT_EQ(LastTrigger(*e), "Move");
  EXPECT_EQ(e->TargetHero(), sa);
  PlaySeconds(0.3f);  // 12 steps of 0.02 s and the arrival
  // The run-up ends at 60 percent of the way, short of the hero.
  const glm::vec3 stop = home + (sa->transform().position() - home) * 0.6f;
  EXPECT_NEAR(glm::length(e->transform().position() - stop), 0.f, 1e-3f);
  // HP is read after the run-up, so the drop must come from the strike during the next 0.6 s.
  const int hp = sa->NowHp;
  PlaySeconds(0.6f);
  EXPECT_LT(sa->NowHp, hp) << "struck the samurai";
  EXPECT_TRUE(sa->ATKHit);
  PlaySeconds(1.f);
  EXPECT_EQ(e->CharcterSituation, Situation::None);
  EXPECT_NEAR(glm::length(e->transform().position() - home), 0.f, 1e-3f);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
}

// A name missing from the table gives a null Kind, which both the start and the turn have to cope
// with. The buff must be gone afterwards, which shows that the end-of-turn ageing ran although the
// enemy did nothing.
TEST_F(Enemy, AKindWithoutRoutinesSkipsItsTurn) {
  BEnemyContoroller* e = AddEnemy("Youkaida", 10);
  EXPECT_EQ(e->Kind(), nullptr);
  EXPECT_EQ(e->Status[0], 300) << "the base stats of every enemy";
  EXPECT_FLOAT_EQ(e->Break, 2.f);
  e->BuffAddFunk(1, 10, 0, 1, "Rage", e->BuffDataList);
  bc->MainBattleSituation = BattleSituation::EnemyTurn;
  e->EnemyATKFunk();
  EXPECT_EQ(e->CharcterSituation, Situation::None);
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
  EXPECT_TRUE(e->BuffDataList.empty()) << "its turn still ends";
}

TEST_F(Enemy, TheFloatingCanvasShowsTheBreakBarAndFacesTheCamera) {
  // The marker and slider are built under the enemy before its component is added and started,
  // because the checks expect it to have found them by name.
  auto* o = world->CreateObject("Dog", enemyBox);
  auto* canvas = world->CreateObject("ECanvas", o);
  world->CreateObject("TargetImage", canvas);
  world->CreateObject("BreakSlider", canvas)->AddComponent<Slider>();
  o->transform.localPosition = {1.f, 0.f, 2.f};
  auto* e = o->AddComponent<BEnemyContoroller>();
  e->EnemyStart();
  EXPECT_FALSE(e->TargetImage.lock()->activeSelf()) << "the marker starts hidden";
  EXPECT_FLOAT_EQ(e->BreakSlider.lock()->value(), 1.f);
  e->NowBreak = e->Break / 2.f;
  e->BreakSliderValueCal();
  EXPECT_FLOAT_EQ(e->BreakSlider.lock()->value(), 0.5f);
  world->StepFrames(1);
  const glm::vec3 camera = world->FindWithTag("MainCamera")->transform.position();
  // The canvas looks along the line from the camera to the enemy, so its forward axis points away
  // from the camera. A dot product of 1 means both directions agree.
  const glm::vec3 look = glm::normalize(e->transform().position() - camera);
  EXPECT_NEAR(glm::dot(canvas->transform.forward(), look), 1.f, 1e-4f);
}

}  // namespace
}  // namespace kagura
