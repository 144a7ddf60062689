/*
 * Checks reading and writing of window settings and the frame cap in an in-memory preference
 * store. Each entry is judged by itself: one that is missing, out of range or of the wrong type
 * falls back without affecting the others.
 */
#include "engine/desktop/window_prefs.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.h"

namespace sky {
namespace {

TEST(WindowPrefsTest, ANewPlayerGetsAWindowed720pWindowWithVsync) {
  const gfx::WindowSettings w = ReadWindowSettings(PrefsStore());
  EXPECT_EQ(w.title, "Skyfang");
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 720);
  EXPECT_FALSE(w.fullscreen);
  EXPECT_TRUE(w.vsync);
}

TEST(WindowPrefsTest, StoredEntriesAreReadAndUnusableOnesKeepTheirDefault) {
  PrefsStore settings;
  settings.SetInt("window.width", 1600);
  settings.SetInt("window.height", 12);  // too small to show anything
  settings.SetInt("window.fullscreen", 1);
  settings.SetInt("window.vsync", 0);
  const gfx::WindowSettings w = ReadWindowSettings(settings);
  // The width is accepted although the height beside it was refused, giving 1600x720.
  EXPECT_EQ(w.width, 1600);
  EXPECT_EQ(w.height, 720);
  EXPECT_TRUE(w.fullscreen);
  EXPECT_FALSE(w.vsync);

  settings.SetString("window.width", "wide");
  EXPECT_EQ(ReadWindowSettings(settings).width, 1280);
}

TEST(WindowPrefsTest, FullScreenAndTheWindowedSizeAreKept) {
  PrefsStore settings;
  settings.SetInt("window.vsync", 0);
  gfx::WindowSettings w;
  w.width = 1024;
  w.height = 600;
  w.fullscreen = true;
  // Writing covers the size and full screen; the stored vsync entry of 0 must still be there
  // afterwards.
  WriteWindowSettings(settings, w);
  const gfx::WindowSettings back = ReadWindowSettings(settings);
  EXPECT_EQ(back.width, 1024);
  EXPECT_EQ(back.height, 600);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_FALSE(back.vsync) << "the player's own choice stays";
}

TEST(WindowPrefsTest, AFrameCapOutsideTenToAThousandIsNone) {
  struct Case {
    int stored;
    int cap;
  };
  // 60 and 144 lie in the range and are kept. 5, 2000 and -1 lie outside it and become 0, meaning
  // no cap, rather than being moved to the nearest limit.
  for (const Case c : {Case{60, 60}, Case{144, 144}, Case{5, 0}, Case{2000, 0}, Case{-1, 0}}) {
    PrefsStore settings;
    settings.SetInt("window.frame_cap", c.stored);
    EXPECT_EQ(ReadFrameCap(settings), c.cap) << c.stored;
  }
  EXPECT_EQ(ReadFrameCap(PrefsStore()), 0) << "none set";
}

}  // namespace
}  // namespace sky
