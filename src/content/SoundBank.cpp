#include "content/SoundBank.h"

#include <string>

#include "content/EmbeddedData.h"
#include "content/Music.h"
#include "content/SoundEffects.h"

namespace kagura {
namespace {

// Track no from its score, "music/NN.json"; a missing or broken score plays
// nothing rather than moving the tracks after it to the wrong numbers.
ClipRef MusicTrack(int no) {
  const std::string path = std::string("music/") + (no < 10 ? "0" : "") + std::to_string(no) + ".json";
  const auto text = EmbeddedFile(path);
  const auto score = text ? synth::ParseScore(*text, no) : std::nullopt;
  return score ? synth::RenderMusic("bgm_" + std::to_string(no), *score) : nullptr;
}

}  // namespace

SoundBank MakeSoundBank() {
  SoundBank bank;
  bank.HubSE = synth::EffectClips("hub_se_", synth::HubRecipes());
  bank.BattleSE = synth::EffectClips("battle_se_", synth::BattleRecipes());
  bank.CharacterSE = synth::EffectClips("chara_se_", synth::CharacterRecipes());
  bank.EnemySE = synth::EffectClips("enemy_se_", synth::EnemyRecipes());
  for (int no = 0; no < kMusicTracks; ++no) bank.BGM.push_back(MusicTrack(no));
  return bank;
}

}  // namespace kagura
