/*
 * Checks the random generator: its exact stream, the limits of its ranges, the spread of its
 * points and the shared instance. Seeds are fixed, so even the statistical checks give the same
 * result on each run. Changing how many numbers a method draws shifts the values that follow it in
 * these tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/math.h"

namespace sky {
namespace {

TEST(Random, StreamIsPcg32) {
  // Saved games and replays depend on this exact stream: these are the published PCG32 outputs
  // for seed 42 on stream 54.
  Random random(42);
  for (uint32_t want :
       {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
    EXPECT_EQ(random.NextU32(), want);
  }
}

TEST(Random, SameSeedSameSequence) {
  Random a(12345), b(12345), c(12346);
  std::vector<uint32_t> first;
  for (int i = 0; i < 100; ++i) first.push_back(a.NextU32());
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(b.NextU32(), first[i]);
    differ += c.NextU32() != first[i];
  }
  // Two streams may agree now and then by chance, so a few matches are allowed.
  EXPECT_GT(differ, 90);
  a.Seed(12345);
  EXPECT_EQ(a.NextU32(), first[0]);
}

TEST(Random, IntRangeIsHalfOpen) {
  Random random(9);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = random.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The values -3 to 3 make seven, which shows that both the low end and the one below the high
  // end are reached.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(random.Range(5, 5), 5);
  // An empty or reversed range gives the first bound.
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Range(7, 8), 7);
  for (int i = 0; i < 100; ++i) {
    // The span is 2^32 - 1, which overflows an int, so it cannot be computed as a signed
    // difference.
    int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatRangeIsClosed) {
  Random random(11);
  // Each starts at the opposite end, so the draws have to pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = random.Range(-2.5f, 7.5f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 7.5f);
    float u = random.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    lo = Mathf::Min(lo, u);
    hi = Mathf::Max(hi, u);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
  // Unlike the integer form, reversed bounds still give a value between them.
  float reversed = random.Range(4.0f, 1.0f);
  EXPECT_GE(reversed, 1.0f);
  EXPECT_LE(reversed, 4.0f);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
  Random random(5);
  int innerHalf = 0, circleInner = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    float r = Length(random.insideUnitSphere());
    ASSERT_LE(r, 1.0f);
    innerHalf += r < 0.5f;
    ASSERT_NEAR(Length(random.onUnitSphere()), 1.0f, 1e-5f);
    float c = Length(random.insideUnitCircle());
    ASSERT_LE(c, 1.0f);
    circleInner += c < 0.5f;
  }
  // Uniform in volume: an eighth of the ball lies within half the radius; a quarter of the disc.
  EXPECT_NEAR(innerHalf / static_cast<double>(n), 0.125, 0.01);
  EXPECT_NEAR(circleInner / static_cast<double>(n), 0.25, 0.015);
}

TEST(Random, SharedCanBeReseeded) {
  // Seeding through one call must affect the next, so Shared has to hand out the same generator
  // and not a copy.
  Random::Shared().Seed(77);
  uint32_t first = Random::Shared().NextU32();
  Random::Shared().Seed(77);
  EXPECT_EQ(Random::Shared().NextU32(), first);
  EXPECT_EQ(first, Random(77).NextU32());
}

}  // namespace
}  // namespace sky
