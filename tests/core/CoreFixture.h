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

// An owned item; no skill bonuses unless given.
inline GetItemData MakeItem(int no, int kind, int lv, int rank, std::vector<int> ops = {}, int sk1 = -1, int eff1 = 0,
                            int sk2 = -1, int eff2 = 0) {
  return GetItemData{.No = no,
                     .Lv = lv,
                     .Rank = rank,
                     .SkNo1 = sk1,
                     .SkEff1 = eff1,
                     .SkNo2 = sk2,
                     .SkEff2 = eff2,
                     .Name = kind,
                     .Lock = 0,
                     .OpList = std::move(ops)};
}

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
