/*
 * Plays music on one source and effects on another, scaling each by a percentage from the save
 * record. The volume is read again on each play, so a changed record takes effect with the next
 * clip.
 */
#include "services/SoundManager.h"

#include "core/SaveJson.h"
#include "platform/AudioSource.h"
#include "platform/World.h"

namespace kagura {

void SoundManager::Start() {
  if (auto* o = world().FindWithTag("GameController")) SaveJsonScript = RefTo(o->GetComponent<SaveJson>());
}

// Prefers the reference stored by Start and otherwise searches the world, so a volume can be read
// before Start has run.
SaveJson* SoundManager::save() {
  if (auto s = SaveJsonScript.lock()) return s.get();
  return SaveJson::Of(world());
}

// A volume list entry in percent as 0..1; 1 when the record has none.
static float Volume(SaveJson* s, size_t index) {
  if (!s || index >= s->SaveDataClass.AudioVol.size()) return 1.f;
  return float(s->SaveDataClass.AudioVol[index]) / 100.f;
}

void SoundManager::BGMAutioStart(const ClipRef& bgmaudioclip) {
  auto source = BGMAudioSource.lock();
  if (!source) return;
  source->Stop();
  source->volume = Volume(save(), 0);
  source->clip = bgmaudioclip;
  source->Play();
}

void SoundManager::SEAudioOneShot(const ClipRef& seaudioclip) {
  auto source = SEAudioSource.lock();
  if (!source) return;
  source->clip = seaudioclip;
  if (seaudioclip) source->PlayOneShot(seaudioclip, Volume(save(), 1));
}

// The sign is tested before the cast, because -1 as size_t would be a huge index.
ClipRef SoundManager::At(const std::vector<ClipRef>& list, int index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

}  // namespace kagura
