/*
 * Boots the game: embedded texts go into the world first, then scene builders and the persistent
 * object, and last the hub scene is loaded.
 */
#include "content/Scenes.h"

#include "content/BattleScene.h"
#include "content/EmbeddedData.h"
#include "content/HubScene.h"
#include "content/PersistentObject.h"

namespace kagura {

void RegisterScenes(World& w) {
  w.RegisterScene("Map", BuildHubScene);
  w.RegisterScene("Battle", BuildBattleScene);
}

void BootGame(World& w) {
  for (auto& [path, text] : EmbeddedFiles()) w.textAssets.emplace(path, text);
  RegisterScenes(w);
  BuildPersistentObject(w);
  w.LoadSceneNow("Map");
}

}  // namespace kagura
