#include "platform/sdl/SdlAudio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/StartTimes.h"

namespace kagura {

namespace {

constexpr int kMusicChannel = 0;
// The game's sounds are made as mono at 22050 Hz: a device opened so takes them as they are,
// where one at 44100 Hz in stereo would keep four times their size converted and mix four
// times the samples. 512 samples are 23 ms, as 1024 were at 44100 Hz. A device that cannot
// open so is given what it can take, converted.
constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 1;
constexpr int kDeviceSamples = 512;
constexpr int kEffectGroup = 1;

// A page built without threads makes its music at once, on the page's own thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kMusicThread = false;
#else
constexpr bool kMusicThread = true;
#endif

// Adding 0.5 rounds to the nearest step: 0.7 of 128 is 89.6, plus 0.5 gives 90.1, cut to 90.
int MixVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * float(MIX_MAX_VOLUME) + 0.5f); }

}  // namespace

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  // This copy of the real stderr is what the destructor puts back; without one, nothing is
  // redirected.
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
  ::close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  // Flushed while stderr still leads to /dev/null, so leftover text does not surface after the
  // switch back.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

SdlAudio::SdlAudio() {
  {
    QuietStderr quiet;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_ && Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kDeviceSamples) == 0) {
      open_ = Mix_QuerySpec(&frequency_, &format_, &channels_) != 0;
      if (!open_) Mix_CloseAudio();
    }
  }
  if (!open_) {
    std::fprintf(stderr, "kagura: no audio device: playing silently\n");
    return;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  Mix_GroupChannels(1, kChannels - 1, kEffectGroup);
}

// The device closes while a track still being made finishes: closing waits out two of the
// device's buffers, and the music thread no longer touches the mixer once quitting.
SdlAudio::~SdlAudio() {
  StartPiece piece("audio close");
  {
    std::lock_guard lock(musicLock_);
    quitting_ = true;
    if (open_) {
      Mix_HaltChannel(-1);
      for (auto& [clip, e] : chunks_) Free(e);
      Free(music_);
    }
  }
  musicAsked_.notify_all();
  if (open_) Mix_CloseAudio();
  if (musicMaker_.joinable()) musicMaker_.join();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Convert(const AudioClip& clip, Entry& entry) const {
  return ConvertSamples(clip, entry) && MakeChunk(entry);
}

bool SdlAudio::MakeChunk(Entry& entry) {
  // The chunk borrows the buffer, which the entry keeps.
  entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), Uint32(entry.data.size()));
  return entry.chunk != nullptr;
}

bool SdlAudio::ConvertSamples(const AudioClip& clip, Entry& entry) const {
  const std::vector<int16_t>& samples = clip.Samples();
  if (samples.empty() || clip.sampleRate <= 0) return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, Uint8(channels_), frequency_) < 0)
    return false;
  cvt.len = int(samples.size() * sizeof(int16_t));
  entry.data.assign(size_t(cvt.len) * size_t(std::max(1, cvt.len_mult)), 0);
  std::memcpy(entry.data.data(), samples.data(), size_t(cvt.len));
  clip.Release();
  cvt.buf = entry.data.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  entry.data.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  return true;
}

void SdlAudio::Free(Entry& entry) {
  if (entry.chunk) Mix_FreeChunk(entry.chunk);
  entry = Entry{};
}

Mix_Chunk* SdlAudio::ChunkFor(const ClipRef& clip) {
  if (!open_ || !clip) return nullptr;
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
  Entry entry;
  entry.clip = clip;
  if (!Convert(*clip, entry)) return nullptr;
  // Moving the entry hands over the vector's buffer, so the chunk's pointer into it stays valid.
  return chunks_.emplace(clip.get(), std::move(entry)).first->second.chunk;
}

size_t SdlAudio::converted() {
  std::lock_guard lock(musicLock_);
  return chunks_.size() + (music_.chunk ? 1 : 0);
}

void SdlAudio::PlayMusic(const ClipRef& clip, float volume) {
  if (!open_ || !clip) return;
  std::unique_lock lock(musicLock_);
  musicWanted_ = clip;
  musicVolume_ = volume;
  Mix_HaltChannel(kMusicChannel);
  if (music_.clip == clip) {
    // The track made last starts over.
    Mix_Volume(kMusicChannel, MixVolume(volume));
    if (music_.chunk) Mix_PlayChannel(kMusicChannel, music_.chunk, -1);
    return;
  }
  // Only the playing track is kept converted: tracks are long, and one plays at a time.
  Free(music_);
  if (!kMusicThread) {
    if (!musicHeld_) MakeOne(lock);
    return;
  }
  if (!musicMaker_.joinable()) musicMaker_ = std::thread([this] { MakeMusic(); });
  musicAsked_.notify_one();
}

void SdlAudio::MakeMusic() {
  std::unique_lock lock(musicLock_);
  for (;;) {
    musicAsked_.wait(lock, [this] { return quitting_ || (!musicHeld_ && MusicPending()); });
    if (quitting_ || !MakeOne(lock)) return;
  }
}

bool SdlAudio::MakeOne(std::unique_lock<std::mutex>& lock) {
  const ClipRef clip = musicWanted_;
  Entry made;
  made.clip = clip;
  lock.unlock();
  bool converted = false;
  {
    StartPiece piece("music synth, convert");
    converted = ConvertSamples(*clip, made);
  }
  lock.lock();
  if (quitting_) return false;
  if (musicWanted_ != clip) return true;  // another track was asked for meanwhile, or none
  if (!converted || !MakeChunk(made)) made = Entry{}, made.clip = clip;  // tried once: it plays nothing
  music_ = std::move(made);
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
  if (music_.chunk) Mix_PlayChannel(kMusicChannel, music_.chunk, -1);
  musicMade_.notify_all();
  return true;
}

void SdlAudio::HoldMusicUntilShown() {
  std::lock_guard lock(musicLock_);
  musicHeld_ = true;
}

void SdlAudio::FrameShown() {
  std::unique_lock lock(musicLock_);
  if (!musicHeld_) return;
  musicHeld_ = false;
  if (!kMusicThread && MusicPending()) MakeOne(lock);
  lock.unlock();
  musicAsked_.notify_all();
}

void SdlAudio::WaitForMusic() {
  std::unique_lock lock(musicLock_);
  musicMade_.wait(lock, [this] { return !MusicPending(); });
}

void SdlAudio::StopMusic() {
  if (!open_) return;
  std::lock_guard lock(musicLock_);
  musicWanted_ = nullptr;
  Mix_HaltChannel(kMusicChannel);
  musicMade_.notify_all();
}

void SdlAudio::SetMusicVolume(float volume) {
  if (!open_) return;
  std::lock_guard lock(musicLock_);
  musicVolume_ = volume;
  Mix_Volume(kMusicChannel, MixVolume(volume));
}

void SdlAudio::PlayEffect(const ClipRef& clip, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int channel = Mix_GroupAvailable(kEffectGroup);
  if (channel < 0) channel = Mix_GroupOldest(kEffectGroup);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MixVolume(volume));
  Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace kagura
