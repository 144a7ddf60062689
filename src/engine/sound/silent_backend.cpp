/*
 * Imitates playback with arithmetic on a clock. A voice stores the clip seconds played up to one
 * clock reading, and Played adds the time since then scaled by pitch, so no thread or regular
 * update is needed. SetParams and Pause bank that elapsed time before they change speed or state.
 */
#include "engine/sound/silent_backend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sky::sound {

SilentBackend::SilentBackend(int voices, std::function<double()> clock)
    : clock_(std::move(clock)), voices_(static_cast<size_t>(std::max(voices, 0))) {}

bool SilentBackend::AddClip(std::span<const std::int16_t> samples, int sampleRate) {
  // 22050 samples at 44100 Hz last 0.5 seconds. The rate must not be zero.
  clipLengths_.push_back(static_cast<double>(samples.size()) / sampleRate);
  return true;
}

double SilentBackend::Played(const Voice& voice) const {
  if (voice.state != State::Playing) return voice.played;
  // With 1 second played at clock time 10 and a pitch of 1.5, time 12 gives 1 + 2 * 1.5 = 4.
  return voice.played + (clock_() - voice.since) * voice.pitch;
}

void SilentBackend::Start(int voice, int clip, const VoiceParams& params) {
  Voice& v = voices_[voice];
  v.state = State::Playing;
  v.length = clipLengths_[clip];
  v.played = 0;
  v.since = clock_();
  v.pitch = params.pitch;
  v.loop = params.loop;
}

void SilentBackend::SetParams(int voice, const VoiceParams& params) {
  Voice& v = voices_[voice];
  if (v.state == State::Playing) {
    // The time played so far counts at the old speed.
    v.played = Played(v);
    v.since = clock_();
  }
  if (v.loop && !params.loop && v.length > 0) {
    // A loop let go of plays out the pass it is in.
    v.played = std::fmod(v.played, v.length);
  }
  v.pitch = params.pitch;
  v.loop = params.loop;
}

void SilentBackend::Pause(int voice) {
  Voice& v = voices_[voice];
  // A voice that has run out must stay finished, and Paused would make Finished return false.
  if (v.state != State::Playing || Finished(voice)) return;
  v.played = Played(v);
  v.state = State::Paused;
}

void SilentBackend::Resume(int voice) {
  Voice& v = voices_[voice];
  if (v.state != State::Paused) return;
  v.state = State::Playing;
  // Restarting the count here leaves out the time spent paused.
  v.since = clock_();
}

void SilentBackend::Stop(int voice) {
  voices_[voice].state = State::Idle;
}

bool SilentBackend::Finished(int voice) const {
  const Voice& v = voices_[voice];
  switch (v.state) {
    case State::Idle:
      return true;
    case State::Paused:
      return false;
    case State::Playing:
      // A looping voice ends only through Stop or by having its loop flag cleared.
      return !v.loop && Played(v) >= v.length;
  }
  return true;
}

}  // namespace sky::sound
