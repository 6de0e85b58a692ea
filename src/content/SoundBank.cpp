#include "content/SoundBank.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace kagura {
namespace {

constexpr int kRate = 22050;
constexpr float kInvRate = 1.f / float(kRate);
constexpr float kTwoPi = 6.2831853f;
// Effects are brought to a fixed peak. Music is brought to a common loudness
// (RMS) so that no track jumps out, unless that would push its peak too high.
constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.85f;
constexpr float kMusicRms = 0.11f;

int Samples(float seconds) { return int(seconds * float(kRate) + 0.5f); }

// ---------------------------------------------------------------------------
// Building blocks

// Voices are rendered in blocks of this many samples. Each stage of a voice
// is a loop of its own over a whole block, short and plain enough for the
// compiler to vectorize.
constexpr int kBlock = 256;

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
  void Fill(float* __restrict out) {
    uint32_t lanes[4];
    for (uint32_t& lane : lanes) lane = Scramble(state_ = Step(state_));
    for (int i = 0; i < kBlock; i += 4) {
      for (int k = 0; k < 4; ++k) {
        lanes[k] = Step(lanes[k]);
        out[i + k] = ToUnit(lanes[k]);
      }
    }
  }

 private:
  static uint32_t Step(uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  static float ToUnit(uint32_t s) { return float(int(s >> 8)) * (2.f / 16777216.f) - 1.f; }
  // Sets a stream off far from its neighbours (never at 0, where xorshift stays).
  static uint32_t Scramble(uint32_t s) {
    s = (s ^ (s >> 16)) * 0x45d9f3bu;
    s = (s ^ (s >> 16)) * 0x45d9f3bu;
    s ^= s >> 16;
    return s != 0 ? s : 1u;
  }
  uint32_t state_;
};

// FNV-1a, so that every clip gets its own noise.
uint32_t SeedOf(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// sin(2π·phase) for a phase in [0, 1): a parabola with a correction term,
// within about 0.1 % of the true sine, and plain arithmetic that vectorizes.
float FastSin(float phase) {
  const float x = 1.f - 2.f * phase;  // sin(2πp) = sin(πx)
  const float y = 4.f * x * (1.f - std::fabs(x));
  return 0.225f * (y * std::fabs(y) - y) + y;
}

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

Tones Cat(std::initializer_list<Tones> parts) {
  Tones out;
  for (const Tones& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A float mix. A looping mix wraps what runs past its end round to the start,
// so the loop point is seamless.
struct Mix {
  std::vector<float> data;
  bool loop = false;
};

// Walks the mix from a start sample; false once a one-shot mix is full.
class Cursor {
 public:
  Cursor(Mix& mix, float at)
      : data_(mix.data.data()), size_(int(mix.data.size())), loop_(mix.loop), index_(Samples(at)) {
    if (loop_ && size_ > 0) index_ %= size_;
  }
  bool Add(const float* block, int m) {
    while (m > 0) {
      if (index_ >= size_) {
        if (!loop_ || size_ == 0) return false;
        index_ = 0;
      }
      const int span = std::min(m, size_ - index_);
      AddSpan(data_ + index_, block, span, 1.f);
      index_ += span;
      block += span;
      m -= span;
    }
    return true;
  }
  // dst += src × gain over n samples, four at a time where it can.
  static void AddSpan(float* __restrict dst, const float* __restrict src, int n, float gain) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      for (int k = 0; k < 4; ++k) dst[i + k] += src[i + k] * gain;
    }
    for (; i < n; ++i) dst[i] += src[i] * gain;
  }

 private:
  float* data_;
  int size_;
  bool loop_;
  int index_;
};

// A run of values changing by a fixed ratio per sample. Four lanes step at
// once, so that no multiply waits for the one before.
class Exponential {
 public:
  Exponential(float from, float ratio) : constant_(ratio == 1.f), ratio4_(ratio * ratio * ratio * ratio) {
    lanes_ = {from, from * ratio, from * ratio * ratio, from * ratio * ratio * ratio};
  }
  // From one value to another over n samples; 0 for `to` keeps the value.
  static Exponential Sweep(float from, float to, int n) {
    return Exponential(from, to > 0.f && to != from ? std::pow(to / from, 1.f / float(std::max(1, n))) : 1.f);
  }
  // The next block of values, times a scale.
  void Fill(float* __restrict out, float scale) {
    if (constant_) {
      const float v = lanes_[0] * scale;
      for (int i = 0; i < kBlock; ++i) out[i] = v;
      return;
    }
    std::array<float, 4> lanes = lanes_;
    for (int i = 0; i < kBlock; i += 4) {
      for (int k = 0; k < 4; ++k) {
        out[i + k] = lanes[k] * scale;
        lanes[k] *= ratio4_;
      }
    }
    lanes_ = lanes;
  }

 private:
  bool constant_;
  float ratio4_;
  std::array<float, 4> lanes_;
};

// Attack, then an exponential fall towards the sustain level, and a release
// at the end: the product of a rising, a falling and a closing ramp. The fall
// starts above 1 and is capped at 1, so that it begins where the attack ends.
// Blocks wholly past the attack and before the release skip those ramps.
class Envelope {
 public:
  Envelope(const Tone& t, int total, float gain)
      : total_(total),
        attack_(std::max(1, Samples(t.attack))),
        releaseAt_(total - std::max(1, std::min(total, Samples(t.release)))),
        rise_(1.f / float(attack_)),
        fade_(1.f / float(total_ - releaseAt_)),
        base_(t.decay > 0.f ? t.sustain * gain : gain),
        span_(t.decay > 0.f ? (1.f - t.sustain) * gain : 0.f),
        falling_(t.decay > 0.f ? Fall(float(attack_), t.decay * float(kRate)) : Exponential(1.f, 1.f)) {}
  // Multiplies the next block by the envelope (and the gain).
  void Apply(float* __restrict block) {
    if (span_ != 0.f) {
      float falls[kBlock];
      falling_.Fill(falls, 1.f);
      for (float& fall : falls) fall = std::min(1.f, fall);
      for (int i = 0; i < kBlock; ++i) block[i] *= base_ + span_ * falls[i];
    } else {
      for (int i = 0; i < kBlock; ++i) block[i] *= base_;
    }
    const float done = float(at_), left = float(total_ - at_);
    if (at_ < attack_) {
      for (int i = 0; i < kBlock; ++i) block[i] *= std::min(1.f, (done + float(i)) * rise_);
    }
    if (at_ + kBlock > releaseAt_) {
      for (int i = 0; i < kBlock; ++i) block[i] *= std::max(0.f, std::min(1.f, (left - float(i)) * fade_));
    }
    at_ += kBlock;
  }

 private:
  // e^(-(n - attack) / constant), all in samples; the start is kept finite.
  static Exponential Fall(float attack, float constant) {
    return Exponential(std::exp(std::min(80.f, attack / constant)), std::exp(-1.f / constant));
  }
  int total_, attack_, releaseAt_;
  float rise_, fade_, base_, span_;
  Exponential falling_;
  int at_ = 0;
};

// Two one-pole low-passes in a row; open when the cutoff is 0. A sweep moves
// the coefficient itself, which keeps divisions out of the sample loop.
class LowPass {
 public:
  LowPass(float from, float to, int n)
      : open_(from <= 0.f),
        coef_(Exponential::Sweep(open_ ? 1.f : Coef(from), open_ || to <= 0.f ? 0.f : Coef(to), n)) {}
  void Apply(float* __restrict block) {
    if (open_) return;
    float coefs[kBlock];
    coef_.Fill(coefs, 1.f);
    float a = a_, b = b_;
    for (int i = 0; i < kBlock; ++i) {
      // Each stage's feedback is one multiply and one add.
      const float keep = 1.f - coefs[i];
      a = a * keep + coefs[i] * block[i];
      b = b * keep + coefs[i] * a;
      block[i] = b;
    }
    a_ = a;
    b_ = b;
  }

 private:
  static float Coef(float hz) {
    const float w = kTwoPi * hz * kInvRate;
    return w / (1.f + w);
  }
  bool open_;
  Exponential coef_;
  float a_ = 0.f, b_ = 0.f;
};

// Phases in [0, 1) advancing by steps of cycles per sample.
class Phase {
 public:
  // A fixed step: computed directly, so no sample waits for the one before.
  void Fill(float* __restrict phases, float step) {
    for (int i = 0; i < kBlock; ++i) {
      const float p = phase_ + float(i) * step;
      phases[i] = p - float(int(p));
    }
    const float p = phase_ + float(kBlock) * step;
    phase_ = p - float(int(p));
  }
  void Fill(float* __restrict phases, const float* __restrict steps) {
    for (int i = 0; i < kBlock; ++i) {
      phases[i] = phase_;
      phase_ += steps[i];
      if (phase_ >= 1.f) phase_ -= 1.f;  // below the sample rate a step never passes a whole period
    }
  }

 private:
  float phase_ = 0.f;
};

template <Wave W>
void Shape(const float* __restrict phases, float* __restrict out, float duty) {
  for (int i = 0; i < kBlock; ++i) {
    const float p = phases[i];
    if constexpr (W == kSine) out[i] = FastSin(p);
    if constexpr (W == kSquare) out[i] = p < duty ? 1.f : -1.f;
    if constexpr (W == kTriangle) out[i] = 4.f * std::fabs(p - 0.5f) - 1.f;
    if constexpr (W == kSaw) out[i] = 2.f * p - 1.f;
  }
}

// Noise holding each value for one period of its rate.
class HeldNoise {
 public:
  HeldNoise(const Tone& t, Noise& noise) : white_(t.freq >= float(kRate) && t.freqEnd <= 0.f), noise_(noise) {}
  void Fill(float* __restrict out, const float* __restrict steps) {
    if (white_) {
      noise_.Fill(out);
      return;
    }
    for (int i = 0; i < kBlock; ++i) {
      out[i] = held_;
      phase_ += steps[i];
      if (phase_ >= 1.f) {
        phase_ -= float(int(phase_));
        held_ = noise_.Next();
      }
    }
  }

 private:
  bool white_;
  Noise& noise_;
  float phase_ = 0.f, held_ = 0.f;
};

// An oscillator of one wave shape: pitch sweep, vibrato and a chord voice.
template <Wave W>
class Oscillator {
 public:
  Oscillator(const Tone& t, int n, Noise& noise)
      : pitch_(Exponential::Sweep(t.freq * kInvRate, t.freqEnd * kInvRate, n)),
        noise_(t, noise),
        steady_(t.vibDepth <= 0.f && (t.freqEnd <= 0.f || t.freqEnd == t.freq)),
        step_(t.freq * kInvRate),
        duty_(t.duty),
        vibStep_(t.vibHz * kInvRate),
        vibDepth_(t.vibDepth),
        chord_(t.chord),
        chordGain_(t.chordGain) {}
  void Fill(float* __restrict out) {
    float steps[kBlock], phases[kBlock];
    if (!steady_ || W == kNoise) {
      pitch_.Fill(steps, 1.f);
      if (vibDepth_ > 0.f) Vibrate(steps);
    }
    if constexpr (W == kNoise) {
      noise_.Fill(out, steps);
      return;
    }
    if (steady_) {
      phase_.Fill(phases, step_);
    } else {
      phase_.Fill(phases, steps);
    }
    Shape<W>(phases, out, duty_);
    if (chord_ > 0.f) AddChord(out, steps);
  }

 private:
  void Vibrate(float* __restrict steps) {
    float phases[kBlock], wobble[kBlock];
    vibPhase_.Fill(phases, vibStep_);
    Shape<kSine>(phases, wobble, 0.f);
    for (int i = 0; i < kBlock; ++i) steps[i] *= 1.f + vibDepth_ * wobble[i];
  }
  void AddChord(float* __restrict out, float* __restrict steps) {
    float phases[kBlock], voice[kBlock];
    if (steady_) {
      chordPhase_.Fill(phases, step_ * chord_);
    } else {
      for (int i = 0; i < kBlock; ++i) steps[i] *= chord_;
      chordPhase_.Fill(phases, steps);
    }
    Shape<W>(phases, voice, duty_);
    for (int i = 0; i < kBlock; ++i) out[i] += chordGain_ * voice[i];
  }

  Exponential pitch_;
  HeldNoise noise_;
  bool steady_;
  float step_, duty_, vibStep_, vibDepth_, chord_, chordGain_;
  Phase phase_, vibPhase_, chordPhase_;
};

// One instance per wave shape, so the shape is chosen once, not per sample.
template <Wave W>
void RenderWave(Mix& mix, const Tone& t, Noise& noise) {
  const int n = Samples(t.len);
  Oscillator<W> osc(t, n, noise);
  Envelope env(t, n, t.gain);
  LowPass lowpass(t.cutoff, t.cutoffEnd, n);
  Cursor out(mix, t.at);
  float block[kBlock];
  for (int done = 0; done < n; done += kBlock) {
    osc.Fill(block);
    env.Apply(block);
    lowpass.Apply(block);
    if (!out.Add(block, std::min(kBlock, n - done))) return;
  }
}

void RenderTone(Mix& mix, const Tone& t, Noise& noise) {
  switch (t.wave) {
    case kSine:
      RenderWave<kSine>(mix, t, noise);
      return;
    case kSquare:
      RenderWave<kSquare>(mix, t, noise);
      return;
    case kTriangle:
      RenderWave<kTriangle>(mix, t, noise);
      return;
    case kSaw:
      RenderWave<kSaw>(mix, t, noise);
      return;
    case kNoise:
      RenderWave<kNoise>(mix, t, noise);
      return;
  }
}

void RenderTones(Mix& mix, const Tones& tones, Noise& noise) {
  for (const Tone& t : tones) RenderTone(mix, t, noise);
}

// A plucked string (Karplus-Strong), tuned finely by an all-pass in the loop.
struct Pluck {
  float freq;
  float ring;    // seconds to fall by 60 dB
  float bright;  // 0..1, how sharp the pluck is
};

std::vector<float> PluckExcitation(int size, float bright, Noise& noise) {
  std::vector<float> line(size);
  float smooth = 0.f, mean = 0.f;
  for (float& s : line) {
    smooth += bright * (noise.Next() - smooth);
    s = smooth;
    mean += s;
  }
  mean /= float(size);
  float peak = 0.f;
  for (float& s : line) {
    s -= mean;  // no offset left ringing
    peak = std::max(peak, std::fabs(s));
  }
  if (peak > 0.f) {
    for (float& s : line) s /= peak;  // every pluck equally strong
  }
  return line;
}

// The string's sound at unit gain until it has nearly died away.
std::vector<float> RenderPluck(const Pluck& p, Noise& noise) {
  // The loop's own delay is the line less half a sample (the two-point
  // average); the all-pass adds the rest, kept within [0.1, 1.1) samples.
  const float wanted = float(kRate) / p.freq + 0.5f;
  const int delay = std::max(2, int(wanted - 0.1f));
  const float frac = wanted - float(delay);
  const float c = (1.f - frac) / (1.f + frac);
  const float damp = std::pow(0.001f, 1.f / (p.ring * p.freq));
  std::vector<float> line = PluckExcitation(delay, p.bright, noise);
  std::vector<float> out(Samples(p.ring * 0.7f));
  const int n = int(out.size());
  float apIn = 0.f, apOut = 0.f;
  int pos = 0;
  for (int i = 0; i < n; ++i) {
    const int next = pos + 1 == delay ? 0 : pos + 1;
    out[i] = line[pos];
    const float avg = 0.5f * (line[pos] + line[next]) * damp;
    apOut = c * (avg - apOut) + apIn;
    apIn = avg;
    line[pos] = apOut;
    pos = next;
  }
  const int fade = std::min(n, Samples(0.03f));  // no click where it is cut
  for (int i = 0; i < fade; ++i) out[n - 1 - i] *= float(i) / float(fade);
  return out;
}

float Peak(const std::vector<float>& data) {
  std::array<float, 4> peaks{};
  size_t i = 0;
  for (; i + 4 <= data.size(); i += 4) {
    for (int k = 0; k < 4; ++k) peaks[k] = std::max(peaks[k], std::fabs(data[i + k]));
  }
  for (; i < data.size(); ++i) peaks[0] = std::max(peaks[0], std::fabs(data[i]));
  return *std::max_element(peaks.begin(), peaks.end());
}

// Scaled, rounded to nearest and clamped: the offset keeps the truncation on
// positive values. Eight at a time, which the compiler vectorizes.
void ToSamples(const float* __restrict in, int16_t* __restrict out, size_t n, float scale) {
  const auto convert = [scale](float v) {
    float x = v * scale + 32768.5f;
    x = x < 1.f ? 1.f : x;
    x = x > 65535.f ? 65535.f : x;
    return int16_t(int(x) - 32768);
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 8; ++k) out[i + k] = convert(in[i + k]);
  }
  for (; i < n; ++i) out[i] = convert(in[i]);
}

float Rms(const std::vector<float>& data) {
  std::array<double, 4> sums{};
  size_t i = 0;
  for (; i + 4 <= data.size(); i += 4) {
    for (int k = 0; k < 4; ++k) sums[k] += double(data[i + k]) * double(data[i + k]);
  }
  for (; i < data.size(); ++i) sums[0] += double(data[i]) * double(data[i]);
  const double sum = sums[0] + sums[1] + sums[2] + sums[3];
  return data.empty() ? 0.f : float(std::sqrt(sum / double(data.size())));
}

// Scales the mix to the given peak, or to the given RMS if that is lower
// (0: peak only), so nothing ever reaches full scale.
ClipRef Finish(std::string name, const Mix& mix, float peakLevel, float rmsLevel = 0.f) {
  const float peak = Peak(mix.data);
  float scale = peak > 0.f ? peakLevel * 32767.f / peak : 0.f;
  if (rmsLevel > 0.f && peak > 0.f) scale = std::min(scale, rmsLevel * 32767.f / Rms(mix.data));
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kRate;
  clip->loop = mix.loop;
  clip->samples.resize(mix.data.size());
  ToSamples(mix.data.data(), clip->samples.data(), mix.data.size(), scale);
  return clip;
}

// Renders tones into a one-shot buffer just long enough to hold them.
std::vector<float> Render(const Tones& tones, Noise& noise) {
  float end = 0.f;
  for (const Tone& t : tones) end = std::max(end, t.at + t.len);
  Mix mix{std::vector<float>(Samples(end)), false};
  RenderTones(mix, tones, noise);
  return std::move(mix.data);
}

ClipRef Effect(std::string name, const Tones& tones) {
  Noise noise(SeedOf(name));
  const Mix mix{Render(tones, noise), false};
  return Finish(std::move(name), mix, kEffectPeak);
}

// clang-format off
// ---------------------------------------------------------------------------
// Sound shapes the effects are made of

// Inharmonic partials of a struck bell; the higher ones die sooner.
Tones Bell(float at, float freq, float gain, float decay) {
  static constexpr float kRatio[] = {1.f, 2.76f, 5.40f, 8.93f};
  static constexpr float kLevel[] = {1.f, 0.45f, 0.22f, 0.1f};
  Tones out;
  for (int i = 0; i < 4; ++i) {
    const float d = decay / float(i + 1);
    out.push_back({.at = at, .len = d * 3.f, .freq = freq * kRatio[i], .gain = gain * kLevel[i],
                   .decay = d, .sustain = 0.f, .release = d});
  }
  return out;
}

// A small metal plate or blade: close, clashing partials, quickly gone.
Tones Clink(float at, float freq, float gain, float decay = 0.06f) {
  static constexpr float kRatio[] = {1.f, 1.59f, 2.14f, 2.65f, 3.91f};
  Tones out;
  for (int i = 0; i < 5; ++i) {
    const float d = decay / (1.f + 0.4f * float(i));
    out.push_back({.at = at, .len = d * 5.f, .freq = freq * kRatio[i], .gain = gain / float(i + 1),
                   .decay = d, .sustain = 0.f, .release = d});
  }
  return out;
}

// A temple gong: a slow beat between two close partials, long decay.
Tones Gong(float at, float freq, float gain, float decay) {
  static constexpr float kRatio[] = {1.f, 1.006f, 2.02f, 2.76f, 4.13f};
  static constexpr float kLevel[] = {0.6f, 0.6f, 0.35f, 0.2f, 0.1f};
  Tones out;
  for (int i = 0; i < 5; ++i) {
    const float d = decay / (1.f + 0.5f * float(i));
    out.push_back({.at = at, .len = d * 4.f, .freq = freq * kRatio[i],
                   .gain = gain * kLevel[i], .attack = 0.004f, .decay = d, .sustain = 0.f, .release = d * 0.8f});
  }
  return out;
}

// A blade through air: white noise whose low-pass closes from `from` to `to`.
Tone Swish(float at, float len, float from, float to, float gain) {
  return {.wave = kNoise, .at = at, .len = len, .freq = float(kRate), .gain = gain, .attack = 0.004f,
          .decay = len / 3.f, .sustain = 0.f, .release = len / 4.f, .cutoff = from, .cutoffEnd = to};
}

// Moving air that swells and fades, opening from `from` to `to`.
Tone Whoosh(float at, float len, float from, float to, float gain) {
  return {.wave = kNoise, .at = at, .len = len, .freq = float(kRate), .gain = gain, .attack = len * 0.45f,
          .decay = len * 0.2f, .sustain = 0.f, .release = len * 0.2f, .cutoff = from, .cutoffEnd = to};
}

// A blow on something soft: a falling low sine and a dull noise click.
Tones Thump(float at, float freq, float len, float gain) {
  return {{.at = at, .len = len, .freq = freq * 2.f, .freqEnd = freq * 0.5f, .gain = gain, .decay = len / 4.f,
           .sustain = 0.f, .release = len / 4.f},
          {.wave = kNoise, .at = at, .len = 0.05f, .freq = float(kRate), .gain = gain * 0.5f, .decay = 0.012f,
           .sustain = 0.f, .release = 0.02f, .cutoff = 1600.f}};
}

// An explosion: a deep falling sine under a closing roar of noise.
Tones Boom(float at, float len, float gain) {
  return {{.at = at, .len = len, .freq = 95.f, .freqEnd = 30.f, .gain = gain, .decay = len / 3.f,
           .sustain = 0.f, .release = len / 3.f},
          {.wave = kNoise, .at = at, .len = len, .freq = float(kRate), .gain = gain, .attack = 0.005f,
           .decay = len / 3.f, .sustain = 0.f, .release = len / 3.f, .cutoff = 4000.f, .cutoffEnd = 120.f}};
}

// Notes one after the other, each ringing out.
Tones Arp(float at, float step, std::initializer_list<float> freqs, Wave wave, float gain, float decay) {
  Tones out;
  float t = at;
  for (float f : freqs) {
    out.push_back({.wave = wave, .at = t, .len = decay * 4.f, .freq = f, .gain = gain, .decay = decay,
                   .sustain = 0.f, .release = decay, .cutoff = wave == kSine ? 0.f : f * 4.f});
    t += step;
  }
  return out;
}

// Short glints at pitches drawn from a pentatonic set, spread over a span.
Tones Sparkle(float at, float span, int count, float baseHz, float gain, uint32_t seed) {
  static constexpr float kSteps[] = {1.f, 1.125f, 1.333f, 1.5f, 1.6875f, 2.f, 2.25f, 2.667f};
  Noise pick(seed);
  Tones out;
  for (int i = 0; i < count; ++i) {
    const float t = at + span * float(i) / float(count) + 0.02f * pick.Unit();
    const float f = baseHz * kSteps[int(pick.Unit() * 8.f) & 7];
    out.push_back({.at = t, .len = 0.16f, .freq = f, .gain = gain * (0.6f + 0.4f * pick.Unit()), .decay = 0.04f,
                   .sustain = 0.f, .release = 0.04f});
  }
  return out;
}

// ---------------------------------------------------------------------------
// Hub effects

Tones HubTap() {
  return {{.wave = kSquare, .len = 0.025f, .freq = 2200.f, .freqEnd = 1300.f, .gain = 0.5f, .attack = 0.0005f,
           .decay = 0.006f, .sustain = 0.f, .release = 0.006f, .cutoff = 6000.f},
          {.len = 0.04f, .freq = 1250.f, .gain = 0.35f, .attack = 0.0005f, .decay = 0.01f, .sustain = 0.f}};
}

Tones HubRefused() {
  return {{.wave = kSquare, .len = 0.28f, .freq = 120.f, .freqEnd = 100.f, .gain = 0.5f, .attack = 0.005f,
           .release = 0.05f, .cutoff = 900.f},
          {.wave = kSaw, .len = 0.28f, .freq = 127.f, .freqEnd = 104.f, .gain = 0.35f, .attack = 0.005f,
           .release = 0.05f, .cutoff = 700.f}};
}

Tones HubEquipped() { return Cat({Clink(0.f, 2100.f, 0.5f), Clink(0.07f, 2750.f, 0.35f, 0.09f)}); }

Tones HubCoins() {
  return Cat({Bell(0.f, 1568.f, 0.45f, 0.08f), Bell(0.08f, 2093.f, 0.5f, 0.2f),
              {{.wave = kSquare, .len = 0.02f, .freq = 4186.f, .gain = 0.12f, .decay = 0.005f, .sustain = 0.f}}});
}

Tones HubReward() {
  return Cat({Arp(0.f, 0.07f, {587.3f, 659.3f, 784.f, 880.f, 987.8f, 1174.7f}, kTriangle, 0.35f, 0.12f),
              Arp(0.35f, 0.f, {1174.7f, 1760.f}, kSine, 0.3f, 0.25f)});
}

Tones HubSpecialBox() {
  return Cat({Sparkle(0.f, 0.8f, 16, 1318.5f, 0.3f, 51u),
              {{.len = 0.9f, .freq = 660.f, .freqEnd = 1320.f, .gain = 0.2f, .attack = 0.3f, .release = 0.4f,
                .vibHz = 7.f, .vibDepth = 0.01f}}});
}

// By index: 0 tap or confirm, 1 refused, 2 item equipped, 3 coins, 4 reward granted, 5 special box shown.
std::vector<Tones> HubRecipes() {
  return {HubTap(), HubRefused(), HubEquipped(), HubCoins(), HubReward(), HubSpecialBox()};
}

// ---------------------------------------------------------------------------
// Battle effects

Tones SamuraiReady() {  // a blade caught in the light
  return Cat({{Swish(0.f, 0.06f, 9000.f, 5000.f, 0.3f)},
              {{.len = 0.45f, .freq = 2637.f, .gain = 0.35f, .decay = 0.12f, .sustain = 0.f, .release = 0.1f,
                .vibHz = 9.f, .vibDepth = 0.004f}},
              Clink(0.f, 3100.f, 0.25f, 0.05f)});
}

Tones MikoReady() {  // a shake of the shrine bells
  return Cat({Bell(0.f, 2489.f, 0.3f, 0.05f), Bell(0.05f, 2793.f, 0.3f, 0.05f), Bell(0.1f, 2489.f, 0.25f, 0.07f),
              {Whoosh(0.f, 0.16f, 6000.f, 9000.f, 0.08f)}});
}

Tones CommandConfirm() {  // a wooden tock
  return {{.len = 0.07f, .freq = 900.f, .freqEnd = 680.f, .gain = 0.5f, .attack = 0.0005f, .decay = 0.016f,
           .sustain = 0.f},
          {.wave = kTriangle, .len = 0.03f, .freq = 1820.f, .gain = 0.2f, .attack = 0.0005f, .decay = 0.006f,
           .sustain = 0.f}};
}

Tones DeepCut() {
  return Cat({{Swish(0.f, 0.38f, 6500.f, 350.f, 0.6f)}, Thump(0.02f, 110.f, 0.3f, 0.5f)});
}

Tones CriticalHit() {
  return Cat({{Swish(0.f, 0.09f, 11000.f, 3000.f, 0.6f)}, Clink(0.f, 1800.f, 0.35f, 0.08f),
              Thump(0.f, 140.f, 0.22f, 0.45f)});
}

Tones SmokePuff() {
  return {{.wave = kNoise, .len = 0.55f, .freq = float(kRate), .gain = 0.8f, .attack = 0.04f, .decay = 0.16f,
           .sustain = 0.f, .release = 0.15f, .cutoff = 1800.f, .cutoffEnd = 250.f},
          {.len = 0.3f, .freq = 90.f, .freqEnd = 50.f, .gain = 0.3f, .attack = 0.02f, .decay = 0.08f,
           .sustain = 0.f}};
}

Tones Vanish() {  // a youkai dissolving
  return {{.len = 0.75f, .freq = 900.f, .freqEnd = 120.f, .gain = 0.35f, .attack = 0.01f, .decay = 0.3f,
           .sustain = 0.f, .release = 0.2f, .vibHz = 11.f, .vibDepth = 0.05f},
          Whoosh(0.f, 0.85f, 3000.f, 200.f, 0.4f)};
}

Tones LevelUp() {  // short-short-short-long on the yo scale, closing on a chord
  return Cat({Arp(0.f, 0.11f, {587.3f, 784.f, 880.f}, kSquare, 0.22f, 0.06f),
              Arp(0.33f, 0.f, {1174.7f, 880.f, 587.3f}, kSquare, 0.2f, 0.3f),
              Arp(0.33f, 0.f, {1174.7f, 1760.f}, kTriangle, 0.3f, 0.3f)});
}

Tones Dodge() { return {Whoosh(0.f, 0.26f, 400.f, 3800.f, 0.7f)}; }

Tones PowerBarCatch() {
  return Cat({Bell(0.f, 1760.f, 0.45f, 0.12f),
              {{.wave = kSquare, .len = 0.04f, .freq = 3520.f, .gain = 0.15f, .decay = 0.01f, .sustain = 0.f,
                .cutoff = 8000.f}}});
}

Tones PowerUp() {
  const Tones rise = {{.wave = kSquare, .len = 0.4f, .freq = 220.f, .freqEnd = 880.f, .gain = 0.3f,
                       .attack = 0.01f, .release = 0.08f, .cutoff = 3000.f, .duty = 0.3f},
                      {.len = 0.45f, .freq = 440.f, .freqEnd = 1760.f, .gain = 0.3f, .attack = 0.01f, .release = 0.1f}};
  return Cat({rise, Sparkle(0.35f, 0.25f, 5, 1760.f, 0.2f, 10u)});
}

Tones Heal() {
  Tones out = Arp(0.f, 0.09f, {1046.5f, 1174.7f, 1396.9f, 1568.f, 1760.f, 2093.f}, kSine, 0.3f, 0.14f);
  for (Tone& t : out) {
    t.vibHz = 6.f;
    t.vibDepth = 0.008f;
  }
  out.push_back(Whoosh(0.f, 0.8f, 4000.f, 8000.f, 0.05f));
  return out;
}

Tones BreakShatter() {
  return Cat({{Swish(0.f, 0.32f, 10000.f, 2000.f, 0.6f)}, Sparkle(0.f, 0.22f, 7, 3200.f, 0.25f, 12u),
              Thump(0.f, 100.f, 0.3f, 0.5f)});
}

Tones HeroHurt() { return Thump(0.f, 150.f, 0.26f, 0.7f); }

Tones SealStruck() {  // the seal closing for good
  return Cat({Gong(0.f, 110.f, 0.6f, 0.42f), Bell(0.f, 880.f, 0.2f, 0.3f),
              {Whoosh(0.f, 0.6f, 300.f, 2000.f, 0.25f)}});
}

Tones Drained() {
  return {{.wave = kSquare, .len = 0.6f, .freq = 440.f, .freqEnd = 110.f, .gain = 0.3f, .attack = 0.01f,
           .decay = 0.3f, .sustain = 0.2f, .release = 0.15f, .cutoff = 1500.f, .cutoffEnd = 400.f,
           .vibHz = 6.f, .vibDepth = 0.03f},
          {.len = 0.6f, .freq = 220.f, .freqEnd = 70.f, .gain = 0.3f, .attack = 0.01f, .release = 0.2f}};
}

Tones BodyFalls() {
  return Cat({Thump(0.f, 90.f, 0.35f, 0.7f), Thump(0.15f, 80.f, 0.25f, 0.35f),
              {Swish(0.f, 0.2f, 700.f, 200.f, 0.3f)}});
}

Tones AllDown() {  // a falling phrase on the in scale
  Tones out = Arp(0.f, 0.28f, {659.3f, 523.3f, 493.9f, 440.f}, kTriangle, 0.3f, 0.12f);
  out.push_back({.at = 1.12f, .len = 0.8f, .freq = 329.6f, .gain = 0.35f, .attack = 0.02f, .decay = 0.3f,
                 .sustain = 0.3f, .release = 0.3f, .vibHz = 5.f, .vibDepth = 0.01f});
  out.push_back({.at = 1.12f, .len = 0.8f, .freq = 164.8f, .gain = 0.25f, .attack = 0.02f, .release = 0.4f});
  return out;
}

// By index, as the battle uses them: 0 and 1 a hero picked (samurai, shrine
// maiden), 2 a command given, 3 a deep cut, 4 a critical hit, 5 a puff of
// smoke, 6 a youkai vanishing, 7 level up, 8 a dodge, 9 the power bar caught,
// 10 a power-up, 11 healing, 12 a break, 13 a hero hurt, 14 a seal closing,
// 15 strength draining away, 16 a body falling, 17 both heroes down.
std::vector<Tones> BattleRecipes() {
  return {SamuraiReady(), MikoReady(),   CommandConfirm(), DeepCut(),      CriticalHit(), SmokePuff(),
          Vanish(),       LevelUp(),     Dodge(),          PowerBarCatch(), PowerUp(),     Heal(),
          BreakShatter(), HeroHurt(),    SealStruck(),     Drained(),       BodyFalls(),   AllDown()};
}

// ---------------------------------------------------------------------------
// Heroes' effects

Tones SwordCut() {
  return {Swish(0.f, 0.17f, 7000.f, 900.f, 0.7f),
          {.len = 0.1f, .freq = 3000.f, .freqEnd = 1200.f, .gain = 0.08f, .decay = 0.03f, .sustain = 0.f}};
}

Tones MistBurst() {
  return Cat({{Swish(0.f, 0.3f, 2500.f, 300.f, 0.6f)}, Thump(0.f, 90.f, 0.2f, 0.4f)});
}

Tones SharpSlash() { return Cat({{Swish(0.f, 0.12f, 12000.f, 3000.f, 0.6f)}, Clink(0.03f, 3600.f, 0.25f, 0.05f)}); }

Tones Dash() {
  return {Whoosh(0.f, 0.18f, 800.f, 6000.f, 0.6f),
          {.len = 0.15f, .freq = 1200.f, .freqEnd = 2400.f, .gain = 0.05f, .attack = 0.05f, .release = 0.05f}};
}

Tones SwordClash() {
  return Cat({Clink(0.f, 1500.f, 0.5f, 0.12f),
              {{.wave = kNoise, .len = 0.04f, .freq = float(kRate), .gain = 0.4f, .decay = 0.01f, .sustain = 0.f,
                .cutoff = 9000.f}}});
}

Tones SpeedCharge() {
  return {{.wave = kNoise, .len = 0.5f, .freq = 200.f, .freqEnd = 4000.f, .gain = 0.4f, .attack = 0.2f,
           .release = 0.1f, .cutoff = 5000.f},
          {.wave = kSquare, .len = 0.5f, .freq = 150.f, .freqEnd = 600.f, .gain = 0.25f, .attack = 0.1f,
           .release = 0.1f, .cutoff = 1200.f}};
}

Tones IaiFlash() {
  return {{.len = 0.09f, .freq = 5000.f, .freqEnd = 1500.f, .gain = 0.4f, .decay = 0.03f, .sustain = 0.f},
          Swish(0.f, 0.06f, 12000.f, 6000.f, 0.4f)};
}

Tones Sheathe() {  // the blade slides home and the guard knocks
  return Cat({{Whoosh(0.f, 0.12f, 2500.f, 4000.f, 0.2f)},
              {{.wave = kSquare, .at = 0.12f, .len = 0.012f, .freq = 3000.f, .gain = 0.4f, .decay = 0.003f,
                .sustain = 0.f, .cutoff = 7000.f}},
              Clink(0.125f, 1400.f, 0.4f, 0.02f)});
}

Tones IaiCannon() { return Cat({Boom(0.f, 0.6f, 0.7f), {Swish(0.f, 0.1f, 9000.f, 3000.f, 0.3f)}}); }

Tones SwordPutAway() {  // steel scraping along the scabbard
  return {{.wave = kNoise, .len = 0.5f, .freq = 3000.f, .gain = 0.35f, .attack = 0.1f, .release = 0.2f,
           .cutoff = 4000.f},
          {.len = 0.5f, .freq = 2500.f, .freqEnd = 2200.f, .gain = 0.08f, .attack = 0.1f, .release = 0.2f,
           .vibHz = 13.f, .vibDepth = 0.01f}};
}

Tones IaiDraw() {
  return {Swish(0.f, 0.1f, 9000.f, 4000.f, 0.4f),
          {.len = 0.55f, .freq = 3200.f, .gain = 0.3f, .decay = 0.14f, .sustain = 0.f, .release = 0.12f,
           .vibHz = 7.f, .vibDepth = 0.004f},
          {.len = 0.4f, .freq = 4800.f, .gain = 0.1f, .decay = 0.08f, .sustain = 0.f, .release = 0.1f}};
}

Tones DivineArrows() {
  return Cat({Arp(0.f, 0.05f, {1200.f, 1600.f, 2400.f}, kSine, 0.3f, 0.06f),
              {{.wave = kSquare, .len = 0.35f, .freq = 600.f, .freqEnd = 900.f, .gain = 0.15f, .attack = 0.01f,
                .release = 0.12f, .cutoff = 3000.f, .vibHz = 12.f, .vibDepth = 0.03f, .duty = 0.125f}}});
}

Tones FireBurst() {
  return {{.wave = kNoise, .len = 0.7f, .freq = float(kRate), .gain = 0.7f, .attack = 0.12f, .decay = 0.25f,
           .sustain = 0.f, .release = 0.2f, .cutoff = 500.f, .cutoffEnd = 3000.f},
          {.wave = kSaw, .len = 0.6f, .freq = 80.f, .freqEnd = 60.f, .gain = 0.35f, .attack = 0.05f,
           .decay = 0.25f, .sustain = 0.f, .release = 0.15f, .cutoff = 800.f}};
}

Tones CrowCaw() {
  Tones out;
  for (float at : {0.f, 0.24f}) {
    out.push_back({.wave = kSaw, .at = at, .len = 0.18f, .freq = 900.f, .freqEnd = 620.f, .gain = 0.35f,
                   .attack = 0.01f, .release = 0.05f, .cutoff = 2500.f, .vibHz = 30.f, .vibDepth = 0.05f});
    out.push_back(Whoosh(at + 0.1f, 0.12f, 600.f, 1500.f, 0.25f));
  }
  return out;
}

Tones LightningCrack() {
  return {Swish(0.f, 0.25f, 12000.f, 2500.f, 0.8f),
          {.wave = kNoise, .len = 0.5f, .freq = 400.f, .gain = 0.4f, .decay = 0.15f, .sustain = 0.f,
           .release = 0.1f, .cutoff = 300.f}};
}

Tones ElectricZap() {
  return {{.wave = kSquare, .len = 0.35f, .freq = 180.f, .gain = 0.35f, .attack = 0.003f, .decay = 0.12f,
           .sustain = 0.2f, .release = 0.08f, .cutoff = 4000.f, .vibHz = 40.f, .vibDepth = 0.3f},
          {.wave = kNoise, .len = 0.3f, .freq = 1500.f, .gain = 0.25f, .decay = 0.1f, .sustain = 0.f,
           .release = 0.08f, .cutoff = 6000.f}};
}

Tones BigExplosion() { return Boom(0.f, 1.1f, 0.8f); }

Tones SpiritGather() {
  return {{.len = 0.7f, .freq = 200.f, .freqEnd = 400.f, .gain = 0.35f, .attack = 0.4f, .release = 0.15f,
           .vibHz = 6.f, .vibDepth = 0.02f},
          {.wave = kTriangle, .len = 0.7f, .freq = 300.f, .freqEnd = 600.f, .gain = 0.15f, .attack = 0.4f,
           .release = 0.15f},
          Whoosh(0.f, 0.7f, 800.f, 2500.f, 0.2f)};
}

Tones GhostImpact() {
  return {Whoosh(0.f, 0.35f, 1500.f, 200.f, 0.5f),
          {.len = 0.3f, .freq = 300.f, .freqEnd = 80.f, .gain = 0.4f, .attack = 0.05f, .decay = 0.08f,
           .sustain = 0.f, .release = 0.05f}};
}

Tones QuickTick() {
  return {{.wave = kTriangle, .len = 0.05f, .freq = 1300.f, .freqEnd = 900.f, .gain = 0.5f, .attack = 0.0005f,
           .decay = 0.012f, .sustain = 0.f},
          {.wave = kNoise, .len = 0.02f, .freq = float(kRate), .gain = 0.25f, .decay = 0.005f, .sustain = 0.f,
           .cutoff = 4000.f}};
}

Tones CharmFlutter() {  // paper charms in the wind
  Tones out;
  for (int i = 0; i < 6; ++i) out.push_back(Whoosh(0.06f * float(i), 0.07f, 2000.f, 3500.f, 0.3f));
  out.push_back({.len = 0.4f, .freq = 700.f, .gain = 0.08f, .attack = 0.1f, .release = 0.2f});
  return out;
}

Tones SoulWisp() {
  return {{.len = 0.12f, .freq = 1800.f, .freqEnd = 2600.f, .gain = 0.4f, .decay = 0.04f, .sustain = 0.f,
           .release = 0.03f, .vibHz = 20.f, .vibDepth = 0.02f},
          {.len = 0.1f, .freq = 2700.f, .gain = 0.1f, .decay = 0.03f, .sustain = 0.f}};
}

Tones IceForming() {
  return Cat({Clink(0.f, 3000.f, 0.3f, 0.05f), Clink(0.06f, 3600.f, 0.3f, 0.05f), Clink(0.12f, 4200.f, 0.3f, 0.05f),
              Clink(0.18f, 5200.f, 0.3f, 0.07f), {Whoosh(0.f, 0.4f, 8000.f, 6000.f, 0.1f)}});
}

Tones IceShatter() {
  return Cat({{Swish(0.f, 0.35f, 11000.f, 3000.f, 0.6f)}, Sparkle(0.f, 0.25f, 6, 4000.f, 0.3f, 23u)});
}

Tones Barrier() {  // a warm chord that swells and settles
  Tones out;
  for (float f : {587.3f, 880.f, 1174.7f}) {
    out.push_back({.len = 0.9f, .freq = f, .gain = 0.25f, .attack = 0.2f, .release = 0.4f, .vibHz = 5.f,
                   .vibDepth = 0.004f});
  }
  return Cat({out, Bell(0.15f, 2349.f, 0.15f, 0.2f)});
}

Tones WindChimes() {
  return Cat({Bell(0.f, 1568.f, 0.3f, 0.12f), Bell(0.13f, 2093.f, 0.3f, 0.12f), Bell(0.31f, 1760.f, 0.3f, 0.12f),
              Bell(0.42f, 2349.f, 0.25f, 0.12f), Bell(0.6f, 2637.f, 0.25f, 0.15f)});
}

Tones Oracle() {
  return Cat({Bell(0.f, 880.f, 0.3f, 0.3f), Bell(0.f, 1320.f, 0.25f, 0.3f), Bell(0.f, 1760.f, 0.2f, 0.3f),
              {{.len = 0.6f, .freq = 440.f, .freqEnd = 1760.f, .gain = 0.15f, .attack = 0.05f, .release = 0.3f}}});
}

// By index: 0 sword cut, 1 burst of mist, 2 sharp slash, 3 dash, 4 blades
// clashing, 5 gathering speed, 6 flash of a draw, 7 sheathing, 8 cannon-like
// draw, 9 putting the sword away, 10 drawing, 11 sacred arrows, 12 fire, 13 a
// crow, 14 lightning, 15 crackling current, 16 a big explosion, 17 spirit
// gathering, 18 a spirit striking, 19 a quick tick of many hits, 20 paper
// charms, 21 a soul wisp, 22 ice forming, 23 ice shattering, 24 a protective
// barrier, 25 purification, 26 an oracle.
std::vector<Tones> CharacterRecipes() {
  return {SwordCut(),     MistBurst(),   SharpSlash(),   Dash(),         SwordClash(),  SpeedCharge(), IaiFlash(),
          Sheathe(),      IaiCannon(),   SwordPutAway(), IaiDraw(),      DivineArrows(), FireBurst(),   CrowCaw(),
          LightningCrack(), ElectricZap(), BigExplosion(), SpiritGather(), GhostImpact(), QuickTick(),   CharmFlutter(),
          SoulWisp(),     IceForming(),  IceShatter(),   Barrier(),      WindChimes(),  Oracle()};
}

// ---------------------------------------------------------------------------
// Enemies' effects

Tones EnemyStrike() {
  return Cat({Thump(0.f, 120.f, 0.24f, 0.6f),
              {Swish(0.f, 0.1f, 2000.f, 400.f, 0.4f),
               {.wave = kSquare, .len = 0.15f, .freq = 80.f, .gain = 0.25f, .decay = 0.04f, .sustain = 0.f,
                .cutoff = 400.f}}});
}

Tones EnemyRoar() {
  return {{.wave = kSaw, .len = 0.6f, .freq = 110.f, .freqEnd = 85.f, .gain = 0.5f, .attack = 0.05f,
           .release = 0.2f, .cutoff = 900.f, .vibHz = 25.f, .vibDepth = 0.08f},
          Whoosh(0.f, 0.6f, 700.f, 500.f, 0.3f)};
}

Tones ClawSwipe() {
  Tones out;
  for (float at : {0.f, 0.08f}) {
    out.push_back({.wave = kNoise, .at = at, .len = 0.14f, .freq = 6000.f, .gain = 0.5f, .attack = 0.004f,
                   .decay = 0.04f, .sustain = 0.f, .release = 0.03f, .cutoff = 5000.f, .cutoffEnd = 2500.f});
  }
  return out;
}

Tones EnemyCharge() {  // an ominous rumble gathering strength
  return {{.wave = kSaw, .len = 1.2f, .freq = 55.f, .freqEnd = 110.f, .gain = 0.5f, .attack = 0.6f,
           .release = 0.25f, .cutoff = 300.f, .cutoffEnd = 1500.f},
          {.len = 1.2f, .freq = 110.f, .freqEnd = 220.f, .gain = 0.25f, .attack = 0.6f, .release = 0.25f,
           .vibHz = 8.f, .vibDepth = 0.03f},
          Whoosh(0.f, 1.2f, 200.f, 800.f, 0.3f)};
}

// By index: 0 a blow landing, 1 a roar, 2 claws, 3 a charge building up.
std::vector<Tones> EnemyRecipes() { return {EnemyStrike(), EnemyRoar(), ClawSwipe(), EnemyCharge()}; }

// clang-format on

std::vector<ClipRef> Effects(const std::string& prefix, const std::vector<Tones>& recipes) {
  std::vector<ClipRef> out;
  out.reserve(recipes.size());
  for (size_t i = 0; i < recipes.size(); ++i) out.push_back(Effect(prefix + std::to_string(i), recipes[i]));
  return out;
}

// ---------------------------------------------------------------------------
// Music: a tiny step sequencer over Japanese pentatonic scales

using Scale = std::array<int, 5>;       // semitones above the root
constexpr Scale kIn = {0, 1, 5, 7, 8};  // miyako-bushi
constexpr Scale kYo = {0, 2, 5, 7, 9};
constexpr Scale kHira = {0, 2, 3, 7, 8};  // hirajoshi
constexpr Scale kIwato = {0, 1, 5, 6, 10};

enum class Inst { kKoto, kShamisen, kFlute, kSho, kBass, kTaiko, kTsuzumi, kHyoshigi, kRin, kKane };
using enum Inst;

// One part of a track. Tokens, one per step: a scale degree (0 the root,
// 5 an octave up, negative below), "x" or "X" (accent) for a hit, "." rest,
// "-" hold the previous note; "|" marks bars and takes no step.
// A part shorter than the track repeats.
struct Line {
  Inst inst;
  const char* notes;
  float gain = 1.f;
};

struct Track {
  Scale scale;
  float rootHz;
  float bpm;
  int stepsPerBeat;
  std::vector<Line> lines;
};

struct Note {
  int step;
  int steps;
  int degree;
  bool accent;
};

struct Part {
  std::vector<Note> notes;
  int steps = 0;
};

int DegreeOf(std::string_view token) {
  int degree = 0;
  std::from_chars(token.data(), token.data() + token.size(), degree);
  return degree;
}

Part Parse(std::string_view text) {
  Part part;
  bool sounding = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::string_view token = text.substr(i, end - i);
    i = end;
    if (token == "|") continue;
    if (token == "-") {
      if (sounding) ++part.notes.back().steps;
    } else if (token == ".") {
      sounding = false;
    } else {
      part.notes.push_back({part.steps, 1, DegreeOf(token), token == "X"});
      sounding = true;
    }
    ++part.steps;
  }
  return part;
}

