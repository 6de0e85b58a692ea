#pragma once
// The synthesizer behind every sound of the game: oscillators with pitch
// sweeps and vibrato, envelopes, noise, low-passes, plucked strings, and the
// float mix they are added into, finished as 16-bit clips. It is
// deterministic, so every machine hears the same clip.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace kagura::synth {

inline constexpr int kRate = 22050;

// Seconds to samples, rounded.
int Samples(float seconds);

// Voices are rendered in blocks of this many samples. Each stage of a voice
// is a loop of its own over a whole block, short and plain enough for the
// compiler to vectorize.
inline constexpr int kBlock = 256;

// xorshift32: the same noise on every run and every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
  // In [-1, 1).
  float Next() {
    state_ = Step(state_);
    return ToUnit(state_);
  }
  // In [0, 1).
  float Unit() { return Next() * 0.5f + 0.5f; }
  // A block of values from four streams stepped side by side.
  void Fill(float* __restrict out);

 private:
  static uint32_t Step(uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  static float ToUnit(uint32_t s) { return float(int(s >> 8)) * (2.f / 16777216.f) - 1.f; }
  static uint32_t Scramble(uint32_t s);
  uint32_t state_;
};

// FNV-1a of a clip's name, so that every clip gets its own noise.
uint32_t SeedOf(std::string_view name);

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };
using enum Wave;

// One synthesized voice: an oscillator through an envelope, with an optional
// exponential pitch sweep, vibrato and a swept low-pass.
struct Tone {
  Wave wave = kSine;
  float at = 0.f;       // start, seconds
  float len = 0.1f;     // seconds
  float freq = 440.f;   // Hz; for noise the rate new values are drawn at
  float freqEnd = 0.f;  // Hz at the end; 0 keeps the pitch
  float gain = 0.5f;
  float attack = 0.002f;  // linear rise, seconds
  float decay = 0.f;      // time constant of the fall after the attack; 0 none
  float sustain = 1.f;    // level the fall tends to
  float release = 0.01f;  // linear fade to silence at the very end
  float cutoff = 0.f;     // low-pass, Hz; 0 leaves it open
  float cutoffEnd = 0.f;  // Hz at the end; 0 keeps the cutoff
  float vibHz = 0.f;
  float vibDepth = 0.f;   // fraction of the pitch
  float duty = 0.5f;      // of the square
  float chord = 0.f;      // a second voice at this multiple of the pitch; 0 none
  float chordGain = 1.f;  // its level against the first
};
using Tones = std::vector<Tone>;

// The tones of several shapes as one list.
Tones Cat(std::initializer_list<Tones> parts);

// A float mix. A looping mix wraps what runs past its end round to the start,
// so the loop point is seamless.
struct Mix {
  std::vector<float> data;
  bool loop = false;
};

// dst += src × gain over n samples, four at a time where it can. Inline: the
// music adds every note through it.
inline void AddScaled(float* __restrict dst, const float* __restrict src, int n, float gain) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    for (int k = 0; k < 4; ++k) dst[i + k] += src[i + k] * gain;
  }
  for (; i < n; ++i) dst[i] += src[i] * gain;
}

void RenderTone(Mix& mix, const Tone& t, Noise& noise);
// Renders tones into a one-shot buffer just long enough to hold them.
std::vector<float> Render(const Tones& tones, Noise& noise);

// A plucked string (Karplus-Strong), tuned finely by an all-pass in the loop.
struct Pluck {
  float freq;
  float ring;    // seconds to fall by 60 dB
  float bright;  // 0..1, how sharp the pluck is
};
// The string's sound at unit gain until it has nearly died away.
std::vector<float> RenderPluck(const Pluck& p, Noise& noise);

// The clip of a mix scaled to the given peak, or to the given RMS if that is
// lower (0: peak only), so nothing ever reaches full scale.
ClipRef Finish(std::string name, const Mix& mix, float peakLevel, float rmsLevel = 0.f);

// --- Sound shapes that effects and instruments are made of

// Inharmonic partials of a struck bell; the higher ones die sooner.
Tones Bell(float at, float freq, float gain, float decay);
// A small metal plate or blade: close, clashing partials, quickly gone.
Tones Clink(float at, float freq, float gain, float decay = 0.06f);
// A temple gong: a slow beat between two close partials, long decay.
Tones Gong(float at, float freq, float gain, float decay);
// A blade through air: white noise whose low-pass closes from `from` to `to`.
Tone Swish(float at, float len, float from, float to, float gain);
// Moving air that swells and fades, opening from `from` to `to`.
Tone Whoosh(float at, float len, float from, float to, float gain);
// A blow on something soft: a falling low sine and a dull noise click.
Tones Thump(float at, float freq, float len, float gain);
// An explosion: a deep falling sine under a closing roar of noise.
Tones Boom(float at, float len, float gain);
// Notes one after the other, each ringing out.
Tones Arp(float at, float step, std::initializer_list<float> freqs, Wave wave, float gain, float decay);
// Short glints at pitches drawn from a pentatonic set, spread over a span.
Tones Sparkle(float at, float span, int count, float baseHz, float gain, uint32_t seed);

}  // namespace kagura::synth
