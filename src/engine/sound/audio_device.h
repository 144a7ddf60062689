#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/audio_backend.h"
#include "engine/sound/sound_types.h"
#include "platform/math.h"

namespace sky::sound {

// The game's sound: clips, sources, the listener and the volume sliders, over a fixed set of
// voices. Opening never fails: without a sound card it falls back to OpenAL's null driver and,
// failing that, to a silent backend that still times every sound.
//
// Sources are cheap and hold no voice until they play; a voice goes back to the pool when its
// sound ends. When every voice is busy a new sound takes the quietest (then oldest) one, unless
// the new sound would be quieter still. A looping sound that loses its voice keeps "playing" and
// takes the next voice that comes free.
//
// Source settings (volume, pitch, position, ...) and the volume sliders reach the voices at the
// next Update(); Play, Pause and Stop act at once. Beyond its max distance a 3D sound is silent:
// it fades out over the last tenth of that distance.
//
// Not thread-safe: call it from the game thread.
class AudioDevice {
 public:
  struct Options {
    // Backends to try, in order; the silent backend is always the last resort.
    std::vector<Backend> backends{Backend::Device, Backend::NullDriver};
    int maxVoices = 256;
    // Mixing rate of the null driver and the loopback device.
    int mixRate = 48000;
    // Seconds, never running backwards: times sounds on the silent backend. A steady clock when
    // empty.
    std::function<double()> clock;
  };

  struct Stats {
    int voices = 0;      // voices the backend has
    int busyVoices = 0;  // voices playing or paused
    int sources = 0;     // live sources, fire-and-forget ones included
  };

  AudioDevice();
  explicit AudioDevice(Options options);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Backend backend() const { return backend_->kind(); }
  Stats stats() const;

  // Clips are mono. A name may be used once; empty samples or a bad rate give ClipId::None.
  ClipId CreateClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);
  // Samples in -1..1 (clamped).
  ClipId CreateClip(std::string name, std::vector<float> samples, int sampleRate);
  ClipId FindClip(std::string_view name) const;
  // Seconds; 0 for None.
  double ClipLength(ClipId clip) const;

  // A new source is 2D, in the effects group, at full volume and normal pitch, not looping, with
  // distances 10 (full volume up to there) and 500 (quiet beyond) and rolloff 1.
  SourceId CreateSource();
  // Stops everything the source plays.
  void DestroySource(SourceId source);
  // The clip Play() plays; a clip already playing carries on.
  void SetClip(SourceId source, ClipId clip);
  // Starts the clip from the beginning, or resumes a paused source.
  void Play(SourceId source);
  void Pause(SourceId source);
  // Stops the clip and every one-shot of the source.
  void Stop(SourceId source);
  // Plays clip once on a voice of its own, over anything else the source plays, with the source's
  // settings and its volume scaled by volumeScale.
  void PlayOneShot(SourceId source, ClipId clip, float volumeScale = 1);
  // True while the clip or any one-shot of the source plays (not while paused).
  bool IsPlaying(SourceId source) const;
  void SetLoop(SourceId source, bool loop);
  // 0..1.
  void SetVolume(SourceId source, float volume);
  // Playback speed, above 0.
  void SetPitch(SourceId source, float pitch);
  void SetMute(SourceId source, bool mute);
  void SetPosition(SourceId source, Vec3 position);
  // For the Doppler shift, in units per second.
  void SetVelocity(SourceId source, Vec3 velocity);
  // 3D sounds are placed in the world; 2D ones play at the listener, unattenuated and unpanned.
  void SetSpatial(SourceId source, bool spatial);
  // Full volume up to minDistance, falling off inversely beyond it, silent from maxDistance on.
  void SetMinMaxDistance(SourceId source, float minDistance, float maxDistance);
  // How fast the volume falls with distance: the gain is
  // minDistance / (minDistance + rolloff * (distance - minDistance)), so 1 halves it at twice
  // minDistance.
  void SetRolloff(SourceId source, float rolloff);
  void SetGroup(SourceId source, Group group);

  // A 3D sound that plays once at position and cleans up after itself.
  void PlayClipAtPoint(ClipId clip, Vec3 position, float volume = 1);

  void SetListener(Vec3 position, Quat rotation, Vec3 velocity = {});

  // Held, every sound stands still where it is (paused ones stay paused) and sounds started
  // meanwhile wait at their beginning; let go, they carry on from there. For a game whose window
  // is not the player's.
  void SetHeld(bool held);
  bool held() const { return held_; }

  // 0..1.
  void SetMasterVolume(float volume);
  float masterVolume() const { return master_; }
  void SetGroupVolume(Group group, float volume);
  float groupVolume(Group group) const { return groups_[static_cast<int>(group)]; }

  // Once per frame: takes back the voices of finished sounds, hands free voices to looping
  // sounds that lost theirs and passes settings and volumes on to the voices.
  void Update();

  // Loopback backend only: mixes the next frames and returns them as interleaved stereo, time
  // moving on by as much. Empty on other backends.
  std::vector<float> Render(int frames);

 private:
  static constexpr std::uint32_t kNoSource = UINT32_MAX;

  struct Clip {
    std::string name;
    double length = 0;
  };

  struct Source {
    std::uint32_t generation = 0;
    bool alive = false;
    bool transient = false;  // made by PlayClipAtPoint; goes when its voice does
    ClipId clip = ClipId::None;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool spatial = false;
    bool paused = false;
    bool waiting = false;  // a playing loop without a voice
    Vec3 position;
    Vec3 velocity;
    float minDistance = 10;
    float maxDistance = 500;
    float rolloff = 1;
    Group group = Group::Effects;
    int mainVoice = -1;  // the voice playing `clip`
    int voices = 0;      // voices it holds, one-shots included
  };

  struct Voice {
    std::uint32_t source = kNoSource;  // owner's index in sources_
    bool main = false;                 // plays the owner's clip rather than a one-shot
    bool paused = false;
    bool held = false;  // stopped by SetHeld, not by its source
    float scale = 1;
    std::uint64_t started = 0;  // start order
    AudioBackend::VoiceParams sent;
  };

  Source* Find(SourceId id);
  const Source* Find(SourceId id) const;
  std::uint32_t IndexOf(const Source& source) const;
  bool ValidClip(ClipId clip) const;

  AudioBackend::VoiceParams ParamsFor(const Source& source, bool main, float scale) const;
  // Roughly how loud the voice reaches the listener.
  float Loudness(const AudioBackend::VoiceParams& params) const;
  // A free voice, or the one given up for a sound this loud; -1 when none is quieter.
  int AcquireVoice(float loudness, bool mayTake);
  bool StartVoice(std::uint32_t sourceIndex, ClipId clip, bool main, float scale, bool mayTake);
  // Frees a voice; `taken` when another sound takes it over.
  void ReleaseVoice(int voice, bool taken);
  void StopVoicesOf(std::uint32_t sourceIndex);
  void KillSource(std::uint32_t index);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Clip> clips_;
  std::map<std::string, ClipId, std::less<>> clipsByName_;
  std::vector<Source> sources_;
  std::vector<std::uint32_t> freeSources_;
  std::vector<Voice> voices_;
  std::uint64_t startCounter_ = 0;
  int waiting_ = 0;  // sources with `waiting` set
  bool held_ = false;
  AudioBackend::ListenerParams listener_;
  float master_ = 1;
  float groups_[2] = {1, 1};
};

}  // namespace sky::sound
