#pragma once
// The files of data/ (texts of the story, the tutorial and the credits), built
// into the binary so the game needs nothing beside it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kagura {

// A file by its path below data/ ("tutorial.json"), or nullopt.
std::optional<std::string_view> EmbeddedFile(std::string_view path);
// Every embedded file, by path.
const std::map<std::string, std::string_view, std::less<>>& EmbeddedFiles();

}  // namespace kagura
