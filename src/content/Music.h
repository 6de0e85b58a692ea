#pragma once
// The music: a small step sequencer over Japanese pentatonic scales that
// renders a score into one seamless loop. The scores are data, one file per
// track ("music/00.json" …):
//
//   {"no": 1, "title": "…", "scale": "in", "root": 329.63, "bpm": 132, "stepsPerBeat": 4,
//    "parts": [{"instrument": "taiko", "gain": 0.68, "bars": ["X . . x . . x .", …]}, …]}
//
// scale: "in", "yo", "hirajoshi" or "iwato"; root: the pitch of degree 0 in
// Hz. Each bar is a row of tokens, one per step: a scale degree (0 the root,
// 5 an octave up, negative below), "x" or "X" (accented) for a hit, "." a
// rest, "-" holding the note before. A part shorter than the track repeats.
// Instruments: koto, shamisen (plucked), flute, sho, bass, rin, kane
// (pitched), taiko, tsuzumi, hyoshigi (drums, whatever their token).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace kagura::synth {

enum class Inst { kKoto, kShamisen, kFlute, kSho, kBass, kTaiko, kTsuzumi, kHyoshigi, kRin, kKane };

struct Note {
  int step;    // first step
  int steps;   // length in steps
  int degree;  // scale degree
  bool accent;
};

struct ScorePart {
  Inst inst;
  float gain;
  std::vector<Note> notes;
  int steps = 0;  // the part's length, after which it repeats
};

struct Score {
  std::array<int, 5> scale;  // semitones above the root
  float rootHz;
  float bpm;
  int stepsPerBeat;
  std::vector<ScorePart> parts;
};

// The score in a file meant to be track no. A file that is not that shape in
// any part, or names another track, gives nullopt: a wrong note or a missing
// part would be heard in every loop.
std::optional<Score> ParseScore(std::string_view json, int no);
// The looping clip of a score, brought to the music's common loudness.
ClipRef RenderMusic(std::string name, const Score& score);

}  // namespace kagura::synth
