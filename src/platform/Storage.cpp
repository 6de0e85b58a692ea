/*
 * Reads and replaces whole text files, and gives one run at a time the claim to a data folder.
 * ClaimDataDir probes the folder, asks the host, takes a lock and then clears old temporaries; the
 * lock lasts until Unlock. A write goes to a temporary beside its target, is synced and then
 * renamed over it, so the target holds the old text or the new. System errors travel through errno
 * into Failed, so errno must be saved before another call can change it.
 */
#include "platform/Storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <random>
#include <regex>

namespace kagura {

namespace fs = std::filesystem;

namespace {

// A used-up quota counts as no space even when the disk has room; codes not listed, such as EIO,
// become Other.
Storage::Failure Classify(int err) {
  switch (err) {
    case EROFS:
    case EACCES:
    case EPERM:
      return Storage::Failure::ReadOnly;
    case ENOSPC:
    case EDQUOT:
      return Storage::Failure::NoSpace;
    case ENOTDIR:
      return Storage::Failure::NotAFolder;
    default:
      return Storage::Failure::Other;
  }
}

// A write may take only part of the text: if 4 of 10 bytes go out, the next call starts at offset
// 4 with 6 left. An interrupted call is repeated.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Without this a write that makes no progress would loop forever; errno is set because the
    // call itself reported no error.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// A rename or link is an entry in the folder, so the folder needs its own sync to outlast a power
// cut. A bare file name has an empty parent, which stands for the current folder.
bool SyncDirectoryOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Temporary names differ between processes and between calls, so two writers never share one.
std::string UniqueSuffix() {
  static std::mt19937_64 bits{std::random_device{}()};
  // Sixteen hex digits and the terminator; IsTemporaryName expects exactly this width.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits()));
  return ".tmp-" + std::to_string(::getpid()) + "-" + hex;
}

// Temporaries of this class, and the fixed name older builds used.
bool IsTemporaryName(const std::string& name) {
  // Must stay in step with UniqueSuffix, or leftovers are no longer recognised.
  // ".probe.tmp-42-00000000000000ff" matches, so a probe left by a stopped run is cleared too.
  static const std::regex kTemporary(R"(.+\.tmp(-[0-9]+-[0-9a-f]{16})?)");
  return std::regex_match(name, kTemporary);
}

std::string LocalTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

}  // namespace

Storage::Storage(std::string dataDir) : dataDir_(dataDir.empty() ? DefaultDataDir() : std::move(dataDir)) {}

Storage::~Storage() { Unlock(); }

std::string Storage::DefaultDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kagura";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kagura";
  return "./kagura-data";
}

void Storage::SetDataDir(std::string dir) {
  // The lock belongs to the old folder, so a real change gives it up and the new folder must be
  // claimed again.
  if (dir != dataDir_) Unlock();
  dataDir_ = std::move(dir);
}

// beforeStep runs whether or not the step is made to fail. A forced failure sets errno, so callers
// handle it exactly like a system error.
bool Storage::Fails(Step s) const {
  if (beforeStep) beforeStep(s);
  if (!failAt || !failAt(s)) return false;
  errno = failErrno;
  return true;
}

// Returns false so that a caller can record the error and fail in one statement.
bool Storage::Failed(int err) const {
  lastErrno_ = err;
  lastFailure_ = Classify(err);
  lastError_ = std::strerror(err);
  return false;
}

bool Storage::EnsureDataDir() const {
  std::error_code ec, probe;
  fs::create_directories(dataDir_, ec);
  if (fs::is_directory(dataDir_, probe)) return true;
  // Something other than a folder at the path is reported as ENOTDIR, whatever code creation gave;
  // otherwise the creation error is kept.
  return Failed(fs::exists(dataDir_, probe) || !ec ? ENOTDIR : ec.value());
}

