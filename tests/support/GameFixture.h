#pragma once
// A whole game booted headless in a fresh data folder, stepped by frames.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "content/Scenes.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/World.h"
#include "support/TempDir.h"

namespace kagura {

class GameFixture : public ::testing::Test {
 protected:
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
  std::optional<World> world;

  const std::string& dirPath() const { return dir->path(); }
  // Ends the run and starts over with an empty data folder.
  void FreshDir() {
    world.reset();
    dir = std::make_unique<TempDir>();
  }

  std::string SavePath() const { return dirPath() + "/savedata.json"; }
  std::optional<std::string> FileText(const std::string& suffix = "") const {
    return Storage(dirPath()).ReadText(SavePath() + suffix);
  }
  void WriteFile(const std::string& path, const std::string& text) const {
    ASSERT_TRUE(Storage(dirPath()).WriteTextAtomic(path, text));
  }

  // Builds a new run (as a fresh start of the app) and plays its first frame; `beforeStart`
  // sees the first scene built, before anything in it has started.
  void Boot(uint64_t seed = 1, const std::function<void(World&)>& beforeBoot = {},
            const std::function<void(World&)>& beforeStart = {}) {
    world.reset();
    world.emplace();
    world->random.Seed(seed);
    world->services.storage->SetDataDir(dirPath());
    world->services.screen->width = 540;
    world->services.screen->height = 960;
    world->services.screen->safeArea = {0, 0, 540, 960};
    if (beforeBoot) beforeBoot(*world);
    BootGame(*world);
    if (beforeStart) beforeStart(*world);
    world->StepFrames(1);
  }
  // A run whose opening has been seen, started again: it begins in the hub, not the first launch.
  void BootAfterOpening(const std::function<void(SaveData&)>& edit = {},
                        const std::function<void(World&)>& beforeStart = {}) {
    Boot();
    record().Event[0] = 1;
    if (edit) edit(record());
    save().Save(record());
    Boot(1, {}, beforeStart);
  }
  void TearDown() override { world.reset(); }

  GameController& gc() { return *world->FindWithTag("GameController")->GetComponent<GameController>(); }
  SaveJson& save() { return *world->FindWithTag("GameController")->GetComponent<SaveJson>(); }
  SaveData& record() { return save().SaveDataClass; }
  GameObject* Overlay(const std::string& path) {
    return world->Find("GameController/FadeCanvas/ResolutionChangePanelObj/" + path);
  }
  // Taps an element by path and lets the frame handle it.
  void Tap(GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(world->input.Tap(o));
    world->StepFrames(1);
  }
  void PlaySeconds(float s) { world->StepSeconds(s); }
};

}  // namespace kagura
