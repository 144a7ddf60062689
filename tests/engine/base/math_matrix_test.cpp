/*
 * Checks 4x4 matrices: building them from position, rotation and scale, then product order, the
 * divide by w, inverse and transpose. Expected values come from the quaternion and vector
 * operations or from moves worked out by hand. Inverses are judged by multiplying back and
 * comparing with the identity through NearIdentity.
 */
#include <gtest/gtest.h>

#include "engine/base/math_near.h"
#include "platform/math.h"

namespace sky {
namespace {

::testing::AssertionResult NearIdentity(const Mat4& m, float tol) {
  // Stops at the first entry that is off by more than tol, so the message names that entry alone.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float want = row == col ? 1.0f : 0.0f;
      if (Mathf::Abs(m.at(row, col) - want) > tol) {
        return ::testing::AssertionFailure()
               << "entry (" << row << ", " << col << ") is " << m.at(row, col);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Mat4, TrsScalesThenRotatesThenMoves) {
  Vec3 pos{10, 20, 30}, scale{2, 3, 4};
  Quat rot = Quat::Euler(15, 40, -70);
  Mat4 m = Mat4::TRS(pos, rot, scale);
  Vec3 p{1, -2, 0.5f};
  // A point takes scale, rotation and position; a vector takes the first two only, as the next
  // check shows.
  EXPECT_TRUE(Near(m.MultiplyPoint(p), pos + rot * Scale(scale, p), 1e-4f));
  EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Scale(scale, p), 1e-4f));
  EXPECT_EQ(m.column(3), (Vec4{10, 20, 30, 1}));
  EXPECT_EQ(Mat4::TRS(Vec3::zero(), Quat::identity(), Vec3::one()), Mat4::identity());
}

TEST(Mat4, ProductAppliesTheRightOperandFirst) {
  Mat4 move = Mat4::TRS({5, 0, 0}, Quat::identity(), Vec3::one());
  Mat4 turn = Mat4::TRS(Vec3::zero(), Quat::Euler(0, 90, 0), Vec3::one());
  // The turn takes forward to (1, 0, 0) and the move adds 5, giving x = 6. In the other order (5,
  // 0, 1) is turned, which sends x to -z and z to x.
  EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vec3::forward()), Vec3{6, 0, 0}));
  EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vec3::forward()), Vec3{1, 0, -5}));
  Vec4 v = turn * Vec4(Vec3::forward(), 0);
  EXPECT_TRUE(Near(Vec3{v.x, v.y, v.z}, Vec3::right()));
}

TEST(Mat4, MultiplyPointDividesByW) {
  Mat4 m;
  m.at(3, 2) = 1;  // w = z
  m.at(3, 3) = 0;
  // The point has z = 2, so w = 2 and each component is halved. MultiplyVector does not divide.
  EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 2}), Vec3{1, 2, 1}));
  EXPECT_TRUE(Near(m.MultiplyVector({2, 4, 2}), Vec3{2, 4, 2}));
}

TEST(Mat4, InverseOfTransforms) {
  Random random(3);
  for (int i = 0; i < 100; ++i) {
    Vec3 pos = random.insideUnitSphere() * 100.0f;
    Quat rot = Quat::AngleAxis(random.Range(0.0f, 360.0f), random.onUnitSphere());
    // Scales stay at 0.1 or more, so no matrix here comes near to being singular.
    Vec3 scale{random.Range(0.1f, 5.0f), random.Range(0.1f, 5.0f), random.Range(0.1f, 5.0f)};
    Mat4 m = Mat4::TRS(pos, rot, scale);
    ASSERT_TRUE(NearIdentity(m * Inverse(m), 1e-4f));
    ASSERT_TRUE(NearIdentity(Inverse(m) * m, 1e-4f));
  }
}

TEST(Mat4, InverseOfAGeneralMatrix) {
  // A perspective projection times a transform: no special structure to rely on.
  Mat4 proj;
  // The bottom row makes w equal to z, so an inverse that assumes a bottom row of 0, 0, 0, 1 would
  // fail here.
  proj.at(0, 0) = 1.5f;
  proj.at(1, 1) = 2.0f;
  proj.at(2, 2) = 1.02f;
  proj.at(2, 3) = -0.2f;
  proj.at(3, 2) = 1.0f;
  proj.at(3, 3) = 0.0f;
  Mat4 m = proj * Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {1, 2, 1});
  EXPECT_TRUE(NearIdentity(m * Inverse(m), 1e-5f));
  Vec3 p{0.3f, -0.7f, 4};
  EXPECT_TRUE(Near(Inverse(m).MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f));
}

TEST(Mat4, InverseOfASingularMatrixIsZero) {
  // A scale of 0 flattens y, and lost heights cannot be recovered; callers get all zeros and not
  // infinities or NaN.
  Mat4 flat = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {1, 0, 1});
  Mat4 inv = Inverse(flat);
  for (float v : inv.m) EXPECT_EQ(v, 0.0f);
}

TEST(Mat4, Transpose) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {1, 2, 3});
  Mat4 t = Transpose(m);
  for (int row = 0; row < 4; ++row) {
    // Transposing only moves values, so the comparison is exact; the rotation product below rounds
    // and needs a tolerance.
    for (int col = 0; col < 4; ++col) EXPECT_EQ(t.at(row, col), m.at(col, row));
  }
  EXPECT_EQ(Transpose(t), m);
  // A pure rotation's transpose is its inverse.
  Mat4 r = Mat4::TRS(Vec3::zero(), Quat::Euler(10, 20, 30), Vec3::one());
  EXPECT_TRUE(NearIdentity(r * Transpose(r), 1e-6f));
}

}  // namespace
}  // namespace sky