float FreqOf(const Track& track, int degree) {
  const int octave = degree >= 0 ? degree / 5 : -((4 - degree) / 5);
  const int semis = track.scale[degree - 5 * octave] + 12 * octave;
  return track.rootHz * std::exp2(float(semis) / 12.f);
}

// clang-format off
// A bamboo flute: a sine with a soft octave, breath at the onset.
Tones Flute(float f, float dur) {
  const float len = std::max(dur, 0.15f);
  return {{.len = len, .freq = f, .gain = 0.8f, .attack = 0.05f, .release = 0.08f, .vibHz = 5.f, .vibDepth = 0.006f,
           .chord = 2.f, .chordGain = 0.15f},
          {.wave = kNoise, .len = 0.12f, .freq = float(kRate), .gain = 0.12f, .attack = 0.02f, .decay = 0.04f,
           .sustain = 0.f, .release = 0.04f, .cutoff = f * 3.f}};
}

// The mouth organ of court music: a reedy root and the scale's fifth above.
Tones Sho(const Track& track, int degree, float dur) {
  const float f = FreqOf(track, degree);
  return {{.wave = kSaw, .len = dur, .freq = f, .gain = 0.45f, .attack = 0.25f, .release = 0.3f, .cutoff = 1400.f,
           .chord = FreqOf(track, degree + 3) / f}};
}

