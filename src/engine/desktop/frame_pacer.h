#pragma once

#include <chrono>

namespace sky {

// Measures real frame durations on the steady clock and keeps frames to the rate the game asks
// for (Device::targetFrameRate) by telling how long to sleep once a frame's work is done.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // What the first frame, and the first after a pause, is taken to have lasted.
  static constexpr float kFirstFrame = 1.0f / 60.0f;

  // A frame starts at `now`: the seconds since the previous one started.
  float BeginFrame(Clock::time_point now);
  // After the frame's work, at `now`: how long to wait so that frames start 1/fps s apart
  // (nothing when fps is 0 or the frame already took longer).
  Clock::duration Remaining(Clock::time_point now, int fps) const;
  // The game stood still (a minimised window): the next frame does not count the pause.
  void Pause() { started_ = false; }

 private:
  Clock::time_point start_{};
  bool started_ = false;  // start_ holds the current frame's start
};

}  // namespace sky
