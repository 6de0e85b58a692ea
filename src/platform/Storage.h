#pragma once
// The persistent data directory and its text files. Writes are atomic: a
// temporary file of a unique name in the same directory, flushed and synced,
// renamed over the old one, then the directory synced; a failed write leaves
// the old file as it was. Reads never follow a link. A run that claims the
// directory holds a lock on it for as long as this object lives, so that two
// copies of the game never write the same files.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kagura {

class Storage {
 public:
  // The steps of a write, then a move (Rename, or a second name given by LinkAside), the
  // writability check of a claim and a read.
  enum class Step { Open, Write, Sync, Rename, SyncDir, Move, Probe, Read };
  // Why the folder or a file could not be written, as far as the player can do something about it.
  enum class Failure { None, ReadOnly, NoSpace, NotAFolder, Other };
  // What a run may do with its data folder.
  enum class Claim { Ready, Unusable, Busy };
  // Why a read gave no text: nothing there; a folder, pipe or device; a link (never followed);
  // longer than asked for; or a file that could not be opened or read (lastError says why).
  enum class ReadFailure { None, Missing, NotAFile, Link, TooLarge, Unreadable };

  explicit Storage(std::string dataDir = {});
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // The per-user data folder: $XDG_DATA_HOME/kagura, else ~/.local/share/kagura.
  static std::string DefaultDataDir();

  const std::string& dataDir() const { return dataDir_; }
  // Another folder; a lock held on the previous one is released.
  void SetDataDir(std::string dir);
  // Creates the data directory (and its parents) if missing.
  bool EnsureDataDir() const;
  // Takes a folder given on the command line. One that cannot be created or written is an
  // error the player must see before anything runs: its description, or nothing when it is
  // usable. Without a folder the default one stays, checked when the save owner claims it.
  std::optional<std::string> UseDataDir(const std::string& explicitDir);

  // Makes the folder this run's own: created, writable, locked until this object goes or the
  // folder changes, and the temporaries of a killed run removed. Busy when another copy of
  // the game holds it; Unusable when it cannot be written (lastFailure says why). Claiming
  // again once held is Ready at once.
  Claim ClaimDataDir();
  bool claimed() const { return lockFd_ >= 0; }
  static constexpr const char* kLockName = "kagura.lock";

  // Anything at the path, a dangling link or a pipe included.
  bool Exists(const std::string& path) const;
  // A regular file itself, not a link to one.
  bool IsRegularFile(const std::string& path) const;
  // The text of a regular file of at most maxBytes; nothing otherwise, and lastReadFailure says why.
  std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = SIZE_MAX) const;
  ReadFailure lastReadFailure() const { return lastReadFailure_; }
  // True once the new text is in place, even when only the final directory sync failed.
  bool WriteTextAtomic(const std::string& path, const std::string& text) const;
  bool Rename(const std::string& from, const std::string& to) const;
  bool Copy(const std::string& from, const std::string& to) const;
  // Moves or copies a file beside itself, to path + "." + label + "-" + the local time
  // (and "-2", "-3"... while that name is taken). The new name, or nothing when it failed.
  std::optional<std::string> MoveAside(const std::string& path, const std::string& label) const;
  std::optional<std::string> CopyAside(const std::string& path, const std::string& label) const;
  // Gives a file a second name beside itself, as MoveAside would name it, leaving it in place;
  // a name it already has so is returned as it is. Nothing where the folder takes no links.
  std::optional<std::string> LinkAside(const std::string& path, const std::string& label) const;

  // The cause of the last failed operation.
  Failure lastFailure() const { return lastFailure_; }
  const std::string& lastError() const { return lastError_; }
  int lastErrno() const { return lastErrno_; }

  // The host's say in a claim, where the folder's own lock cannot see the other copies of the
  // game (the web page's tabs share one storage): asked once the folder is usable; Busy or
  // Unusable is the claim's answer.
  std::function<Claim()> hostClaim;
  // Raised after each write or move that changed the folder (the web page then flushes it
  // to the browser's storage).
  std::function<void()> onChanged;

  // Test seam: return true from it to make that step of a write fail, with failErrno as the cause.
  std::function<bool(Step)> failAt;
  int failErrno = EIO;
  // Test seam: an errno for a read of this path to fail with, or 0 to read it.
  std::function<int(const std::string& path)> readError;
  // Test seam: called before every step of a write, move or read (a test may end the process there).
  std::function<void(Step)> beforeStep;

 private:
  bool Fails(Step s) const;
  bool Failed(int err) const;
  // A new file of a unique name beside path, opened for writing; -1 on failure.
  int CreateTemporary(const std::string& path, std::string& tmp) const;
  std::optional<std::string> FolderProblem() const;
  std::string AsideName(const std::string& path, const std::string& label) const;
  std::optional<std::string> ReadRefused(ReadFailure why, int err) const;
  void RemoveLeftovers() const;
  void Unlock();

  std::string dataDir_;
  int lockFd_ = -1;
  mutable Failure lastFailure_ = Failure::None;
  mutable ReadFailure lastReadFailure_ = ReadFailure::None;
  mutable std::string lastError_;
  mutable int lastErrno_ = 0;
};

}  // namespace kagura
