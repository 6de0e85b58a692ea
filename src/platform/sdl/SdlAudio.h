#pragma once
// Plays the game's sound through SDL_mixer. Each effect is converted once to the
// device's format and kept as a chunk; music loops on a reserved channel and a
// new track replaces the old, only the playing one kept converted; effects take free channels, the oldest giving way
// when all are busy. When no audio device opens, everything is silent, and the
// player is told so in one line.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "platform/Audio.h"

namespace kagura {

// While it lives, what the system's sound and display libraries print on
// standard error as they probe for devices (ALSA's search for a card, Wayland's
// missing runtime folder) goes nowhere: the game reports the outcome itself.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

class SdlAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 24;  // the first one carries the music

  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayMusic(const ClipRef& clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void PlayEffect(const ClipRef& clip, float volume) override;

  bool open() const { return open_; }
  // The effect in the device's format, converted on first use; nullptr when silent.
  Mix_Chunk* ChunkFor(const ClipRef& clip);
  // Converted clips kept: the effects played so far and the playing track.
  size_t converted() const { return chunks_.size() + (music_.chunk ? 1 : 0); }

 private:
  struct Entry {
    ClipRef clip;  // held so the key's address is never reused while cached
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
  };
  bool Convert(const AudioClip& clip, Entry& entry) const;

  bool subsystem_ = false;
  bool open_ = false;
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  std::map<const AudioClip*, Entry> chunks_;
  Entry music_;
};

}  // namespace kagura
