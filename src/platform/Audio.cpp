/*
 * Keeps a record of requested sounds in place of playing them.
 */
#include "platform/Audio.h"

namespace kagura {

void HeadlessAudio::PlayMusic(const ClipRef& clip, float volume) {
  // A null clip reads as silence.
  music = clip ? clip->name : std::string();
  musicVolume = volume;
}

void HeadlessAudio::StopMusic() { music.clear(); }

void HeadlessAudio::PlayEffect(const ClipRef& clip, float volume) {
  if (!clip) return;
  // At 2048 entries only the newest 1024 stay, so trimming is rare.
  if (effects.size() >= 2 * kKeptEffects) effects.erase(effects.begin(), effects.end() - kKeptEffects);
  effects.push_back({clip->name, volume});
}

}  // namespace kagura