// Tries the folder by creating a file in it, which also finds a read-only mount that permission
// bits would not show. The result is nullopt when the folder works.
std::optional<std::string> Storage::FolderProblem() const {
  if (!EnsureDataDir()) return lastError_;
  std::string probe;
  if (Fails(Step::Probe)) {
    Failed(errno);
    return lastError_;
  }
  int fd = CreateTemporary(dataDir_ + "/.probe", probe);
  if (fd < 0) return lastError_;
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

std::optional<std::string> Storage::UseDataDir(const std::string& explicitDir) {
  if (explicitDir.empty()) return std::nullopt;
  SetDataDir(explicitDir);
  // The new folder stays set even when this fails.
  if (auto why = FolderProblem()) return "cannot use the data folder " + dataDir_ + ": " + *why;
  return std::nullopt;
}

Storage::Claim Storage::ClaimDataDir() {
  if (claimed()) return Claim::Ready;
  if (auto why = FolderProblem()) {
    std::cerr << "kagura: cannot write to the data folder " << dataDir_ << " (" << *why << "); this run is not saved\n";
    return Claim::Unusable;
  }
  // The host is asked before the lock is taken, so its refusal leaves no descriptor to close.
  // Without a hook the answer is Ready.
  if (const Claim host = hostClaim ? hostClaim() : Claim::Ready; host != Claim::Ready) {
    lastFailure_ = Failure::Other;
    lastError_ = host == Claim::Busy ? "in use" : "the storage cannot be used";
    std::cerr << "kagura: " << (host == Claim::Busy ? "the game is already running on" : "cannot use the storage of")
              << " the data folder " << dataDir_ << "; this run is not saved\n";
    return host;
  }
  const std::string lockPath = dataDir_ + "/" + kLockName;
  // The lock file is never removed, since its existence means nothing: only the flock on it
  // counts. Close-on-exec keeps a started program from inheriting the descriptor and holding the
  // lock on.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    Failed(errno);
    std::cerr << "kagura: cannot open " << lockPath << " (" << lastError_ << "); this run is not saved\n";
    return Claim::Unusable;
  }
  // LOCK_NB answers at once instead of waiting for the other run to end.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    std::cerr << "kagura: the game is already running on the data folder " << dataDir_ << "; this run is not saved\n";
    return Claim::Busy;
  }
  lockFd_ = fd;
  RemoveLeftovers();
  return Claim::Ready;
}

void Storage::Unlock() {
  if (lockFd_ < 0) return;
  ::close(lockFd_);  // closing the only descriptor releases the lock
  lockFd_ = -1;
}

// Only a run holding the lock gets here, so no other writer's temporary is in the folder.
void Storage::RemoveLeftovers() const {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dataDir_, ec)) {
    // The status is the entry's own, not that of a link's target, and remove likewise takes away
    // the link alone.
    const fs::file_status st = e.symlink_status(ec);
    if (fs::is_directory(st) || !IsTemporaryName(e.path().filename().string())) continue;
    fs::remove(e.path(), ec);
  }
}

bool Storage::Exists(const std::string& path) const {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as a taken name.
  return ::lstat(path.c_str(), &st) == 0;
}

bool Storage::IsRegularFile(const std::string& path) const {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Storage::ReadRefused(ReadFailure why, int err) const {
  lastReadFailure_ = why;
  if (err) Failed(err);
  return std::nullopt;
}

// Gives the whole file or nullopt, with the reason in lastReadFailure_. A file of exactly maxBytes
// is accepted; one byte more is refused.
std::optional<std::string> Storage::ReadText(const std::string& path, size_t maxBytes) const {
  if (beforeStep) beforeStep(Step::Read);
  if (int err = readError ? readError(path) : 0) return ReadRefused(ReadFailure::Unreadable, err);
  // Never through a link, and non-blocking, so that a pipe put in the file's place cannot
  // hold the game up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Saved first, because the lstat below may overwrite errno.
    const int err = errno;
    struct stat st;
    if (err == ENOENT) return ReadRefused(ReadFailure::Missing, err);
    // ELOOP can also come from links that circle in the parent folders, so the last name is
    // checked before it is called a link.
    if (err == ELOOP && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return ReadRefused(ReadFailure::Link, err);
    if (err == ENXIO || err == EISDIR) return ReadRefused(ReadFailure::NotAFile, err);
    return ReadRefused(ReadFailure::Unreadable, err);
  }
  struct stat st;
  // A folder or a pipe can be opened for reading with these flags, so the type is checked here, on
  // the open descriptor, where swapping the name can no longer matter.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadRefused(ReadFailure::NotAFile, EINVAL);
  }
  // The size is known before a byte is read, so that a huge file costs nothing.
  if (uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    return ReadRefused(ReadFailure::TooLarge, EFBIG);
  }
  std::string text;
  text.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return ReadRefused(ReadFailure::Unreadable, err);
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
    // A file still growing past the bound.
    if (text.size() > maxBytes) {
      ::close(fd);
      return ReadRefused(ReadFailure::TooLarge, EFBIG);
    }
  }
  ::close(fd);
  lastReadFailure_ = ReadFailure::None;
  return text;
}

