// The game waits while its window is not the player's, and runs on as it was when it is again.
#include "engine/desktop/focus_hold.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "support/headless_world.h"
#include "support/log_capture.h"

namespace sky {
namespace {

using gfx::WindowEvent;
using gfx::WindowEventType;

// Joins a headless world, an audio system and the hold under test, so that one batch of window
// events can be seen acting on both the game clock and the sound device.
class FocusHoldTest : public test::HeadlessWorld {
 protected:
  void SetUp() override {
    sound::AudioDevice::Options silent;
    // No backend is listed and the device reads its time from the now field, so the tests need no
    // sound hardware.
    silent.backends = {};
    silent.clock = [this] { return now; };
    AudioSystem::Options o;
    o.device = silent;
    o.contentDir = std::filesystem::path(SKY_SOURCE_DIR) / "content";
    // The runtime takes ownership; the pointer kept here is borrowed for looking at the device.
    audio = runtime.AddSystem(std::make_unique<AudioSystem>(std::move(o)));
  }
  // What the desktop loop does with the window's events before a frame.
  void Window(std::vector<WindowEventType> events) {
    for (WindowEventType type : events) {
      WindowEvent e;
      e.type = type;
      hold.Notice(e);
    }
    // Apply comes after the whole batch, so events that arrive together are judged by where they
    // end up. It also runs for an empty batch, which stands for a frame without window events.
    hold.Apply();
    Frames(1);
  }

  test::LogCapture log;
  double now = 0;
  AudioSystem* audio = nullptr;
  FocusHold hold;
};

TEST_F(FocusHoldTest, FocusLostOrMinimisedHoldsTheClockAndTheSoundsAndComingBackLetsGo) {
  struct Case {
    const char* what;
    std::vector<WindowEventType> away, back;
    float scale;  // the game's time scale before
  };
  using T = WindowEventType;
  const Case cases[] = {
      {"another window in front", {T::FocusLost}, {T::FocusGained}, 1},
      {"minimised", {T::Minimized}, {T::Restored}, 1},
      {"minimised with the focus", {T::FocusLost, T::Minimized}, {T::Restored, T::FocusGained}, 1},
      {"a paused mission", {T::FocusLost}, {T::FocusGained}, 0.002f},
  };
  // The cases share one world and one hold, so each must end released before the next begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Time::SetTimeScale(c.scale);
    const size_t objects = runtime.world().objectCount();
    Window(c.away);
    EXPECT_TRUE(hold.held());
    EXPECT_TRUE(audio->device().held());
    // Read after the first held frame; the 30 frames that follow must add exactly nothing, hence
    // the comparison without a tolerance.
    const double clock = Time::time();
    for (int i = 0; i < 30; ++i) Window({});
    EXPECT_EQ(Time::time(), clock) << "the game stands still";
    EXPECT_EQ(runtime.world().objectCount(), objects) << "no panel or card opens";
    Window(c.back);
    EXPECT_FALSE(hold.held());
    EXPECT_FALSE(audio->device().held());
    EXPECT_EQ(Time::timeScale(), c.scale);
  }
}

// Lost focus and being minimised are separate reasons to hold. Gaining the focus clears one of
// them, and the hold ends when the other is cleared too.
TEST_F(FocusHoldTest, HalfwayBackStillHolds) {
  using T = WindowEventType;
  Window({T::FocusLost, T::Minimized});
  Window({T::FocusGained});  // shown in a task switcher, still minimised
  EXPECT_TRUE(hold.held());
  Window({T::Restored});
  EXPECT_FALSE(hold.held());
}

TEST_F(FocusHoldTest, ATimeScaleTheGameSetsWhileHeldIsTheOneItRunsOnWith) {
  Time::SetTimeScale(1);
  Window({WindowEventType::FocusLost});
  Time::SetTimeScale(0.5f);  // a card closed under the hold, say
  // The empty batch lets Apply see the 0.5 set during the hold: the scale goes back to 0 and 0.5
  // becomes the value to return to.
  Window({});
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Window({WindowEventType::FocusGained});
  EXPECT_EQ(Time::timeScale(), 0.5f);
}

}  // namespace
}  // namespace sky
