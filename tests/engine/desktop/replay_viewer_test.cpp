/*
 * Sends key presses to a replay viewer and reads back its speed, pause state and window title. The
 * steps build on each other in one viewer, so their order matters: a speed chosen earlier stays
 * until another accepted key replaces it.
 */
#include "engine/desktop/replay_viewer.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

gfx::WindowEvent Key(const std::string& name, bool repeat = false) {
  gfx::WindowEvent e;
  e.type = gfx::WindowEventType::KeyDown;
  e.name = name;
  e.repeat = repeat;
  return e;
}

TEST(ReplayViewer, SpacePausesAndTheNumberKeysSetTheSpeed) {
  ReplayViewer v;
  EXPECT_EQ(v.speed(), 1);
  EXPECT_FALSE(v.paused());
  v.Notice(Key("4"));
  EXPECT_EQ(v.speed(), 4);
  EXPECT_NE(v.Title().find("4x"), std::string::npos) << v.Title();
  v.Notice(Key("3"));
  EXPECT_EQ(v.speed(), 4) << "only 1, 2 and 4";
  v.Notice(Key("Space"));
  EXPECT_TRUE(v.paused());
  EXPECT_NE(v.Title().find("paused"), std::string::npos) << v.Title();
  v.Notice(Key("Space", true));
  EXPECT_TRUE(v.paused()) << "a held key does not toggle again";
  v.Notice(Key("Space"));
  v.Notice(Key("2"));
  EXPECT_FALSE(v.paused());
  EXPECT_EQ(v.speed(), 2);

  // Ending the replay pauses it for good: Space, which toggled the pause before, no longer resumes
  // it.
  v.End("match");
  EXPECT_TRUE(v.over());
  EXPECT_TRUE(v.paused()) << "nothing more to play";
  v.Notice(Key("Space"));
  EXPECT_TRUE(v.paused());
  EXPECT_EQ(v.Title(), "Skyfang - replay over: match");
}

}  // namespace
}  // namespace sky
