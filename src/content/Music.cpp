/*
 * Turns the JSON text of a score into a checked Score, then mixes that score into one looping
 * clip. ParseScore reads the header fields and passes each part to ParsePart, where AddBar splits
 * the bars into tokens and AddStep turns them into notes placed by step. RenderMusic sizes the mix
 * to the longest part, repeats the shorter parts across it and adds each note with its tail
 * wrapped round the end. The notes come from a NoteCache that lasts for one render and shares a
 * single Noise with every instrument, so the order in which new notes are met affects the sound.
 */
#include "content/Music.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/Synth.h"

namespace kagura::synth {
namespace {

using enum Inst;
using nlohmann::json;

// Music is brought to a common loudness (RMS) so that no track jumps out,
// unless that would push its peak too high.
constexpr float kMusicPeak = 0.85f;
constexpr float kMusicRms = 0.11f;
// Beyond four octaves from the root a degree is a slip of the pen, and so is
// a loop longer than a minute.
constexpr int kMaxDegree = 20;
constexpr float kMaxSeconds = 60.f;

struct NamedScale {
  std::string_view name;
  std::array<int, 5> semitones;
};
// Offsets stay below 12 because FreqOf adds the octave itself: degree 5 is entry 0 again, 12
// semitones up.
constexpr NamedScale kScales[] = {{"in", {0, 1, 5, 7, 8}},  // miyako-bushi
                                  {"yo", {0, 2, 5, 7, 9}},
                                  {"hirajoshi", {0, 2, 3, 7, 8}},
                                  {"iwato", {0, 1, 5, 6, 10}}};

constexpr std::pair<std::string_view, Inst> kInstruments[] = {
    {"koto", kKoto},   {"shamisen", kShamisen}, {"flute", kFlute},       {"sho", kSho}, {"bass", kBass},
    {"taiko", kTaiko}, {"tsuzumi", kTsuzumi},   {"hyoshigi", kHyoshigi}, {"rin", kRin}, {"kane", kKane}};

// --- Reading a score

std::optional<std::string_view> TextAt(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return std::nullopt;
  // The view points into the document's own string, so it must not outlive the parsed JSON.
  return std::string_view(it->get_ref<const std::string&>());
}

// A finite number at least `least`, and above it unless `orEqual`.
std::optional<float> NumberAt(const json& o, const char* key, float least, bool orEqual) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return std::nullopt;
  // The tests run on the float, not the double, so a positive number so small that it becomes 0 is
  // refused wherever 0 is.
  const float v = float(it->get<double>());
  if (!std::isfinite(v) || v < least || (v == least && !orEqual)) return std::nullopt;
  return v;
}

std::optional<int> IntegerAt(const json& o, const char* key) {
  auto it = o.find(key);
  // A number written with a decimal point, such as 4.0, is not an integer here and is refused.
  if (it == o.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

// One step of a bar added to its part; false for a token that is none of the kinds.
bool AddStep(std::string_view token, ScorePart& part, bool& sounding) {
  if (token == "-") {
    // While sounding is true a note has already been pushed, so back() is valid. After a rest, or
    // at the very start, "-" just passes as a silent step.
    if (sounding) ++part.notes.back().steps;
  } else if (token == ".") {
    sounding = false;
  } else if (token == "x" || token == "X") {
    // A hit is stored as degree 0, so on a pitched instrument "x" plays the root.
    part.notes.push_back({part.steps, 1, 0, token == "X"});
    sounding = true;
  } else {
    int degree = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), degree);
    // The whole token must be consumed, so "3a" fails, as does "+3", since from_chars takes no
    // plus sign. "-3" gets here because the hold token is a lone "-".
    if (error != std::errc() || end != token.data() + token.size() || std::abs(degree) > kMaxDegree) return false;
    part.notes.push_back({part.steps, 1, degree, false});
    sounding = true;
  }
  ++part.steps;
  return true;
}

// A held note runs on into the next bar, as a tie does.
bool AddBar(std::string_view bar, ScorePart& part, bool& sounding) {
  size_t i = 0;
  while (i < bar.size()) {
    if (bar[i] == ' ') {
      ++i;
      continue;
    }
    // find gives npos for the last token, which min turns into the end of the bar.
    const size_t end = std::min(bar.find(' ', i), bar.size());
    if (!AddStep(bar.substr(i, end - i), part, sounding)) return false;
    i = end;
  }
  return true;
}

std::optional<ScorePart> ParsePart(const json& p) {
  if (!p.is_object()) return std::nullopt;
  const auto name = TextAt(p, "instrument");
  // A missing or non-text name matches no entry, so it ends up at end() just as an unknown name
  // does.
  const auto inst = std::find_if(std::begin(kInstruments), std::end(kInstruments),
                                 [&](const auto& i) { return name && i.first == *name; });
  const auto gain = NumberAt(p, "gain", 0.f, true);
  auto bars = p.find("bars");
  if (inst == std::end(kInstruments) || !gain || bars == p.end() || !bars->is_array()) return std::nullopt;
  ScorePart part{inst->second, *gain, {}, 0};
  // Declared outside the loop over the bars, so that a "-" opening a bar can lengthen the last
  // note of the bar before.
  bool sounding = false;
  for (const json& bar : *bars) {
    if (!bar.is_string() || !AddBar(bar.get_ref<const std::string&>(), part, sounding)) return std::nullopt;
  }
  // RenderMusic repeats a part by its length, so a part without steps is refused. One made of
  // rests alone is accepted.
  if (part.steps == 0) return std::nullopt;
  return part;
}

// At 120 beats a minute and 4 steps per beat a step lasts 60 / 120 / 4 = 0.125 s. Both divisors
// must be above zero, which ParseScore checks.
float StepSeconds(const Score& score) { return 60.f / score.bpm / float(score.stepsPerBeat); }

// --- Instruments

float FreqOf(const Score& score, int degree) {
  // Division in C++ rounds toward zero, so negative degrees need their own formula to round down.
  // Degree -1 gives octave -1 and scale entry 4, -5 gives octave -1 and entry 0, and -6 gives
  // octave -2 and entry 4. The index below therefore stays within 0 to 4.
  const int octave = degree >= 0 ? degree / 5 : -((4 - degree) / 5);
  const int semis = score.scale[size_t(degree - 5 * octave)] + 12 * octave;
  return score.rootHz * std::exp2(float(semis) / 12.f);
}

// clang-format off
// A bamboo flute: a sine with a soft octave, breath at the onset.
Tones Flute(float f, float dur) {
  // The floor of 0.15 s is just above the attack and release together, 0.05 + 0.08 = 0.13 s.
  const float len = std::max(dur, 0.15f);
  return {{.len = len, .freq = f, .gain = 0.8f, .attack = 0.05f, .release = 0.08f, .vibHz = 5.f, .vibDepth = 0.006f,
           .chord = 2.f, .chordGain = 0.15f},
          {.wave = kNoise, .len = 0.12f, .freq = float(kRate), .gain = 0.12f, .attack = 0.02f, .decay = 0.04f,
           .sustain = 0.f, .release = 0.04f, .cutoff = f * 3.f}};
}

// The mouth organ of court music: a reedy root and the scale's fifth above.
Tones Sho(const Score& score, int degree, float dur) {
  const float f = FreqOf(score, degree);
  // The second voice is given as a ratio to the root, three degrees up. In the "in" scale degree 0
  // pairs with 7 semitones, a ratio of about 1.5, while degree 3 pairs with 13 - 7 = 6.
  return {{.wave = kSaw, .len = dur, .freq = f, .gain = 0.45f, .attack = 0.25f, .release = 0.3f, .cutoff = 1400.f,
           .chord = FreqOf(score, degree + 3) / f}};
}

Tones Bass(float f, float dur) {
  return {{.wave = kTriangle, .len = std::max(dur, 0.12f), .freq = f, .gain = 1.f, .attack = 0.004f, .decay = 0.3f,
           .sustain = 0.35f, .release = 0.05f}};
}

// A sine falling from 120 to 52 Hz under a short burst of noise. Like the other two drums it takes
// neither pitch nor length, which NoteCache relies on when it shares one rendering.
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

Tones InstrumentTones(const Score& score, Inst inst, int degree, float dur) {
  const float f = FreqOf(score, degree);
  switch (inst) {
    case kFlute:
      return Flute(f, dur);
    case kSho:
      return Sho(score, degree, dur);
    case kBass:
      return Bass(f, dur);
    case kTaiko:
      return Taiko();
    case kTsuzumi:
      return Tsuzumi();
    case kHyoshigi:
      return Hyoshigi();
    case kRin:
      // Neither the rin nor the kane is passed dur, so holding the note does not lengthen it.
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
std::vector<float> RenderNote(const Score& score, Inst inst, int degree, float dur, Noise& noise) {
  // Plucked strings must branch off here, because InstrumentTones has no tones for them. Their dur
  // goes unused.
  if (inst == kKoto || inst == kShamisen) {
    const float f = FreqOf(score, degree);
    Mix mix{RenderPluck(inst == kKoto ? Pluck{f, 1.1f, 0.55f} : Pluck{f, 0.45f, 0.9f}, noise), false};
    if (inst == kShamisen) RenderTone(mix, Swish(0.f, 0.015f, 4000.f, 2000.f, 0.3f), noise);  // the plectrum
    return mix.data;
  }
  return Render(InstrumentTones(score, inst, degree, dur), noise);
}

// Adds a rendered note into a looping mix, wrapping round its end.
void AddLooped(Mix& mix, const std::vector<float>& note, float at, float gain) {
  const size_t size = mix.data.size();
  // The mix must not be empty, or the remainder would divide by zero; RenderMusic returns before
  // that can happen.
  size_t to = size_t(Samples(at)) % size, from = 0;
  while (from < note.size()) {
    // In a mix of 1000 samples, a note of 300 starting at 900 puts 100 samples at the end and the
    // other 200 at the start. A note longer than the whole loop goes round again.
    const size_t span = std::min(size - to, note.size() - from);
    AddScaled(mix.data.data() + to, note.data() + from, int(span), gain);
    from += span;
    to = 0;
  }
}

// Riffs and drum patterns repeat, so each distinct note is rendered once and
// copied after that. Drums sound the same whatever their token; plucked
// strings ring the same whatever their length.
class NoteCache {
 public:
  // Score and noise are held by reference and must outlive the cache.
  NoteCache(const Score& score, Noise& noise) : score_(score), noise_(noise) {}
  const std::vector<float>& Get(Inst inst, const Note& n, float stepSeconds) {
    const bool drum = inst == kTaiko || inst == kTsuzumi || inst == kHyoshigi;
    const bool plucked = inst == kKoto || inst == kShamisen;
    // The accent is left out of the key because it only changes the gain at which RenderMusic
    // mixes the copy in.
    const std::array<int, 3> key = {int(inst), drum ? 0 : n.degree, drum || plucked ? 0 : n.steps};
    auto found = notes_.find(key);
    if (found == notes_.end()) {
      found = notes_.emplace(key, RenderNote(score_, inst, n.degree, float(n.steps) * stepSeconds, noise_)).first;
    }
    // A std::map does not move its entries on insertion, so the reference stays valid while later
    // notes are added.
    return found->second;
  }

 private:
  const Score& score_;
  Noise& noise_;
  std::map<std::array<int, 3>, std::vector<float>> notes_;
};

}  // namespace

std::optional<Score> ParseScore(std::string_view text, int no) {
  const json doc = json::parse(text, nullptr, false);
  // Text that is not valid JSON gives a discarded value instead of an exception, and that is no
  // object. A missing "no" is an empty optional, which differs from every number.
  if (!doc.is_object() || IntegerAt(doc, "no") != no) return std::nullopt;
  const auto scaleName = TextAt(doc, "scale");
  const auto scale = std::find_if(std::begin(kScales), std::end(kScales),
                                  [&](const NamedScale& s) { return scaleName && s.name == *scaleName; });
  const auto root = NumberAt(doc, "root", 0.f, false), bpm = NumberAt(doc, "bpm", 0.f, false);
  const auto perBeat = IntegerAt(doc, "stepsPerBeat");
  auto parts = doc.find("parts");
  if (scale == std::end(kScales) || !root || !bpm || !perBeat || *perBeat < 1 || parts == doc.end() ||
      !parts->is_array() || parts->empty())
    return std::nullopt;
  Score score{scale->semitones, *root, *bpm, *perBeat, {}};
  int total = 0;
  for (const json& p : *parts) {
    auto part = ParsePart(p);
    if (!part) return std::nullopt;
    total = std::max(total, part->steps);
    score.parts.push_back(std::move(*part));
  }
  // The longest part sets the loop's length. At 0.125 s a step, 480 steps make exactly 60 s and
  // still pass.
  if (float(total) * StepSeconds(score) > kMaxSeconds) return std::nullopt;
  return score;
}

ClipRef RenderMusic(std::string name, const Score& score) {
  const float stepSeconds = StepSeconds(score);
  int total = 0;
  for (const ScorePart& part : score.parts) total = std::max(total, part.steps);
  Mix mix{std::vector<float>(Samples(float(total) * stepSeconds)), true};
  // A score with no parts or no steps gives no clip.
  if (mix.data.empty()) return nullptr;
  // The seed is taken from the name here, before the name is moved away in the return.
  Noise noise(SeedOf(name));
  NoteCache cache(score, noise);
  for (const ScorePart& part : score.parts) {
    // A part of zero steps would never advance offset, hence the guard. If the length does not
    // divide the total, the last repeat wraps: 12 steps in a loop of 32 start at 0, 12 and 24, and
    // steps 32 to 35 land on 0 to 3.
    for (int offset = 0; part.steps > 0 && offset < total; offset += part.steps) {
      for (const Note& n : part.notes) {
        // Each start is worked out from the absolute step instead of adding up rounded lengths, so
        // timing errors do not build up along the track.
        AddLooped(mix, cache.Get(part.inst, n, stepSeconds), float(offset + n.step) * stepSeconds,
                  n.accent ? part.gain * 1.4f : part.gain);
      }
    }
  }
  return Finish(std::move(name), mix, kMusicPeak, kMusicRms);
}

}  // namespace kagura::synth
