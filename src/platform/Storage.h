#pragma once
// The persistent data directory and its text files. Writes are atomic: a
// temporary file in the same directory, flushed and synced, renamed over the
// old one, then the directory synced; a failed write leaves the old file as it was.
#include <functional>
#include <optional>
#include <string>

namespace kagura {

class Storage {
 public:
  enum class Step { Open, Write, Sync, Rename, SyncDir };

  explicit Storage(std::string dataDir = {});
  // The per-user data folder: $XDG_DATA_HOME/kagura, else ~/.local/share/kagura.
  static std::string DefaultDataDir();

  const std::string& dataDir() const { return dataDir_; }
  void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }
  // Creates the data directory (and its parents) if missing.
  bool EnsureDataDir() const;

  bool Exists(const std::string& path) const;
  std::optional<std::string> ReadText(const std::string& path) const;
  bool WriteTextAtomic(const std::string& path, const std::string& text) const;
  bool Rename(const std::string& from, const std::string& to) const;
  bool Copy(const std::string& from, const std::string& to) const;

  // Test seam: return true from it to make that step of a write fail.
  std::function<bool(Step)> failAt;

 private:
  bool Fails(Step s) const { return failAt && failAt(s); }
  std::string dataDir_;
};

}  // namespace kagura
