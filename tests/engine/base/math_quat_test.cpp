/*
 * Checks quaternion rotations: turn directions and order, conversion to and from Euler angles,
 * aiming, measuring and blending. Most checks compare what a rotation does to the axes, or the
 * angle between two rotations, because q and -q are the same rotation and their components differ.
 * Angles are in degrees, and Euler angles are given as pitch, yaw, bank in x, y, z. The random
 * test uses a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include "engine/base/math_near.h"
#include "platform/math.h"

namespace sky {
namespace {

TEST(Quat, TurnDirections) {
  struct Case {
    Vec3 angles, in, out;
  };
  // For {90, 90, 0} the pitch takes up to forward and the yaw takes forward to right. Yaw first
  // would leave up alone, and the pitch would then end at forward.
  const Case cases[] = {
      {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw right
      {{0, -90, 0}, Vec3::forward(), Vec3::left()},
      {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // nose down
      {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
      {{0, 0, 90}, Vec3::right(), Vec3::up()},  // bank
      // Bank first, then pitch, then yaw: each pair gives a different answer in another order.
      {{90, 90, 0}, Vec3::up(), Vec3::right()},
      {{0, 90, 90}, Vec3::right(), Vec3::up()},
      {{90, 0, 90}, Vec3::right(), Vec3::forward()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quat::Euler(c.angles) * c.in, c.out)) << c.angles;
  }
}

TEST(Quat, ProductAppliesTheRightOperandFirst) {
  Quat yaw = Quat::AngleAxis(90, Vec3::up());
  Quat pitch = Quat::AngleAxis(90, Vec3::right());
  // Pitch acts first and points forward down, which yaw about up cannot change. Swapped, yaw gives
  // right, the very axis that pitch turns about.
  EXPECT_TRUE(Near((yaw * pitch) * Vec3::forward(), Vec3::down()));
  EXPECT_TRUE(Near((pitch * yaw) * Vec3::forward(), Vec3::right()));
  EXPECT_TRUE(Near(yaw * pitch, Quat::Euler(90, 90, 0)));
  // The axis need not have unit length, and a zero axis means no turn.
  EXPECT_TRUE(Near(Quat::AngleAxis(30, Vec3{0, 5, 0}), Quat::Euler(0, 30, 0)));
  EXPECT_EQ(Quat::AngleAxis(30, Vec3::zero()), Quat::identity());
}

TEST(Quat, InverseUndoes) {
  Quat q = Quat::Euler(10, 20, 30);
  EXPECT_TRUE(Near(q * Inverse(q), Quat::identity()));
  EXPECT_TRUE(Near(Inverse(q) * (q * Vec3{1, 2, 3}), Vec3{1, 2, 3}));
  // Doubling makes the squared length 4, so the inverse must divide by it; the conjugate alone
  // would leave a product of length 4.
  Quat scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
  EXPECT_TRUE(Near(scaled * Inverse(scaled), Quat::identity()));
}

TEST(Quat, EulerAnglesRoundTrip) {
  // Each pitch is within 90 degrees of level, written as 0 to 90 or 270 to 360. A pitch outside
  // that would read back as a different but equal set of angles.
  const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},   {350, 0, 0},    {0, 359, 0},
                        {0, 0, 181},  {300, 45, 170}, {80, 190, 355}, {89.9f, 30, 20},
                        {275, 10, 5}, {45, 180, 90}};
  for (Vec3 c : cases) {
    Vec3 read = Quat::Euler(c).eulerAngles();
    EXPECT_TRUE(SameAngle(read.x, c.x) && SameAngle(read.y, c.y) && SameAngle(read.z, c.z))
        << c << " read back as " << read;
  }
  Vec3 up = Quat::Euler(350, 0, 0).eulerAngles();
  EXPECT_NEAR(up.x, 350, 1e-3);
  Vec3 negative = Quat::Euler(-10, -20, -30).eulerAngles();
  EXPECT_TRUE(Near(negative, Vec3{350, 340, 330}, 1e-3f)) << negative;
  EXPECT_EQ(Quat::identity().eulerAngles(), Vec3::zero());
  // Minus zero equals zero under ==, so the check above would miss a sign that shows up in printed
  // text.
  EXPECT_FALSE(std::signbit(Quat::identity().eulerAngles().x));
}

TEST(Quat, EulerAnglesAtGimbalLock) {
  struct Case {
    Vec3 angles, read;
  };
  // Straight down, yaw and bank turn about the same axis and read as yaw alone.
  for (Case c : {Case{{90, 30, 20}, {90, 10, 0}}, Case{{90, 0, 0}, {90, 0, 0}},
                 Case{{-90, 30, 20}, {270, 50, 0}}, Case{{270, 0, 45}, {270, 45, 0}}}) {
    Vec3 read = Quat::Euler(c.angles).eulerAngles();
    EXPECT_TRUE(SameAngle(read.x, c.read.x, 0.05f) && SameAngle(read.y, c.read.y, 0.05f) &&
                SameAngle(read.z, c.read.z, 0.05f))
        << c.angles << " read back as " << read;
    // Yaw and bank may differ from the input, but the rotation itself must survive.
    EXPECT_TRUE(Near(Quat::Euler(read), Quat::Euler(c.angles), 0.05f)) << c.angles;
  }
}

TEST(Quat, EulerAnglesRebuildAnyRotation) {
  Random random(7);
  for (int i = 0; i < 2000; ++i) {
    Quat q = Quat::AngleAxis(random.Range(-360.0f, 360.0f), random.onUnitSphere());
    Vec3 read = q.eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      ASSERT_GE(read[axis], 0.0f);
      ASSERT_LT(read[axis], 360.0f);
    }
    // Pitch keeps to the quarter turns below and above level, which leaves one reading for a
    // rotation away from the poles.
    ASSERT_TRUE(read.x <= 90.0f || read.x >= 270.0f) << read;
    ASSERT_TRUE(Near(Quat::Euler(read), q, 0.01f)) << read;
  }
}

TEST(Quat, LookRotation) {
  struct Case {
    Vec3 forward, up;
  };
  // Forward vectors need not have unit length, and several up hints are not perpendicular to them.
  const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}}, {{3, -4, 5}, {0, 1, 0}},
                        {{0, 0, -2}, {0, 1, 0}}, {{1, 1, 1}, {1, 0, 0}}, {{0, 1, 1}, {0, 0, -1}},
                        {{2, 0, 1}, {1, 3, 0}}};
  for (const Case& c : cases) {
    Quat q = Quat::LookRotation(c.forward, c.up);
    Vec3 f = Normalized(c.forward);
    EXPECT_TRUE(Near(q * Vec3::forward(), f)) << c.forward;
    EXPECT_TRUE(Near(q * Vec3::right(), Normalized(Cross(c.up, f)))) << c.forward;
    Vec3 up = q * Vec3::up();
    // The rotated up must stay in the plane of forward and the hint. An upside-down result would
    // pass this too, so the next check asks for the hint's side.
    EXPECT_NEAR(Dot(up, Cross(f, c.up)), 0, 1e-5) << "up leaves the plane for " << c.forward;
    EXPECT_GT(Dot(up, c.up), 0) << c.forward;
  }
  // Without bank, the forward direction alone is enough to recover the rotation, using the default
  // up.
  Quat heading = Quat::Euler(20, 30, 0);
  EXPECT_TRUE(Near(Quat::LookRotation(heading * Vec3::forward()), heading));
  EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity());
}

TEST(Quat, LookRotationAlongUp) {
  // Straight down or up keeps the world's right axis, as a pure pitch would.
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3::down()), Quat::Euler(90, 0, 0)));
  EXPECT_TRUE(Near(Quat::LookRotation(Vec3::up() * 3.0f), Quat::Euler(-90, 0, 0)));
  // Forward and up are parallel, so the roll is not determined; only the aim and a unit length are
  // required.
  Quat sideways = Quat::LookRotation(Vec3::right(), Vec3::right());
  EXPECT_TRUE(Near(sideways * Vec3::forward(), Vec3::right()));
  EXPECT_NEAR(Length(sideways * Vec3::up()), 1, 1e-5);
}

TEST(Quat, FromToRotation) {
  // The last two pairs are opposite, where the cross product vanishes and many axes would do. So
  // the test asks only where the vector lands and how far the rotation turns, which also rules out
  // extra spin.
  const Vec3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},
                           {{0, 0, 2}, {3, 0, 3}},
                           {{1, 2, 3}, {-3, 1, 0.5f}},
                           {{1, 0, 0}, {-2, 0, 0}},
                           {{0, 1, 0}, {0, -1, 0}}};
  for (const auto& p : pairs) {
    Quat q = Quat::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * Normalized(p[0]), Normalized(p[1]))) << p[0] << " -> " << p[1];
    EXPECT_NEAR(Angle(Quat::identity(), q), Angle(p[0], p[1]), 1e-3) << p[0] << " -> " << p[1];
  }
  EXPECT_EQ(Quat::FromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(Quat, AngleIsUnsignedAndAccurate) {
  EXPECT_NEAR(Angle(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0)), 20, 1e-3);
  EXPECT_NEAR(Angle(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0)), 20, 1e-3);
  EXPECT_NEAR(Angle(Quat::identity(), Quat::Euler(0, 0, 180)), 180, 1e-3);
  // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold, so an
  // angle taken from the dot product alone would read 0.
  EXPECT_NEAR(Angle(Quat::identity(), Quat::AngleAxis(0.01f, Vec3::up())), 0.01f, 1e-4);
  Quat q = Quat::Euler(10, 20, 30);
  EXPECT_EQ(Angle(q, q), 0);
  EXPECT_NEAR(Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0, 1e-4);
}

using Blend = Quat (*)(Quat, Quat, float);
// Both blends must meet the same rules at the ends and, by symmetry, at the middle. Elsewhere they
// differ, so the quarter point below is checked for Slerp alone.
const Blend kBlends[] = {&Slerp, &Lerp};

TEST(Quat, BlendsClampTheirFraction) {
  Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 80, 0);
  for (Blend blend : kBlends) {
    EXPECT_TRUE(Near(blend(a, b, -1), a));
    EXPECT_TRUE(Near(blend(a, b, 2), b));
    EXPECT_NEAR(blend(a, b, 0.5f).eulerAngles().y, 40, 1e-3);
  }
  EXPECT_NEAR(Slerp(a, b, 0.25f).eulerAngles().y, 20, 1e-3);
  // Unclamped fractions extend the 80 degree turn: 1.5 gives 120, and -0.5 gives -40, read as 320.
  EXPECT_NEAR(SlerpUnclamped(a, b, 1.5f).eulerAngles().y, 120, 1e-3);
  EXPECT_NEAR(SlerpUnclamped(a, b, -0.5f).eulerAngles().y, 320, 1e-3);
}

TEST(Quat, BlendsTakeTheShortestPath) {
  // 330 is -30, so the short way covers 40 degrees and its middle is -10, read as 350; the long
  // way would give 170. The flipped quaternion is the same rotation and must not change the path.
  Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 330, 0);
  Quat flipped{-b.x, -b.y, -b.z, -b.w};
  for (Blend blend : kBlends) {
    EXPECT_NEAR(blend(a, b, 0.5f).eulerAngles().y, 350, 1e-3);
    EXPECT_NEAR(blend(a, flipped, 0.5f).eulerAngles().y, 350, 1e-3);
  }
  // The ends are so close that dividing by the sine of their angle is delicate. The tolerance of
  // 0.0001 is below the half step of 0.0005, so returning either end would fail.
  Quat nearly = Quat::Euler(0, 10.001f, 0);
  EXPECT_TRUE(Near(Slerp(a, nearly, 0.5f), Quat::Euler(0, 10.0005f, 0), 1e-4f));
}

TEST(Quat, RotateTowardsStepsWithoutOvershoot) {
  Quat from = Quat::identity(), to = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Angle(from, RotateTowards(from, to, 30)), 30, 1e-3);
  EXPECT_TRUE(Near(RotateTowards(from, to, 120), to));
  Quat q = from;
  // Three steps reach 75 degrees, and the fourth has only 15 left and must stop at the target.
  for (int i = 0; i < 4; ++i) q = RotateTowards(q, to, 25);
  EXPECT_TRUE(Near(q, to));
  EXPECT_EQ(RotateTowards(to, to, 5), to);
}

}  // namespace
}  // namespace sky
