// Each youkai's own way of fighting: its decision draw, its moves, its attack
// routines with their motions, effects, sounds and hits, and the chargers'
// charge, release and break. The youkai are made from their real templates.
#include <algorithm>
#include <deque>
#include <optional>
#include <set>

#include "battle/CombatStage.h"
#include "content/BattleScene.h"
#include "platform/Audio.h"
#include "platform/Transform.h"

namespace kagura {
namespace {

// One hero losing HP, and when.
struct HitEvent {
  // World time in seconds, taken at the frame in which the loss was seen.
  double at;
  BaseCharacter* hero;
  int damage;
};

// What a turn showed, frame by frame.
struct TurnLog {
  // Stays false when the turn was not handed back within the frames PlayTurn watches, so tests
  // that need a full turn assert it first.
  bool ended = false;
  double start = 0, end = 0;
  // A trigger equal to the one logged just before it is not added again.
  std::vector<std::string> triggers;  // the enemy's triggers, in order
  std::set<std::string> states;       // animator states it passed through
  std::vector<std::pair<double, std::string>> sounds;
  std::vector<HitEvent> hits;
  float farthest = 0.f;         // from home
  float nearestAllSpot = 1e9f;  // to its all-target position
  std::optional<glm::vec3> whereFirstHit;
  // Keeps -1 when the trigger never came, so a time difference may be taken only for a turn that
  // showed "NATK".
  double natkAt = -1;  // the first frame "NATK" was seen
  bool Played(const std::string& clip) const {
    return std::any_of(sounds.begin(), sounds.end(), [&](auto& s) { return s.second == clip; });
  }
  bool Triggered(const std::string& t) const {
    return std::find(triggers.begin(), triggers.end(), t) != triggers.end();
  }
  // Two blows on one hero count once here but twice in hits: a normal Raizyuu turn gives one hero
  // and two hits.
  std::set<BaseCharacter*> HeroesHit() const {
    std::set<BaseCharacter*> out;
    for (const HitEvent& h : hits) out.insert(h.hero);
    return out;
  }
};

// Puts real youkai templates on the combat stage and records their turns. A test calls Spawn,
// scripts the hit rolls with ExactHits, then lets PlayTurn run one turn and checks the log it
// returns. Draws left over are cleared at the end of PlayTurn, so the rolls must be scripted anew
// before each turn that is measured.
class EnemyBehaviour : public CombatStage {
 protected:
  void SetUp() override {
    CombatStage::SetUp();
    RegisterBattleResources(*world);
    // Durable heroes that never dodge (speed 0) and take round numbers: defence 80.
    for (BaseCharacter* h : {static_cast<BaseCharacter*>(sa), static_cast<BaseCharacter*>(mi)}) {
      // EquipStatus is the input and Status the result of BuffAddStatusCal, so NowHp is filled
      // only after the recalculation; earlier it would take the old maximum. A million HP keeps
      // the heroes standing through the many turns one test plays.
      h->EquipStatus[0] = 1000000;
      h->EquipStatus[2] = 80;
      h->EquipStatus[3] = 0;
      h->EquipStatus[4] = 0;
      h->BuffAddStatusCal();
      h->NowHp = h->Status[0];
    }
  }

  // A youkai from its template, placed and turned as the encounters place it.
  BEnemyContoroller* Spawn(const std::string& kind, int lv = 10, int type = 0) {
    // A function with a return value cannot use ASSERT, so a missing template is recorded as a
    // failure and answered with nullptr. Callers that loop over kinds assert on the result before
    // using it.
    GameObject* o = world->Instantiate("Enemy/" + kind, enemyBox);
    EXPECT_NE(o, nullptr) << kind;
    if (!o) return nullptr;
    o->name = kind;
    o->transform.localPosition = {0.f, 0.f, 1.5f};
    o->transform.localRotation = Transform::Euler({0.f, 180.f, 0.f});
    auto* e = o->GetComponent<BEnemyContoroller>();
    // Level and type must be set before EnemyStart, which works out the stats from them.
    e->Lv = lv;
    e->EnemyType = type;
    e->EnemyStart();
    // The list size before the push is the enemy's own index: the first one gets 0. Tests empty
    // the list between kinds to keep it so.
    e->EnemyNo = int(bc->EnemyControllerList.size());
    bc->EnemyControllerList.push_back(RefTo(e));
    return e;
  }

  // The cast holds only because the test world runs with the headless audio service. The list
  // keeps the sounds of earlier turns too, so readers remember how far they have read.
  std::vector<HeadlessAudio::Played>& Played() { return static_cast<HeadlessAudio&>(*world->services.audio).effects; }

