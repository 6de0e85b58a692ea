#include "content/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kagura::synth {
namespace {

constexpr float kInvRate = 1.f / float(kRate);
constexpr float kTwoPi = 6.2831853f;

// sin(2π·phase) for a phase in [0, 1): a parabola with a correction term,
// within about 0.1 % of the true sine, and plain arithmetic that vectorizes.
float FastSin(float phase) {
  const float x = 1.f - 2.f * phase;  // sin(2πp) = sin(πx)
  const float y = 4.f * x * (1.f - std::fabs(x));
  return 0.225f * (y * std::fabs(y) - y) + y;
}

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
      AddScaled(data_ + index_, block, span, 1.f);
      index_ += span;
      block += span;
      m -= span;
    }
    return true;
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

}  // namespace

int Samples(float seconds) { return int(seconds * float(kRate) + 0.5f); }

void Noise::Fill(float* __restrict out) {
  uint32_t lanes[4];
  for (uint32_t& lane : lanes) lane = Scramble(state_ = Step(state_));
  for (int i = 0; i < kBlock; i += 4) {
    for (int k = 0; k < 4; ++k) {
      lanes[k] = Step(lanes[k]);
      out[i + k] = ToUnit(lanes[k]);
    }
  }
}

// Sets a stream off far from its neighbours (never at 0, where xorshift stays).
uint32_t Noise::Scramble(uint32_t s) {
  s = (s ^ (s >> 16)) * 0x45d9f3bu;
  s = (s ^ (s >> 16)) * 0x45d9f3bu;
  s ^= s >> 16;
  return s != 0 ? s : 1u;
}

uint32_t SeedOf(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

Tones Cat(std::initializer_list<Tones> parts) {
  Tones out;
  for (const Tones& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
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

std::vector<float> Render(const Tones& tones, Noise& noise) {
  float end = 0.f;
  for (const Tone& t : tones) end = std::max(end, t.at + t.len);
  Mix mix{std::vector<float>(Samples(end)), false};
  for (const Tone& t : tones) RenderTone(mix, t, noise);
  return std::move(mix.data);
}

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

ClipRef Finish(std::string name, const Mix& mix, float peakLevel, float rmsLevel) {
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

// clang-format off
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

Tones Clink(float at, float freq, float gain, float decay) {
  static constexpr float kRatio[] = {1.f, 1.59f, 2.14f, 2.65f, 3.91f};
  Tones out;
  for (int i = 0; i < 5; ++i) {
    const float d = decay / (1.f + 0.4f * float(i));
    out.push_back({.at = at, .len = d * 5.f, .freq = freq * kRatio[i], .gain = gain / float(i + 1),
                   .decay = d, .sustain = 0.f, .release = d});
  }
  return out;
}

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

Tone Swish(float at, float len, float from, float to, float gain) {
  return {.wave = kNoise, .at = at, .len = len, .freq = float(kRate), .gain = gain, .attack = 0.004f,
          .decay = len / 3.f, .sustain = 0.f, .release = len / 4.f, .cutoff = from, .cutoffEnd = to};
}

Tone Whoosh(float at, float len, float from, float to, float gain) {
  return {.wave = kNoise, .at = at, .len = len, .freq = float(kRate), .gain = gain, .attack = len * 0.45f,
          .decay = len * 0.2f, .sustain = 0.f, .release = len * 0.2f, .cutoff = from, .cutoffEnd = to};
}

Tones Thump(float at, float freq, float len, float gain) {
  return {{.at = at, .len = len, .freq = freq * 2.f, .freqEnd = freq * 0.5f, .gain = gain, .decay = len / 4.f,
           .sustain = 0.f, .release = len / 4.f},
          {.wave = kNoise, .at = at, .len = 0.05f, .freq = float(kRate), .gain = gain * 0.5f, .decay = 0.012f,
           .sustain = 0.f, .release = 0.02f, .cutoff = 1600.f}};
}

Tones Boom(float at, float len, float gain) {
  return {{.at = at, .len = len, .freq = 95.f, .freqEnd = 30.f, .gain = gain, .decay = len / 3.f,
           .sustain = 0.f, .release = len / 3.f},
          {.wave = kNoise, .at = at, .len = len, .freq = float(kRate), .gain = gain, .attack = 0.005f,
           .decay = len / 3.f, .sustain = 0.f, .release = len / 3.f, .cutoff = 4000.f, .cutoffEnd = 120.f}};
}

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
// clang-format on

}  // namespace kagura::synth
