/*
 * Assembles the bank as named clips whose samples are not made yet. MakeSoundBank asks for the
 * effect recipes and parses the scores up front; each list entry then passes through Deferred,
 * which stores a closure holding its own copy of the recipe or score. Rendering happens only when
 * that closure runs.
 */
#include "content/SoundBank.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/EmbeddedData.h"
#include "content/Music.h"
#include "content/SoundEffects.h"

namespace kagura {
namespace {

// A clip named now and synthesized when it first plays.
ClipRef Deferred(std::string name, bool loop, std::function<ClipRef(const std::string&)> render) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = synth::kRate;
  clip->loop = loop;
  // The parameter name was moved from above, so the capture reads clip->name. A render that
  // returns null yields an empty sample vector, so the caller gets silence instead of a null
  // dereference.
  clip->make = [name = clip->name, render = std::move(render)] {
    ClipRef made = render(name);
    return made ? made->Samples() : std::vector<int16_t>{};
  };
  return clip;
}

// Track no from its score, "music/NN.json"; a missing or broken score plays
// nothing rather than moving the tracks after it to the wrong numbers.
ClipRef MusicTrack(int no) {
  const std::string path = std::string("music/") + (no < 10 ? "0" : "") + std::to_string(no) + ".json";
  const auto text = EmbeddedFile(path);
  auto score = text ? synth::ParseScore(*text, no) : std::nullopt;
  if (!score) return nullptr;
  return Deferred("bgm_" + std::to_string(no), true,
                  [score = std::move(*score)](const std::string& name) { return synth::RenderMusic(name, score); });
}

// The clip's number is its place in recipes, so the fourth battle recipe becomes "battle_se_3".
std::vector<ClipRef> Effects(const std::string& prefix, const std::vector<synth::Tones>& recipes) {
  std::vector<ClipRef> out;
  for (size_t i = 0; i < recipes.size(); ++i)
    out.push_back(Deferred(prefix + std::to_string(i), false,
                           [tones = recipes[i]](const std::string& name) { return synth::EffectClip(name, tones); }));
  return out;
}

}  // namespace

SoundBank MakeSoundBank() {
  SoundBank bank;
  bank.HubSE = Effects("hub_se_", synth::HubRecipes());
  bank.BattleSE = Effects("battle_se_", synth::BattleRecipes());
  bank.CharacterSE = Effects("chara_se_", synth::CharacterRecipes());
  bank.EnemySE = Effects("enemy_se_", synth::EnemyRecipes());
  for (int no = 0; no < kMusicTracks; ++no) bank.BGM.push_back(MusicTrack(no));
  return bank;
}

}  // namespace kagura
