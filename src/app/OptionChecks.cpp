#include "app/OptionChecks.h"

#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>

namespace kagura {

namespace fs = std::filesystem;

namespace {

// The whole text read as a number of T, nothing left over and nothing out of T's range.
template <class T>
bool ReadAll(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Kernel views of processes, devices and settings: a file written there is no picture.
bool OnSpecialFilesystem(const fs::path& folder) {
#if !defined(__linux__) || defined(__EMSCRIPTEN__)
  (void)folder;
  return false;  // the page's folders are its own
#else
  struct statfs st;
  if (::statfs(folder.c_str(), &st) != 0) return false;
  for (unsigned long magic : std::initializer_list<unsigned long>{
           PROC_SUPER_MAGIC, SYSFS_MAGIC, DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
           SECURITYFS_MAGIC, TRACEFS_MAGIC, BPF_FS_MAGIC, PSTOREFS_MAGIC, EFIVARFS_MAGIC, SELINUX_MAGIC, BINFMTFS_MAGIC,
           NSFS_MAGIC})
    if (static_cast<unsigned long>(st.f_type) == magic) return true;
  return false;
#endif
}

}  // namespace

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string_view Clipped(std::string_view text, size_t chars) {
  // Characters, not bytes: a UTF-8 character starts at any byte but a continuation byte.
  size_t seen = 0, cut = 0;
  for (; cut < text.size(); ++cut)
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80 && seen++ == chars) break;
  return text.substr(0, cut);
}

std::string Quoted(std::string_view value) {
  const std::string_view kept = Clipped(value, kQuotedChars);
  return "\"" + std::string(kept) + (kept.size() == value.size() ? "\"" : "\"…");
}

int Refuse(std::string_view option, std::string_view value, std::string_view why) {
  std::cerr << "kagura: " << option << (option.empty() ? "" : " ") << Quoted(value) << ": " << why << " (see --help)\n";
  return kRefusedStatus;
}

Problem ReadSeed(const std::string& text, uint64_t& out) {
  if (AllDigits(text) && ReadAll(text, out)) return std::nullopt;
  return "a whole number from 0 to 18446744073709551615";
}

Problem ReadWhole(const std::string& text, int lo, int hi, const char* unit, int& out) {
  int v = 0;
  if (AllDigits(text) && ReadAll(text, v) && v >= lo && v <= hi) {
    out = v;
    return std::nullopt;
  }
  return "a whole number of " + std::string(unit) + " from " + std::to_string(lo) + " to " + std::to_string(hi);
}

Problem ReadSeconds(const std::string& text, double& out) {
  const bool plain = !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) &&
                     std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
  // strtod, as not every standard library reads floating point with from_chars.
  char* end = nullptr;
  errno = 0;
  const double v = plain ? std::strtod(text.c_str(), &end) : 0.0;
  if (plain && end == text.c_str() + text.size() && errno == 0 && std::isfinite(v)) {
    out = v;
    return std::nullopt;
  }
  return "a number of seconds, 0 or more, such as 2.5";
}

Problem ReadInsets(const std::string& text, int (&out)[4]) {
  int v[4];
  size_t from = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? text.find(',', from) : text.size();
    int ignored = 0;
    if (comma == std::string::npos ||
        ReadWhole(text.substr(from, comma - from), 0, kMaxWindowSide, "pixels", ignored) ||
        (i == 3 && text.find(',', from) != std::string::npos))
      return "four whole numbers of pixels from 0 to 8192, LEFT,BOTTOM,RIGHT,TOP, such as 0,80,0,60";
    v[i] = ignored;
    from = comma + 1;
  }
  std::copy(v, v + 4, out);
  return std::nullopt;
}

Problem InsetsLeaveRoom(const int (&in)[4], int width, int height) {
  const int w = width - in[0] - in[2], h = height - in[1] - in[3];
  if (w >= kMinWindowSide && h >= kMinWindowSide) return std::nullopt;
  return "leaves " + std::to_string(std::max(w, 0)) + " x " + std::to_string(std::max(h, 0)) + " of the " +
         std::to_string(width) + " x " + std::to_string(height) + " window; at least " +
         std::to_string(kMinWindowSide) + " x " + std::to_string(kMinWindowSide) + " must stay";
}

std::string Extension(const std::string& path) { return Lower(fs::path(path).extension().string()); }

Problem OutputProblem(const std::string& path, bool nameFits, const char* extensions) {
  // 1. The name.
  const fs::path p(path);
  if (!nameFits) return std::string("the name must be a name ending in ") + extensions;
  if (p.filename().string().size() > NAME_MAX || path.size() >= PATH_MAX) return "the name is too long for a file";
  // 2. The place itself.
  std::error_code ec;
  const fs::file_status here = fs::status(p, ec);
  if (fs::is_directory(here)) return "that is a folder";
  if (fs::exists(here) && !fs::is_regular_file(here)) return "that is not a file";
  // 3. Its folder.
  fs::path folder = p.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) return "there is no folder " + Quoted(folder.string());
  if (OnSpecialFilesystem(folder)) return "the folder " + Quoted(folder.string()) + " is not on a disk";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + Quoted(folder.string()) + " cannot be written";
  return std::nullopt;
}

}  // namespace kagura
