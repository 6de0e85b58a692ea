#pragma once
// The encounters: for each wave, which youkai come (by day, wave and place in
// the wave), their colour, whether they are elite or boss, what loot they
// carry and their level; then spawns them one by one on the spawn points and
// registers the wave with the battle.
#include <array>
#include <glm/vec3.hpp>
#include <string>

#include "platform/Component.h"

namespace kagura {

class BattleController;

class BEAppear : public Component {
 public:
  static constexpr int kSpawnPoints = 5;
  // Seconds before the first wave of the scene, and between two enemies of a wave.
  static constexpr float kFirstWaveLag = 1.f;
  static constexpr float kSpawnSpacing = 0.2f;

  void Start() override;

  // The first wave of the scene: waits, spawns, then lets the bars fill (or shows the first tutorial).
  void EAppearFirstTimeLag(int EnemyCount);
  void EAppear(int enemyamount);
  void YoukaiNameDecide(int EnemyAppearNo);
  void YoukaiNameDecideMugenBattle(int EnemyAppearNo);
  // Boss re-fight n (0, 1, 2).
  void YoukaiNameDecideKiwami(int kiwamiNo, int EnemyAppearNo);
  // The spawn point of enemy i of a wave of n (centre for one, either side for two, all three for three).
  static int SpawnPointIndex(int waveSize, int i);
  // The kind names the encounter tables draw from (day pools, boss waves, re-fights), in table
  // order: each must be a registered kind, or its youkai would spawn as a plain figure.
  std::vector<std::string> EncounterKindNames() const;

  // --- fields
  Ref<BattleController> BattleControllerScript;
  int enemytype = 0;
  int EnemyColor = 0;
  int DropItemType = 0;
  std::string YoukaiName = "Youkaida";
  std::array<glm::vec3, kSpawnPoints> EAppearPosition{};
  std::string Kappa = "Kappahumanoid", KarakasaObake = "KarakasaObake", Kamaitati = "Kamaitati", Dog = "Dog",
              Yukiotoko = "Yukiotoko", Rokurokubi = "Rokurokubi", Inugami = "Inugami", Tesso = "Tesso",
              Yuurei = "Yuurei", Nurarihyon = "Nurarihyon", Hannya = "Hannya", ChoutinObake = "ChoutinObake",
              HitotumeKozou = "HitotumeKozou", Fox = "Fox", Raizyuu = "Raizyuu", Youko = "Youko", Oni = "Oni",
              Yukinko = "Yukinko", Yukionna = "Yukionna", Baku = "Baku", UsiwakaTengu = "UsiwakaTengu";

 private:
  // Kind, colour, type and loot of enemy i on day `day`; `setLoot` is false in the extreme run.
  void DecideByDay(int day, int EnemyAppearNo, bool setLoot);
  void SpawnOne(int waveSize, int i);
  void RegisterWave();
  // The wave's tutorial page, if one is due; true when one was shown.
  bool WaveTutorial();
  // Shows a page set and marks it seen.
  void ShowTutorial(int no);

  Routine FirstTimeLag(int EnemyCount);
  Routine Spawn(int enemyamount);

  // The first page of all is about to open: the first wave waits for it.
  bool firstPageDue_ = false;
};

}  // namespace kagura
