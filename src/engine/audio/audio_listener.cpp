/*
 * Enabling a listener attaches it to the current audio system, if any; disabling detaches it
 * through system_.
 */
#include "engine/audio/audio_system.h"
#include "platform/audio.h"
#include "platform/reflect.h"

namespace sky {

void AudioListener::Describe(TypeInfo<AudioListener>&) {}

void AudioListener::OnEnable() {
  if (AudioSystem* audio = AudioSystem::Find()) audio->Attach(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->Detach(*this);
}

}  // namespace sky
