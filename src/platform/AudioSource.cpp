/*
 * Forwards to the world's audio backend. Playing a non-null clip sets a flag, and stopping or
 * changing the volume reaches the backend's music only while that flag is set.
 */
#include "platform/AudioSource.h"

#include "platform/World.h"

namespace kagura {

void AudioSource::Play() {
  if (!clip) return;
  world().services.audio->PlayMusic(clip, volume);
  playing_ = true;
}

void AudioSource::Stop() {
  if (playing_) world().services.audio->StopMusic();
  playing_ = false;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (playing_) world().services.audio->SetMusicVolume(v);
}

void AudioSource::PlayOneShot(const ClipRef& effect, float volumeScale) {
  if (effect) world().services.audio->PlayEffect(effect, volume * volumeScale);
}

}  // namespace kagura
