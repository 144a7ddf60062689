/*
 * Times frames from start to start and works out the wait left in each; BeginFrame must run first,
 * as Remaining counts from start_.
 */
#include "engine/desktop/frame_pacer.h"

namespace sky {

float FramePacer::BeginFrame(Clock::time_point now) {
  const float seconds =
      started_ ? std::chrono::duration<float>(now - start_).count() : kFirstFrame;
  start_ = now;
  started_ = true;
  return seconds;
}

FramePacer::Clock::duration FramePacer::Remaining(Clock::time_point now, int fps) const {
  if (fps <= 0 || !started_) return Clock::duration::zero();
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  // At 50 fps, with 12 ms of work done, 20 - 12 leaves 8 ms.
  const auto left = start_ + period - now;
  return left > Clock::duration::zero() ? left : Clock::duration::zero();
}

}  // namespace sky
