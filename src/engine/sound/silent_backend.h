#pragma once

#include <functional>
#include <vector>

#include "engine/sound/audio_backend.h"

namespace sky::sound {

// Voices that make no sound and call no OpenAL, for machines where even OpenAL's own output
// cannot be opened. Each voice tracks where it would be in its clip by the clock, so playback
// starts, pauses and finishes exactly as it would with a device.
class SilentBackend final : public AudioBackend {
 public:
  // clock returns seconds and never runs backwards.
  SilentBackend(int voices, std::function<double()> clock);

  Backend kind() const override { return Backend::Silent; }
  int voiceCount() const override { return static_cast<int>(voices_.size()); }
  bool AddClip(std::span<const std::int16_t> samples, int sampleRate) override;
  void Start(int voice, int clip, const VoiceParams& params) override;
  void SetParams(int voice, const VoiceParams& params) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  bool Finished(int voice) const override;
  void SetListener(const ListenerParams&) override {}
  bool Render(std::span<float>) override { return false; }

 private:
  enum class State { Idle, Playing, Paused };
  struct Voice {
    State state = State::Idle;
    double length = 0;  // seconds of clip
    double played = 0;  // clip seconds played up to `since`
    double since = 0;   // clock time `played` was taken at
    float pitch = 1;
    bool loop = false;
  };

  // Clip seconds the voice has played by now.
  double Played(const Voice& voice) const;

  std::function<double()> clock_;
  std::vector<double> clipLengths_;
  std::vector<Voice> voices_;
};

}  // namespace sky::sound