  // Plain hits from now on: no spread, no critical, no dodge; the damage numbers' places are any.
  void ExactHits(int n) {
    // One hit uses five float draws, so n must match the hits that really roll. With too few, the
    // later hits fall back to random values and the exact damage numbers no longer hold.
    for (int i = 0; i < n; ++i) world->random.ScriptFloats({1.f, 100.f, 100.f, 0.f, 200.f});
  }

  // Starts the enemy's turn as the turn loop does, with the given integer draws, and
  // watches it frame by frame until it hands the turn back (at most 8 s).
  TurnLog PlayTurn(BEnemyContoroller* e, const std::vector<int>& draws) {
    TurnLog log;
    auto* animator = e->gameObject().GetComponent<Animator>();
    // A trigger left from an earlier turn would otherwise be logged as this turn's first.
    animator->lastTrigger.clear();
    const glm::vec3 home = e->transform().position();
    // Starts at the present end of the sound list, which leaves out what earlier turns played.
    size_t heard = Played().size();
    int saHp = sa->NowHp, miHp = mi->NowHp;
    // The draws are queued before EnemyATKFunk because the enemy decides inside that call.
    for (int d : draws) world->random.ScriptInts({d});
    bc->MainBattleSituation = BattleSituation::EnemyTurn;
    log.start = world->time.time;
    e->EnemyATKFunk();
    // Takes one sample of everything the log keeps. It runs once per frame, so times are exact to
    // a frame, and of several triggers set within one frame only the last is seen.
    auto look = [&] {
      const double now = world->time.time;
      if (!animator->lastTrigger.empty() && (log.triggers.empty() || log.triggers.back() != animator->lastTrigger))
        log.triggers.push_back(animator->lastTrigger);
      if (animator->lastTrigger == "NATK" && log.natkAt < 0) log.natkAt = now;
      // Emptied after reading, so that a name found at the next sample is a trigger set since
      // then.
      animator->lastTrigger.clear();
      log.states.insert(animator->currentState());
      for (; heard < Played().size(); ++heard) log.sounds.emplace_back(now, Played()[heard].clip);
      // HP is compared with the previous sample, so a blow that takes no HP leaves no event. When
      // both heroes lose HP in one frame, both events carry the same time and the samurai's is
      // logged first.
      for (auto [hero, before] : {std::pair<BaseCharacter*, int*>{sa, &saHp}, {mi, &miHp}})
        if (hero->NowHp != *before) {
          if (!log.whereFirstHit) log.whereFirstHit = e->transform().position();
          log.hits.push_back({now, hero, *before - hero->NowHp});
          *before = hero->NowHp;
        }
      log.farthest = std::max(log.farthest, glm::length(e->transform().position() - home));
      log.nearestAllSpot = std::min(log.nearestAllSpot, glm::length(e->transform().position() - e->AllTargetPosition));
    };
    // One sample before any frame passes, for whatever the decision call itself has already
    // triggered or played.
    look();
    for (int frame = 0; frame < 240; ++frame) {
      world->StepFrames(1);
      look();
      // Both must hold: the enemy is idle again and the battle is back to filling the bars. Either
      // one alone can be true while the turn is still being wound up.
      if (e->CharcterSituation == Situation::None && bc->MainBattleSituation == BattleSituation::ATBUp) {
        log.ended = true;
        break;
      }
    }
    log.end = world->time.time;
    // Draws the turn did not use must not reach the next one, where they would shift its rolls.
    world->random.ClearScript();
    return log;
  }

