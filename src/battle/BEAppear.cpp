/*
 * Chooses and creates the enemies of each wave, then hands the wave to the battle. EAppear starts
 * the Spawn coroutine, which empties the enemy box, calls SpawnOne per position and ends in
 * RegisterWave. The choosing functions return nothing: they leave their result in YoukaiName,
 * EnemyColor, enemytype and DropItemType, which SpawnOne reads straight after, so two waves must
 * not spawn at once. RegisterWave either lets the battle go on or holds it for a tutorial page.
 */
#include "battle/BEAppear.h"

#include <array>
#include <vector>

#include "battle/BEnemyContoroller.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

using Kind = std::string BEAppear::*;

// One enemy of a table: its kind, colour variant, type (0 normal, 1 elite, 2 boss)
// and loot kind (-1: the table gives none).
struct Pick {
  // A pointer to a string member of BEAppear, not a name: the tables can be static while the names
  // are read from the component through this->*kind.
  Kind kind = nullptr;
  int color = 0;
  int type = 0;
  int loot = -1;
};

// The non-boss pool of each ten days, days 1-10 first.
const std::array<std::vector<Pick>, 12>& DayPools() {
  using B = BEAppear;
  // An entry such as {&B::Dog, 1} sets only the colour; its type stays 0 and its loot -1. Every
  // pool needs at least one entry, because DecideByDay draws an index from it.
  static const std::array<std::vector<Pick>, 12> pools = {{
      {{&B::Kappa}, {&B::KarakasaObake}, {&B::ChoutinObake}, {&B::Dog}},
      {{&B::Kappa}, {&B::KarakasaObake}, {&B::ChoutinObake}, {&B::Dog}, {&B::Rokurokubi}},
      {{&B::Kappa}, {&B::KarakasaObake}, {&B::Rokurokubi}, {&B::Tesso}},
      {{&B::Dog, 1}, {&B::Fox}, {&B::Yuurei}, {&B::Kappa, 1}},
      {{&B::Dog, 1}, {&B::Fox}, {&B::Yuurei}, {&B::Kappa, 1}, {&B::Hannya}},
      {{&B::Rokurokubi, 1}, {&B::Fox}, {&B::Yuurei}, {&B::Kappa, 1}, {&B::Hannya}},
      {{&B::KarakasaObake, 2}, {&B::Tesso, 1}, {&B::Rokurokubi, 1}, {&B::Hannya}},
      {{&B::KarakasaObake, 2}, {&B::Tesso, 1}, {&B::Kamaitati}, {&B::Nurarihyon}},
      {{&B::KarakasaObake, 2}, {&B::Tesso, 1}, {&B::Kamaitati}, {&B::Nurarihyon}, {&B::Inugami}},
      {{&B::ChoutinObake, 1}, {&B::Fox, 1}, {&B::HitotumeKozou}, {&B::Nurarihyon}},
      {{&B::Rokurokubi}, {&B::Fox, 1}, {&B::HitotumeKozou}, {&B::Nurarihyon}},
      {{&B::Tesso, 1}, {&B::Fox, 1}, {&B::HitotumeKozou}, {&B::Nurarihyon}},
  }};
  return pools;
}

struct BossRow {
  int day;
  std::vector<Pick> positions;
};

// The boss wave of every fifth day, by position in the wave.
const std::vector<BossRow>& BossTable() {
  using B = BEAppear;
  constexpr int E = 1, Bo = 2;
  // An enemy's index in the wave picks its entry, so a row should have as many entries as its wave
  // has enemies; an index past the row's end picks nothing.
  static const std::vector<BossRow> rows = {
      {5, {{&B::ChoutinObake}, {&B::Kappa, 0, E}, {&B::ChoutinObake}}},
      {10, {{&B::ChoutinObake}, {&B::KarakasaObake, 0, E}, {&B::ChoutinObake}}},
      {15, {{&B::Dog}, {&B::Tesso, 0, E}, {&B::Dog}}},
      {20, {{&B::KarakasaObake}, {&B::Rokurokubi, 0, E}, {&B::KarakasaObake}}},
      {25, {{&B::Dog}, {&B::Kamaitati, 0, E}, {&B::Tesso}}},
      {30, {{&B::Oni, 0, Bo, 1}}},
      {35, {{&B::Fox}, {&B::Hannya, 0, E}, {&B::Fox}}},
      {40, {{&B::Yukinko, 1, Bo}}},
      {45, {{&B::Hannya}, {&B::Yuurei, 0, E}, {&B::Hannya}}},
      {50, {{&B::Dog}, {&B::Yukiotoko, 0, E}, {&B::Dog, 1}}},
      {55, {{&B::Fox}, {&B::Youko, 0, E}, {&B::Fox}}},
      {60, {{&B::Yukionna, 1, Bo, 2}}},
      {65, {{&B::Dog}, {&B::Nurarihyon, 0, E}, {&B::Fox}}},
      {70, {{&B::Raizyuu, 0, Bo, 3}}},
      {75, {{&B::Tesso}, {&B::Inugami, 0, E}, {&B::Tesso}}},
      {80, {{&B::Baku, 0, Bo}}},
      {85, {{&B::Rokurokubi, 1}, {&B::HitotumeKozou, 0, E}, {&B::Rokurokubi}}},
      {90, {{&B::Inugami}, {&B::Youko, 0, E}, {&B::Tesso}}},
      {95, {{&B::Fox, 1}, {&B::Inugami, 1, E}, {&B::Dog, 1}}},
      {100, {{&B::UsiwakaTengu, 0, Bo}}},
      {105, {{&B::Fox, 1}, {&B::Yuurei, 1, E}, {&B::Nurarihyon}}},
      {110, {{&B::HitotumeKozou}, {&B::Hannya, 1, E}, {&B::Nurarihyon}}},
      {115, {{&B::Fox, 1, E}, {&B::Youko, 1, E}, {&B::Inugami, 1}}},
      {120, {{&B::UsiwakaTengu, 0, Bo}}},
  };
  return rows;
}

