#pragma once
// Every sound of the game. There are no sample files: the clips are
// synthesized once at start-up, deterministically, at 22050 Hz mono.
#include <vector>

#include "platform/Audio.h"

namespace kagura {

// The five lists the sound manager plays from, addressed by index.
struct SoundBank {
  std::vector<ClipRef> HubSE;        // 6 interface and hub effects
  std::vector<ClipRef> BattleSE;     // 18 battle effects
  std::vector<ClipRef> CharacterSE;  // 27 heroes' effects
  std::vector<ClipRef> EnemySE;      // 4 enemies' effects
  std::vector<ClipRef> BGM;          // 13 looping music tracks; 0 is the hub
};

// Builds the whole bank; the same clips on every call.
SoundBank MakeSoundBank();

}  // namespace kagura
