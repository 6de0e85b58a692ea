#include "core/SaveJson.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/SkillItemData.h"
#include "platform/Storage.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr const char* kRestoredText = "セーブデータが読み込めなかったため、バックアップから復元しました。";
constexpr const char* kNewStartText =
    "セーブデータが読み込めなかったため、新しく始めます。\n読み込めなかったデータは別名で残してあります。";
// When nothing could be kept aside, the notice says only what happened.
constexpr const char* kNewStartUnsavedText = "セーブデータが読み込めなかったため、新しく始めます。";
constexpr const char* kRepairedText =
    "セーブデータの一部が読み込めなかったため、修復しました。\n元のデータは別名で残してあります。";
constexpr const char* kDamagedNotKeptText =
    "読み込めなかったセーブデータを別名で残せませんでした。\n上書きしないよう、今回はセーブせずに遊びます。";
constexpr const char* kRepairNotKeptText =
    "セーブデータの一部が読み込めず、元のデータを別名で残せませんでした。\n上書きしないよう、今回はセーブせずに遊びます。";
constexpr const char* kOldBackupNotKeptText =
    "以前のバックアップを別名で残せませんでした。\n上書きしないよう、今回はセーブせずに遊びます。";
constexpr const char* kBusyText =
    "このデータフォルダでは、すでにゲームが起動しています。\n今回はセーブせずに遊びます。";

// Labels of the names a file is kept aside under.
constexpr const char* kBrokenLabel = "broken";
constexpr const char* kOldLabel = "old";
constexpr const char* kOriginalLabel = "original";

const char* FolderUnusableText(Storage::Failure why) {
  switch (why) {
    case Storage::Failure::ReadOnly:
      return "データフォルダが書き込み禁止のため、\n今回はセーブせずに遊びます。";
    case Storage::Failure::NoSpace:
      return "空き容量が足りないため、\n今回はセーブせずに遊びます。";
    case Storage::Failure::NotAFolder:
      return "データフォルダを作れないため、\n今回はセーブせずに遊びます。";
    default:
      return "データフォルダに書き込めないため、\n今回はセーブせずに遊びます。";
  }
}

const char* WriteFailedText(Storage::Failure why) {
  switch (why) {
    case Storage::Failure::ReadOnly:
      return "セーブデータを書き込めませんでした。\nデータフォルダが書き込み禁止になっています。";
    case Storage::Failure::NoSpace:
      return "セーブデータを書き込めませんでした。\n空き容量を確認してください。";
    default:
      return "セーブデータを書き込めませんでした。\n次のセーブでもう一度書き込みます。";
  }
}

}  // namespace

SaveJson::~SaveJson() = default;

SaveJson* SaveJson::Of(World& w) { return w.FindOwner<SaveJson>(); }

void SaveJson::Start() { StartUp(); }

void SaveJson::StartUp() {
  // 1. One save owner per world; a duplicate goes away (the rest still runs for it).
  if (Of(world()) == this) {
    world().DontDestroyOnLoad(&gameObject());
  } else {
    world().Destroy(&gameObject());
  }
  // 2. The tables, once.
  SkillItemData::FillAll();
  // 3. The record.
  SaveDataPath = world().services.storage->dataDir() + "/savedata.json";
  Load();
  // 4. The controller.
  if (auto* o = world().FindWithTag("GameController"))
    if (auto* gc = o->GetComponent<GameController>()) gc->GameControlerStart();
}

Storage& SaveJson::storage() const { return *world().services.storage; }

bool SaveJson::Save(const SaveData& savedata) {
  // 1. The guard; a run that does not save was told so at start.
  if (!SaveEnable || !writable_) return false;
  // 2. Closed while writing.
  SaveEnable = false;
  // 3, 4. The text, written atomically after the previous good file became the backup.
  SaveData confirmed;
  if (Unconfirmed) {
    confirmed = savedata;
    Unconfirmed(confirmed);
  }
  const bool ok = WriteKeepingBackup(SerializeSaveData(Unconfirmed ? confirmed : savedata));
  // 5. Open again, whatever happened.
  SaveEnable = true;
  // The player hears of a failing disk once, and again only after a write has worked.
  if (!ok && !writeFailureReported_) Report(WriteFailedText(storage().lastFailure()));
  writeFailureReported_ = !ok;
  return ok;
}

bool SaveJson::WriteKeepingBackup(const std::string& text) {
  Storage& st = storage();
  // Only a good file becomes the backup: a damaged one left in place (when it could only be
  // copied aside) never replaces a good backup. Without its backup the file is not replaced.
  if (auto old = st.ReadText(SaveDataPath); old && *old != text && ParseSaveData(*old))
    if (!st.WriteTextAtomic(SaveDataPath + kBackupSuffix, *old)) return false;
  return st.WriteTextAtomic(SaveDataPath, text);
}

