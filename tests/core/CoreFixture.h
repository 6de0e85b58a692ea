#pragma once
// A world holding the persistent object's save owner and game controller, with
// the tables filled and a first-run record, but nothing started (starting
// would read and write the save file).
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/SaveData.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/World.h"

namespace kagura {

class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture() {
    SkillItemData::FillAll();
    owner = world.CreateObject("GameController");
    owner->tag = "GameController";
    saveJson = owner->AddComponent<SaveJson>();
    gc = owner->AddComponent<GameController>();
    saveJson->SaveDataClass = SaveJson::FirstRunRecord(world.random);
    gc->SaveJsonScript = RefTo(saveJson);
  }

  SaveData& rec() { return saveJson->SaveDataClass; }

  World world;
  GameObject* owner = nullptr;
  SaveJson* saveJson = nullptr;
  GameController* gc = nullptr;
};

}  // namespace kagura