Tones Bass(float f, float dur) {
  return {{.wave = kTriangle, .len = std::max(dur, 0.12f), .freq = f, .gain = 1.f, .attack = 0.004f, .decay = 0.3f,
           .sustain = 0.35f, .release = 0.05f}};
}

Tones Taiko() {
  return {{.len = 0.55f, .freq = 120.f, .freqEnd = 52.f, .gain = 1.f, .attack = 0.001f, .decay = 0.16f,
           .sustain = 0.f, .release = 0.1f},
          {.wave = kNoise, .len = 0.1f, .freq = float(kRate), .gain = 0.5f, .decay = 0.03f, .sustain = 0.f,
           .cutoff = 1000.f, .cutoffEnd = 250.f}};
}

Tones Tsuzumi() {
  return {{.len = 0.22f, .freq = 480.f, .freqEnd = 330.f, .gain = 0.8f, .attack = 0.001f, .decay = 0.05f,
           .sustain = 0.f},
          {.wave = kNoise, .len = 0.04f, .freq = float(kRate), .gain = 0.4f, .decay = 0.01f, .sustain = 0.f,
           .cutoff = 3000.f}};
}

Tones Hyoshigi() {
  return {{.wave = kSquare, .len = 0.06f, .freq = 1800.f, .gain = 0.5f, .attack = 0.0005f, .decay = 0.012f,
           .sustain = 0.f, .cutoff = 5000.f},
          {.len = 0.05f, .freq = 2600.f, .gain = 0.4f, .attack = 0.0005f, .decay = 0.01f, .sustain = 0.f}};
}

