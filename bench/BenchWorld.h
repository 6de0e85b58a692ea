#pragma once
// What the game benchmarks share: a data folder of their own, a booted game at
// the portrait size, its record, and a save edited before the next boot.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "core/SaveJson.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"
#include "support/TempDir.h"

namespace kagura::bench {

constexpr int kW = 540, kH = 960;

// A data folder of its own, removed afterwards.
using Folder = TempDir;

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
