#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/SoundBank.h"

namespace kagura {
namespace {

// Building the bank costs a little, so the tests share one.
const SoundBank& Bank() {
  static const SoundBank bank = MakeSoundBank();
  return bank;
}

struct List {
  const char* prefix;
  const std::vector<ClipRef>* clips;
  size_t size;
  bool music;
};

std::vector<List> Lists() {
  const SoundBank& b = Bank();
  return {{"hub_se_", &b.HubSE, 6, false},
          {"battle_se_", &b.BattleSE, 18, false},
          {"chara_se_", &b.CharacterSE, 27, false},
          {"enemy_se_", &b.EnemySE, 4, false},
          {"bgm_", &b.BGM, 13, true}};
}

std::vector<ClipRef> AllClips() {
  std::vector<ClipRef> all;
  for (const List& l : Lists()) all.insert(all.end(), l.clips->begin(), l.clips->end());
  return all;
}

int Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

TEST(SoundBankTest, ListsHaveTheirSizesAndNames) {
  for (const List& l : Lists()) {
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
    ASSERT_FALSE(clip->samples.empty()) << clip->name;
    EXPECT_GT(Peak(*clip), 8000) << clip->name;
    // Full scale may be touched, but never held: that would be a clipped wave.
    int run = 0, longest = 0, atFull = 0;
    for (int16_t s : clip->samples) {
      const bool full = s >= 32767 || s <= -32767;
      run = full ? run + 1 : 0;
      longest = std::max(longest, run);
      atFull += full;
    }
    EXPECT_LE(longest, 2) << clip->name;
    EXPECT_LE(atFull * 1000, int(clip->samples.size())) << clip->name;
  }
}

TEST(SoundBankTest, NoTwoClipsAreTheSame) {
  const std::vector<ClipRef> all = AllClips();
  std::set<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(names.insert(all[i]->name).second) << all[i]->name;
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i]->samples, all[j]->samples) << all[i]->name << " and " << all[j]->name;
    }
  }
}

TEST(SoundBankTest, EffectsAreShortOneShotsThatStartAndEndQuietly) {
  for (const List& l : Lists()) {
    if (l.music) continue;
    for (const ClipRef& clip : *l.clips) {
      EXPECT_FALSE(clip->loop) << clip->name;
      EXPECT_LT(clip->Seconds(), 2.f) << clip->name;
      // A clip cut off mid-sound clicks when it starts or stops.
      EXPECT_LT(std::abs(int(clip->samples.front())), 1000) << clip->name;
      EXPECT_LT(std::abs(int(clip->samples.back())), 1000) << clip->name;
    }
  }
}

// Sign changes per second: a rough measure of how bright a sound is.
float CrossingsPerSecond(const AudioClip& clip) {
  int crossings = 0;
  for (size_t i = 1; i < clip.samples.size(); ++i) crossings += (clip.samples[i] >= 0) != (clip.samples[i - 1] >= 0);
  return float(crossings) / clip.Seconds();
}

// The game plays effects by index, so each index must keep its character.
TEST(SoundBankTest, EffectsSoundLikeWhatTheyAreUsedFor) {
  const SoundBank& b = Bank();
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
    const std::vector<int16_t>& s = clip->samples;
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << clip->name;
  }
}

TEST(SoundBankTest, SameClipsOnEveryBuild) {
  const SoundBank again = MakeSoundBank();
  const std::vector<ClipRef> first = AllClips();
  std::vector<ClipRef> second;
  for (const auto* list : {&again.HubSE, &again.BattleSE, &again.CharacterSE, &again.EnemySE, &again.BGM}) {
    second.insert(second.end(), list->begin(), list->end());
  }
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->samples, second[i]->samples) << first[i]->name;
}

}  // namespace
}  // namespace kagura