// clang-format on

Tones InstrumentTones(const Track& track, Inst inst, int degree, float dur) {
  const float f = FreqOf(track, degree);
  switch (inst) {
    case kFlute:
      return Flute(f, dur);
    case kSho:
      return Sho(track, degree, dur);
    case kBass:
      return Bass(f, dur);
    case kTaiko:
      return Taiko();
    case kTsuzumi:
      return Tsuzumi();
    case kHyoshigi:
      return Hyoshigi();
    case kRin:
      return Bell(0.f, f, 1.f, 0.5f);
    case kKane:
      return Gong(0.f, f, 1.f, 0.9f);
    case kKoto:
    case kShamisen:
      break;  // plucked, not built from tones
  }
  return {};
}

// One note at unit gain, from its start to where it has died away.
std::vector<float> RenderNote(const Track& track, Inst inst, int degree, float dur, Noise& noise) {
  if (inst == kKoto || inst == kShamisen) {
    const float f = FreqOf(track, degree);
    Mix mix{RenderPluck(inst == kKoto ? Pluck{f, 1.1f, 0.55f} : Pluck{f, 0.45f, 0.9f}, noise), false};
    if (inst == kShamisen) RenderTone(mix, Swish(0.f, 0.015f, 4000.f, 2000.f, 0.3f), noise);  // the plectrum
    return mix.data;
  }
  return Render(InstrumentTones(track, inst, degree, dur), noise);
}

