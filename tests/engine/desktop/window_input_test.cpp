/*
 * Passes window events through the translator and checks the input events that come out: keys and
 * gamepad controls by name, mouse buttons by the game's numbers, and nothing for events that are
 * not input. The translator remembers what is held between calls, which is how losing the focus
 * can produce releases.
 */
#include "engine/desktop/window_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace sky {
namespace {

using gfx::WindowEvent;
using gfx::WindowEventType;

WindowEvent Event(WindowEventType type, const char* name = "", int code = 0) {
  WindowEvent e;
  e.type = type;
  e.name = name;
  e.code = code;
  return e;
}

class WindowInputTest : public ::testing::Test {
 protected:
  // The output vector is new on each call, so a test sees just the events caused by e, while input
  // keeps its held keys and buttons from earlier calls.
  std::vector<InputEvent> Feed(const WindowEvent& e) {
    std::vector<InputEvent> out;
    input.Translate(e, out);
    return out;
  }
  WindowInput input;
};

TEST_F(WindowInputTest, KeysGoByNameAndRepeatsDoNotPressAgain) {
  auto down = Feed(Event(WindowEventType::KeyDown, "Left Shift"));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].type, InputEventType::KeyDown);
  EXPECT_EQ(down[0].name, "Left Shift");

  // The key is still down from the first event; a repeat must give no second press.
  WindowEvent repeat = Event(WindowEventType::KeyDown, "Left Shift");
  repeat.repeat = true;
  EXPECT_TRUE(Feed(repeat).empty());

  auto up = Feed(Event(WindowEventType::KeyUp, "Left Shift"));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].type, InputEventType::KeyUp);
}

TEST_F(WindowInputTest, MouseButtonsAreRenumberedFromSdls) {
  struct Case {
    int sdl;
    int game;
  };
  // SDL counts left, middle, right as 1, 2, 3, while the game counts left, right, middle as 0, 1,
  // 2. So 3 becomes 1, and 2 stays 2.
  for (Case c : {Case{1, 0}, Case{3, 1}, Case{2, 2}}) {
    WindowEvent e = Event(WindowEventType::MouseButtonDown, "", c.sdl);
    e.x = 10;
    e.y = 700;
    auto out = Feed(e);
    ASSERT_EQ(out.size(), 1u) << "SDL button " << c.sdl;
    EXPECT_EQ(out[0].type, InputEventType::MouseButtonDown);
    EXPECT_EQ(out[0].button, c.game) << "SDL button " << c.sdl;
    EXPECT_EQ(out[0].position, (Vec2{10, 700})) << "already from the bottom-left";
  }
  EXPECT_TRUE(Feed(Event(WindowEventType::MouseButtonDown, "", 4)).empty()) << "extra buttons";
}

// The device number must survive translation, because it tells one gamepad's events from
// another's.
TEST_F(WindowInputTest, PointerWheelAndGamepadsPassThrough) {
  WindowEvent motion = Event(WindowEventType::MouseMotion);
  motion.x = 5;
  motion.y = 6;
  motion.dx = 1;
  motion.dy = -2;
  auto m = Feed(motion);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].position, (Vec2{5, 6}));
  EXPECT_EQ(m[0].delta, (Vec2{1, -2}));

  WindowEvent wheel = Event(WindowEventType::MouseWheel);
  wheel.y = -1;
  auto w = Feed(wheel);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].type, InputEventType::MouseWheel);
  EXPECT_EQ(w[0].delta.y, -1);

  WindowEvent added = Event(WindowEventType::GamepadAdded, "Xbox Controller");
  added.device = 3;
  auto a = Feed(added);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].type, InputEventType::GamepadConnected);
  EXPECT_EQ(a[0].device, 3);

  WindowEvent axis = Event(WindowEventType::GamepadAxis, "lefty");
  axis.device = 3;
  axis.value = 0.75f;
  auto x = Feed(axis);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(x[0].name, "lefty");
  EXPECT_EQ(x[0].value, 0.75f);

  WindowEvent button = Event(WindowEventType::GamepadButtonUp, "start");
  button.device = 3;
  auto b = Feed(button);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].type, InputEventType::GamepadButtonUp);
  EXPECT_EQ(b[0].name, "start");

  WindowEvent removed = Event(WindowEventType::GamepadRemoved);
  removed.device = 3;
  // at(0) throws on an empty result, so a missing event fails the test instead of reading past the
  // end.
  EXPECT_EQ(Feed(removed).at(0).type, InputEventType::GamepadDisconnected);
}

TEST_F(WindowInputTest, WindowChangesAndTextAreNotInput) {
  for (auto type : {WindowEventType::Resized, WindowEventType::Minimized, WindowEventType::Restored,
                    WindowEventType::FocusGained, WindowEventType::Close, WindowEventType::Text})
    EXPECT_TRUE(Feed(Event(type)).empty()) << static_cast<int>(type);
}

TEST_F(WindowInputTest, LosingTheFocusLetsGoOfWhatIsHeld) {
  Feed(Event(WindowEventType::KeyDown, "J"));
  Feed(Event(WindowEventType::KeyDown, "Up"));
  // Up is released before the focus goes, so it must not be released a second time below.
  Feed(Event(WindowEventType::KeyUp, "Up"));
  WindowEvent press = Event(WindowEventType::MouseButtonDown, "", 3);
  press.x = 40;
  press.y = 50;
  Feed(press);

  // Two things are still held: J and SDL button 3, which is the game's button 1. Keys are let go
  // first, and the button's release carries the position of its press, as no motion came in
  // between.
  auto out = Feed(Event(WindowEventType::FocusLost));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEventType::KeyUp);
  EXPECT_EQ(out[0].name, "J");
  EXPECT_EQ(out[1].type, InputEventType::MouseButtonUp);
  EXPECT_EQ(out[1].button, 1);
  EXPECT_EQ(out[1].position, (Vec2{40, 50}));

  // The first loss cleared the held state, so a second one has nothing to release.
  EXPECT_TRUE(Feed(Event(WindowEventType::FocusLost)).empty()) << "nothing is held any more";
}

}  // namespace
}  // namespace sky
