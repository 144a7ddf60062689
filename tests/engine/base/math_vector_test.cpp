/*
 * Checks vector products, arithmetic, lengths, angles, steps and projections. Exact comparison is
 * used where float arithmetic gives the exact value or the method must return its target, and Near
 * where rounding is expected. Zero vectors appear throughout, since they must give a defined
 * result and not a NaN from dividing by a zero length.
 */
#include <gtest/gtest.h>

#include "engine/base/math_near.h"
#include "platform/math.h"

namespace sky {
namespace {

// Swapping the operands flips the result, so the last line gives left where the reverse order
// gives right.
TEST(Vec3, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Cross(Vec3::up(), Vec3::forward()), Vec3::right());
  EXPECT_EQ(Cross(Vec3::forward(), Vec3::right()), Vec3::up());
  EXPECT_EQ(Cross(Vec3::right(), Vec3::up()), Vec3::forward());
  EXPECT_EQ(Cross(Vec3::forward(), Vec3::up()), Vec3::left());
}

TEST(Vec3, ArithmeticAndIndexing) {
  Vec3 v{1, 2, 3};
  EXPECT_EQ(2.0f * v, (Vec3{2, 4, 6}));
  EXPECT_EQ(v * 2.0f - v, v);
  EXPECT_EQ(v / 2.0f, (Vec3{0.5f, 1, 1.5f}));
  EXPECT_EQ(-v + v, Vec3::zero());
  v[1] = 7;
  // The sum is 1 + 7 + 3 = 11. Adding one gives (2, 8, 4), and doubling that gives (4, 16, 8).
  EXPECT_EQ(v[0] + v[1] + v[2], 11);
  v += Vec3::one();
  v *= 2;
  EXPECT_EQ(v, (Vec3{4, 16, 8}));
  // Equality has no tolerance: a difference of 0.001 already counts.
  EXPECT_NE(v, (Vec3{4, 16, 8.001f}));
  EXPECT_EQ(Scale(Vec3{1, 2, 3}, Vec3{2, 0, -1}), (Vec3{2, 0, -3}));
  EXPECT_EQ(Min(Vec3{1, 5, 3}, Vec3{2, 4, 3}), (Vec3{1, 4, 3}));
  EXPECT_EQ(Max(Vec2{1, 5}, Vec2{2, 4}), (Vec2{2, 5}));
}

TEST(Vec3, NormalizedDropsTinyVectors) {
  EXPECT_TRUE(Near(Normalized(Vec3{3, 0, 4}), Vec3{0.6f, 0, 0.8f}));
  // The cutoff lies between the lengths 1e-6, which gives zero, and 1e-4, which still comes out at
  // length 1.
  EXPECT_EQ(Normalized(Vec3{1e-6f, 0, 0}), Vec3::zero());
  EXPECT_EQ(Normalized(Vec3::zero()), Vec3::zero());
  EXPECT_EQ(Normalized(Vec2{0, 1e-6f}), Vec2::zero());
  EXPECT_FLOAT_EQ(Length(Normalized(Vec3{1e-4f, 0, 0})), 1.0f);
}

TEST(Vec3, AngleIsUnsigned) {
  EXPECT_NEAR(Angle(Vec3::forward(), Vec3::right()), 90, 1e-4);
  EXPECT_NEAR(Angle(Vec3::forward(), Vec3::left()), 90, 1e-4);
  EXPECT_NEAR(Angle(Vec3::forward(), Vec3::back()), 180, 1e-4);
  EXPECT_NEAR(Angle(Vec3{1, 1, 0}, Vec3{5, 0, 0}), 45, 1e-4);
  EXPECT_EQ(Angle(Vec3::forward(), Vec3::forward() * 3.0f), 0);
  // A zero vector has no direction, and its angle to anything is taken as 0.
  EXPECT_EQ(Angle(Vec3::zero(), Vec3::up()), 0);
  EXPECT_NEAR(Angle(Vec2{0, 1}, Vec2{-1, 0}), 90, 1e-4);
}

TEST(Vec3, MoveTowardsNeverOvershoots) {
  Vec3 target{3, 0, 4};
  // The target is 5 away, so a step of 1 covers a fifth of the way.
  EXPECT_TRUE(Near(MoveTowards(Vec3::zero(), target, 1), Vec3{0.6f, 0, 0.8f}));
  EXPECT_EQ(MoveTowards(Vec3::zero(), target, 5), target);
  EXPECT_EQ(MoveTowards(Vec3::zero(), target, 100), target);
  EXPECT_EQ(MoveTowards(target, target, 1), target);
  Vec3 p = Vec3::zero();
  // Six steps cover 4.8 of the 5 units; the seventh would pass the target and must land on it
  // exactly.
  for (int i = 0; i < 7; ++i) p = MoveTowards(p, target, 0.8f);
  EXPECT_EQ(p, target);
  EXPECT_EQ(MoveTowards(Vec2{0, 0}, Vec2{0, 2}, 3), (Vec2{0, 2}));
}

TEST(Vec3, BlendsAndProjections) {
  Vec3 a{0, 0, 0}, b{10, 20, 30};
  EXPECT_EQ(Lerp(a, b, -1), a);
  EXPECT_EQ(Lerp(a, b, 2), b);
  EXPECT_EQ(Lerp(a, b, 0.5f), (Vec3{5, 10, 15}));
  EXPECT_EQ(LerpUnclamped(a, b, 2), (Vec3{20, 40, 60}));

  // The length is 50, so a limit of 5 scales the vector by 0.1; the shorter one below is left
  // alone.
  EXPECT_TRUE(Near(ClampMagnitude(Vec3{0, 30, 40}, 5), Vec3{0, 3, 4}));
  EXPECT_EQ(ClampMagnitude(Vec3{0, 3, 0}, 5), (Vec3{0, 3, 0}));

  // The normal has length 5, so its squared length must be divided out: 10 / 25 * 5 removes
  // exactly the y of 2. A zero normal defines no plane and changes nothing.
  EXPECT_TRUE(Near(ProjectOnPlane(Vec3{1, 2, 3}, Vec3{0, 5, 0}), Vec3{1, 0, 3}));
  EXPECT_EQ(ProjectOnPlane(Vec3{1, 2, 3}, Vec3::zero()), (Vec3{1, 2, 3}));
  EXPECT_EQ(Reflect(Vec3{1, -1, 0}, Vec3::up()), (Vec3{1, 1, 0}));
  // The offset is (0, 3, 4), whose length is 5.
  EXPECT_FLOAT_EQ(Distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5);
}

}  // namespace
}  // namespace sky