// Adds a rendered note into a looping mix, wrapping round its end.
void AddLooped(Mix& mix, const std::vector<float>& note, float at, float gain) {
  const size_t size = mix.data.size();
  size_t to = size_t(Samples(at)) % size, from = 0;
  while (from < note.size()) {
    const size_t span = std::min(size - to, note.size() - from);
    Cursor::AddSpan(mix.data.data() + to, note.data() + from, int(span), gain);
    from += span;
    to = 0;
  }
}

// Riffs and drum patterns repeat, so each distinct note is rendered once and
// copied after that. Drums sound the same whatever their token; plucked
// strings ring the same whatever their length.
class NoteCache {
 public:
  NoteCache(const Track& track, Noise& noise) : track_(track), noise_(noise) {}
  const std::vector<float>& Get(Inst inst, const Note& n, float stepSeconds) {
    const bool drum = inst == kTaiko || inst == kTsuzumi || inst == kHyoshigi;
    const bool plucked = inst == kKoto || inst == kShamisen;
    const std::array<int, 3> key = {int(inst), drum ? 0 : n.degree, drum || plucked ? 0 : n.steps};
    auto found = notes_.find(key);
    if (found == notes_.end()) {
      found = notes_.emplace(key, RenderNote(track_, inst, n.degree, float(n.steps) * stepSeconds, noise_)).first;
    }
    return found->second;
  }

