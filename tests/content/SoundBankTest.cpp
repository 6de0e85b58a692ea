/*
 * These tests build the game's sound bank once and measure the finished samples: list sizes and
 * names, loudness, length, brightness and how the music loops. A second group feeds small score
 * texts to the parser and checks which notes come out and which texts are refused. The last group
 * renders such scores to clips and measures pitch and energy, so the path from text to sound is
 * tested without the game's own tracks. The helpers that return clips share one bank, and no test
 * changes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/EmbeddedData.h"
#include "content/Music.h"
#include "content/SoundBank.h"

namespace kagura {
namespace {

// Building the bank costs a little, so the tests share one.
const SoundBank& Bank() {
  // Built on the first call and kept until the program ends, so the pointers that Lists() takes
  // into it stay valid from test to test.
  static const SoundBank bank = MakeSoundBank();
  return bank;
}

// One list of the bank with what it is expected to hold. The clips pointer refers into the shared
// bank and owns nothing; the prefix plus an index gives a clip's name.
struct List {
  const char* prefix;
  const std::vector<ClipRef>* clips;
  size_t size;
  bool music;
};

std::vector<List> Lists() {
  // The sizes are written out here and not read from the vectors, since otherwise the size test
  // would compare each list with itself. Together they make 68 clips.
  const SoundBank& b = Bank();
  return {{"hub_se_", &b.HubSE, 6, false},
          {"battle_se_", &b.BattleSE, 18, false},
          {"chara_se_", &b.CharacterSE, 27, false},
          {"enemy_se_", &b.EnemySE, 4, false},
          {"bgm_", &b.BGM, 13, true}};
}

std::vector<ClipRef> AllClips() {
  // Clips come out in the order of Lists(), which the test that compares two builds relies on.
  std::vector<ClipRef> all;
  for (const List& l : Lists()) all.insert(all.end(), l.clips->begin(), l.clips->end());
  return all;
}

int Peak(const AudioClip& clip) {
  int peak = 0;
  // Widening to int first matters for -32768, whose absolute value 32768 does not fit in 16 bits.
  for (int16_t s : clip.Samples()) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

TEST(SoundBankTest, ListsHaveTheirSizesAndNames) {
  for (const List& l : Lists()) {
    // An assertion and not an expectation, because the loop below indexes up to the expected size
    // and would run past the end of a shorter list.
    ASSERT_EQ(l.clips->size(), l.size) << l.prefix;
    for (size_t i = 0; i < l.size; ++i) {
      const ClipRef& clip = (*l.clips)[i];
      ASSERT_NE(clip, nullptr) << l.prefix << i;
      EXPECT_EQ(clip->name, l.prefix + std::to_string(i));
      EXPECT_EQ(clip->sampleRate, 22050) << clip->name;
    }
  }
}

TEST(SoundBankTest, EveryClipIsAudibleAndNeverClipped) {
  for (const ClipRef& clip : AllClips()) {
    ASSERT_FALSE(clip->Samples().empty()) << clip->name;
    // 8000 is about a quarter of the 16-bit full scale of 32767.
    EXPECT_GT(Peak(*clip), 8000) << clip->name;
    // Full scale may be touched, but never held: that would be a clipped wave.
    int run = 0, longest = 0, atFull = 0;
    for (int16_t s : clip->Samples()) {
      const bool full = s >= 32767 || s <= -32767;
      // The samples 32767, 32767, 100, -32767 give runs of 1, 2, 0 and 1: the longest is 2, which
      // passes, while atFull counts 3.
      run = full ? run + 1 : 0;
      longest = std::max(longest, run);
      atFull += full;
    }
    EXPECT_LE(longest, 2) << clip->name;
    // At most one sample in a thousand may touch full scale. A clip of one second, 22050 samples,
    // may have 22 of them: 22000 is within 22050 but 23000 is not.
    EXPECT_LE(atFull * 1000, int(clip->Samples().size())) << clip->name;
  }
}

TEST(SoundBankTest, NoTwoClipsAreTheSame) {
  const std::vector<ClipRef> all = AllClips();
  std::set<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    // The insertion reports false when the name is already in the set, so a duplicate fails here.
    EXPECT_TRUE(names.insert(all[i]->name).second) << all[i]->name;
    // Starting at i + 1 compares each pair once and never a clip with itself.
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i]->Samples(), all[j]->Samples()) << all[i]->name << " and " << all[j]->name;
    }
  }
}

TEST(SoundBankTest, EffectsAreShortOneShotsThatStartAndEndQuietly) {
  for (const List& l : Lists()) {
    // Music is left out because it loops and runs longer; it has its own test for the join between
    // its end and its start.
    if (l.music) continue;
    for (const ClipRef& clip : *l.clips) {
      EXPECT_FALSE(clip->loop) << clip->name;
      EXPECT_LT(clip->Seconds(), 2.f) << clip->name;
      // A clip cut off mid-sound clicks when it starts or stops.
      EXPECT_LT(std::abs(int(clip->Samples().front())), 1000) << clip->name;
      EXPECT_LT(std::abs(int(clip->Samples().back())), 1000) << clip->name;
    }
  }
}

// Sign changes per second: a rough measure of how bright a sound is.
float CrossingsPerSecond(const AudioClip& clip) {
  // A pure tone crosses zero twice a cycle, so it reads about twice its frequency: 300 Hz gives
  // about 600. Zero counts as positive, so a stretch of silence adds no crossings.
  int crossings = 0;
  for (size_t i = 1; i < clip.Samples().size(); ++i)
    crossings += (clip.Samples()[i] >= 0) != (clip.Samples()[i - 1] >= 0);
  return float(crossings) / clip.Seconds();
}

// The game plays effects by index, so each index must keep its character.
TEST(SoundBankTest, EffectsSoundLikeWhatTheyAreUsedFor) {
  const SoundBank& b = Bank();
  // The bounds are deliberately wide, so a sound can be retuned but not swapped for one of another
  // character. A minimum of 0 or a maximum of 1e9 leaves that side open.
  struct Case {
    const char* use;
    ClipRef clip;
    float minSeconds, maxSeconds, minCrossings, maxCrossings;
  };
  const Case cases[] = {
      {"tap: a short click", b.HubSE[0], 0.f, 0.1f, 1000.f, 1e9f},
      {"refused: a low buzz", b.HubSE[1], 0.1f, 0.5f, 0.f, 600.f},
      {"coins: a bright chime", b.HubSE[3], 0.2f, 1.f, 2000.f, 1e9f},
      {"level up: a fanfare", b.BattleSE[7], 1.f, 2.f, 1000.f, 1e9f},
      {"all down: a long falling phrase", b.BattleSE[17], 1.5f, 2.f, 0.f, 2000.f},
      {"sword cut: a quick bright swish", b.CharacterSE[0], 0.05f, 0.3f, 2000.f, 1e9f},
      {"big explosion: a deep boom", b.CharacterSE[16], 0.6f, 2.f, 0.f, 600.f},
      {"enemy hit: a dull thump", b.EnemySE[0], 0.05f, 0.4f, 0.f, 600.f},
  };
  for (const Case& c : cases) {
    EXPECT_GE(c.clip->Seconds(), c.minSeconds) << c.use;
    EXPECT_LE(c.clip->Seconds(), c.maxSeconds) << c.use;
    EXPECT_GE(CrossingsPerSecond(*c.clip), c.minCrossings) << c.use;
    EXPECT_LE(CrossingsPerSecond(*c.clip), c.maxCrossings) << c.use;
  }
}

TEST(SoundBankTest, MusicLoopsSeamlessly) {
  for (const ClipRef& clip : Bank().BGM) {
    EXPECT_TRUE(clip->loop) << clip->name;
    EXPECT_GE(clip->Seconds(), 3.f) << clip->name;
    EXPECT_LE(clip->Seconds(), 12.5f) << clip->name;
    // Jumping from the last sample back to the first is no bigger a step
    // than the music takes anywhere inside the track.
    const std::vector<int16_t>& s = clip->Samples();
    int largestStep = 0;
    // The difference of two 16-bit samples is computed as an int, so even a jump from one extreme
    // to the other does not overflow.
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // A last sample of 500 and a first of 480 make a step of 20 at the loop point; that passes as
    // long as some neighbouring samples inside the track differ by 20 or more.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << clip->name;
  }
}

// --- Scores

// The text of a score file: a head of its fields, then the given parts.
std::string ScoreText(
    const std::string& parts,
    const std::string& head = R"("no": 0, "scale": "yo", "root": 220, "bpm": 120, "stepsPerBeat": 2)") {
  // The parts go into the array as they are, so a caller giving several must write the commas, and
  // an empty string gives an empty array. The default head makes a step last a quarter second: 120
  // beats a minute is half a second a beat, with two steps in each.
  return "{" + head + R"(, "parts": [)" + parts + "]}";
}

TEST(SoundBankTest, EveryTrackIsReadFromItsOwnScoreFile) {
  for (int no = 0; no < kMusicTracks; ++no) {
    // The number is padded to two digits, so track 3 is music/03.json and track 12 is
    // music/12.json.
    const std::string path = std::string("music/") + (no < 10 ? "0" : "") + std::to_string(no) + ".json";
    const auto text = EmbeddedFile(path);
    ASSERT_TRUE(text.has_value()) << path;
    EXPECT_TRUE(synth::ParseScore(*text, no).has_value()) << path;
    // The same text asked for under the next number must fail, which ties a file's own number to
    // its name: a score copied to another track's file is noticed.
    EXPECT_FALSE(synth::ParseScore(*text, no + 1).has_value()) << path << " read as another track";
  }
}

TEST(SoundBankTest, ANoteHeldOverABarLineIsOneNoteAndXIsAnAccentedHit) {
  // The bars join into ten steps: five, then three, then two. The doubled space adds no step. A
  // lone minus holds the note before it, while a minus with a digit is a degree below the root.
  const auto score = synth::ParseScore(
      ScoreText(R"({"instrument": "koto", "gain": 0.5, "bars": ["0 - - . 2", "- x  X", "-7 -"]})"), 0);
  ASSERT_TRUE(score.has_value());
  ASSERT_EQ(score->parts.size(), 1u);
  const synth::ScorePart& part = score->parts[0];
  EXPECT_EQ(part.inst, synth::Inst::kKoto);
  EXPECT_FLOAT_EQ(part.gain, 0.5f);
  EXPECT_EQ(part.steps, 10);
  struct Expected {
    int step, steps, degree;
    bool accent;
  };
  // The 2 at step 4 is held by the minus that opens the next bar, hence two steps across the bar
  // line. The dot at step 3 ends the first note and makes none of its own. Both hits have degree 0
  // and differ only in the accent.
  const Expected expected[] = {
      {0, 3, 0, false}, {4, 2, 2, false}, {6, 1, 0, false}, {7, 1, 0, true}, {8, 2, -7, false}};
  ASSERT_EQ(part.notes.size(), std::size(expected));
  for (size_t i = 0; i < part.notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(part.notes[i].step, expected[i].step);
    EXPECT_EQ(part.notes[i].steps, expected[i].steps);
    EXPECT_EQ(part.notes[i].degree, expected[i].degree);
    EXPECT_EQ(part.notes[i].accent, expected[i].accent);
  }
}

TEST(SoundBankTest, ABrokenScoreIsRefusedWhole) {
  const std::string good = R"({"instrument": "flute", "gain": 0.4, "bars": ["0 - 2 ."]})";
  std::string rests;  // 300 steps of a quarter second
  for (int i = 0; i < 300; ++i) rests += ". ";
  // Each text is meant to be sound apart from the fault named beside it, so a refusal can be put
  // down to that fault. The part with no steps follows a good one, which shows that one bad part
  // refuses the whole score.
  const struct {
    const char* fault;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"no\": 0,"},
      {"unknown scale", ScoreText(good, R"("no": 0, "scale": "major", "root": 220, "bpm": 120, "stepsPerBeat": 2)")},
      {"no root", ScoreText(good, R"("no": 0, "scale": "yo", "bpm": 120, "stepsPerBeat": 2)")},
      {"tempo 0", ScoreText(good, R"("no": 0, "scale": "yo", "root": 220, "bpm": 0, "stepsPerBeat": 2)")},
      {"no steps per beat", ScoreText(good, R"("no": 0, "scale": "yo", "root": 220, "bpm": 120, "stepsPerBeat": 0)")},
      {"no parts", ScoreText("")},
      {"unknown instrument", ScoreText(R"({"instrument": "violin", "gain": 0.4, "bars": ["0"]})")},
      {"negative gain", ScoreText(R"({"instrument": "flute", "gain": -1, "bars": ["0"]})")},
      {"a bar that is no text", ScoreText(R"({"instrument": "flute", "gain": 0.4, "bars": [3]})")},
      {"a part with no steps", ScoreText(good + R"(, {"instrument": "koto", "gain": 0.4, "bars": [""]})")},
      {"a stray token", ScoreText(R"({"instrument": "flute", "gain": 0.4, "bars": ["0 - 2b ."]})")},
      {"an old bar mark", ScoreText(R"({"instrument": "flute", "gain": 0.4, "bars": ["0 | 2"]})")},
      {"a degree out of range", ScoreText(R"({"instrument": "flute", "gain": 0.4, "bars": ["0 40"]})")},
      {"a loop of minutes", ScoreText(R"({"instrument": "flute", "gain": 0.4, "bars": [")" + rests + R"("]})")},
  };
  // The control case: if the good part were refused too, the refusals below would prove nothing.
  EXPECT_TRUE(synth::ParseScore(ScoreText(good), 0).has_value()) << "the good part alone is a score";
  for (const auto& c : cases) EXPECT_FALSE(synth::ParseScore(c.text, 0).has_value()) << c.fault;
}

// The clip of a score made of the given parts, or nullptr.
ClipRef RenderScore(const std::string& parts, const std::string& scale = "yo") {
  // Only the scale varies; the root of 220 Hz and the quarter-second step are the same as in the
  // default head. A refused score gives nullptr, so callers assert on the result before using it.
  const auto score = synth::ParseScore(
      ScoreText(parts, R"("no": 0, "scale": ")" + scale + R"(", "root": 220, "bpm": 120, "stepsPerBeat": 2)"), 0);
  return score ? synth::RenderMusic("test", *score) : nullptr;
}

// The pitch of a steady tone between two times, from its zero crossings.
float PitchBetween(const AudioClip& clip, float from, float to) {
  const size_t a = size_t(from * float(clip.sampleRate)), b = size_t(to * float(clip.sampleRate));
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += (clip.Samples()[i] >= 0) != (clip.Samples()[i - 1] >= 0);
  // Two crossings make one cycle. At 220 Hz a window of 1.4 s holds about 616 crossings, and 616 /
  // 2 / 1.4 is 220 again. The window must lie inside the clip and must not be empty.
  return float(crossings) / 2.f / (to - from);
}

TEST(SoundBankTest, ADegreeSoundsItsStepOfTheScale) {
  const struct {
    const char* scale;
    int degree;
    int semitones;  // above the root of 220 Hz
  } cases[] = {{"yo", 0, 0}, {"yo", 2, 5}, {"yo", 4, 9}, {"yo", 5, 12}, {"yo", -1, -3}, {"in", 1, 1}, {"iwato", 3, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scale) + " " + std::to_string(c.degree));
    // A flute holding one note through the whole two-second loop.
    const ClipRef clip = RenderScore(
        R"({"instrument": "flute", "gain": 0.5, "bars": [")" + std::to_string(c.degree) + R"( - - - - - - -"]})",
        c.scale);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loop);
    // Eight steps of a quarter second make two seconds, at 22050 samples each.
    EXPECT_EQ(clip->Samples().size(), 2u * 22050u);
    // Five semitones above 220 Hz is about 293.7 Hz. The 1% tolerance is far narrower than a
    // semitone, which is about 6%, so a neighbouring note cannot pass. The window from 0.3 to 1.7
    // s keeps clear of the note's start and of the loop's join.
    const float expected = 220.f * std::exp2(float(c.semitones) / 12.f);
    EXPECT_NEAR(PitchBetween(*clip, 0.3f, 1.7f), expected, expected * 0.01f);
  }
}

float RmsBetween(const AudioClip& clip, float from, float to) {
  // The sum is kept in double because one squared sample can reach about a billion, and a float
  // would lose the small ones added after it.
  double sum = 0.0;
  const size_t a = size_t(from * float(clip.sampleRate)), b = size_t(to * float(clip.sampleRate));
  for (size_t i = a; i < b; ++i) sum += double(clip.Samples()[i]) * double(clip.Samples()[i]);
  return float(std::sqrt(sum / double(b - a)));
}

TEST(SoundBankTest, APartShorterThanTheTrackRepeats) {
  // Eight steps of a quarter second in all; the koto plucks at the start of its part.
  const std::string bed = R"(, {"instrument": "sho", "gain": 0.1, "bars": ["0 - - - - - - -"]})";
  const ClipRef repeating = RenderScore(R"({"instrument": "koto", "gain": 0.8, "bars": ["0 . . ."]})" + bed);
  const ClipRef once = RenderScore(R"({"instrument": "koto", "gain": 0.8, "bars": ["0 . . . . . . ."]})" + bed);
  ASSERT_NE(repeating, nullptr);
  ASSERT_NE(once, nullptr);
  ASSERT_EQ(repeating->Samples().size(), once->Samples().size());
  // The second pluck, one second in.
  EXPECT_GT(RmsBetween(*repeating, 1.f, 1.1f), 3.f * RmsBetween(*once, 1.f, 1.1f));
  // The tenth of a second just before must be much quieter, so the energy found is a new pluck and
  // not the first one still sounding.
  EXPECT_GT(RmsBetween(*repeating, 1.f, 1.1f), 3.f * RmsBetween(*repeating, 0.85f, 0.95f));
}

TEST(SoundBankTest, SameClipsOnEveryBuild) {
  const SoundBank again = MakeSoundBank();
  const std::vector<ClipRef> first = AllClips();
  std::vector<ClipRef> second;
  // The lists must be taken in the same order as in Lists(), since the clips of the two builds are
  // compared by position.
  for (const auto* list : {&again.HubSE, &again.BattleSE, &again.CharacterSE, &again.EnemySE, &again.BGM}) {
    second.insert(second.end(), list->begin(), list->end());
  }
  ASSERT_EQ(first.size(), second.size());
  // The match is sample for sample, so noise drawn from an unseeded source, or state left over
  // from the first build, would show up here.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->Samples(), second[i]->Samples()) << first[i]->name;
}

}  // namespace
}  // namespace kagura
