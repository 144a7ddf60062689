#include "engine/ads/house_ad_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/screen_size.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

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

// A banner as wide as its screen allows: a narrow window breaks the text into more lines than a
// wide one, and a resize breaks it again.
class HouseAdViewLayout : public test::HeadlessWorld {
 protected:
  ~HouseAdViewLayout() override {
    ScreenSize::Set(ScreenSize::kHeadlessWidth, ScreenSize::kHeadlessHeight);
  }
  static int Lines(const HouseAdView& view) {
    return static_cast<int>(std::count(view.body->text.begin(), view.body->text.end(), '\n')) + 1;
  }
};

TEST_F(HouseAdViewLayout, TheTextIsBrokenAgainWhenTheWindowChanges) {
  ScreenSize::Set(800, 800);
  SceneObject* screen = CreateObject("Screen");
  screen->AddComponent<Canvas>();
  SceneObject* banner = CreateObject("Banner");
  banner->transform().SetParent(screen, false);
  auto* rect = banner->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 0};
  rect->sizeDelta = {-300, 60};
  const HouseAd ad{"TIP", "Never hover in the open near anti-aircraft guns: keep moving and take "
                          "them one at a time."};
  HouseAdView* view = HouseAdView::Build(*banner, ad, 11, 10, Color::black());
  Frames(1);
  const int narrow = Lines(*view);
  EXPECT_EQ(view->headline->text, "TIP");
  ScreenSize::Set(1600, 480);
  Frames(1);
  const int wide = Lines(*view);
  EXPECT_GT(narrow, wide);
  EXPECT_EQ(wide, 1) << view->body->text;
  ScreenSize::Set(800, 800);
  Frames(1);
  EXPECT_EQ(Lines(*view), narrow);
}

}  // namespace
}  // namespace sky
