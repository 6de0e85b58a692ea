/*
 * Checks sound without needing speakers: a recorder that keeps a bounded history, and an SDL
 * player run on the dummy driver and inspected through SDL_mixer's own queries. Music is prepared
 * away from the calling thread and plays on channel 0, so tests call WaitForMusic before they look
 * at the mixer. SlowTrack holds that preparation back so that the order of events can be
 * controlled. The driver hint is shared by the whole process, so each test resets it after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlStore.h"

namespace kagura {
namespace {

// A sine at about a quarter of full scale. The length is count / sampleRate, so 2205 samples at
// 22050 Hz last 0.1 s.
ClipRef Tone(const char* name, int sampleRate, int count) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = sampleRate;
  for (int i = 0; i < count; ++i) clip->samples.push_back(int16_t(8000 * std::sin(float(i) * 0.1f)));
  return clip;
}

// A headless run plays sounds for hours: the recorder keeps the latest, in order.
TEST(HeadlessAudio, KeepsOnlyTheLatestEffects) {
  HeadlessAudio audio;
  auto a = Tone("A", 22050, 10), b = Tone("B", 22050, 10);
  // The 3 extra keep the run from ending on a multiple of the limit, where trimming might hide a
  // mistake.
  const size_t played = 10 * HeadlessAudio::kKeptEffects + 3;
  size_t most = 0;
  for (size_t i = 0; i < played; ++i) {
    // The volume serves as a serial number, i / played, so the entries left at the end tell which
    // plays they were.
    audio.PlayEffect(i + 1 == played ? b : a, float(i) / float(played));
    most = std::max(most, audio.effects.size());
  }
  EXPECT_LE(most, 2 * HeadlessAudio::kKeptEffects) << "bounded";
  ASSERT_GE(audio.effects.size(), HeadlessAudio::kKeptEffects) << "the latest are kept";
  EXPECT_EQ(audio.effects.back().clip, "B");
  EXPECT_FLOAT_EQ(audio.effects.back().volume, float(played - 1) / float(played));
  // With n entries kept, the oldest must be play number played - n; a higher or lower volume would
  // mean a gap or a repeat.
  EXPECT_FLOAT_EQ(audio.effects.front().volume, float(played - audio.effects.size()) / float(played))
      << "no gap: the kept ones are the last played";
}

TEST(SdlAudio, ConvertsOnceAndPlaysOnTheDevice) {
  // Set before construction, because the constructor opens the device.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SdlAudio audio;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ASSERT_TRUE(audio.open()) << "SDL's dummy audio driver opens";
  int freq = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
  auto clip = Tone("Se", 22050, 2205);
  Mix_Chunk* chunk = audio.ChunkFor(clip);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(audio.ChunkFor(clip), chunk) << "converted once";
  // Sample count times the rate ratio, channels and bytes per sample. On a 44100 Hz stereo 16-bit
  // device: 2205 * 2 * 2 * 2 = 17640 bytes. The margin below allows for the resampler's rounding.
  double expected = 2205.0 * freq / 22050.0 * channels * SDL_AUDIO_BITSIZE(format) / 8;
  EXPECT_NEAR(double(chunk->alen), expected, 64.0) << "resampled to the device format";

  auto music = Tone("Bgm", 22050, 4410);
  audio.PlayMusic(music, 0.5f);
  audio.WaitForMusic();
  EXPECT_EQ(Mix_Playing(0), 1);
  // A volume of -1 only queries. Half of MIX_MAX_VOLUME, 128, is 64.
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  audio.SetMusicVolume(1.f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
  // More effects than there are channels, so some find none free; the music must keep channel 0
  // even then.
  for (int i = 0; i < SdlAudio::kChannels + 6; ++i) audio.PlayEffect(clip, 0.25f);
  EXPECT_EQ(Mix_Playing(0), 1) << "effects never take the music's channel";
  EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels);
  audio.StopMusic();
  EXPECT_EQ(Mix_Playing(0), 0);
  EXPECT_EQ(audio.ChunkFor(std::make_shared<AudioClip>()), nullptr) << "an empty clip plays nothing";
  // Tracks are long: a new one lets the last one's conversion go.
  EXPECT_EQ(audio.converted(), 2u);
  for (const char* name : {"Bgm1", "Bgm2", "Bgm3"}) audio.PlayMusic(Tone(name, 22050, 4410), 0.5f);
  audio.WaitForMusic();
  EXPECT_EQ(audio.converted(), 2u) << "the effect and the playing track";
  EXPECT_EQ(Mix_Playing(0), 1);
}

// A track made from its recipe, which waits until the test lets it go on.
struct SlowTrack {
  // Guards open and makes, which the thread running the recipe and the test both touch.
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  int makes = 0;
  ClipRef clip;
  explicit SlowTrack(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->loop = true;
    // Captures this, so a SlowTrack must outlive any run of its recipe.
    c->make = [this] {
      std::unique_lock l(lock);
      // The predicate covers both a spurious wakeup and an Open that came before the wait.
      opened.wait(l, [this] { return open; });
      ++makes;
      return std::vector<int16_t>(4410, 1000);
    };
    clip = c;
  }
  void Open() {
    {
      std::lock_guard l(lock);
      // Stays true from now on, so later runs of the recipe pass straight through.
      open = true;
    }
    opened.notify_all();
  }
};

// The first frame does not wait for the music: the track is made on a thread of its own and
// plays once made, unless another was asked for meanwhile; once converted, the track lets its
// samples go and makes them again when asked again.
TEST(SdlAudio, TracksAreMadeAsideAndPlayOnceMade) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SdlAudio audio;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ASSERT_TRUE(audio.open());
  SlowTrack first("Bgm1"), second("Bgm2");
  audio.PlayMusic(first.clip, 0.5f);
  EXPECT_EQ(Mix_Playing(0), 0) << "asked for, not yet made: PlayMusic did not wait";
  audio.PlayMusic(second.clip, 1.f);
  second.Open();
  first.Open();
  audio.WaitForMusic();
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME) << "the track asked for last plays, at its volume";
  EXPECT_EQ(audio.converted(), 1u) << "the track made meanwhile was let go";
  EXPECT_TRUE(second.clip->samples.empty()) << "the converted copy plays; the clip let its samples go";
  audio.StopMusic();
  EXPECT_EQ(Mix_Playing(0), 0);
  // Playing another track in between makes the second one's conversion go, so asking for it again
  // has to run its recipe again.
  audio.PlayMusic(first.clip, 0.5f);
  audio.WaitForMusic();
  audio.PlayMusic(second.clip, 0.5f);
  audio.WaitForMusic();
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_EQ(audio.converted(), 1u) << "only the playing track";
  std::lock_guard l(second.lock);
  EXPECT_EQ(second.makes, 2) << "made again when asked again";
}

// The window's first frame goes first: a track asked for before it is shown is made after. A
// device that closes while a track is being made closes without playing it.
TEST(SdlAudio, TheFirstFrameGoesBeforeTheMusic) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  auto audio = std::make_unique<SdlAudio>();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  ASSERT_TRUE(audio->open());
  audio->HoldMusicUntilShown();
  SlowTrack first("Bgm1"), second("Bgm2");
  // Opened in advance, so that only the hold can keep this track from playing.
  first.Open();
  audio->PlayMusic(first.clip, 1.f);
  // Gives a track that wrongly ignored the hold time to start and be noticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Mix_Playing(0), 0) << "held until the frame is shown";
  audio->FrameShown();
  audio->WaitForMusic();
  EXPECT_EQ(Mix_Playing(0), 1);
  audio->PlayMusic(second.clip, 1.f);
  // The gate is opened from another thread because this one may be blocked inside reset() until
  // the recipe returns.
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    second.Open();
  });
  audio.reset();
  // Joined before second goes out of scope, since the thread uses it.
  letGo.join();
  std::lock_guard l(first.lock);
  EXPECT_EQ(first.makes, 1);
}

TEST(SdlAudio, NoDeviceRunsSilent) {
  // Override priority beats a driver chosen through the environment, which an ordinary hint would
  // not.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  {
    SdlAudio audio;
    EXPECT_FALSE(audio.open());
    auto clip = Tone("Se", 22050, 100);
    audio.PlayMusic(clip, 1.f);
    // With no device open, each of these calls must simply return, a null clip included.
    audio.SetMusicVolume(0.3f);
    audio.PlayEffect(clip, 1.f);
    audio.PlayEffect(nullptr, 1.f);
    audio.StopMusic();
    EXPECT_EQ(audio.ChunkFor(clip), nullptr);
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

TEST(SdlStore, ReviewFlowFailsOnTheDesktop) {
  SdlStore store;
  int asked = 0, launched = 0;
  // Adds 1 for a failure and 10 for a success, so a total of 1 means exactly one call, and that it
  // failed. The totals are read straight away, so the callbacks must run before the request
  // returns.
  store.RequestReviewFlow([&](bool ok) { asked += ok ? 10 : 1; });
  store.LaunchReviewFlow([&](bool ok) { launched += ok ? 10 : 1; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(launched, 1);
  EXPECT_EQ(store.launches, 1);
}

}  // namespace
}  // namespace kagura
