/*
 * Pins the numeric results of the Mathf helpers to literal expectations, covering blending,
 * stepping, angle wrapping, rounding and damping. The tests share no state. Those with a table
 * stream the failing input, so a broken row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include "platform/math.h"

namespace sky {
namespace {

TEST(Mathf, ClampsAndBlends) {
  EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10);
  EXPECT_EQ(Mathf::Lerp(10, 20, 2), 20);
  EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
  // A descending range works too: (15 - 20) / (10 - 20) = 0.5.
  EXPECT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
  // An empty range must give 0, where the plain formula would divide 0 by 0.
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so it counts as positive; testing the sign bit instead
  // would give -1.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, MoveTowardsStopsOnTarget) {
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_EQ(Mathf::MoveTowards(5, 5, 3), 5);
}

TEST(Mathf, AnglesTakeTheShortestTurn) {
  struct Case {
    float from, to, delta;
  };
  // Deltas lie above -180 and up to 180: 190 wraps to -170, while a half turn is +180 whichever
  // way it is asked for.
  for (Case c : {Case{0, 190, -170}, Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180},
                 Case{180, 0, 180}, Case{0, -180, 180}, Case{720, 45, 45}, Case{-30, 30, 60}}) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.from, c.to), c.delta) << c.from << " -> " << c.to;
  }
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // The 20 degree turn is within reach, so the target itself comes back, not 350 + 20.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.25f), 355);
  // The factor is clamped to 1 but the result is not wrapped: 350 + 20 = 370.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2), 370);
}

TEST(Mathf, RepeatAndPingPong) {
  struct Case {
    float t, repeat, pingPong;  // length 3
  };
  // PingPong has a period of twice the length: 4 folds back to 6 - 4 = 2, and -1 mirrors to 1.
  for (Case c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{3, 0, 3}, Case{4, 1, 2}, Case{6.5f, 0.5f, 0.5f},
                 Case{-1, 2, 1}}) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, 3), c.repeat) << c.t;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 3), c.pingPong) << c.t;
  }
}

TEST(Mathf, Rounding) {
  struct Case {
    float v;
    int toEven;
    float awayFromZero;
    int floor, ceil;
  };
  for (Case c : {Case{0.5f, 0, 1, 0, 1}, Case{1.5f, 2, 2, 1, 2}, Case{2.5f, 2, 3, 2, 3},
                 Case{-0.5f, 0, -1, -1, 0}, Case{-1.5f, -2, -2, -2, -1},
                 Case{-2.5f, -2, -3, -3, -2}, Case{2.4f, 2, 2, 2, 3}, Case{2.6f, 3, 3, 2, 3},
                 Case{-2.6f, -3, -3, -3, -2}, Case{4, 4, 4, 4, 4}}) {
    EXPECT_EQ(Mathf::RoundToInt(c.v), c.toEven) << c.v;
    EXPECT_EQ(Mathf::RoundAwayFromZero(c.v), c.awayFromZero) << c.v;
    EXPECT_EQ(Mathf::FloorToInt(c.v), c.floor) << c.v;
    EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceil) << c.v;
  }
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
  float x = 0, velocity = 0;
  for (int frame = 0; frame < 240; ++frame) {
    // The velocity is carried from call to call, so it must outlive the loop body.
    x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(x, 10.0f) << "frame " << frame;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);

  // From rest with a speed limit it stays near the limit's distance.
  x = 0;
  // Speed left from the first run would spoil the start from rest.
  velocity = 0;
  for (int frame = 0; frame < 60; ++frame) {
    x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, 2.0f, 1.0f / 60.0f);
  }
  EXPECT_GT(x, 1.5f);
  EXPECT_LE(x, 2.0f);

  // No time passing changes nothing.
  velocity = 5;
  EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, 100, 0), 3);
}

}  // namespace
}  // namespace sky
