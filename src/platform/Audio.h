#pragma once
// Sound as the game sees it: clips of mono samples, a backend that plays them,
// and sources (components) that forward to it with their volume.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kagura {

// A short piece of mono 16-bit audio; music clips loop. A clip may be given the
// way to make its samples instead of them: they are made when first asked for,
// as a run plays few of the game's sounds (a headless one none), and such a clip
// may let them go once the player has its own copy, to make them anew if asked
// again: the game's tracks are a minute long each, and a long run plays them all.
struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  mutable std::vector<int16_t> samples;
  bool loop = false;
  mutable std::function<std::vector<int16_t>()> make;
  mutable bool made = false;
  const std::vector<int16_t>& Samples() const {
    if (make && !made) {
      samples = make();
      made = true;
    }
    return samples;
  }
  // Lets made samples go; samples given as they are stay.
  void Release() const {
    if (!make) return;
    std::vector<int16_t>().swap(samples);
    made = false;
  }
  float Seconds() const { return sampleRate > 0 ? float(Samples().size()) / float(sampleRate) : 0.f; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// What plays sound. The window host plays through a mixer; the headless one records.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Music: one track at a time; a new track replaces the old.
  virtual void PlayMusic(const ClipRef& clip, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // Effects overlap; volume is the final 0..1 loudness.
  virtual void PlayEffect(const ClipRef& clip, float volume) = 0;
};

// Records what was asked to play, so tests can assert on it. Only the latest
// effects are kept: a headless run plays for hours, and a test looks at a few.
class HeadlessAudio : public AudioBackend {
 public:
  // Effects kept at least; the oldest half goes once twice as many were played.
  static constexpr size_t kKeptEffects = 1024;
  struct Played {
    std::string clip;
    float volume;
  };
  void PlayMusic(const ClipRef& clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override { musicVolume = volume; }
  void PlayEffect(const ClipRef& clip, float volume) override;

  std::string music;  // name of the playing track, empty when silent
  float musicVolume = 0.f;
  std::vector<Played> effects;  // oldest first, at most 2 × kKeptEffects
};

}  // namespace kagura
