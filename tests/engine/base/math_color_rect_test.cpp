/*
 * Checks color parsing and arithmetic, and which edges a rectangle owns. The parsing and
 * containment tests walk tables of cases, and the failure message names the case.
 */
#include <gtest/gtest.h>

#include "platform/math.h"

namespace sky {
namespace {

TEST(Color, FromHex) {
  struct Case {
    const char* text;
    std::optional<Color> want;
  };
  // Six digits leave alpha at 1 and eight set it; each pair is divided by 255, so 0x33 gives 51 /
  // 255 = 0.2. Other lengths, a missing # or a non-hex digit give no color.
  const Case cases[] = {
      {"#ff0000", Color::red()},
      {"#FFFFFF", Color::white()},
      {"#00000000", Color::clear()},
      {"#336699cc", Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xcc / 255.0f)},
      {"#aBcDeF", Color(0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f)},
      {"ff0000", std::nullopt},
      {"#ff000", std::nullopt},
      {"#ff00000", std::nullopt},
      {"#gg0000", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Color> got = Color::FromHex(c.text);
    // A mismatch must stop the test here, since the next step dereferences both optionals.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(*got, *c.want) << c.text;
    }
  }
}

TEST(Color, BlendsAndTints) {
  EXPECT_EQ(Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Lerp(Color::black(), Color::white(), -1), Color::black());
  EXPECT_EQ(Lerp(Color::black(), Color::white(), 2), Color::white());
  // Alpha blends like the other channels: halfway from 1 to 0 is 0.5.
  EXPECT_EQ(Lerp(Color::red(), Color::clear(), 0.5f), Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(Color::cyan() * Color::yellow(), Color(0, 0.92f, 0.016f, 1));
  EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color(), Color::white());
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_NE(Color::red(), Color::magenta());
}

TEST(Rect, ContainsItsMinimumEdgesButNotItsMaximumEdges) {
  // The last two numbers are a size, so the far edges are 10 + 30 = 40 and 20 + 40 = 60.
  Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.xMax(), 40);
  EXPECT_EQ(r.yMax(), 60);
  EXPECT_EQ(r.center(), (Vec2{25, 40}));
  struct Case {
    Vec2 p;
    bool inside;
  };
  for (Case c : {Case{{10, 20}, true}, Case{{39.99f, 59.99f}, true}, Case{{25, 40}, true},
                 Case{{40, 30}, false}, Case{{20, 60}, false}, Case{{9.99f, 30}, false},
                 Case{{20, 19.99f}, false}}) {
    EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
  }
  // With no width, x >= 0 and x < 0 cannot both hold, so even the corner is outside.
  EXPECT_FALSE(Rect(0, 0, 0, 0).Contains({0, 0}));
}

}  // namespace
}  // namespace sky
