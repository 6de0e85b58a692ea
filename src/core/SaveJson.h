#pragma once
// The save owner: holds the live record, reads it at start-up and writes it at
// the save points. Writes are atomic and keep the previous good file as a
// backup; a damaged file is kept aside, never overwritten, and the backup is
// tried next. A start stopped at any instant leaves the old record or the
// restored one. A run that cannot keep or read what it found, or whose data
// folder is another copy's or cannot be written, plays on without saving and
// says so. It also generates loot, which lands in the record or elsewhere.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/SaveData.h"
#include "platform/Component.h"
#include "platform/Signal.h"

namespace kagura {

class GameController;
class Storage;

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

  // Writes the record; false when the guard was closed, this run does not save, or the write failed.
  bool Save(const SaveData& savedata);
  // Takes back out of what a save writes whatever the player was shown but has not confirmed
  // (a wake day tapped, a red box opened whose prize is not taken); the live record keeps it.
  // The hub sets it while it is open.
  std::function<void(SaveData&)> Unconfirmed;
  void Load();
  // Whether this run writes its saves; decided by Load.
  bool SavingEnabled() const { return writable_; }
  // Whether this run has written the save file at least once.
  bool WroteThisRun() const { return wrote_; }

  // --- levels and loot
  int LvCal(int Character) const;
  // The level that an amount of experience makes.
  static int LvFromExp(int exp);
  void GetItem(bool MeihinGet, int GetType, int EnemyType);
  void RankDecideValCal();
  int SKillNoDeceide();
  void SpecialBoxItemSave(GameController* GCS);
  // Stores a new owned item numbered GetItemSum, which moves on.
  void StoreNewItem(GetItemData item);
  // Where shop stock goes: the shop's list sets it before it asks and clears it after.
  std::function<void(const GetItemData&)> ShopStock;

  // Messages for the player about the save file (damaged, restored, not written).
  Signal<const std::string&> onSaveProblem;
  std::vector<std::string> pendingMessages;  // raised before anyone listened
  static constexpr const char* kBackupSuffix = ".bak";
  static constexpr const char* kBrokenLabel = "broken";
  static constexpr const char* kOriginalLabel = "original";
  static constexpr const char* kLinkLabel = "link";
  static constexpr int kMaxItemLv = 100;

  // The record a first start writes, with its option draws.
  static SaveData FirstRunRecord(class Random& random);
  // Brings a parsed record to the tables' sizes and to numbers that no formula overflows
  // with. True when it dropped or changed something the record held; padding short lists
  // changes nothing they held.
  static bool Repair(SaveData& data);

 private:
  // What a start found at the save's path or its backup's.
  struct Found {
    enum Kind { Missing, Good, Damaged, NotAFile, Link, Unreadable } kind = Missing;
    std::optional<SaveData> record;
    bool trimmed = false;  // items past the loader's bound left in the file
    int error = 0;         // why an unreadable file could not be read
    std::string cause;
  };
  Storage& storage() const;
  bool ClaimFolder();
  Found Look(const std::string& path) const;
  std::optional<SaveData> UsableFile(const std::string& path) const;
  void LoadFromMain(Found main);
  void LoadFromBackup(const Found& main);
  void CannotRead(const Found& found, const std::string& backup);
  bool UseRecord(Found found, const std::string& source);
  void Restore(Found backup, const char* notice);
  void StartNew();
  bool KeepAside(const std::string& path, const char* label, const char* notKeptText);
  bool KeepInPlace(const std::string& path, const char* label, const char* notKeptText);
  bool WriteKeepingBackup(const std::string& text);
  bool WriteBackup(const std::string& previous);
  void Report(const std::string& message);
  bool writable_ = false;
  bool wrote_ = false;
  bool writeFailureReported_ = false;
  bool backupFailureReported_ = false;
  bool loading_ = false;
  std::vector<std::string> loadNotices_;
};

}  // namespace kagura
