#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/audio_backend.h"

namespace sky::sound {

// Voices on OpenAL Soft: one OpenAL source per voice, one buffer per clip.
//  - Device opens the default output.
//  - NullDriver opens OpenAL Soft's loopback device and mixes it in real time on a thread of its
//    own, throwing the output away: everything behaves as with a sound card, only inaudibly.
//    (OpenAL Soft reads ALSOFT_DRIVERS once per process, before the first device opens, so after
//    the default device has failed the "null" backend can no longer be asked for by name; the
//    loopback device needs no backend at all.)
//  - Loopback is the same device, mixed only when Render() asks, so tests can hear the result.
class OpenAlBackend final : public AudioBackend {
 public:
  // Null when OpenAL cannot open the mode (or the mode is Silent).
  static std::unique_ptr<OpenAlBackend> Open(Backend mode, int maxVoices, int loopbackRate);
  ~OpenAlBackend() override;

  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  // What OpenAL calls the output.
  const std::string& deviceName() const { return deviceName_; }

  Backend kind() const override { return kind_; }
  int voiceCount() const override { return static_cast<int>(sources_.size()); }
  bool AddClip(std::span<const std::int16_t> samples, int sampleRate) override;
  void Start(int voice, int clip, const VoiceParams& params) override;
  void SetParams(int voice, const VoiceParams& params) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  bool Finished(int voice) const override;
  void SetListener(const ListenerParams& listener) override;
  bool Render(std::span<float> out) override;

 private:
  explicit OpenAlBackend(Backend kind) : kind_(kind) {}

  bool CreateContext(int maxVoices, int loopbackRate);
  void StartMixerThread(int rate);
  // Makes this backend's context the current one (more than one may be open, e.g. in tests).
  void Bind() const;
  void Apply(ALuint source, const VoiceParams& params) const;

  Backend kind_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::string deviceName_;
  std::vector<ALuint> sources_;
  std::vector<ALuint> buffers_;
  std::jthread mixer_;  // NullDriver only
};

}  // namespace sky::sound
