#pragma once

#include <cstdint>
#include <span>

#include "engine/sound/sound_types.h"
#include "platform/math.h"

namespace sky::sound {

// The voices under AudioDevice: a fixed set of numbered players that each play one clip at a
// time. Everything is in world axes; a backend that talks to OpenAL converts on its own.
class AudioBackend {
 public:
  // All a voice needs to know about the sound it plays.
  struct VoiceParams {
    float gain = 1;   // final linear gain (volumes, groups, mute and fading already applied)
    float pitch = 1;  // playback speed
    bool loop = false;
    bool spatial = false;  // false: plays at the listener, unattenuated
    Vec3 position;
    Vec3 velocity;
    float referenceDistance = 10;  // full volume up to here
    float maxDistance = 500;       // attenuation stops growing here
    float rolloff = 1;

    bool operator==(const VoiceParams&) const = default;
  };

  struct ListenerParams {
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
  };

  virtual ~AudioBackend() = default;

  virtual Backend kind() const = 0;
  virtual int voiceCount() const = 0;

  // Takes a mono clip; clips are numbered from 0 in the order they were added. False when the
  // backend has no room for it.
  virtual bool AddClip(std::span<const std::int16_t> samples, int sampleRate) = 0;

  // Starts clip on voice from its beginning, replacing whatever the voice played.
  virtual void Start(int voice, int clip, const VoiceParams& params) = 0;
  virtual void SetParams(int voice, const VoiceParams& params) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  // True when the voice is not playing or paused: it ran off the end of its clip, was stopped or
  // never started. A looping voice never finishes by itself.
  virtual bool Finished(int voice) const = 0;

  virtual void SetListener(const ListenerParams& listener) = 0;

  // Mixes out.size() / 2 frames of interleaved stereo into out. Only a loopback backend can; the
  // others leave out alone and return false.
  virtual bool Render(std::span<float> out) = 0;
};

}  // namespace sky::sound
