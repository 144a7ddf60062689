/*
 * Applies scripted input steps to a real InputSystem and reads the outcome through the Input calls
 * a game uses. A test puts a step into StepPlayer and runs a frame; the player passes it to
 * ScriptPlayer::ApplyInput before that frame's update. A step changes just the entries it names, a
 * null hands a weapon back to the devices, and a step that cannot be applied gives an error text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/app/script_player.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "platform/input.h"

namespace sky {
namespace {

// A runtime with the input service, as a scripted session plays against.
class ScriptInputTest : public ::testing::Test {
 protected:
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(1.0f / 60.0f);
  }
  Vec2 Tilt() const {
    const Vec3 a = Input::acceleration();
    return {a.x, a.y};
  }

  Runtime runtime;
  // Must stay declared after runtime, since its initializer adds the system there. The runtime
  // owns the system and this pointer only borrows it.
  InputSystem* input = runtime.AddSystem(std::make_unique<InputSystem>());
};

// Plays one scripted input step before the frame rules, as a session does.
class StepPlayer : public EngineSystem {
 public:
  explicit StepPlayer(InputSystem& input) : input_(input) {}
  void BeforeUpdate() override {
    if (!step) return;
    result = ScriptPlayer::ApplyInput(input_, *step);
    // Without the reset the same step would be applied again in the next frame.
    step.reset();
    // Sampled inside the frame, right after the step, because the press may be over by the time
    // the test looks.
    backSeen = Input::backPressed();
  }
  std::optional<Value> step;
  std::optional<std::string> result;
  bool backSeen = false;

 private:
  InputSystem& input_;
};

TEST_F(ScriptInputTest, SessionInputStepsChangeOnlyWhatTheyName) {
  auto* player = runtime.AddSystem(std::make_unique<StepPlayer>(*input));
  EXPECT_EQ(runtime.System<InputSystem>(), input) << "sessions find it among the systems";
  player->step = Value::Map{
      {"tilt", Value::List{0.2, -0.1}}, {"fire", Value::Map{{"gun", true}}}, {"back", true}};
  Frames();
  EXPECT_EQ(player->result, std::nullopt);
  EXPECT_TRUE(player->backSeen) << "back goes down in the frame of the step";
  EXPECT_FLOAT_EQ(Tilt().x, 0.2f);
  EXPECT_TRUE(Input::FireHeld(1));

  player->step = Value::Map{{"joystick", Value::List{0, 1}},
                            {"fire", Value::Map{{"gun", Value()}}},
                            {"keys", Value::Map{{"F1", true}}}};
  Frames();
  EXPECT_FLOAT_EQ(Tilt().x, 0.2f) << "the tilt stays as the first step left it";
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_FALSE(Input::FireHeld(1)) << "null hands the gun back to the devices";
  EXPECT_FALSE(Input::backPressed());
  Frames();
  EXPECT_TRUE(Input::GetKey("f1")) << "keys arrive as events, from the next frame";

  player->step = Value::Map{{"clear", true},
                            {"pointer", Value::Map{{"at", Value::List{40, 30}}, {"down", true}}}};
  Frames(2);
  EXPECT_FALSE(input->currentOverride().tilt);
  EXPECT_EQ(Input::mousePosition(), (Vec2{40, 30}));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // Refused in turn: a value that is no map, a tilt with one number instead of two, an unknown
  // weapon, an unknown entry.
  for (const Value& bad : {Value("tilt"), Value(Value::Map{{"tilt", Value::List{1}}}),
                           Value(Value::Map{{"fire", Value::Map{{"cannon", true}}}}),
                           Value(Value::Map{{"jump", true}})}) {
    player->step = bad;
    Frames();
    EXPECT_TRUE(player->result) << "a bad step is refused";
  }
}

}  // namespace
}  // namespace sky
