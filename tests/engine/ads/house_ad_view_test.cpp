#include "engine/ads/house_ad_view.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(HouseAdViewTest, TextIsBrokenIntoTheLinesTheViewHolds) {
  struct Case {
    const char* text;
    int columns, lines;
    const char* broken;
  };
  const Case cases[] = {
      {"Rockets hit hard on the ground", 12, 5, "Rockets hit\nhard on the\nground"},
      {"Rockets hit hard on the ground", 40, 5, "Rockets hit hard on the ground"},
      // Cut to the lines there is room for, the last ending in "...".
      {"Rockets hit hard on the ground", 12, 2, "Rockets hit\nhard on..."},
      {"a b c d", 1, 2, "a\n..."},
      // A word longer than a line keeps a line of its own; the text's own breaks stay.
      {"an anti-aircraft gun", 8, 5, "an\nanti-aircraft\ngun"},
      {"TIP\nFly low", 20, 5, "TIP\nFly low"},
      {"", 20, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HouseAdView::Wrap(c.text, c.columns, c.lines), c.broken)
        << c.text << " in " << c.columns << " x " << c.lines;
}

}  // namespace
}  // namespace sky