struct KiwamiRow {
  Pick boss;
  std::vector<Pick> pool;
};

// The three boss re-fights: the boss (created strong at once) and the pool of the other waves.
const std::array<KiwamiRow, 3>& KiwamiTable() {
  using B = BEAppear;
  // The bosses here have type 3 from the start, which SpawnOne's benefit roll leaves alone.
  static const std::array<KiwamiRow, 3> rows = {{
      {{&B::Oni, 0, 3, 1}, {{&B::Kappa}, {&B::KarakasaObake}, {&B::Rokurokubi}, {&B::Tesso}}},
      {{&B::Yukionna, 0, 3, 2}, {{&B::Rokurokubi, 1}, {&B::Fox}, {&B::Yuurei}, {&B::Kappa, 1}, {&B::Hannya}}},
      {{&B::Raizyuu, 0, 3, 3}, {{&B::KarakasaObake, 2}, {&B::Tesso, 1}, {&B::Rokurokubi, 1}, {&B::Hannya}}},
  }};
  return rows;
}

// Values of KiwamiBattleNo; 0 to 2 between them are the rows of KiwamiTable.
constexpr int kNormal = -1, kExtreme = 3;
constexpr int kStrongBenefit = 9;
constexpr float kSmokeHeight = 1.25f;

// A page number beyond the end of the record's list counts as not seen.
bool TutorialSeen(const SaveData& rec, int no) {
  return no < int(rec.Tutorial.size()) && rec.Tutorial[size_t(no)] == 1;
}

}  // namespace

void BEAppear::Start() {
  if (GameObject* o = world().FindWithTag("BattleController"))
    BattleControllerScript = RefTo(o->GetComponent<BattleController>());
}

int BEAppear::SpawnPointIndex(int waveSize, int i) {
  // EPosition31, 32, 33, 21, 22: one stands at the centre, two either side of it, three in a row.
  const int base = waveSize == 1 ? 1 : waveSize == 2 ? 3 : 0;
  // A wave of one takes index 1, a wave of two 3 and 4, a wave of three 0 to 2. An index out of
  // range wraps on i alone, and adding kSpawnPoints before the second remainder keeps a negative i
  // in range.
  const int index = base + i;
  return index >= 0 && index < kSpawnPoints ? index : (i % kSpawnPoints + kSpawnPoints) % kSpawnPoints;
}

// --- choosing the enemies

void BEAppear::DecideByDay(int day, int EnemyAppearNo, bool setLoot) {
  auto bc = BattleControllerScript.lock();
  auto take = [&](const Pick& p) {
    YoukaiName = this->*p.kind;
    EnemyColor = p.color;
    enemytype = p.type;
    if (setLoot && p.loot >= 0) DropItemType = p.loot;
  };
  // In a boss wave only the exact day and position match; without a match the four result members
  // keep their values.
  if (bc && bc->Boss) {
    for (const BossRow& row : BossTable())
      if (row.day == day && EnemyAppearNo >= 0 && EnemyAppearNo < int(row.positions.size()))
        take(row.positions[size_t(EnemyAppearNo)]);
    return;
  }
  if (day < 1 || day > 120) return;
  // Days 1 to 10 give index 0, day 11 gives 1 and day 120 gives 11, the last pool. The range check
  // above keeps the index inside the array.
  const std::vector<Pick>& pool = DayPools()[size_t((day - 1) / 10)];
  // The draw is used as an index, so Range has to exclude its upper bound.
  take(pool[size_t(world().random.Range(0, int(pool.size())))]);
}