  // Returns nullptr both when the template has no such child and when the child carries no
  // particle system.
  ParticleSystem* Effect(BEnemyContoroller* e, const char* name) {
    GameObject* o = e->gameObject().FindDescendant(name);
    return o ? o->GetComponent<ParticleSystem>() : nullptr;
  }
};

// --- every kind's turn

struct TurnCase {
  // One row per turn to play. A kind has several rows when it has several attacks, and the test
  // sets up a fresh enemy for each.
  const char* kind;
  std::vector<int> draws;  // the action draw, then the target draw if one is made
  // A release needs a charge turn first: Oni is played with 79 to charge, and its next turn then
  // makes only the target draw.
  int chargeDraw;          // >= 0: a charge turn with this draw comes first
  // Empty for a charge turn, which has no attack motion to check.
  const char* motion;      // the attack's trigger
  const char* sound;       // a clip the attack plays
  int heroesHit, hits;
  bool moves;          // leaves its place
  bool toAllSpot;      // strikes from its all-target position
  bool returnMotion;   // walks home with "Return"
  const char* effect;  // an own effect it plays, or nullptr
};

// The clip an enemy sound plays.
std::string Clip(EnemySound sound) {
  // The list picks the prefix and the index is added to it: index 17 of the Chara list gives
  // "chara_se_17". Any list other than Enemy and Chara falls to the battle sounds.
  const char* list = sound.list == EnemySound::List::Enemy   ? "enemy_se_"
                     : sound.list == EnemySound::List::Chara ? "chara_se_"
                                                             : "battle_se_";
  return list + std::to_string(sound.index);
}

// A kind that fights in a shared shape has no routines of its own, so its turn is
// known from its row: a blow after running up, or its effect at the hero from where
// it stands; any of the 40 draws, here the last.
std::vector<TurnCase> SharedShapeCases() {
  using E = BEnemyContoroller;
  // The rows keep bare pointers into these strings. A deque does not move its elements when it
  // grows at the end, whereas a growing vector would move short strings and leave the pointers
  // dangling; static keeps them alive after the return.
  static std::deque<std::string> clips;  // keeps the cases' clip names in place
  std::vector<TurnCase> out;
  for (const EnemyKindData& k : E::Kinds()) {
    // A kind has a shared shape only if decision and attack belong together. The check below fails
    // for a kind that takes a shared decision but pairs it with some other attack.
    const bool strikes = k.decide == &E::RunUpSkilldeceide && k.attack == &E::StrikeATK;
    const bool aims = k.decide == &E::AimSkilldeceide && k.attack == &E::AimedStrikeATK;
    EXPECT_EQ(k.decide == &E::RunUpSkilldeceide || k.decide == &E::AimSkilldeceide, strikes || aims)
        << k.name << ": a shared decision with its own shape's attack";
    // Kinds with routines of their own are left to the hand-written rows of the test.
    if (!strikes && !aims) continue;
    const char* clip = clips.emplace_back(Clip(k.sound)).c_str();
    // A runner-up moves, and walks home with "Return" unless it glides back. An aiming kind stays
    // in place and is checked by its effect instead.
    out.push_back(
        {k.name, {39, 0}, -1, "NATK", clip, 1, 1, strikes, false, strikes && !k.glideBack, aims ? k.effect : nullptr});
  }
  return out;
}

TEST_F(EnemyBehaviour, EveryKindsTurnRunsToItsEndPlaysItsSoundAndReturnsToItsPlace) {
  const TurnCase cases[] = {
      // Single attacks; any of the 40 draws, here the last.
      {"Kappahumanoid", {39, 0}, -1, "NATK", "enemy_se_1", 1, 1, true, false, true, nullptr},
      {"Kamaitati", {39, 0}, -1, "NATK", "chara_se_0", 1, 1, true, false, true, nullptr},
      {"Dog", {39, 0}, -1, "NATK", "enemy_se_2", 1, 1, true, false, true, nullptr},
      {"Rokurokubi", {39, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, true, nullptr},
      {"Inugami", {39, 0}, -1, "NATK", "chara_se_15", 1, 1, false, false, false, "Sander"},
      {"Tesso", {39, 0}, -1, "NATK", "chara_se_17", 1, 1, false, false, false, "EffShouKon"},
      {"Yuurei", {39, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, false, nullptr},
      {"Nurarihyon", {39, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, true, nullptr},
      {"Hannya", {39, 0}, -1, "NATK", "chara_se_0", 1, 1, true, false, true, nullptr},
      {"ChoutinObake", {39, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, false, nullptr},
      {"HitotumeKozou", {39, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, true, nullptr},
      {"Fox", {39, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, true, nullptr},
      {"Youko", {39, 0}, -1, "NATK", "chara_se_21", 1, 1, false, false, false, "EffTamashiOkuri"},
      {"Yukinko", {39, 0}, -1, "NATK", "chara_se_22", 1, 1, false, false, false, "EffIce"},
      {"Baku", {39, 0}, -1, "NATK", "chara_se_1", 1, 1, false, false, false, "EffMoyaPaple"},
      // Two attacks: 49 the single one, 50 the all-target one.
      {"KarakasaObake", {49, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, false, nullptr},
      {"KarakasaObake", {50}, -1, "Harai", "enemy_se_0", 2, 2, true, true, false, nullptr},
      {"Yukiotoko", {49, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, true, nullptr},
      {"Yukiotoko", {50}, -1, "DTatakituke", "enemy_se_0", 2, 2, true, true, true, nullptr},
      // Chargers: the normal attack, the charge, the release.
      {"Oni", {49, 0}, -1, "NATK", "enemy_se_0", 1, 1, true, false, true, nullptr},
      {"Oni", {79}, -1, "", "enemy_se_3", 0, 0, false, false, false, "EffTame"},
      {"Oni", {0}, 79, "TameATK", "chara_se_12", 1, 1, false, false, false, "EffOnigouka"},
      {"Yukionna", {49, 0}, -1, "NATK", "chara_se_22", 1, 1, false, false, false, "EffIce3"},
      {"Yukionna", {299}, -1, "", "enemy_se_3", 0, 0, false, false, false, "EffTame"},
      {"Yukionna", {}, 299, "NATK", "chara_se_23", 2, 2, false, false, false, "EffKooriGeshiki"},
      {"Raizyuu", {49, 0}, -1, "NATK", "enemy_se_0", 1, 2, true, false, true, nullptr},
      {"Raizyuu", {99}, -1, "", "enemy_se_3", 0, 0, false, false, false, "EffTame"},
      {"Raizyuu", {0}, 99, "TameATK", "chara_se_14", 1, 1, false, false, false, "EffRaisengeki"},
      {"UsiwakaTengu", {49, 0}, -1, "NATK", "chara_se_0", 1, 1, true, false, true, nullptr},
      {"UsiwakaTengu", {99}, -1, "", "enemy_se_3", 0, 0, false, false, false, "EffTame"},
      {"UsiwakaTengu", {}, 99, "NATK", "chara_se_17", 2, 2, false, false, false, "EffTameATK"},
  };
  std::vector<TurnCase> all(std::begin(cases), std::end(cases));
  for (const TurnCase& c : SharedShapeCases()) all.push_back(c);
  std::set<std::string> covered;
  for (const TurnCase& c : all) {
    const bool release = c.chargeDraw >= 0;
    // A release may have no draws at all, as with Yukionna, so front() is read only for the other
    // rows.
    SCOPED_TRACE(std::string(c.kind) + (release ? " release" : " draw " + std::to_string(c.draws.front())));
    covered.insert(c.kind);
    BEnemyContoroller* e = Spawn(c.kind);
    ASSERT_NE(e, nullptr);
    // Taken before a possible charge turn, so that charge and release together must bring the
    // enemy back here.
    const glm::vec3 home = e->transform().position();
    const glm::quat facing = e->transform().rotation();
    if (release) {
      ASSERT_TRUE(PlayTurn(e, {c.chargeDraw}).ended);
      ASSERT_TRUE(e->TameTurn) << "charged";
    }
    ParticleSystem* effect = c.effect ? Effect(e, c.effect) : nullptr;
    if (c.effect) ASSERT_NE(effect, nullptr) << c.effect;
    // Counted after the charge turn, so only plays of the measured turn raise the number.
    const int playsBefore = effect ? effect->plays : 0;
    // Has to follow the charge turn, because PlayTurn clears the script when it ends and would
    // throw these rolls away.
    ExactHits(c.hits);
    const TurnLog log = PlayTurn(e, c.draws);
    ASSERT_TRUE(log.ended) << "the turn was handed back";
    EXPECT_EQ(e->CharcterSituation, Situation::None);
    EXPECT_LT(glm::length(e->transform().position() - home), 1e-3f) << "back at its place";
    // A quaternion and its negative are the same rotation, so the dot product may come out near 1
    // or near -1; abs accepts both.
    EXPECT_GT(std::abs(glm::dot(e->transform().rotation(), facing)), 1.f - 1e-5f) << "facing as before";
    EXPECT_TRUE(log.Played(c.sound)) << c.sound;
    if (*c.motion) {
      EXPECT_TRUE(log.Triggered(c.motion)) << c.motion;
      EXPECT_TRUE(log.states.count(c.motion)) << "its own motion state " << c.motion;
    }
    EXPECT_EQ(log.Triggered("Move"), c.moves);
    EXPECT_EQ(log.Triggered("Return"), c.returnMotion);
    EXPECT_EQ(int(log.HeroesHit().size()), c.heroesHit);
    EXPECT_EQ(int(log.hits.size()), c.hits);
    EXPECT_EQ(log.farthest > 0.5f, c.moves) << "farthest " << log.farthest;
    // Only an attack meant for both heroes at once may reach the all-target position, so this also
    // fails when a single attack strays there.
    EXPECT_EQ(log.nearestAllSpot < 1e-3f, c.toAllSpot);
    if (c.toAllSpot) {
      ASSERT_TRUE(log.whereFirstHit);
      EXPECT_LT(glm::length(*log.whereFirstHit - e->AllTargetPosition), 1e-3f) << "struck from there";
    }
    if (effect) EXPECT_GT(effect->plays, playsBefore) << c.effect << " played";
    // The log samples once per frame, so trigger and blow can each be seen up to a frame late; one
    // and a half frames at 30 per second allow for that. Releases are left out, as strikeDelay is
    // checked here for the normal attack only.
    if (!release && std::string(c.motion) == "NATK" && !log.hits.empty())
      EXPECT_NEAR(log.hits[0].at - log.natkAt, e->Kind()->strikeDelay, 1.5 / 30.0) << "the blow lands on time";
    if (release) {
      EXPECT_FALSE(e->TameTurn) << "a release clears the charge";
      EXPECT_FALSE(Effect(e, "EffTame")->isPlaying()) << "the glow ends with the release";
    }
    // The next kind must start on an empty field: the object is destroyed, the list emptied so
    // that numbering restarts at 0, and one frame is played before the next spawn.
    world->Destroy(&e->gameObject());
    bc->EnemyControllerList.clear();
    world->StepFrames(1);
  }
  // Compares the kinds met in the rows with the whole table, so a newly added kind without a row
  // or a shared shape fails here.
  EXPECT_EQ(covered.size(), BEnemyContoroller::Kinds().size()) << "every kind";
}

// --- the draws

TEST_F(EnemyBehaviour, SingleAttackKindsTakeTheSameMoveOnEveryDrawAndNeverTheAllTargetOne) {
  for (const EnemyKindData& k : BEnemyContoroller::Kinds()) {
    const std::string kind = k.name;
    // These six have more than one move to choose from, so their MoveNo may depend on the draw;
    // the charger test and the turn table cover them.
    if (kind == "KarakasaObake" || kind == "Yukiotoko" || kind == "Oni" || kind == "Yukionna" || kind == "Raizyuu" ||
        kind == "UsiwakaTengu")
      continue;
    SCOPED_TRACE(kind);
    BEnemyContoroller* e = Spawn(kind);
    ASSERT_NE(e, nullptr);
    std::set<int> moves;
    for (int draw = 0; draw < 40; ++draw) {
      // The first value is the action draw and the second the target draw, fixed at 0 so that only
      // the action varies.
      world->random.ScriptInts({draw, 0});
      e->EnemyATKFunk();
      world->random.ClearScript();
      EXPECT_EQ(e->randomskill, draw);
      EXPECT_NE(e->MoveNo, 2);
      EXPECT_NE(e->TargetHero(), nullptr) << "always one hero";
      moves.insert(e->MoveNo);
      // No frames are played, so the turn never finishes by itself; the enemy is set idle by hand
      // before the next decision.
      e->CharcterSituation = Situation::None;
    }
    EXPECT_EQ(moves.size(), 1u) << "the same move whatever the draw";
    world->Destroy(&e->gameObject());
    bc->EnemyControllerList.clear();
    world->StepFrames(1);
  }
}

// Expected split of a charger's draws. The range differs by kind while the border stays at 50: Oni
// charges on 50 to 79, which makes 30 of 80, and Yukionna on 50 to 299, 250 of 300.
struct ChargeShare {
  const char* kind;
  int drawRange, charges;
  // Yukionna has 1 here, the same number as a charge, because her normal attack is also made
  // without leaving her place.
  int normalMove;  // MoveNo of the normal attack
};

TEST_F(EnemyBehaviour, ChargersChargeOnTheirShareOfTheDrawsAndOnlyWhenNotCharged) {
  const ChargeShare cases[] = {
      {"Oni", 80, 30, 0}, {"Yukionna", 300, 250, 1}, {"Raizyuu", 100, 50, 0}, {"UsiwakaTengu", 100, 50, 0}};
  for (const ChargeShare& c : cases) {
    SCOPED_TRACE(c.kind);
    BEnemyContoroller* e = Spawn(c.kind);
    ASSERT_NE(e, nullptr);
    int charges = 0;
    for (int draw = 0; draw < c.drawRange; ++draw) {
      // A charge left from the previous draw would make this turn a release, with no action draw
      // to test.
      e->TameTurn = false;
      world->random.ScriptInts({draw, 0});
      e->EnemyATKFunk();
      e->ATKAction();  // the attack's first step runs at once
      world->random.ClearScript();
      if (e->TameTurn) {
        ++charges;
        EXPECT_GE(draw, 50);
        EXPECT_EQ(e->MoveNo, 1) << "a charge stays in place";
        EXPECT_EQ(e->TargetHero(), nullptr) << "and chooses nobody";
      } else {
        EXPECT_LT(draw, 50);
        EXPECT_EQ(e->MoveNo, c.normalMove);
        EXPECT_NE(e->TargetHero(), nullptr);
      }
      // Ends the attack that has just begun. Without this, hundreds of half-run routines would go
      // on acting on the same enemy.
      e->StopAllCoroutines();
      e->CharcterSituation = Situation::None;
    }
    EXPECT_EQ(charges, c.charges);
    // Charged, the next turn draws nothing and releases.
    e->TameTurn = true;
    // For Oni this is still 79, the last draw of the loop, so an action draw on the release would
    // change it to 99.
    const int before = e->randomskill;
    world->random.ScriptInts({99, 99});
    e->EnemyATKFunk();
    e->ATKAction();
    world->random.ClearScript();
    EXPECT_EQ(e->randomskill, before) << "no action draw on a release";
    EXPECT_FALSE(e->TameTurn) << "the release's first step clears the charge";
    EXPECT_EQ(e->MoveNo, 1);
    e->StopAllCoroutines();
    e->CharcterSituation = Situation::None;
    world->Destroy(&e->gameObject());
    bc->EnemyControllerList.clear();
    world->StepFrames(1);
  }
}

// --- the chargers' blows; at level 10 against defence 80 a hit of ratio r does
// r% of (attack - 40) x 1.1

TEST_F(EnemyBehaviour, YukionnaFreezesBothHeroesAt150AndAimsHerIceWithoutMoving) {
  // Her normal blow does (240 - 40) x 1.1 = 220, where 40 is half the heroes' defence. The release
  // at ratio 150 does half as much again, 330.
  BEnemyContoroller* e = Spawn("Yukionna");  // attack 240
  const glm::vec3 home = e->transform().position();
  // Her ice forms on the hero she aims at.
  ParticleSystem* ice = Effect(e, "EffIce3");
  world->random.ScriptInts({0, 99});
  e->EnemyATKFunk();
  // Steps only until the ice first plays, so its position is compared while the attack is still
  // running.
  for (int i = 0; i < 60 && ice->plays == 0; ++i) world->StepFrames(1);
  ASSERT_EQ(ice->plays, 1);
  EXPECT_LT(glm::length(ice->transform().position() - mi->transform().position()), 1e-3f);
  PlaySeconds(2.f);
  ASSERT_EQ(e->CharcterSituation, Situation::None);
  // The blow just struck was not scripted, so her HP is filled up again before the measured turn.
  mi->NowHp = mi->Status[0];
  ExactHits(1);
  TurnLog normal = PlayTurn(e, {0, 99});
  ASSERT_EQ(normal.hits.size(), 1u);
  EXPECT_EQ(normal.hits[0].hero, mi);
  EXPECT_EQ(normal.hits[0].damage, 220);
  EXPECT_LT(normal.farthest, 1e-3f) << "she does not move";

  ASSERT_TRUE(PlayTurn(e, {50}).ended);
  ASSERT_TRUE(e->TameTurn);
  EXPECT_TRUE(Effect(e, "EffTame")->isPlaying()) << "the charge glows";
  ExactHits(2);
  // No draws are given: a release makes no action draw, and a blow on both heroes chooses no
  // target.
  TurnLog release = PlayTurn(e, {});
  ASSERT_EQ(release.hits.size(), 2u);
  EXPECT_EQ(release.hits[0].hero, sa) << "the samurai first";
  EXPECT_EQ(release.hits[1].hero, mi);
  EXPECT_EQ(release.hits[0].damage, 330);
  EXPECT_EQ(release.hits[1].damage, 330);
  EXPECT_DOUBLE_EQ(release.hits[0].at, release.hits[1].at) << "in the same step";
  EXPECT_LT(glm::length(e->transform().position() - home), 1e-3f);
}

struct ReleaseCase {
  const char* kind;
  int damage;
};

// Attack less 40 is 320 for Oni and 260 for Raizyuu, so ratio 250 gives 320 x 1.1 x 2.5 = 880 and
// 260 x 1.1 x 2.5 = 715. The charge turn must leave no target behind, or the release could strike
// a hero chosen too early.
TEST_F(EnemyBehaviour, OniAndRaizyuuReleaseOnTheHeroChosenOnTheReleaseTurn) {
  for (const ReleaseCase& c : {ReleaseCase{"Oni", 880}, ReleaseCase{"Raizyuu", 715}}) {
    SCOPED_TRACE(c.kind);
    BEnemyContoroller* e = Spawn(c.kind);
    TurnLog charge = PlayTurn(e, {60});
    ASSERT_TRUE(e->TameTurn);
    EXPECT_EQ(e->TargetHero(), nullptr) << "the charge turn chooses nobody";
    EXPECT_TRUE(charge.hits.empty());
    ExactHits(1);
    TurnLog release = PlayTurn(e, {99});  // the target draw: the shrine maiden
    ASSERT_EQ(release.hits.size(), 1u);
    EXPECT_EQ(release.hits[0].hero, mi);
    EXPECT_EQ(release.hits[0].damage, c.damage) << "ratio 250";
    EXPECT_LT(release.farthest, 1e-3f) << "released in place";
    world->Destroy(&e->gameObject());
    bc->EnemyControllerList.clear();
    world->StepFrames(1);
  }
}

TEST_F(EnemyBehaviour, ABreakCancelsAChargeAndTheKindDecidesAfresh) {
  BEnemyContoroller* e = Spawn("Oni");
  ASSERT_TRUE(PlayTurn(e, {79}).ended);
  ASSERT_TRUE(e->TameTurn);
  ParticleSystem* glow = Effect(e, "EffTame");
  ASSERT_TRUE(glow->isPlaying());
  // The samurai breaks it on his turn.
  HitWith(*sa, *e, 1.f, 100.f, 100.f, 100.f, true, e->Break);
  // The hit carries the enemy's whole Break value, which empties the gauge in one blow. The broken
  // state must drop the stored charge and its glow together.
  EXPECT_EQ(e->BreakTurn, 2);
  EXPECT_FALSE(e->TameTurn);
  EXPECT_FALSE(glow->isPlaying());
  PlaySeconds(0.5f);  // the slow motion passes
  // The break wears off (the turn loop skips its turns, then restores the gauge).
  e->BreakTurn = 0;
  e->NowBreak = e->Break;
  ExactHits(1);
  // With the charge gone, the first 0 is taken as an action draw, below 50 and thus the normal
  // attack, and the second picks the target.
  TurnLog turn = PlayTurn(e, {0, 0});
  EXPECT_EQ(e->randomskill, 0) << "drawn anew";
  EXPECT_FALSE(turn.Triggered("TameATK")) << "no release";
  ASSERT_EQ(turn.hits.size(), 1u);
  // 320 x 1.1 = 352, the normal ratio of 100; a surviving charge would have done 880.
  EXPECT_EQ(turn.hits[0].damage, 352) << "a plain blow";
  EXPECT_TRUE(turn.Triggered("Move"));
}

TEST_F(EnemyBehaviour, RaizyuuStrikesTheSameHeroTwiceHalfASecondApart) {
  BEnemyContoroller* e = Spawn("Raizyuu");
  ExactHits(2);
  TurnLog turn = PlayTurn(e, {0, 0});
  ASSERT_EQ(turn.hits.size(), 2u);
  EXPECT_EQ(turn.hits[0].hero, sa);
  EXPECT_EQ(turn.hits[1].hero, sa);
  // Each blow has ratio 50: 260 x 1.1 / 2 = 143.
  EXPECT_EQ(turn.hits[0].damage, 143) << "half the normal ratio";
  EXPECT_EQ(turn.hits[1].damage, 143);
  EXPECT_NEAR(turn.hits[1].at - turn.hits[0].at, 0.5, 1.5 / 30.0);
  EXPECT_EQ(mi->NowHp, mi->Status[0]) << "the shrine maiden is spared";
}

TEST_F(EnemyBehaviour, RaizyuusSecondBlowOnAHeroTheFirstDownedDoesNothing) {
  BEnemyContoroller* e = Spawn("Raizyuu");
  // Less than the 143 of one blow, so the first one already fells him and the second meets a
  // fallen hero.
  sa->NowHp = 100;
  ExactHits(2);
  TurnLog turn = PlayTurn(e, {0, 0});
  ASSERT_TRUE(turn.ended) << "the battle goes on: the shrine maiden stands";
  ASSERT_EQ(turn.hits.size(), 1u);
  EXPECT_EQ(sa->NowHp, 0);
  EXPECT_FLOAT_EQ(sa->ATBVal, -1000.f);
  // The log only notices lost HP, and a hero at 0 can lose no more. The shown numbers and hit
  // effects are counted as well, to prove that the second blow was dropped altogether.
  EXPECT_EQ(ShownCount(bc->DamageTxArray), 1) << "no number for the second blow";
  EXPECT_EQ(ShownCount(bc->EffDamageArray), 1) << "and no hit effect";
  EXPECT_EQ(bc->MainBattleSituation, BattleSituation::ATBUp);
}

TEST_F(EnemyBehaviour, UsiwakaTengusGaleHitsBothHeroesAt180) {
  BEnemyContoroller* e = Spawn("UsiwakaTengu");
  ASSERT_TRUE(PlayTurn(e, {99}).ended);
  ExactHits(2);
  TurnLog release = PlayTurn(e, {});
  ASSERT_EQ(release.hits.size(), 2u);
  // At level 10 attack less 40 is 280, and 280 x 1.1 x 1.8 = 554.4, cut to a whole number.
  EXPECT_EQ(release.hits[0].damage, 554);
  EXPECT_EQ(release.hits[1].damage, 554);
  EXPECT_NE(release.hits[0].hero, release.hits[1].hero);
}

TEST_F(EnemyBehaviour, AnAllTargetHitSkipsAFallenHero) {
  BEnemyContoroller* e = Spawn("KarakasaObake");
  sa->NowHp = 0;
  // Rolls for one hit only, since the fallen hero is passed over and just the shrine maiden takes
  // damage. Draw 50 is the lowest that selects the all-target attack.
  ExactHits(1);
  TurnLog turn = PlayTurn(e, {50});
  ASSERT_TRUE(turn.ended);
  ASSERT_EQ(turn.hits.size(), 1u);
  EXPECT_EQ(turn.hits[0].hero, mi);
  EXPECT_EQ(ShownCount(bc->DamageTxArray), 1);
}

// --- stats

TEST_F(EnemyBehaviour, StrengthenedTypesScaleBeforeTruncationAndReFightsStandAtLevel110) {
  // Speed of a level-1 umbrella: 1.2 x 107.8 = 129.36 (truncating first would give 128).
  BEnemyContoroller* kasa = Spawn("KarakasaObake", 1, 1);
  EXPECT_EQ(kasa->Status[3], 129);
  EXPECT_EQ(kasa->Status[0], 144);
  EXPECT_FLOAT_EQ(kasa->Break, 1.25f) << "break is not scaled";
  // Set before Spawn, because the stats are worked out there. The mode replaces the level only for
  // the stats: Lv stays 60.
  gc().KiwamiBattleNo = 1;
  BEnemyContoroller* boss = Spawn("Yukionna", 60, 3);
  EXPECT_EQ(boss->Status[0], 28980);
  EXPECT_EQ(boss->Status[1], 1728);
  EXPECT_EQ(boss->Status[2], 2304);
  EXPECT_EQ(boss->Status[3], 1411);
  EXPECT_FLOAT_EQ(boss->Break, 5.f);
  EXPECT_EQ(boss->Lv, 60) << "its damage still counts its own level";
  // Back to the normal mode, so that nothing after this spawns with re-fight stats.
  gc().KiwamiBattleNo = -1;
}

// --- the templates

struct KindContent {
  const char* kind;
  std::vector<const char*> effects;
};

TEST_F(EnemyBehaviour, EveryTemplateCarriesTheEffectsMotionsAndColoursItsRoutinesUse) {
  const KindContent cases[] = {
      {"Inugami", {"Sander"}},
      {"Tesso", {"EffShouKon"}},
      {"Youko", {"EffTamashiOkuri"}},
      {"Yukinko", {"EffIce"}},
      {"Baku", {"EffMoyaPaple"}},
      {"Oni", {"EffTame", "EffOnigouka"}},
      {"Yukionna", {"EffTame", "EffIce3", "EffKooriGeshiki"}},
      {"Raizyuu", {"EffTame", "EffRaisengeki"}},
      {"UsiwakaTengu", {"EffTame", "EffTameATK"}},
  };
  // Red and blue of each glow. Equal pairs merge in the set, so four entries prove that no two of
  // the four chargers share a colour.
  std::set<std::pair<float, float>> glowColours;
  for (const KindContent& c : cases) {
    SCOPED_TRACE(c.kind);
    BEnemyContoroller* e = Spawn(c.kind);
    for (const char* name : c.effects) {
      ParticleSystem* p = Effect(e, name);
      ASSERT_NE(p, nullptr) << name;
      // An effect that starts out active would show on the enemy before its routine plays it.
      EXPECT_FALSE(p->gameObject().activeSelf()) << name << " hidden until played";
      EXPECT_GT(p->size, 0.5f) << name;
      EXPECT_GT(p->color.a, 0.5f) << name;
      if (std::string(name) == "EffTame") {
        EXPECT_TRUE(p->loop) << "the glow lasts until the release";
        glowColours.insert({p->color.r, p->color.b});
      }
    }
    world->Destroy(&e->gameObject());
    bc->EnemyControllerList.clear();
    world->StepFrames(1);
  }
  EXPECT_EQ(glowColours.size(), 4u) << "each charger glows in its own element's colour";
  for (const EnemyKindData& k : BEnemyContoroller::Kinds()) {
    SCOPED_TRACE(k.name);
    BEnemyContoroller* e = Spawn(k.name);
    EXPECT_GE(e->EColorMaterials.size(), 3u) << "a material for each colour variant";
    const AnimatorController& motions = e->gameObject().GetComponent<Animator>()->controller();
    // Every kind must have all six states, even those its own attacks never trigger. Two states
    // with the same motion would merge in the set and leave fewer than six.
    std::set<FigureMotion> seen;
    for (const char* state : {"Move", "NATK", "Return", "Harai", "DTatakituke", "TameATK"}) {
      const AnimatorState* s = motions.FindState(state);
      ASSERT_NE(s, nullptr) << state;
      seen.insert(s->motion);
    }
    EXPECT_EQ(seen.size(), 6u) << "six distinct motions";
    world->Destroy(&e->gameObject());
    bc->EnemyControllerList.clear();
    world->StepFrames(1);
  }
}

}  // namespace
}  // namespace kagura