void SaveJson::Load() {
  Storage& st = storage();
  const std::string backup = SaveDataPath + kBackupSuffix;
  loading_ = true;
  // 1. The folder is this run's, or only read: another copy of the game runs there, or it
  // cannot be written.
  writable_ = ClaimFolder();
  if (!st.Exists(SaveDataPath)) {
    // 2. No file: a first start, even with a backup left, since a player who deleted the save
    // wants a new game. That backup is kept aside, never overwritten.
    if (st.Exists(backup)) KeepAside(backup, kOldLabel, kOldBackupNotKeptText);
    StartNew();
  } else if (auto record = UsableFile(SaveDataPath)) {
    // 3. A good file is the record, repaired.
    if (UseRecord(std::move(*record), SaveDataPath)) Save(SaveDataClass);
  } else {
    // 4. A damaged file (or a pipe or folder in its place) is never used nor overwritten: it
    // goes aside, the backup's record is played and written back. Without a good backup the
    // game starts anew.
    KeepAside(SaveDataPath, kBrokenLabel, kDamagedNotKeptText);
    if (auto restored = UsableFile(backup)) {
      UseRecord(std::move(*restored), backup);
      Report(kRestoredText);
      Save(SaveDataClass);
    } else {
      if (st.Exists(backup)) KeepAside(backup, kBrokenLabel, kDamagedNotKeptText);
      StartNew();
      Report(writable_ ? kNewStartText : kNewStartUnsavedText);
    }
  }
  // The notices of one start reach the player together.
  loading_ = false;
  std::string notices;
  for (auto& m : loadNotices_) notices += (notices.empty() ? "" : "\n") + m;
  loadNotices_.clear();
  if (!notices.empty()) Report(notices);
}

bool SaveJson::ClaimFolder() {
  Storage& st = storage();
  switch (st.ClaimDataDir()) {
    case Storage::Claim::Ready:
      return true;
    case Storage::Claim::Busy:
      Report(kBusyText);
      return false;
    case Storage::Claim::Unusable:
      Report(FolderUnusableText(st.lastFailure()));
      return false;
  }
  return false;
}

std::optional<SaveData> SaveJson::UsableFile(const std::string& path) const {
  auto text = storage().ReadText(path);
  if (!text) return std::nullopt;
  return ParseSaveData(*text);
}

// A repair that dropped or changed data keeps the original file aside first, so that the next
// saves cannot lose it for good; true when the repaired record should be written at once, so
// that the player hears of it once. Without that copy this run does not save.
bool SaveJson::UseRecord(SaveData record, const std::string& source) {
  bool write = false;
  if (Repair(record) && writable_) {
    write = storage().CopyAside(source, kOriginalLabel).has_value();
    writable_ = write;
    Report(write ? kRepairedText : kRepairNotKeptText);
  }
  SaveDataClass = std::move(record);
  return write;
}

// The first-run record, written, then read back: a first run ends holding the record as read
// from the file it has just written. Unwritten, it is played from memory.
void SaveJson::StartNew() {
  SaveDataClass = FirstRunRecord(world().random);
  if (!Save(SaveDataClass)) return;
  if (auto back = UsableFile(SaveDataPath)) {
    Repair(*back);
    SaveDataClass = std::move(*back);
  }
}

// Moved aside, or else copied; a file that can be neither must not be written over, so this
// run stops saving. A run that does not save leaves the folder as it found it.
void SaveJson::KeepAside(const std::string& path, const char* label, const char* notKeptText) {
  if (!writable_) return;
  Storage& st = storage();
  if (st.MoveAside(path, label) || st.CopyAside(path, label)) return;
  writable_ = false;
  Report(notKeptText);
}

void SaveJson::Report(const std::string& message) {
  if (loading_)
    loadNotices_.push_back(message);
  else if (onSaveProblem.Empty())
    pendingMessages.push_back(message);
  else
    onSaveProblem.Invoke(message);
}

SaveData SaveJson::FirstRunRecord(Random& random) {
  using T = SkillItemData;
  SaveData d;
  d.AudioVol = {30, 100};
  d.Gra = 0;
  d.Event.assign(30, 0);
  d.Tutorial.assign(15, 0);
  d.EndCon.assign(30, 0);
  d.Review = false;
  d.NowDay = 1;
  d.MaxDay = 4;
  d.MNowDay = 1;
  d.MMaxDay = 1;
  d.Maga = 0;
  d.Money = 0;
  d.PExp = {1, 1};
  d.MLv = {1, 1};
  d.SP = {3, 3};
  d.RTBox = 0;
  d.TimeSpeed = 0;
  d.ClearDays = 0;
  d.RBarEffI.assign(T::RBarSuccessEff::RBSE.size(), 1);
  d.RBarEffM.assign(T::RBarSuccessEff::RBSE.size(), 1);
  d.TSUp.assign(T::RedTresureStatuUp::RedTresureStatuUps.size(), 0);
  d.RiUp.assign(T::RibirthBenefit::RibirthBenefits.size(), 0);
  d.SaSkillList.assign(T::SaSkillData::Skills.size(), 0);
  d.MiSkillList.assign(T::MiSkillData::Skills.size(), 0);
  if (!d.SaSkillList.empty()) d.SaSkillList[0] = 1;
  if (!d.MiSkillList.empty()) d.MiSkillList[0] = 1;
  std::fill(d.SaEqipSkill.begin(), d.SaEqipSkill.end(), -1);
  std::fill(d.MiEqipSkill.begin(), d.MiEqipSkill.end(), -1);
  d.SaEqipSkill[0] = 0;
  d.MiEqipSkill[0] = 0;
  for (int k = 0; k < 8; ++k) d.EquipItemNo[size_t(k)] = k;
  d.GetItemSum = 0;
  for (int k = 0; k < 8; ++k) {
    GetItemData item{k, 1, 0, -1, 0, -1, 0, k, 0, {random.Range(0, 20)}};
    d.GetItemList.push_back(item);
    d.GetItemSum += 1;
  }
  return d;
}

}  // namespace kagura
