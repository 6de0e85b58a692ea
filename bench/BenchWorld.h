#pragma once
// What the game benchmarks share: a data folder of their own, a booted game at
// the portrait size, its record, and a save edited before the next boot.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "core/SaveJson.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"

namespace kagura::bench {

constexpr int kW = 540, kH = 960;

// A data folder of its own, removed afterwards.
class Folder {
 public:
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kagura-bench-XXXXXX").string();
    path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline SaveJson& Save(World& w) { return *SaveJson::Of(w); }
inline SaveData& Record(World& w) { return Save(w).SaveDataClass; }

// A start of the game on the folder's save (a first launch when there is none), its first frames played.
inline std::unique_ptr<World> Boot(const std::string& dir, int frames = 1, uint64_t seed = 1) {
  auto w = std::make_unique<World>();
  w->random.Seed(seed);
  w->services.storage->SetDataDir(dir);
  ApplyScreenSize(*w->services.screen, kW, kH, {});
  BootGame(*w);
  w->StepFrames(frames);
  return w;
}

// Boots once, edits the record and saves it, so that the next boot starts from it.
inline void SaveEdited(const std::string& dir, const std::function<void(SaveData&)>& edit) {
  auto first = Boot(dir);
  edit(Record(*first));
  Save(*first).Save(Record(*first));
}

}  // namespace kagura::bench
