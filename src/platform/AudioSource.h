#pragma once
// A sound player on an object: music loops on it, effects play over each other.
#include "platform/Audio.h"
#include "platform/Component.h"

namespace kagura {

class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1.f;
  bool isPlaying() const { return playing_; }
  // Plays the clip as the music track (it replaces any other); nothing for an empty clip.
  void Play();
  void Stop();
  void SetVolume(float v);
  // One effect at volume × scale, overlapping others; nothing for an empty clip.
  void PlayOneShot(const ClipRef& effect, float volumeScale = 1.f);

 private:
  bool playing_ = false;
};

}  // namespace kagura