 private:
  const Track& track_;
  Noise& noise_;
  std::map<std::array<int, 3>, std::vector<float>> notes_;
};

ClipRef Music(std::string name, const Track& track) {
  const float stepSeconds = 60.f / track.bpm / float(track.stepsPerBeat);
  std::vector<Part> parts;
  int total = 0;
  for (const Line& line : track.lines) {
    parts.push_back(Parse(line.notes));
    total = std::max(total, parts.back().steps);
  }
  Mix mix{std::vector<float>(Samples(float(total) * stepSeconds)), true};
  Noise noise(SeedOf(name));
  NoteCache cache(track, noise);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Line& line = track.lines[i];
    for (int offset = 0; parts[i].steps > 0 && offset < total; offset += parts[i].steps) {
      for (const Note& n : parts[i].notes) {
        AddLooped(mix, cache.Get(line.inst, n, stepSeconds), float(offset + n.step) * stepSeconds,
                  n.accent ? line.gain * 1.4f : line.gain);
      }
    }
  }
  return Finish(std::move(name), mix, kMusicPeak, kMusicRms);
}

// clang-format off
// ---------------------------------------------------------------------------
// The tracks

Track HubTrack() {  // calm koto by the shrine
  return {kYo, 293.66f, 80.f, 2,
          {{kKoto, "4 . 3 . 2 . 3 4 | 5 - - . 4 . 3 . | 2 . 1 . 2 . 3 2 | 0 - - - . . . .", 0.8f},
           {kKoto, "-5 . . . 0 . . . | -3 . . . 0 . . . | -4 . . . -2 . . . | -5 . . . -3 . 0 .", 0.5f},
           {kSho, "-5 - - - - - - - | -3 - - - - - - - | -4 - - - - - - - | -5 - - - - - - -", 0.11f},
           {kRin, "5 . . . . . . . | . . . . . . . . | 4 . . . . . . . | . . . . . . . .", 0.15f}}};
}

