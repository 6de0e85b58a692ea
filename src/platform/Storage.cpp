#include "platform/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kagura {

namespace fs = std::filesystem;

Storage::Storage(std::string dataDir) : dataDir_(dataDir.empty() ? DefaultDataDir() : std::move(dataDir)) {}

std::string Storage::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kagura";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kagura";
  return "./kagura-data";
}

bool Storage::EnsureDataDir() const {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  return fs::is_directory(dataDir_, ec);
}

bool Storage::Exists(const std::string& path) const {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> Storage::ReadText(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool SyncDirectoryOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

bool Storage::WriteTextAtomic(const std::string& path, const std::string& text) const {
  std::string tmp = path + ".tmp";
  int fd = Fails(Step::Open) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = !Fails(Step::Write) && WriteAll(fd, text);
  ok = ok && !Fails(Step::Sync) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && !Fails(Step::Rename) && std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  // The rename is already done; a failed directory sync only weakens durability.
  return !Fails(Step::SyncDir) && SyncDirectoryOf(path);
}

bool Storage::Rename(const std::string& from, const std::string& to) const {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Storage::Copy(const std::string& from, const std::string& to) const {
  auto text = ReadText(from);
  return text && WriteTextAtomic(to, *text);
}

}  // namespace kagura
