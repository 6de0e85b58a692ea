#pragma once
// Where the page keeps its one font: the build cuts the system's Japanese font down
// to the game's characters and packs it with the page's data at this path.
namespace kagura {

inline constexpr const char* kWebFontPath = "/fonts/japanese.otf";

}  // namespace kagura
