#pragma once
// The save owner: holds the live record, reads it at start-up and writes it at
// the save points. Writes are atomic and keep the previous good file as a
// backup; a damaged file is kept aside, never overwritten, and the backup is
// tried next. It also generates loot, which lands in the record or elsewhere.
#include <array>
#include <string>

#include "core/SaveData.h"
#include "platform/Component.h"
#include "platform/Signal.h"

namespace kagura {

class GameController;
class MapController;
class Scroll;

class SaveJson : public Component {
 public:
  ~SaveJson() override;
  void Start() override;

  // The whole start-up of the persistent object: tables, load, controller start.
  void StartUp();

  SaveData SaveDataClass;
  std::string SaveDataPath;
  bool SaveEnable = true;
  int GetItemRank = 0;
  int GetItemName = 0;
  std::array<int, 3> RankDecideVal{0, 0, 0};
  // The world's save owner (on the persistent game-controller object), or null.
  static SaveJson* Of(World& world);

  // Writes the record; false when the guard was closed or the write failed.
  bool Save(const SaveData& savedata);
  void Load();

  // --- levels and loot
  int LvCal(int Character) const;
  void GetItem(bool MeihinGet, int GetType, int EnemyType);
  void RankDecideValCal();
  int SKillNoDeceide();
  void BuyFunkSave(MapController* MCS, int TouchNo);
  void SpecialBoxItemSave(GameController* GCS);
  // The shop list that receives shop stock (set by the shop before it asks).
  Ref<Scroll> BuyListMaker;

  // Messages for the player about the save file (damaged, restored, not written).
  Signal<const std::string&> onSaveProblem;
  std::vector<std::string> pendingMessages;  // raised before anyone listened
  static constexpr const char* kBackupSuffix = ".bak";

  // The record a first start writes, with its option draws.
  static SaveData FirstRunRecord(class Random& random);
  // Brings a parsed record to the tables' sizes and safe numbers.
  static void Repair(SaveData& data);

 private:
  bool UsableFile(const std::string& path, SaveData& out) const;
  void KeepAside(const std::string& path);
  void Report(const std::string& message);
  bool writeFailureReported_ = false;
};

}  // namespace kagura
