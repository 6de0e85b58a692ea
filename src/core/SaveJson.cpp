#include "core/SaveJson.h"

#include <algorithm>
#include <cerrno>
#include <iostream>

#include "core/GameController.h"
#include "core/SkillItemData.h"
#include "platform/Storage.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr const char* kRestoredText = "セーブデータが読み込めなかったため、バックアップから復元しました。";
constexpr const char* kRestoredMissingText = "セーブデータが見つからなかったため、バックアップから復元しました。";
constexpr const char* kLinkText = "セーブデータの場所にあったリンクはたどらず、別名で残しました。";
constexpr const char* kBackupFailedText = "バックアップを書き込めませんでした。\nセーブはこれまで通り続けます。";
constexpr const char* kNewStartText =
    "セーブデータが読み込めなかったため、新しく始めます。\n読み込めなかったデータは別名で残してあります。";
// When nothing could be kept aside, the notice says only what happened.
constexpr const char* kNewStartUnsavedText = "セーブデータが読み込めなかったため、新しく始めます。";
constexpr const char* kRepairedText =
    "セーブデータの一部が読み込めなかったため、修復しました。\n元のデータは別名で残してあります。";
constexpr const char* kDamagedNotKeptText =
    "読み込めなかったセーブデータを別名で残せませんでした。\n上書きしないよう、今回はセーブせずに遊びます。";
constexpr const char* kRepairNotKeptText =
    "セーブデータの一部が読み込めず、元のデータを別名で残せませんでした。\n上書きしないよう、今回はセーブせずに遊びます"
    "。";
constexpr const char* kBusyText =
    "このデータフォルダでは、すでにゲームが起動しています。\n今回はセーブせずに遊びます。";

// Why a file could not be opened, in the player's words.
std::string UnreadableText(int err, const std::string& cause, bool backupPlayed) {
  std::string why = err == EACCES || err == EPERM ? "読み取りの許可がありません"
                    : err == EIO                  ? "ディスクの読み込みエラーです"
                                                  : cause;
  return "セーブデータを開けませんでした（" + why + "）。\nファイルはそのまま残し、今回はセーブせずに遊びます。" +
         (backupPlayed ? "\nバックアップの記録で遊びます。" : "");
}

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

// Only a good file becomes the backup: a damaged one left in place (when it could only be
// copied aside) never replaces a good backup. A backup that cannot be written does not stop
// the save: the file is replaced atomically all the same.
bool SaveJson::WriteKeepingBackup(const std::string& text) {
  Storage& st = storage();
  bool backedUp = true;
  if (auto old = st.ReadText(SaveDataPath, kMaxSaveBytes); old && *old != text && ParseSaveData(*old))
    backedUp = WriteBackup(*old);
  const std::string backupError = st.lastError();
  const bool ok = st.WriteTextAtomic(SaveDataPath, text);
  wrote_ = wrote_ || ok;
  // A failed save is told as such; a save without its backup once, until a backup works again.
  if (ok && !backedUp && !backupFailureReported_) {
    std::cerr << "kagura: cannot write the backup " << SaveDataPath << kBackupSuffix << " (" << backupError
              << "); saving on without it\n";
    Report(kBackupFailedText);
  }
  if (backedUp || ok) backupFailureReported_ = !backedUp;
  return ok;
}

bool SaveJson::WriteBackup(const std::string& previous) {
  Storage& st = storage();
  const std::string backup = SaveDataPath + kBackupSuffix;
  // Nothing can be renamed over a folder, and a pipe or link there is not the game's.
  if (st.Exists(backup) && !st.IsRegularFile(backup)) st.MoveAside(backup, kBrokenLabel);
  return st.WriteTextAtomic(backup, previous);
}

void SaveJson::Load() {
  loading_ = true;
  // 1. The folder is this run's, or only read: another copy of the game runs there, or it
  // cannot be written.
  writable_ = ClaimFolder();
  // 2. A good file is the record, repaired; a file that cannot be opened is left as it is.
  Found main = Look(SaveDataPath);
  if (main.kind == Found::Good)
    LoadFromMain(std::move(main));
  else if (main.kind == Found::Unreadable)
    CannotRead(main, SaveDataPath);
  else
    // 3. Anything else (nothing, damage, a folder, pipe or link in its place) is the backup's turn.
    LoadFromBackup(main);
  // The notices of one start reach the player together.
  loading_ = false;
  std::string notices;
  for (auto& m : loadNotices_) notices += (notices.empty() ? "" : "\n") + m;
  loadNotices_.clear();
  if (!notices.empty()) Report(notices);
}

void SaveJson::LoadFromMain(Found main) {
  if (UseRecord(std::move(main), SaveDataPath)) Save(SaveDataClass);
}

