/*
 * Fills the text assets, registers both scenes, builds the persistent object and then loads "Map";
 * the credits panel reads those assets and loading by name needs the registration, so the order
 * matters.
 */
#include "content/Scenes.h"

#include "content/BattleScene.h"
#include "content/EmbeddedData.h"
#include "content/HubScene.h"
#include "content/PersistentObject.h"
#include "platform/StartTimes.h"

namespace kagura {

void RegisterScenes(World& w) {
  w.RegisterScene("Map", BuildHubScene);
  w.RegisterScene("Battle", BuildBattleScene);
}

void BootGame(World& w) {
  {
    StartPiece piece("data texts");
    for (auto& [path, text] : EmbeddedFiles()) w.textAssets.emplace(path, text);
  }
  RegisterScenes(w);
  {
    StartPiece piece("persistent objects, save");
    BuildPersistentObject(w);
  }
  StartPiece piece("hub scene build");
  w.LoadSceneNow("Map");
}

}  // namespace kagura