// The temporary lies beside path because a rename cannot cross file systems. On success the caller
// owns the descriptor and must remove or rename tmp.
int Storage::CreateTemporary(const std::string& path, std::string& tmp) const {
  for (int attempt = 0; attempt < 16; ++attempt) {
    tmp = path + UniqueSuffix();
    // Exclusive and never through a link: a name someone else made is never written into.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a name collision is worth another random name; other errors would come back.
    if (errno != EEXIST) break;
  }
  Failed(errno);
  return -1;
}

bool Storage::WriteTextAtomic(const std::string& path, const std::string& text) const {
  std::string tmp;
  if (Fails(Step::Open)) return Failed(errno);
  int fd = CreateTemporary(path, tmp);
  if (fd < 0) return false;
  bool ok = !Fails(Step::Write) && WriteAll(fd, text);
  // Synced before the rename, or a crash could leave the final name on text that never reached the
  // disk.
  ok = ok && !Fails(Step::Sync) && ::fsync(fd) == 0;
  int err = errno;
  // close can report a late write error, but it must not replace an earlier one.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && (Fails(Step::Rename) || std::rename(tmp.c_str(), path.c_str()) != 0)) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return Failed(err);
  }
  // The new text is in place; a failed directory sync only weakens its durability.
  if (Fails(Step::SyncDir) || !SyncDirectoryOf(path))
    std::cerr << "kagura: wrote " << path << " but could not sync its folder (" << std::strerror(errno) << ")\n";
  lastFailure_ = Failure::None;
  // Raised only once the new text is in place under its final name.
  if (onChanged) onChanged();
  return true;
}

bool Storage::Rename(const std::string& from, const std::string& to) const {
  if (Fails(Step::Move)) return Failed(errno);
  // This replaces a file already at the target, so MoveAside first picks an unused name.
  if (std::rename(from.c_str(), to.c_str()) != 0) return Failed(errno);
  if (onChanged) onChanged();
  return true;
}

bool Storage::Copy(const std::string& from, const std::string& to) const {
  auto text = ReadText(from);
  return text && WriteTextAtomic(to, *text);
}

std::string Storage::AsideName(const std::string& path, const std::string& label) const {
  const std::string base = path + "." + label + "-" + LocalTimeStamp();
  std::string name = base;
  // The stamp counts whole seconds, so a second file in the same second gets "-2", the next "-3".
  for (int n = 2; Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::optional<std::string> Storage::MoveAside(const std::string& path, const std::string& label) const {
  std::string target = AsideName(path, label);
  if (!Rename(path, target)) return std::nullopt;
  return target;
}

// Gives the file a second name without copying its bytes. When WriteTextAtomic later renames new
// text over path, the old text lives on under the kept name; writing into the file in place would
// change both.
std::optional<std::string> Storage::LinkAside(const std::string& path, const std::string& label) const {
  struct stat file;
  if (::lstat(path.c_str(), &file) != 0) {
    Failed(errno);
    return std::nullopt;
  }
  // Kept already by a start that was stopped before it could replace the file.
  const std::string prefix = fs::path(path).filename().string() + "." + label + "-";
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec)) {
    // Device and inode together identify a file, so a match is this very file under an earlier
    // kept name, and no second link is made.
    struct stat other;
    if (e.path().filename().string().starts_with(prefix) && ::lstat(e.path().c_str(), &other) == 0 &&
        other.st_dev == file.st_dev && other.st_ino == file.st_ino)
      return e.path().string();
  }
  std::string target = AsideName(path, label);
  // Unlike rename, link fails when the target exists, so nothing is overwritten if the name was
  // taken meanwhile.
  if (Fails(Step::Move) || ::link(path.c_str(), target.c_str()) != 0) {
    Failed(errno);
    return std::nullopt;
  }
  if (!SyncDirectoryOf(target))
    std::cerr << "kagura: kept " << target << " but could not sync its folder (" << std::strerror(errno) << ")\n";
  return target;
}

// Leaves the original in place and writes an independent file, so it needs room for a second copy.
std::optional<std::string> Storage::CopyAside(const std::string& path, const std::string& label) const {
  std::string target = AsideName(path, label);
  if (!Copy(path, target)) return std::nullopt;
  return target;
}

}  // namespace kagura