// The save's path holds no record. A good backup is restored, written to the save's path by
// the same rename as every save; so a start that is stopped at any instant leaves either what
// it found (and the next start restores again) or the restored file. A damaged file first gets
// a second name, so that it is kept from before the restore replaces it; what cannot be
// renamed over (a folder, a pipe, a link) goes aside first, leaving a missing file and the
// backup. Without a good backup the game starts anew, everything it found kept aside.
void SaveJson::LoadFromBackup(const Found& main) {
  const std::string backupPath = SaveDataPath + kBackupSuffix;
  if (main.kind == Found::Link) {
    KeepAside(SaveDataPath, kLinkLabel, kDamagedNotKeptText);
    Report(kLinkText);
  } else if (main.kind == Found::NotAFile) {
    KeepAside(SaveDataPath, kBrokenLabel, kDamagedNotKeptText);
  }
  Found backup = Look(backupPath);
  if (backup.kind == Found::Unreadable) return CannotRead(backup, backupPath);
  if (backup.kind == Found::Good) {
    if (main.kind == Found::Damaged) KeepInPlace(SaveDataPath, kBrokenLabel, kDamagedNotKeptText);
    return Restore(std::move(backup), main.kind == Found::Missing ? kRestoredMissingText : kRestoredText);
  }
  if (main.kind == Found::Damaged) KeepAside(SaveDataPath, kBrokenLabel, kDamagedNotKeptText);
  if (backup.kind != Found::Missing)
    KeepAside(backupPath, backup.kind == Found::Link ? kLinkLabel : kBrokenLabel, kDamagedNotKeptText);
  StartNew();
  if (main.kind != Found::Missing || backup.kind != Found::Missing)
    Report(writable_ ? kNewStartText : kNewStartUnsavedText);
}

void SaveJson::Restore(Found backup, const char* notice) {
  UseRecord(std::move(backup), SaveDataPath + kBackupSuffix);
  Report(notice);
  Save(SaveDataClass);
}

// A file that could not be opened is not damaged: nothing is moved or written, and the run
// plays the backup's record when that one is good, or a new game, without saving.
void SaveJson::CannotRead(const Found& found, const std::string& path) {
  writable_ = false;
  std::cerr << "kagura: cannot read " << path << " (" << found.cause << "); this run is not saved\n";
  Found backup = path == SaveDataPath ? Look(SaveDataPath + kBackupSuffix) : Found{};
  const bool backupPlayed = backup.kind == Found::Good;
  if (backupPlayed) {
    Repair(*backup.record);
    SaveDataClass = std::move(*backup.record);
  } else {
    SaveDataClass = FirstRunRecord(world().random);
  }
  Report(UnreadableText(found.error, found.cause, backupPlayed));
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

SaveJson::Found SaveJson::Look(const std::string& path) const {
  Storage& st = storage();
  Found f;
  if (auto text = st.ReadText(path, kMaxSaveBytes)) {
    f.record = ParseSaveData(*text, &f.trimmed);
    f.kind = f.record ? Found::Good : Found::Damaged;
    return f;
  }
  switch (st.lastReadFailure()) {
    case Storage::ReadFailure::Missing:
      f.kind = Found::Missing;
      break;
    case Storage::ReadFailure::Link:
      f.kind = Found::Link;
      break;
    case Storage::ReadFailure::NotAFile:
      f.kind = Found::NotAFile;
      break;
    case Storage::ReadFailure::TooLarge:
      f.kind = Found::Damaged;
      break;
    default:
      f.kind = Found::Unreadable;
      f.error = st.lastErrno();
      f.cause = st.lastError();
      break;
  }
  return f;
}

std::optional<SaveData> SaveJson::UsableFile(const std::string& path) const {
  auto text = storage().ReadText(path, kMaxSaveBytes);
  if (!text) return std::nullopt;
  return ParseSaveData(*text);
}

// A repair that dropped or changed data keeps the original file aside first, so that the next
// saves cannot lose it for good; true when the repaired record should be written at once, so
// that the player hears of it once. Without that copy this run does not save.
bool SaveJson::UseRecord(Found found, const std::string& source) {
  SaveData record = std::move(*found.record);
  bool write = false;
  if ((Repair(record) || found.trimmed) && writable_) {
    write = KeepInPlace(source, kOriginalLabel, kRepairNotKeptText);
    if (write) Report(kRepairedText);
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
bool SaveJson::KeepAside(const std::string& path, const char* label, const char* notKeptText) {
  if (!writable_) return false;
  Storage& st = storage();
  if (st.MoveAside(path, label) || st.CopyAside(path, label)) return true;
  writable_ = false;
  Report(notKeptText);
  return false;
}

// Kept under a second name while it stays in place, for a file the next write replaces.
bool SaveJson::KeepInPlace(const std::string& path, const char* label, const char* notKeptText) {
  if (!writable_) return false;
  Storage& st = storage();
  if (st.LinkAside(path, label) || st.CopyAside(path, label)) return true;
  writable_ = false;
  Report(notKeptText);
  return false;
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