Track BattleTrack() {  // driving drums and a shamisen riff
  return {kIn, 329.63f, 132.f, 4,
          {{kTaiko, "X . . x . . x . X . x . x . . x", 0.68f},
           {kTsuzumi, ". . . . x . . . . . . . x . x .", 0.5f},
           {kHyoshigi, ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . x . x x", 0.6f},
           {kShamisen,
            "-5 . -5 -4 -5 . -3 . -5 . -5 -4 -2 . -3 . | -5 . -5 -4 -5 . -3 . -5 . -5 -4 -2 . -3 . | "
            "-3 . -3 -2 -3 . -1 . -3 . -3 -2 0 . -1 . | -4 . -4 -3 -4 . -2 . -5 . -2 . -1 . 0 .",
            0.7f},
           {kFlute,
            "5 - - - 4 - 3 - 2 - 3 - 4 - - - | 5 - - - 7 - 6 - 5 - - - 4 - 3 - | "
            "2 - - - 3 - 4 - 5 - 4 - 3 - 2 - | 1 - - - 2 - 1 - 0 - - - - - . .",
            0.38f},
           {kBass, "-10 . -10 . -10 . -10 . -10 . -10 . -8 . -7 .", 0.5f}}};
}

Track EverydayTrack() {  // a flute over a koto walking pattern
  return {kYo, 392.f, 92.f, 2,
          {{kFlute, "2 - 3 - 4 - - - | 5 - 4 - 3 - 2 - | 3 - - - 1 - 2 - | 0 - - - - - . .", 0.38f},
           {kKoto, "-5 -3 0 -3 -5 -3 0 -3 | -4 -2 1 -2 -4 -2 1 -2 | -3 0 2 0 -3 0 2 0 | -5 -3 0 -3 -5 . . .", 0.5f},
           {kTsuzumi, "x . . . . . . . . . . . x . . .", 0.3f}}};
}

Track TensionTrack() {  // a youkai shows itself
  return {kIn, 293.66f, 96.f, 2,
          {{kSho, "-10 - - - - - - - - - - - - - - - | -9 - - - - - - - - - - - - - - -", 0.19f},
           {kShamisen, "-5 . -5 -5 . . -4 . -5 . -5 -5 . . -1 .", 0.5f},
           {kTsuzumi, "x . . . . . . . . . x . . . . .", 0.5f},
           {kKoto, ". . . . 4 - 3 - | . . . . 1 - - - | . . . . 4 - 5 - | 6 - 5 - 4 - 3 .", 0.6f}}};
}

Track FarewellTrack() {  // the ending: sad but warm
  return {kIn, 220.f, 78.f, 2,
          {{kKoto, "5 . 7 . 8 - 7 . | 6 - 5 . 4 . 3 . | 2 . 3 . 4 - 5 . | 3 . 2 . 0 - - -", 0.7f},
           {kFlute, "10 - - - - - - - | 9 - - - - - - - | 8 - - - 7 - - - | 8 - - - - - - -", 0.22f},
           {kKoto, "-5 . 0 . 2 . 0 . | -4 . 1 . 3 . 1 . | -3 . 0 . 2 . 0 . | -2 . 0 . 3 . 0 .", 0.4f},
           {kRin, "10 . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . .", 0.15f}}};
}

Track OniTrack() {  // heavy and ominous
  return {kIwato, 261.63f, 84.f, 2,
          {{kTaiko, "X . . . . . x . | X . . . . . . .", 0.75f},
           {kSho, "-10 - - - - - - - - - - - - - - - | -9 - - - - - - - -10 - - - - - - -", 0.17f},
           {kShamisen, ". . -5 . . . -4 . | . . -5 . -2 . -4 . | . . -5 . . . -4 . | -3 . -2 . -4 . -5 .", 0.7f},
           {kFlute, "0 - - - 1 - - - | 0 - - - - - . . | 3 - 2 - 1 - - - | 0 - - - - - . .", 0.30f}}};
}

Track MerryTrack() {  // light and bouncy
  return {kYo, 349.23f, 120.f, 2,
          {{kShamisen, "0 2 . 2 3 . 2 . | 4 . 3 2 3 . . . | 0 2 . 2 3 . 4 . | 5 . 4 3 2 . 0 .", 0.7f},
           {kBass, "-5 . -3 . -5 . -3 . | -4 . -2 . -4 . -2 . | -5 . -3 . -5 . -3 . | -2 . -4 . -5 . . .", 0.5f},
           {kTsuzumi, "x . . x . . x .", 0.5f},
           {kHyoshigi, ". . x . . . x .", 0.52f}}};
}

Track SealingTrack() {  // the rite: gong, bells and the mouth organ
  return {kIn, 293.66f, 60.f, 2,
          {{kKane, "-5 . . . . . . . . . . . . . . .", 0.6f},
           {kRin, ". . . . 5 . . . . . . . 7 . . .", 0.25f},
           {kSho, "0 - - - - - - - 1 - - - - - - -", 0.17f},
           {kFlute, ". . 2 - - - 3 - 4 - - - 3 - 2 -", 0.26f},
           {kTaiko, "x . . . . . . . x . . . . . . .", 0.26f}}};
}

Track SnowTrack() {  // the snow woman: cold and eerie
  return {kHira, 246.94f, 70.f, 2,
          {{kRin, "10 . . 13 . . . 12 . . . . | 11 . . . 13 . . . 10 . . .", 0.25f},
           {kFlute, "5 - - - - - 7 - 8 - - - | 7 - - - 6 - 5 - - - - -", 0.38f},
           {kSho, "-5 - - - - - - - - - - - | -2 - - - - - - - - - - -", 0.14f},
           {kKoto, ". . . . . . 3 . . . . . | . . . . . . 2 . . . 3 .", 0.4f}}};
}

Track ThunderTrack() {  // the thunder beast: fast and fierce
  return {kIn, 392.f, 160.f, 2,
          {{kTaiko, "X . x . X x . x", 0.68f},
           {kHyoshigi, ". . . . x . . .", 0.6f},
           {kShamisen,
            "-5 -5 -3 -5 -2 -5 -3 -4 | -5 -5 -3 -5 -1 -2 -3 . | -5 -5 -3 -5 -2 -5 -3 -4 | 0 -1 -2 -3 -4 . -5 .", 0.6f},
           {kFlute, "0 - - - -1 - -2 - | 0 - - - 2 - 1 - | 0 - - - -1 - -2 - | -3 - - - -5 - - -", 0.38f},
           {kBass, "-10 . -10 . -10 . -10 .", 0.5f}}};
}

Track DarkTrack() {  // the last chapters draw near
  return {kIn, 261.63f, 90.f, 2,
          {{kBass, "-10 . -10 . -10 . -10 . | -9 . -9 . -9 . -9 . | -10 . -10 . -10 . -10 . | -7 . -7 . -8 . -9 .",
            0.6f},
           {kSho, "-5 - - - - - - - - - - - - - - - | -4 - - - - - - - - - - - - - - -", 0.14f},
           {kKoto, "4 . . 3 . . 1 . | 0 . . . . . . . | 4 . . 5 . . 6 . | 5 . . 4 . . 3 .", 0.5f},
           {kTsuzumi, "x . . . . . . x . . . . x . . .", 0.4f},
           {kTaiko, "X . . . . . . . . . . . . . . .", 0.52f}}};
}

Track BossTrack() {  // a great youkai
  return {kIwato, 329.63f, 150.f, 4,
          {{kTaiko, "X . x x . . x . X . x x . x x x", 0.68f},
           {kTsuzumi, ". . . . x . . . . . . . x . . .", 0.5f},
           {kShamisen,
            "-5 . -5 . -4 . -5 . -3 . -5 . -2 . -3 -4 | -5 . -5 . -4 . -5 . -3 . -2 . -1 . 0 . | "
            "-5 . -5 . -4 . -5 . -3 . -5 . -2 . -3 -4 | -2 . -2 . -3 . -3 . -4 . -4 . -5 . -5 .",
            0.7f},
           {kFlute,
            "5 - - - - - - - 6 - - - 4 - - - | 5 - - - - - - - 3 - - - 4 - - - | "
            "5 - - - - - - - 6 - - - 8 - - - | 7 - - - 6 - - - 5 - - - - - . .",
            0.38f},
           {kBass, "-10 . . -10 . . -10 . -10 . . -10 . . -9 .", 0.6f}}};
}

Track FinalTrack() {  // the last battle: heroic
  return {kYo, 293.66f, 140.f, 4,
          {{kTaiko, "X . . x X . . x X . . x X . x x", 0.75f},
           {kHyoshigi, ". . . . x . . . . . . . x . . .", 0.6f},
           {kShamisen,
            "-5 . -3 -2 0 . -2 . -5 . -3 -2 -1 . -2 . | -4 . -2 -1 1 . -1 . -4 . -2 -1 0 . -1 . | "
            "-3 . -1 0 2 . 0 . -3 . -1 0 1 . 0 . | -2 . 0 1 3 . 1 . 0 . -2 . -3 . -4 .",
            0.6f},
           {kFlute,
            "5 - - - 7 - - - 8 - 7 - 6 - 5 - | 6 - - - 8 - - - 9 - 8 - 7 - 6 - | "
            "7 - - - 9 - - - 10 - 9 - 8 - 7 - | 8 - - - 7 - 6 - 5 - - - - - . .",
            0.38f},
           {kBass, "-10 . -10 . -10 . -10 . -10 . -10 . -8 . -7 .", 0.6f},
           {kSho,
            "-5 - - - - - - - - - - - - - - - | -4 - - - - - - - - - - - - - - - | "
            "-3 - - - - - - - - - - - - - - - | -2 - - - - - - - - - - - - - - -",
            0.11f}}};
}

// By music number: 0 hub, 1 battle, then the story's moods, 11 bosses, 12 the final battle.
std::vector<Track> Tracks() {
  return {HubTrack(),    BattleTrack(), EverydayTrack(), TensionTrack(), FarewellTrack(),
          OniTrack(),    MerryTrack(),  SealingTrack(),  SnowTrack(),    ThunderTrack(),
          DarkTrack(),   BossTrack(),   FinalTrack()};
}

// clang-format on

}  // namespace

SoundBank MakeSoundBank() {
  SoundBank bank;
  bank.HubSE = Effects("hub_se_", HubRecipes());
  bank.BattleSE = Effects("battle_se_", BattleRecipes());
  bank.CharacterSE = Effects("chara_se_", CharacterRecipes());
  bank.EnemySE = Effects("enemy_se_", EnemyRecipes());
  const std::vector<Track> tracks = Tracks();
  for (size_t i = 0; i < tracks.size(); ++i) bank.BGM.push_back(Music("bgm_" + std::to_string(i), tracks[i]));
  return bank;
}

}  // namespace kagura