void BEAppear::YoukaiNameDecide(int EnemyAppearNo) {
  // Cleared for each enemy, so that one without loot in the table does not inherit the kind of an
  // earlier boss.
  DropItemType = 0;
  SaveJson* s = SaveJson::Of(world());
  DecideByDay(s ? s->SaveDataClass.NowDay : 1, EnemyAppearNo, true);
}

void BEAppear::YoukaiNameDecideMugenBattle(int EnemyAppearNo) {
  // The loot kind is left as it was: the extreme run's bosses carry whatever was set last.
  auto bc = BattleControllerScript.lock();
  GameController* gc = bc ? bc->GameControllerScript.lock().get() : nullptr;
  DecideByDay(gc ? gc->MNowDayLoopCal() : 1, EnemyAppearNo, false);
}

void BEAppear::YoukaiNameDecideKiwami(int kiwamiNo, int EnemyAppearNo) {
  if (kiwamiNo < 0 || kiwamiNo >= int(KiwamiTable().size())) return;
  const KiwamiRow& row = KiwamiTable()[size_t(kiwamiNo)];
  auto bc = BattleControllerScript.lock();
  // Only the first position of a boss wave gets the boss; the others, and the waves before it,
  // draw from the pool.
  const Pick& p =
      bc && bc->Boss && EnemyAppearNo == 0 ? row.boss : row.pool[size_t(world().random.Range(0, int(row.pool.size())))];
  YoukaiName = this->*p.kind;
  EnemyColor = p.color;
  enemytype = p.type;
  if (p.loot >= 0) DropItemType = p.loot;
}

// --- spawning

void BEAppear::EAppearFirstTimeLag(int EnemyCount) { StartCoroutine(&BEAppear::FirstTimeLag, EnemyCount); }

Routine BEAppear::FirstTimeLag(int EnemyCount) {
  co_await Wait(kFirstWaveLag);
  SaveJson* s = SaveJson::Of(world());
  // The bars start at the wave's registration, or, before the very first page, when it closes.
  const bool firstPageDue = s && !TutorialSeen(s->SaveDataClass, 0);
  // Tells RegisterWave, which runs in the other coroutine, to hold the battle although page 0 has
  // not been shown yet.
  firstPageDue_ = firstPageDue;
  EAppear(EnemyCount);
  if (!firstPageDue) co_return;
  co_await Wait(1.f);
  // Both are looked up again because either may have gone during the wait.
  s = SaveJson::Of(world());
  auto bc = BattleControllerScript.lock();
  if (!s || !bc) co_return;
  ShowTutorial(0);
  firstPageDue_ = false;
  bc->MainBattleSituation = BattleSituation::None;
}

void BEAppear::EAppear(int enemyamount) {
  // Counts the wave as it starts, before any of its enemies exist.
  if (auto bc = BattleControllerScript.lock()) ++bc->NowEnemyAppear;
  StartCoroutine(&BEAppear::Spawn, enemyamount);
}

Routine BEAppear::Spawn(int enemyamount) {
  auto bc = BattleControllerScript.lock();
  if (!bc) co_return;
  // 1.
  if (auto box = bc->EnemyBox.lock())
    for (auto& child : box->children()) world().Destroy(child.get());
  bc->EnemyControllerList.clear();
  // Lets go of the battle before the first wait, so the suspended coroutine does not hold on to
  // it; SpawnOne and RegisterWave each lock it anew.
  bc.reset();
  // 2.
  for (int i = 0; i < enemyamount; ++i) {
    SpawnOne(enemyamount, i);
    // Also waits after the last enemy, so registration comes one spacing later.
    co_await Wait(kSpawnSpacing);
  }
  // 3, 4.
  RegisterWave();
}

