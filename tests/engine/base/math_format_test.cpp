/*
 * Checks how numbers become text, with a fixed count of decimals or padded with zeros to a least
 * count of digits. Both round halves away from zero and drop the sign of a result that rounds to
 * zero.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math.h"

namespace sky {
namespace {

TEST(FormatFixed, RoundsHalvesAwayFromZero) {
  struct Case {
    double v;
    int decimals;
    const char* want;
  };
  // Halves are judged by the decimal as written: 2.675 and 1.005 are stored slightly below the
  // half, yet must round up. 9.995 carries into a new digit, and 1e20 is beyond a 64-bit integer.
  const Case cases[] = {
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {2.345, 2, "2.35"},
      {2.675, 2, "2.68"},
      {1.005, 2, "1.01"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {1.5, 0, "2"},
      {9.995, 2, "10.00"},
      {99.96, 1, "100.0"},
      {0, 2, "0.00"},
      {3, 0, "3"},
      {123.456, 1, "123.5"},
      {0.0005, 3, "0.001"},
      {0.00049, 3, "0.000"},
      {1e-10, 3, "0.000"},
      {0.05, 1, "0.1"},
      {0.4, 0, "0"},
      {1234567.891, 2, "1234567.89"},
      {1e20, 1, "100000000000000000000.0"},
      {12.3, 4, "12.3000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.v, c.decimals), c.want) << c.v;
}

// The sign depends on the rounded result: -0.0049 becomes 0.00 without one, while -0.005 reaches
// -0.01 and keeps it.
TEST(FormatFixed, NeverPrintsMinusZero) {
  EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(FormatFixed(-0.0049, 2), "0.00");
  EXPECT_EQ(FormatFixed(-0.005, 2), "-0.01");
  EXPECT_EQ(FormatFixed(-0.0, 1), "0.0");
  EXPECT_EQ(FormatFixed(-0.4, 0), "0");
}

TEST(FormatFixed, NonFiniteValues) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
}

TEST(FormatPadded, RoundsAndPads) {
  struct Case {
    double v;
    int minDigits;
    const char* want;
  };
  // The sign does not count as a digit, so -7.5 with 3 gives -008. Longer numbers are not cut, and
  // a minimum of 0 or -1 adds no padding.
  const Case cases[] = {
      {7.5, 2, "08"},  {59.6, 2, "60"},   {59.5, 2, "60"}, {3, 2, "03"},   {123, 2, "123"},
      {0, 2, "00"},    {0.5, 2, "01"},    {0.49, 2, "00"}, {-3, 2, "-03"}, {-7.5, 3, "-008"},
      {-0.4, 2, "00"}, {-0.5, 2, "-01"},  {9.5, 1, "10"},  {5, 0, "5"},    {42, -1, "42"},
      {2.5, 1, "3"},   {-123, 2, "-123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPadded(c.v, c.minDigits), c.want) << c.v << " with " << c.minDigits;
  }
}

}  // namespace
}  // namespace sky
