/*
 * Feeds the pacer invented time points instead of reading a clock, so the results do not depend on
 * the machine's speed. BeginFrame measures from the previous start, and Remaining counts from the
 * latest one.
 */
#include "engine/desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, FramesLastFromOneStartToTheNextAndPausesAreNotCounted) {
  FramePacer pacer;
  const Clock::time_point t0{};
  EXPECT_FLOAT_EQ(pacer.BeginFrame(t0), FramePacer::kFirstFrame);
  EXPECT_NEAR(pacer.BeginFrame(t0 + 25ms), 0.025f, 1e-6f);
  EXPECT_NEAR(pacer.BeginFrame(t0 + 35ms), 0.010f, 1e-6f);
  // Pausing drops the previous start, so the next frame gets the fixed first length and measuring
  // resumes from there.
  pacer.Pause();
  EXPECT_FLOAT_EQ(pacer.BeginFrame(t0 + 10s), FramePacer::kFirstFrame)
      << "ten seconds minimised are not one long frame";
  EXPECT_NEAR(pacer.BeginFrame(t0 + 10s + 16ms), 0.016f, 1e-6f);
}

TEST(FramePacerTest, SleepsWhatIsLeftOfTheFrameAtTheAskedRate) {
  FramePacer pacer;
  const Clock::time_point t0{};
  pacer.BeginFrame(t0);
  const auto left = pacer.Remaining(t0 + 10ms, 30);
  EXPECT_NEAR(std::chrono::duration<double>(left).count(), 1.0 / 30 - 0.010, 1e-6);
  // A frame at 30 per second ends after 33.3 ms, so at 40 ms nothing is left.
  EXPECT_EQ(pacer.Remaining(t0 + 40ms, 30), Clock::duration::zero()) << "late already";
  EXPECT_EQ(pacer.Remaining(t0 + 1ms, 0), Clock::duration::zero()) << "no limit";
  EXPECT_EQ(pacer.Remaining(t0 + 1ms, -5), Clock::duration::zero());
}

}  // namespace
}  // namespace sky
