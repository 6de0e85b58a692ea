#pragma once
// The checks of command-line values, one per kind of value, and the one refusal they
// lead to: a single line on standard error and exit status 2, before anything runs. A
// refusal quotes at most the first 60 characters of the value it refuses.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kagura {

inline constexpr int kRefusedStatus = 2;
inline constexpr size_t kQuotedChars = 60;

// The first `chars` characters of a text (never cutting a UTF-8 one).
std::string_view Clipped(std::string_view text, size_t chars);
// The value in double quotes, cut after its first 60 characters (never inside a UTF-8 one).
std::string Quoted(std::string_view value);
// "kagura: OPTION "VALUE": WHY (see --help)" on standard error; returns kRefusedStatus.
int Refuse(std::string_view option, std::string_view value, std::string_view why);

// Each check reads a value, or says why it cannot be taken.
using Problem = std::optional<std::string>;

// Plain decimal digits from 0 to 2^64 - 1.
Problem ReadSeed(const std::string& text, uint64_t& out);
// Plain decimal digits from lo to hi.
Problem ReadWhole(const std::string& text, int lo, int hi, const char* unit, int& out);
// A finite decimal number, 0 or more.
Problem ReadSeconds(const std::string& text, double& out);
// LEFT,BOTTOM,RIGHT,TOP in pixels, each 0 to 8192.
Problem ReadInsets(const std::string& text, int (&out)[4]);
// Insets that leave at least the smallest window's area inside a width × height window.
Problem InsetsLeaveRoom(const int (&insets)[4], int width, int height);
// A file the run writes at its end: a name of the kind asked for (nameFits; `extensions` says
// which), in a folder that exists, can be written and is on a disk, not on /proc or /sys; not
// a folder or device itself.
Problem OutputProblem(const std::string& path, bool nameFits, const char* extensions);
// The extension of a file name, lower case, with its dot; none for ".png" alone, a hidden
// file's name.
std::string Extension(const std::string& path);
std::string Lower(std::string text);

// The window's side in pixels, as --width and --height take it.
inline constexpr int kMinWindowSide = 120;
inline constexpr int kMaxWindowSide = 8192;

}  // namespace kagura
