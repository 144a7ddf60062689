/*
 * Puts hand-made SDL events on SDL's own queue and checks what Window::PollEvents turns them into:
 * names, button codes, pixel positions and axis values. The fixture opens one window for the whole
 * suite, so a test starts by emptying the queue, then pushes, polls once and searches the result
 * by type. Other tests cover the opened window itself, the switch to fullscreen and back, and the
 * size arithmetic of FitToDisplay, which needs no window.
 */
#include "engine/gfx/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/offscreen_gl.h"

namespace sky::gfx {
namespace {

// The window outlives a single test, so a test that changes its state has to put it back for the
// next one.
class WindowTest : public test::OffscreenGlTest {
 protected:
  static void SetUpTestSuite() { OpenGl(320, 200, false, "Skyfang"); }
  void SetUp() override {
    OffscreenGlTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone; without this check the
    // polling below would go on in a test already marked as skipped.
    if (IsSkipped()) return;
    // Events left by window creation or an earlier test are thrown away here, or Find could return
    // one of them instead of the pushed one.
    std::vector<WindowEvent> drained;
    window_->PollEvents(drained);
  }

  // A failed ASSERT leaves this helper but not the calling test. SDL_PushEvent gives 1 when the
  // event is queued, 0 when a filter drops it and a negative value on error.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // Gives the first event of that type, or null if there is none. The pointer leads into the
  // caller's vector, so it holds while that vector is unchanged.
  static const WindowEvent* Find(const std::vector<WindowEvent>& events, WindowEventType type) {
    auto it = std::find_if(events.begin(), events.end(),
                           [type](const WindowEvent& e) { return e.type == type; });
    return it == events.end() ? nullptr : &*it;
  }

};

TEST_F(WindowTest, OpensAGl33CoreContextOfTheAskedSize) {
  EXPECT_EQ(window_->width(), 320);
  EXPECT_EQ(window_->height(), 200);
  EXPECT_FALSE(window_->minimized());
  EXPECT_NE(window_->glDescription().find("OpenGL"), std::string::npos);
}

TEST_F(WindowTest, KeysTextAndCloseArriveByName) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
  e.key.repeat = 1;
  Push(e);
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  // The same struct is reused, so the repeat mark set for the shift key has to be taken off again.
  e.key.repeat = 0;
  Push(e);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // Two bytes of UTF-8 forming one accented letter; both must come through unchanged.
  std::strcpy(text.text.text, "\xC3\xA9");
  Push(text);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);

  std::vector<WindowEvent> events;
  window_->PollEvents(events);
  const WindowEvent* down = Find(events, WindowEventType::KeyDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->name, "Left Shift");
  EXPECT_EQ(down->code, SDL_SCANCODE_LSHIFT);
  EXPECT_TRUE(down->repeat);
  const WindowEvent* up = Find(events, WindowEventType::KeyUp);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->name, "W");
  ASSERT_NE(Find(events, WindowEventType::Text), nullptr);
  EXPECT_EQ(Find(events, WindowEventType::Text)->text, "\xC3\xA9");
  EXPECT_NE(Find(events, WindowEventType::Close), nullptr);
}

// SDL counts rows down from the top, WindowEvent up from the bottom: in a window 200 high, row 0
// becomes 200 - 1 - 0 = 199 and row 199 becomes 0. Relative movement has its sign turned without
// that offset, so 4 down becomes -4.
TEST_F(WindowTest, MouseCountsPixelsUpFromTheBottom) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 0;  // SDL's top row
  Push(e);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5;
  motion.motion.y = 199;
  motion.motion.xrel = 3;
  motion.motion.yrel = 4;  // SDL: downwards
  Push(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(wheel);

  std::vector<WindowEvent> events;
  window_->PollEvents(events);
  const WindowEvent* click = Find(events, WindowEventType::MouseButtonDown);
  ASSERT_NE(click, nullptr);
  // The code keeps SDL's numbering, in which the right button is 3.
  EXPECT_EQ(click->code, 3);
  EXPECT_EQ(click->x, 10);
  EXPECT_EQ(click->y, 199);
  const WindowEvent* move = Find(events, WindowEventType::MouseMotion);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->y, 0);
  EXPECT_EQ(move->dx, 3);
  EXPECT_EQ(move->dy, -4);
  const WindowEvent* scroll = Find(events, WindowEventType::MouseWheel);
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->y, -1.5f) << "a flipped wheel is turned back";
}

TEST_F(WindowTest, GamepadButtonsAndAxesUseSdlNames) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 7;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Push(e);
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 7;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL's axis range is uneven, -32768 to 32767, so the negative end is the one that could slip
  // past -1 if it were divided by 32767.
  axis.caxis.value = -32768;
  Push(axis);

  std::vector<WindowEvent> events;
  window_->PollEvents(events);
  const WindowEvent* button = Find(events, WindowEventType::GamepadButtonDown);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->name, "a");
  EXPECT_EQ(button->device, 7);
  const WindowEvent* stick = Find(events, WindowEventType::GamepadAxis);
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(stick->name, "lefty");
  EXPECT_EQ(stick->value, -1.0f);
}

TEST_F(WindowTest, FullscreenTogglesBack) {
  ASSERT_TRUE(window_->SetFullscreen(true));
  EXPECT_TRUE(window_->fullscreen());
  // Going back also leaves the shared window as the suite opened it.
  ASSERT_TRUE(window_->SetFullscreen(false));
  EXPECT_FALSE(window_->fullscreen());
  // Vsync may be refused (offscreen drivers have none), but switching it off always works.
  EXPECT_TRUE(window_->SetVsync(false));
  EXPECT_FALSE(window_->vsync());
}

}  // namespace
// A window size from the settings file that the display cannot show is brought down to it; one
// that fits is left alone.
TEST(WindowFitTest, ASizeLargerThanTheDisplayIsBroughtWithinIt) {
  // Width and height are limited separately, so the shape may change: 2560x720 becomes 1920x720. A
  // size exactly equal to the limit counts as fitting and returns false.
  const struct {
    int width, height;
    int keptWidth, keptHeight;
    bool fitted;
  } cases[] = {{16384, 16384, 1920, 1050, true},
               {2560, 720, 1920, 720, true},
               {1280, 720, 1280, 720, false},
               {1920, 1050, 1920, 1050, false}};
  for (const auto& c : cases) {
    // FitToDisplay changes its first two arguments in place, hence the copies.
    int width = c.width, height = c.height;
    EXPECT_EQ(Window::FitToDisplay(width, height, 1920, 1050), c.fitted) << c.width;
    EXPECT_EQ(width, c.keptWidth);
    EXPECT_EQ(height, c.keptHeight);
  }
  // A display size of zero means unknown; taking it as a limit would shrink the window to nothing.
  int width = 5000, height = 5000;
  EXPECT_FALSE(Window::FitToDisplay(width, height, 0, 0)) << "no display size known";
  EXPECT_EQ(width, 5000);
}

}  // namespace sky::gfx
