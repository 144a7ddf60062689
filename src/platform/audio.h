#pragma once

#include <cstdint>
#include <string>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

class AudioSystem;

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
  std::string group = "effects";  // "effects" or "music" (anything else counts as effects)

  // Starts the clip from its beginning (a paused one too). A switched-off source stays quiet.
  void Play();
  // Pause, UnPause and Stop act on the clip and the one-shots alike.
  void Pause();
  void UnPause();
  void Stop();
  // Plays a clip once over whatever the source plays; isPlaying does not count it.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
  // The clip was started and is not paused, stopped or over. Sounds run in real time: a stopped
  // game clock does not hold them.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  double Now() const;  // real seconds: sounds do not slow down with the game clock

  bool playing_ = false;  // the clip was started and not stopped
  bool paused_ = false;
  bool onDevice_ = false;  // the audio layer plays the clip and knows when it ends
  double startedAt_ = 0;
  double pausedAt_ = 0;
  // The audio layer's sources, when there is one: the clip, and the one-shots beside it.
  AudioSystem* system_ = nullptr;
  uint64_t mainSource_ = 0;
  uint64_t shotSource_ = 0;
  int slot_ = -1;
};

// The ears of the scene, usually on the main camera. The first one switched on is used; without
// any, the main camera hears.
class AudioListener : public Component {
  SKY_COMPONENT(AudioListener)
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

namespace Audio {
// A fire-and-forget sound at a point of the world.
void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);
}  // namespace Audio

}  // namespace sky
