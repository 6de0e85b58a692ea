#pragma once
// Every sound of the game. There are no sample files: the effects are
// synthesized from their recipes and the music from its scores (data/music),
// deterministically, at 22050 Hz mono, each clip when it first plays.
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

// Music numbers 0 (the hub), 1 (battle), then the story's moods, 11 bosses, 12 the final battle.
inline constexpr int kMusicTracks = 13;

// Builds the whole bank; the same clips on every call.
SoundBank MakeSoundBank();

}  // namespace kagura
