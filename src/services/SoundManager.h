#pragma once
// Every part of the game plays music and effects through this, by list and index.
#include <vector>

#include "core/Companions.h"
#include "platform/Audio.h"
#include "platform/Component.h"

namespace kagura {

class AudioSource;
class SaveJson;

class SoundManager : public Component {
 public:
  void Start() override;

  // Music replaces music, at the saved music volume; an empty clip plays nothing.
  void BGMAutioStart(const ClipRef& bgmaudioclip);
  // One effect at the saved effect volume on top of the source's.
  void SEAudioOneShot(const ClipRef& seaudioclip);
  // The clip at an index of a list, or empty when there is none.
  static ClipRef At(const std::vector<ClipRef>& list, int index);

  Ref<AudioSource> BGMAudioSource, SEAudioSource;
  std::vector<ClipRef> BGMAudioClip, SEMapAudioClip, SEBattleAudioClip, SECharaAudioClip, SEEnemyAudioClip;
  Ref<SaveJson> SaveJsonScript;

 private:
  SaveJson* save();
};

// What the run controller's SoundManagerScript holds.
template <>
struct CompanionClass<Companion::SoundPlayer> {
  using type = SoundManager;
};

}  // namespace kagura
