#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/base/file_cache.h"
#include "engine/core/runtime.h"
#include "engine/sound/audio_device.h"
#include "platform/audio.h"

namespace sky {

class PrefsStore;

// The sound of a desktop run: owns the audio device, makes the game's sounds from their recipes
// at start-up (and makes each known to scene files by name), gives every live AudioSource sources
// of the device and keeps them, the listener and the volume sliders in step with the scene.
//   runtime.AddSystem(std::make_unique<AudioSystem>(options));
// Sources and listeners switched on before the system was added join it at its first frame.
// Start-up never fails over sound: without a sound card the device falls back to OpenAL's null
// driver, then to a silent backend. Sounds run in real time, so they carry on while the game clock
// is stopped; the game pauses them itself when it wants them quiet.
class AudioSystem : public EngineSystem {
 public:
  // The volume sliders of the settings, in percent.
  enum class Slider { Master, Effects, Music };

  struct Options {
    sound::AudioDevice::Options device;
    // The game's content folder; the sound recipes are in its "sounds" folder.
    std::filesystem::path contentDir = "content";
    // The player's settings (settings.json in the data folder), shared with the other settings
    // kept there and read as they stand, so load the store first. Not owned; it must outlive the
    // system. Null: the default volumes, and slider changes are not saved.
    PrefsStore* settings = nullptr;
    // Where the synthesised clips are kept between runs (none: made at every start).
    FileCache cache;
  };

  // The settings keys of the sliders ("audio.master", ...) and their values for a new player.
  static std::string_view SettingsKey(Slider slider);
  static int DefaultPercent(Slider slider);

  explicit AudioSystem(Options options);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The audio system of the current runtime, or null when none is installed (headless runs).
  static AudioSystem* Find();

  sound::AudioDevice& device() { return device_; }

  // 0..100.
  int volume(Slider slider) const { return percent_[static_cast<int>(slider)]; }
  // Clamps to 0..100, applies at once and saves the settings.
  void SetVolume(Slider slider, int percent);

  void BeginFrame() override;
  // Last in the frame, when everything has moved: placements, settings and the listener go to the
  // device.
  void EndFrame() override;

  // Component hooks.
  void Attach(AudioSource& source);
  void Detach(AudioSource& source);
  void Attach(AudioListener& listener);
  void Detach(AudioListener& listener);
  // Starts the source's clip from its beginning; false when the device has no clip of its name.
  bool PlayClip(AudioSource& source);
  // The clip plays (not paused, not over); one-shots do not count.
  bool ClipPlaying(const AudioSource& source) const;
  // Pause and resume act on the clip and the one-shots alike; so does Stop.
  void Pause(AudioSource& source);
  void Resume(AudioSource& source);
  void Stop(AudioSource& source);
  void PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale);
  void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume);

 private:
  void Apply(Slider slider);
  // Hands the component's settings and placement to its device sources.
  void Push(const AudioSource& source);
  void UpdateListener();
  // Components switched on before the system was there.
  void Adopt();

  sound::AudioDevice device_;
  PrefsStore* settings_ = nullptr;
  int percent_[3] = {};
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;  // in the order they were switched on
  bool adopted_ = false;
};

}  // namespace sky