void BEAppear::SpawnOne(int waveSize, int i) {
  auto bc = BattleControllerScript.lock();
  GameController* gc = bc ? bc->GameControllerScript.lock().get() : nullptr;
  SaveJson* s = SaveJson::Of(world());
  GameObject* box = bc ? bc->EnemyBox.lock().get() : nullptr;
  if (!gc || !s || !box) return;
  // 2.1
  enemytype = 0;
  // The mode picks the table: the story by NowDay, the extreme run by MNowDayLoopCal, a re-fight
  // by its number. Any other value chooses nothing.
  const int mode = gc->KiwamiBattleNo;
  if (mode == kNormal)
    YoukaiNameDecide(i);
  else if (mode == kExtreme)
    YoukaiNameDecideMugenBattle(i);
  else if (mode >= 0 && mode <= 2)
    YoukaiNameDecideKiwami(mode, i);
  // 2.2 A kind with no resource is left out of the wave.
  const std::string path = "Enemy/" + YoukaiName;
  if (!world().HasResource(path)) return;
  // Made a child of the enemy box, which is how the next Spawn finds and destroys it.
  GameObject* enemy = world().Instantiate(path, box);
  auto* e = enemy ? enemy->GetComponent<BEnemyContoroller>() : nullptr;
  if (!e) {
    if (enemy) world().Destroy(enemy);
    return;
  }
  enemy->name = YoukaiName;
  enemy->transform.SetPosition(EAppearPosition[size_t(SpawnPointIndex(waveSize, i))]);
  // The half turn is multiplied on the left, so it is added on top of the rotation the resource
  // came with.
  enemy->transform.localRotation = Transform::Euler({0.f, 180.f, 0.f}) * enemy->transform.localRotation;
  e->EnemyColor = EnemyColor;
  e->ItemEnemyType = DropItemType;
  // 2.3 The rebirth benefit may make a normal enemy elite and a boss the higher boss.
  const SaveData& rec = s->SaveDataClass;
  // Only types 0 and 2 roll: raising 1 would turn an elite into a boss, and 3 is already the top.
  // With a Total of 10, draws 0 to 9 raise the type.
  if (enemytype == 0 || enemytype == 2)
    if (world().random.Range(0, 101) < SkillItemData::RibirthBenefit::Total(rec.RiUp, kStrongBenefit)) ++enemytype;
  // 2.4
  e->EnemyType = enemytype;
  // Set after the roll, so that raised enemies show the flame as well as those the table made
  // elite.
  if (GameObject* flame = Lookup(enemy, "youkai").At("AllwaysHinoko"))
    flame->SetActive(enemytype == 1 || enemytype == 3);
  // 2.5
  e->Lv = mode == kExtreme ? rec.MNowDay + 110 : rec.NowDay;
  // Comes after colour, loot kind, type and level are set, so that all of them are in place when
  // it runs.
  e->EnemyStart();
  // 2.6
  for (const Ref<GameObject>& r : bc->EffAppearSmokeArray)
    if (auto smoke = r.lock(); smoke && !smoke->activeSelf()) {
      // Takes the first smoke not in use; when all are active the enemy appears without one.
      smoke->transform.SetPosition(enemy->transform.position() + glm::vec3(0.f, kSmokeHeight, 0.f));
      bc->PlayEffect(r);
      break;
    }
  if (auto sm = gc->SoundManagerScript.lock()) sm->SEAudioOneShot(SoundManager::At(sm->SEBattleAudioClip, 5));
}

void BEAppear::RegisterWave() {
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  // 3.
  bc->EnemyGetList();
  if (bc->EnemyControllerList.empty()) {
    // Nothing could be spawned: the wave counts as cleared rather than leave the heroes without a foe.
    bc->WaveCleared();
    return;
  }
  // 4.
  if (WaveTutorial() || firstPageDue_) {
    bc->MainBattleSituation = BattleSituation::None;
    return;
  }
  bc->TurnFinished();
}

void BEAppear::ShowTutorial(int no) {
  SaveJson* s = SaveJson::Of(world());
  auto bc = BattleControllerScript.lock();
  GameController* gc = bc ? bc->GameControllerScript.lock().get() : nullptr;
  if (!s || !gc) return;
  gc->ShowTutorialPage(no);
  // Marks the page in the record in memory, which is what keeps WaveTutorial from showing it
  // again.
  if (no < int(s->SaveDataClass.Tutorial.size())) s->SaveDataClass.Tutorial[size_t(no)] = 1;
}

bool BEAppear::WaveTutorial() {
  SaveJson* s = SaveJson::Of(world());
  if (!s) return false;
  const SaveData& rec = s->SaveDataClass;
  // At most one page per wave. Page 1 needs page 0 to be marked already, and goes ahead of page 8.
  if (TutorialSeen(rec, 0) && !TutorialSeen(rec, 1)) {
    ShowTutorial(1);
    return true;
  }
  // enemytype still holds the final type of the last enemy SpawnOne chose, after its roll.
  if (!TutorialSeen(rec, 8) && enemytype == 2) {
    ShowTutorial(8);
    return true;
  }
  return false;
}

// Walks all three tables whatever the day or mode. Names repeat, as Kappa stands in several pools,
// so a caller wanting each once must remove duplicates.
std::vector<std::string> BEAppear::EncounterKindNames() const {
  std::vector<std::string> names;
  auto add = [&](const Pick& p) { names.push_back(this->*p.kind); };
  for (const auto& pool : DayPools())
    for (const Pick& p : pool) add(p);
  for (const BossRow& row : BossTable())
    for (const Pick& p : row.positions) add(p);
  for (const KiwamiRow& row : KiwamiTable()) {
    add(row.boss);
    for (const Pick& p : row.pool) add(p);
  }
  return names;
}

}  // namespace kagura
