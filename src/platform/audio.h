#pragma once

#include <string>

#include "platform/scene.h"

namespace sky {

// A sound emitter on an object. Headless runs keep all of its state (a clip plays and ends by
// its length) without making a sound.
class AudioSource : public Component {
  SKY_COMPONENT(AudioSource)
 public:
  AudioClip clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  bool spatial = true;  // positional; false: heard the same everywhere
  float minDistance = 10;
  float maxDistance = 500;
  std::string group = "effects";  // "effects" or "music"

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  double pausedAt_ = 0;
  uint32_t voice_ = 0;  // the audio layer's source, when there is one
};

// The ears of the scene, usually on the main camera.
class AudioListener : public Component {
  SKY_COMPONENT(AudioListener)
};

namespace Audio {
// A fire-and-forget sound at a point of the world.
void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);
}  // namespace Audio

}  // namespace sky
