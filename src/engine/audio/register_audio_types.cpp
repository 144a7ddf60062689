/*
 * Calls TypeOf for each of the two audio component types.
 */
#include "engine/audio/register_audio_types.h"

#include "platform/audio.h"
#include "platform/reflect.h"

namespace sky {

void RegisterAudioTypes() {
  TypeOf<AudioSource>();
  TypeOf<AudioListener>();
}

}  // namespace sky
