#pragma once
// Plays the game's sound through SDL_mixer, on a device opened at the sounds' own
// rate and channels where it can be. Each effect is converted once to the
// device's format (a copy where it is that already) and kept as a chunk; music loops on a reserved channel and a
// new track replaces the old, only the playing one kept converted; effects take
// free channels, the oldest giving way when all are busy. A track is made and
// converted on a thread of its own, as it takes longer than a frame (the hub's
// first frame would wait for it), and in the window only once the first frame is
// shown: it starts playing once it is ready, unless another was asked for
// meanwhile. Clips that can make their samples again let
// them go once converted. When no audio device opens, everything is silent, and
// the player is told so in one line.
#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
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
  size_t converted();
  // Returns once the track asked for last is playing (or could not be made).
  void WaitForMusic();
  // The window's first frame goes first: tracks asked for meanwhile are made once it is shown.
  void HoldMusicUntilShown();
  void FrameShown();

 private:
  struct Entry {
    ClipRef clip;  // held so the key's address is never reused while cached
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
  };
  bool Convert(const AudioClip& clip, Entry& entry) const;
  // The samples in the device's format, with no call to the mixer; then the mixer's chunk.
  bool ConvertSamples(const AudioClip& clip, Entry& entry) const;
  static bool MakeChunk(Entry& entry);
  static void Free(Entry& entry);
  bool MusicPending() const { return musicWanted_ && musicWanted_ != music_.clip; }
  void MakeMusic();  // the music thread: makes each track asked for, then plays it
  // Makes the track asked for, the lock let go meanwhile, and plays it unless another was
  // asked for by then; false once quitting.
  bool MakeOne(std::unique_lock<std::mutex>& lock);

  bool subsystem_ = false;
  bool open_ = false;
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  std::map<const AudioClip*, Entry> chunks_;
  // The music, shared with its thread under musicLock_.
  std::mutex musicLock_;
  std::condition_variable musicAsked_, musicMade_;
  ClipRef musicWanted_;  // the track asked for; null once stopped
  float musicVolume_ = 1.f;
  Entry music_;  // the track made last
  bool musicHeld_ = false;
  bool quitting_ = false;
  std::thread musicMaker_;
};

}  // namespace kagura
