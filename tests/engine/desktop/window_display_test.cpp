/*
 * Checks the list of offered window sizes, then the path of a display change into the real window,
 * the settings struct and the preference store. The second test needs a window and skips where
 * none can be made.
 */
#include "engine/desktop/window_display.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.h"
#include "support/offscreen_gl.h"

namespace sky {
namespace {

TEST(WindowDisplaySizes, OnlySizesThatFitTheDisplayAreOffered) {
  const auto sizes = WindowDisplay::SizesFitting(1920, 1040);  // a 1080p screen less its panel
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.front(), (Resolution{800, 450}));
  // The next common size, 1920x1080, fits the width but is taller than 1040.
  EXPECT_EQ(sizes.back(), (Resolution{1600, 900}));
  for (size_t i = 1; i < sizes.size(); ++i) EXPECT_GT(sizes[i].width, sizes[i - 1].width);
  EXPECT_EQ(WindowDisplay::SizesFitting(0, 0).back(), (Resolution{3840, 2160})) << "unknown";
  // Even 800x450 is wider than 640, yet the list is not left empty.
  EXPECT_EQ(WindowDisplay::SizesFitting(640, 480).size(), 1u) << "the smallest at least";
}

TEST(WindowDisplayWindow, ChangesReachTheWindowSettingsAndTheStore) {
  test::OffscreenGl gl(640, 360, false, "Skyfang");
  if (!gl.window()) GTEST_SKIP() << "no window: " << gl.error();
  gfx::WindowSettings settings;
  settings.width = 640;
  settings.height = 360;
  settings.vsync = false;
  PrefsStore store;  // in memory
  WindowDisplay display(*gl.window(), settings, store);

  EXPECT_EQ(display.resolution(), (Resolution{640, 360}));
  display.SetResolution({960, 540});
  EXPECT_EQ(settings.width, 960);
  EXPECT_EQ(store.GetInt("window.width"), 960);
  EXPECT_EQ(store.GetInt("window.height"), 540);

  display.SetFullscreen(true);
  // The windowed checks above have already run by now, so skipping here gives up the full screen
  // part alone.
  if (!gl.window()->fullscreen()) GTEST_SKIP() << "this video driver has no full screen";
  EXPECT_TRUE(display.fullscreen());
  EXPECT_EQ(store.GetInt("window.fullscreen"), 1);
  // A size set during full screen is applied on leaving it, in place of the earlier 960x540.
  display.SetResolution({800, 450});  // kept for the way back
  display.SetFullscreen(false);
  EXPECT_EQ(store.GetInt("window.fullscreen"), 0);
  EXPECT_EQ(display.resolution(), (Resolution{800, 450}));
}

}  // namespace
}  // namespace sky
