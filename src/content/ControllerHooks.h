#pragma once
// Connects the run controller to the parts of the run above it.

namespace kagura {

class GameController;

// Fills in the controller's hooks with the story's panels, the sound manager, the ads
// and the resolution panel, each found through the controller's handles when it is used.
void ConnectControllerHooks(GameController& controller);

}  // namespace kagura
