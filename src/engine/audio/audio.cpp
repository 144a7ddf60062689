#include "platform/audio.h"

#include "engine/audio/audio_system.h"

namespace sky::Audio {

void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
  // Headless runs have no system and nothing to hear.
  if (AudioSystem* audio = AudioSystem::Find()) audio->PlayClipAtPoint(clip, position, volume);
}

}  // namespace sky::Audio
