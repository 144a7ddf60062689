/*
 * Drives the frame-rate figure and the timed removal of a splash through a bare Runtime with
 * chosen frame lengths, so the results do not depend on the speed of the machine. The figure
 * refreshes its text and colour by game time, which the time scale slows. Its F3 choice lives in
 * class-wide state, so it outlasts the component that took the key and goes only with
 * ClassState::Reset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "game/state/class_state.h"
#include "game/presentation/frames_per_second.h"
#include "game/presentation/waterparticletime.h"
#include "platform/device.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

struct FpsCase {
  float fps;
  const char* text;
  Color colour;
};

class FramesPerSecondTest : public ::testing::TestWithParam<FpsCase> {
 protected:
  Runtime runtime;
};

TEST_P(FramesPerSecondTest, RefreshesOnceAnIntervalWithThresholdColours) {
  auto* f = CreateObject("fps")->AddComponent<FramesPerSecond>();
  const float dt = 1.0f / GetParam().fps;
  // Just past one interval: the figure has refreshed exactly once.
  const int frames = static_cast<int>(GetParam().fps) + 1;
  // At 45 FPS this is 46 frames of 1/45 s, about 1.02 s; at 8 FPS, 9 frames of 1/8 s, 1.125 s.
  for (int i = 0; i < frames; ++i) runtime.RunFrame(dt);
  EXPECT_EQ(f->text, GetParam().text);
  EXPECT_EQ(f->style_label.textColor, GetParam().colour);
  EXPECT_EQ(Device::targetFrameRate(), 60);
}

// The rates bracket the colour changes: green begins above 10 and no later than 30, and red gives
// way to yellow above 8 and no later than 10.
INSTANTIATE_TEST_SUITE_P(Rates, FramesPerSecondTest,
                         ::testing::Values(FpsCase{45, "45.00 FPS", Color::green()},
                                           FpsCase{30, "30.00 FPS", Color::green()},
                                           FpsCase{10, "10.00 FPS", Color::yellow()},
                                           FpsCase{8, "8.00 FPS", Color::red()}));

TEST(FramesPerSecondFrozen, CountsScaledTimeBehindAFrozenPanel) {
  Runtime runtime;
  auto* f = CreateObject("fps")->AddComponent<FramesPerSecond>();
  Time::SetTimeScale(0.002f);
  for (int i = 0; i < 600; ++i) runtime.RunFrame(1.0f / 60);
  EXPECT_EQ(f->text, "") << "ten real seconds are only 0.02 s of game time";
  // Each frame is counted whatever the time scale; only the time it is measured against slows
  // down.
  EXPECT_EQ(f->frames, 600);
}

// F3 once in the menu, and the mission's figure shows too; a new run starts from each scene's own.
TEST(FramesPerSecondToggle, F3sChoiceHoldsForTheNextScenesOfTheRun) {
  // A choice left over from an earlier test would otherwise decide what the menu's figure shows.
  ClassState::Reset();
  Runtime runtime;
  auto* input = runtime.AddSystem(std::make_unique<InputSystem>());
  auto* menu = CreateObject("fps")->AddComponent<FramesPerSecond>();
  menu->shown = false;
  runtime.RunFrame(1.0f / 60);
  input->Push(InputEvent::Key("F3", true));
  runtime.RunFrame(1.0f / 60);
  // The release gets a frame of its own and must not flip the choice back.
  input->Push(InputEvent::Key("F3", false));
  runtime.RunFrame(1.0f / 60);
  EXPECT_TRUE(menu->shown);
  Destroy(&menu->gameObject());
  auto* mission = CreateObject("fps")->AddComponent<FramesPerSecond>();
  mission->shown = false;  // as the scene has it
  runtime.RunFrame(1.0f / 60);
  EXPECT_TRUE(mission->shown) << "the player's F3 holds";
  ClassState::Reset();
  auto* fresh = CreateObject("fps")->AddComponent<FramesPerSecond>();
  fresh->shown = false;
  runtime.RunFrame(1.0f / 60);
  EXPECT_FALSE(fresh->shown);
}

TEST(WaterParticleTime, GoesOneSecondAfterItStarts) {
  Runtime runtime;
  SceneObject* splash = CreateObject("splash");
  splash->AddComponent<waterparticletime>();
  // The reference turns false once the object is gone, so it can still be asked when the plain
  // pointer no longer can.
  Ref<SceneObject> ref(splash);
  // 59 frames make about 0.98 s, just short of the second; the three more below bring it to about
  // 1.03 s, clear of rounding in the summed frame times.
  for (int i = 0; i < 59; ++i) runtime.RunFrame(1.0f / 60);
  EXPECT_TRUE(ref) << "repeated requests do not push the removal back, nor bring it forward";
  for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0f / 60);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace sky
