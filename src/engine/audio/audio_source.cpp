/*
 * Play state is kept here as flags and times, and mirrored to the audio system when one is
 * attached. With the clip on the device, the device says whether it still plays; otherwise elapsed
 * unscaled time decides.
 */
#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "platform/audio.h"
#include "platform/reflect.h"

namespace sky {

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("group", &AudioSource::group)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
}

double AudioSource::Now() const {
  return gameObject().world().clock().unscaledTime();
}

void AudioSource::OnEnable() {
  if (AudioSystem* audio = AudioSystem::Find()) audio->Attach(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Stop has to come before Detach, which clears system_ and the device ids that stopping needs.
  Stop();
  if (system_) system_->Detach(*this);
}

void AudioSource::Play() {
  // A switched-off source stays quiet, as does one without a clip.
  if (!isActiveAndEnabled() || !clip) return;
  playing_ = true;
  paused_ = false;
  startedAt_ = Now();
  onDevice_ = system_ && system_->PlayClip(*this);
}

void AudioSource::Pause() {
  // Asked before the device is paused, since a paused clip no longer counts as playing there.
  if (isPlaying()) {
    paused_ = true;
    pausedAt_ = Now();
  }
  if (system_) system_->Pause(*this);
}

void AudioSource::UnPause() {
  // Resume reads paused_, so it must run before the flag is cleared.
  if (system_) system_->Resume(*this);
  if (!paused_) return;
  paused_ = false;
  // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 15
  // gives 13, so 2 seconds still count as played.
  startedAt_ += Now() - pausedAt_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  onDevice_ = false;
  if (system_) system_->Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  if (system_) system_->PlayOneShot(*this, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_) return false;
  // The device knows best when its sound is over; without one the clip is timed here, faster or
  // slower with the pitch.
  if (onDevice_) return system_->ClipPlaying(*this);
  if (loop) return true;
  // A 3 second clip at pitch 2 ends after 1.5 seconds. The floor of 0.01 keeps a zero or negative
  // pitch from breaking the division.
  return Now() - startedAt_ < clip.length / std::max(pitch, 0.01f);
}

}  // namespace sky
