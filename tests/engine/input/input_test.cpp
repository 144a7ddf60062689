/*
 * Feeds InputEvents to an InputSystem in a headless world, runs frames and reads the outcome
 * through the Input calls that game code uses. Pushed events are queued, so a test runs Frames
 * before it reads, whereas overrides and pointer capture are expected to show at once. The fixture
 * also collects log lines, which lets tests count warnings. The later tests write a settings file,
 * load it as InputBindings and hand that to the system, or check the binding text by itself.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "platform/log.h"
#include "support/headless_world.h"

namespace sky {
namespace {

class InputTest : public test::HeadlessWorld {
 protected:
  // The sink captures this fixture, so the earlier one is kept for TearDown to put back; otherwise
  // later log lines would reach a destroyed object.
  void SetUp() override {
    previousSink_ = SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override { SetLogSink(previousSink_); }
  // Queues the change without running a frame, so several calls in a row land in the same frame.
  void Key(const char* name, bool down) { input->Push(InputEvent::Key(name, down)); }
  Vec2 Tilt() const {
    const Vec3 a = Input::acceleration();
    return {a.x, a.y};
  }

  // The runtime owns the system and this pointer is borrowed. It is added during construction,
  // before SetUp installs the sink, so log starts empty for the test.
  InputSystem* input = runtime.AddSystem(std::make_unique<InputSystem>());
  std::vector<std::string> log;

 private:
  LogSink previousSink_;
};

// At rest y is -0.5, halfway between nose down at 0 and nose up at -1. With gravity of length one,
// that leaves z at about -0.87, since the square root of 1 - 0.25 is 0.866.
TEST_F(InputTest, TiltRestsAsAPhoneHeldForPlay) {
  Frames();
  EXPECT_FLOAT_EQ(Tilt().x, 0);
  EXPECT_FLOAT_EQ(Tilt().y, -0.5f);
  EXPECT_LT(Input::acceleration().z, -0.8f) << "the rest of gravity is on the phone's face";

  Key("Up", true);
  Frames(60);
  EXPECT_GT(Tilt().y, -0.02f) << "a second of forward is nose down";
  Key("Up", false);
  Frames(120);
  EXPECT_NEAR(Tilt().y, -0.5f, 0.01f) << "let go, it comes back to level";

  Key("Down", true);
  Frames(60);
  EXPECT_LT(Tilt().y, -0.98f);
  Key("Down", false);
  Frames(120);

  Key("Right", true);
  Frames();
  Key("Right", false);
  // Read before another frame runs, so this is the effect of exactly one frame with the key down.
  // The release is still waiting in the queue.
  const float nudge = Tilt().x;
  EXPECT_GT(nudge, 0.01f);
  EXPECT_LT(nudge, 0.1f) << "a one-frame tap is a nudge, not a turn";
  Frames(120);
  EXPECT_NEAR(Tilt().x, 0, 0.005f);

  Key("Left", true);
  Frames(120);
  // Sideways tilt stops at kSideLimit however long the key is held.
  EXPECT_NEAR(Tilt().x, -TiltEmulator::kSideLimit, 0.01f);
}

// Key names match whatever their case. GetKeyDown and GetKeyUp are true for one frame, GetKey for
// as long as the key is held.
TEST_F(InputTest, KeysGoDownAreHeldAndGoUpOncePerFrame) {
  Key("J", true);
  Frames();
  EXPECT_TRUE(Input::GetKeyDown("j"));
  EXPECT_TRUE(Input::GetKey("J"));
  // A second press with no release in between must not count as going down again.
  Key("j", true);  // the key repeating
  Frames();
  EXPECT_FALSE(Input::GetKeyDown("j"));
  EXPECT_TRUE(Input::GetKey("j"));
  Key("j", false);
  Frames();
  EXPECT_FALSE(Input::GetKey("j"));
  EXPECT_TRUE(Input::GetKeyUp("j"));
  Frames();
  EXPECT_FALSE(Input::GetKeyUp("j"));

  // Pressed and let go between two frames: seen for one frame.
  Key("space", true);
  // Both events arrive in the same frame. If the release were applied straight away, a quick tap
  // would be lost, so the key reads as held for this frame and is let go in the next.
  Key("space", false);
  Frames();
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKey("space"));
  Frames();
  EXPECT_FALSE(Input::GetKey("space"));
}

TEST_F(InputTest, MouseAxesAndButtons) {
  input->Push(InputEvent::MouseMotion({100, 50}, {30, -10}));
  input->Push(InputEvent::MouseMotion({110, 60}, {10, 10}));
  input->Push(InputEvent::MouseWheel(2));
  input->Push(InputEvent::MouseButton(1, true, {110, 60}));
  Frames();
  // Movements within a frame add up and are scaled by a tenth: 30 + 10 = 40 pixels gives 4.0, and
  // -10 + 10 gives 0. The position is simply the latest one.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.0f);
  EXPECT_EQ(Input::mousePosition(), (Vec2{110, 60}));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  input->Push(InputEvent::MouseButton(1, false, {110, 60}));
  Frames();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "movement is per frame";
  EXPECT_TRUE(Input::GetMouseButtonUp(1));

  // Asked for twice on purpose: the answer is 0 both times, but there must be one log line, or a
  // script reading the axis in a loop would flood the log.
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(log.size(), 1u) << "an unknown axis is reported once";
}

// The right stick tilts and the left one drives the joystick axes. Pushing a stick forward gives a
// negative value, so its sign is turned on the way to Vertical.
TEST_F(InputTest, GamepadSticksDriveTiltAndJoystick) {
  input->Push(InputEvent::GamepadConnected(7, true));
  input->Push(InputEvent::GamepadAxis(7, "righty", -1));  // pushed forward
  input->Push(InputEvent::GamepadAxis(7, "rightx", 0.5f));
  input->Push(InputEvent::GamepadAxis(7, "leftx", 1));
  // The dead zone is judged for this axis by itself: it reads 0 although leftx is fully over.
  input->Push(InputEvent::GamepadAxis(7, "lefty", 0.1f));  // inside the dead zone
  Frames(120);
  EXPECT_EQ(input->gamepadCount(), 1);
  EXPECT_NEAR(Tilt().y, 0, 0.01f);
  // Travel beyond the dead zone is stretched to fill 0 to 1, so there is no jump at its edge. With
  // a dead zone of 0.2, for example, 0.5 would give 0.3 / 0.8 = 0.375.
  const float half = (0.5f - InputSystem::kStickDeadZone) / (1 - InputSystem::kStickDeadZone);
  EXPECT_NEAR(Tilt().x, TiltEmulator::kSideLimit * half, 0.01f) << "sticks map proportionally";
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);

  input->Push(InputEvent::GamepadAxis(7, "lefty", 1));  // pulled back
  Frames();
  EXPECT_LT(Input::GetAxis("Vertical"), -0.9f);

  // The pad goes away mid-turn: everything it held lets go.
  input->Push(InputEvent::GamepadConnected(7, false));
  // Tilt is smoothed, so it needs these frames to ease back to rest.
  Frames(120);
  EXPECT_EQ(input->gamepadCount(), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_NEAR(Tilt().y, -0.5f, 0.01f);
  EXPECT_NEAR(Tilt().x, 0, 0.01f);
}

// Two keys at once give the full value on both axes; the diagonal is not shortened to length one.
TEST_F(InputTest, MovementKeysDriveTheJoystickAxes) {
  Key("w", true);
  Key("a", true);
  Frames();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(Tilt().x, 0) << "the movement keys leave the tilt alone";
}

TEST_F(InputTest, FireButtonsFromMouseKeysAndTriggers) {
  struct Case {
    InputEvent press, release;
    int fire;  // 0 rockets, 1 gun, 2 guided missiles
  };
  // Triggers are analogue: 0.9 counts as pressed and 0.1 as released, so letting go need not reach
  // zero. The pad events here work without a GamepadConnected event before them.
  const Case cases[] = {
      {InputEvent::MouseButton(0, true, {}), InputEvent::MouseButton(0, false, {}), 1},
      {InputEvent::MouseButton(1, true, {}), InputEvent::MouseButton(1, false, {}), 0},
      {InputEvent::MouseButton(2, true, {}), InputEvent::MouseButton(2, false, {}), 2},
      {InputEvent::Key("J", true), InputEvent::Key("J", false), 1},
      {InputEvent::Key("K", true), InputEvent::Key("K", false), 0},
      {InputEvent::Key("L", true), InputEvent::Key("L", false), 2},
      {InputEvent::GamepadAxis(1, "righttrigger", 0.9f),
       InputEvent::GamepadAxis(1, "righttrigger", 0.1f), 1},
      {InputEvent::GamepadAxis(1, "lefttrigger", 1), InputEvent::GamepadAxis(1, "lefttrigger", 0),
       0},
      {InputEvent::GamepadButton(1, "rightshoulder", true),
       InputEvent::GamepadButton(1, "rightshoulder", false), 2},
  };
  for (const Case& c : cases) {
    input->Push(c.press);
    Frames();
    // Checks the other two buttons as well, so a source wired to more than one weapon fails.
    for (int b = 0; b < 3; ++b)
      EXPECT_EQ(Input::FireHeld(b), b == c.fire) << "source of fire " << c.fire << ", button " << b;
    // No new events arrive in these frames; firing has to last on the remembered state.
    Frames(5);
    EXPECT_TRUE(Input::FireHeld(c.fire)) << "held while held";
    input->Push(c.release);
    Frames();
    EXPECT_FALSE(Input::FireHeld(c.fire));
  }
  // A button number past the last weapon reads as not held.
  EXPECT_FALSE(Input::FireHeld(3));
}

TEST_F(InputTest, APointerTakenByTheScreenUiFiresNothing) {
  input->Push(InputEvent::MouseButton(0, true, {}));
  Frames();
  // No frame runs between the capture and the checks, so it must act at once. Lifting it while the
  // button is still down resumes the fire without a new press.
  input->SetPointerCaptured(true);
  EXPECT_FALSE(Input::FireHeld(1));
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the button itself is still down";
  input->SetPointerCaptured(false);
  EXPECT_TRUE(Input::FireHeld(1));
}

TEST_F(InputTest, BackGoesDownOnceFromEscapeOrThePadsBackButton) {
  Key("Escape", true);
  Frames();
  EXPECT_TRUE(Input::backPressed());
  Frames();
  EXPECT_FALSE(Input::backPressed()) << "held is not pressed again";
  Key("Escape", false);
  // The key's release and the pad's press fall in the same frame, so no frame passes with back up.
  // The new press must count all the same.
  input->Push(InputEvent::GamepadButton(2, "back", true));
  Frames();
  EXPECT_TRUE(Input::backPressed());
}

TEST_F(InputTest, ScriptedSessionsOverrideTheDevices) {
  Key("j", true);
  Frames();
  InputOverride o;
  o.tilt = Vec2{0.3f, -0.2f};
  o.joystick = Vec2{0.5f, -1};
  // An empty entry leaves that button to the devices; nothing holds button 2 here, so it reads as
  // false.
  o.fire = {true, false, std::nullopt};
  o.back = true;
  input->SetOverride(o);
  EXPECT_FLOAT_EQ(Tilt().x, 0.3f) << "at once, not smoothed";
  Frames();
  EXPECT_FLOAT_EQ(Tilt().y, -0.2f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
  EXPECT_TRUE(Input::FireHeld(0));
  EXPECT_FALSE(Input::FireHeld(1)) << "the override wins over the J key";
  EXPECT_FALSE(Input::FireHeld(2));
  EXPECT_TRUE(Input::backPressed());
  // The override is still set with back true, yet the press must not come again on this frame.
  Frames();
  EXPECT_FALSE(Input::backPressed()) << "back goes down once";

  input->ClearOverride();
  // J has been down since the start, so the gun fires again as soon as the override stops hiding
  // it.
  Frames();
  EXPECT_TRUE(Input::FireHeld(1));
  EXPECT_NEAR(Tilt().x, 0.3f, 0.03f) << "the tilt eases back from where the script left it";
  Frames(120);
  EXPECT_NEAR(Tilt().x, 0, 0.01f);
}

// ---- Bindings ----------------------------------------------------------------------------

class BindingsTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The directory carries the test's name, so tests do not share files, and it is emptied first
    // in case an earlier run left something behind.
    dir_ = std::filesystem::temp_directory_path() /
           ("sky_bindings_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The files go first, then the base puts the log sink back.
    std::filesystem::remove_all(dir_);
    InputTest::TearDown();
  }
  std::filesystem::path Write(const std::string& text) {
    const auto file = dir_ / InputBindings::kSettingsFile;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Writing again replaces the earlier text.
    std::ofstream(file) << text;
    return file;
  }
  std::filesystem::path dir_;
};

TEST_F(BindingsTest, BindingsComeFromTheSettingsFile) {
  // The audio entry belongs to something else in the same file and must be passed over without a
  // warning. Giving a list for the gun replaces its default sources, it does not add to them.
  const auto file = Write(R"({"audio.master": 80, "input.gun": "Space, pad A",
                              "input.tilt_stick": "left", "input.move_stick": "none"})");
  input->SetBindings(InputBindings::LoadFile(file));
  EXPECT_TRUE(log.empty());
  Key("j", true);
  Frames();
  EXPECT_FALSE(Input::FireHeld(1)) << "J is no longer the gun";
  Key("space", true);
  Frames();
  EXPECT_TRUE(Input::FireHeld(1));
  Key("space", false);
  input->Push(InputEvent::GamepadButton(0, "a", true));
  input->Push(InputEvent::GamepadAxis(0, "lefty", -1));
  Frames(60);
  EXPECT_TRUE(Input::FireHeld(1));
  EXPECT_TRUE(Input::FireHeld(0) == false);
  EXPECT_GT(Tilt().y, -0.05f) << "the left stick now tilts";
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0) << "and no stick steers the joystick";
  Key("k", true);
  Frames();
  EXPECT_TRUE(Input::FireHeld(0)) << "entries the file does not give keep their default";
}

TEST_F(BindingsTest, AMissingOrDamagedFileGivesTheDefaults) {
  const InputBindings defaults = InputBindings::Defaults();
  // The second text holds a readable gun entry but lacks its closing brace. Nothing may be taken
  // from such a file, so the gun must keep its default too.
  for (const char* text : {"", "{\"input.gun\": \"space\"", "not json at all"}) {
    log.clear();
    const auto file = Write(text);
    const InputBindings loaded = InputBindings::LoadFile(file);
    for (int a = 0; a < static_cast<int>(InputAction::kCount); ++a)
      EXPECT_EQ(loaded.sources(InputAction(a)), defaults.sources(InputAction(a))) << text;
    EXPECT_FALSE(log.empty()) << "the fallback is logged for \"" << text << "\"";
    // The last pass leaves the directory empty, so the path loaded after the loop names no file.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  log.clear();
  const InputBindings none = InputBindings::LoadFile(dir_ / "settings.json");
  EXPECT_EQ(none.sources(InputAction::Gun), defaults.sources(InputAction::Gun));
  EXPECT_EQ(log.size(), 1u);
}

// Entries are judged separately: three bad ones keep their defaults with a warning each, while the
// valid missile key beside them is still taken.
TEST_F(BindingsTest, UnreadableEntriesKeepTheirDefault) {
  const auto file = Write(R"({"input.gun": "mouse 9", "input.rockets": 5, "input.missiles": "m",
                              "input.tilt_stick": "middle"})");
  const InputBindings b = InputBindings::LoadFile(file);
  const InputBindings defaults = InputBindings::Defaults();
  EXPECT_EQ(b.sources(InputAction::Gun), defaults.sources(InputAction::Gun));
  EXPECT_EQ(b.sources(InputAction::Rockets), defaults.sources(InputAction::Rockets));
  EXPECT_EQ(InputBindings::Format(b.sources(InputAction::Missiles)), "m");
  EXPECT_EQ(b.tiltStick, PadStick::Right);
  EXPECT_EQ(log.size(), 3u) << "one line for each unreadable entry";
}

// The handling options change the steering and the push that reach the flight rules, and
// nothing else: not the fire buttons, not the back key, not a script's or autopilot's tilt.
TEST_F(BindingsTest, HandlingScalesAndInvertsOnlyTheSteeringAndThePush) {
  const auto file = Write(R"({"input.tilt_scale": 50, "input.stick_scale": 60,
                              "input.invert_nose": 1})");
  InputBindings handled = InputBindings::LoadFile(file);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(handled.handling.tiltPercent, 50);
  EXPECT_EQ(handled.handling.stickPercent, 60);
  EXPECT_TRUE(handled.handling.invertNose);

  struct Reading {
    Vec2 tilt, stick;
    bool gun, back;
  };
  // Holds keys for steering, push, gun and back until the tilt has settled, then takes a reading.
  // Back shows for one frame only and is long past by then, so escape is released and pressed
  // afresh to catch it. The closing frames bring the tilt to rest, so the next call starts from
  // the same state.
  auto Hold = [&](const InputBindings& b) {
    input->SetBindings(b);
    input->ClearOverride();
    for (const char* k : {"right", "up", "w", "d", "j", "escape"}) Key(k, true);
    Frames(120);
    Reading r{Tilt(), input->movement(), Input::FireHeld(1), false};
    for (const char* k : {"right", "up", "w", "d", "j", "escape"}) Key(k, false);
    Key("escape", true);
    Frames();
    r.back = Input::backPressed();
    Key("escape", false);
    Frames(120);
    return r;
  };
  const Reading plain = Hold(InputBindings::Defaults());
  const Reading h = Hold(handled);
  EXPECT_NEAR(plain.tilt.x, 0.6f, 0.01f);
  EXPECT_NEAR(h.tilt.x, 0.3f, 0.01f) << "half the sideways tilt";
  EXPECT_NEAR(plain.tilt.y, 0.0f, 0.01f) << "nose down";
  // The scale works on the distance from rest, not on the value itself. The key moves y by +0.5
  // from -0.5; inverted and halved that is -0.25, giving -0.75.
  EXPECT_NEAR(h.tilt.y, -0.75f, 0.01f) << "the nose key swapped and halved: nose up";
  EXPECT_FLOAT_EQ(plain.stick.y, 1);
  EXPECT_FLOAT_EQ(h.stick.y, 0.6f);
  EXPECT_FLOAT_EQ(h.stick.x, 0.6f);
  EXPECT_EQ(h.gun, plain.gun);
  EXPECT_TRUE(h.gun);
  EXPECT_EQ(h.back, plain.back);

  // A larger scale still leaves the results within -1..1.
  handled.handling = {200, 200, false, false};
  // Doubling would give a tilt of 1.2 and a push of 2; they are held to 0.6, the value a full key
  // gives unscaled, and to 1.
  const Reading big = Hold(handled);
  EXPECT_NEAR(big.tilt.x, 0.6f, 0.01f);
  EXPECT_FLOAT_EQ(big.stick.y, 1);

  // A script or autopilot sets the tilt itself; the options leave it alone.
  handled.handling = {50, 50, true, false};
  input->SetBindings(handled);
  InputOverride o;
  o.tilt = Vec2{0.4f, -0.2f};
  o.joystick = Vec2{0.5f, 1};
  input->SetOverride(o);
  // With the options applied, the tilt x of 0.4 would come out as 0.2 and the push of 1 as 0.5.
  Frames();
  EXPECT_NEAR(Tilt().x, 0.4f, 1e-5);
  EXPECT_NEAR(Tilt().y, -0.2f, 1e-5);
  EXPECT_EQ(input->movement(), (Vec2{0.5f, 1}));
}

TEST_F(BindingsTest, TheMouseTiltsTheGunshipWhenAskedAndReturnsToRest) {
  InputBindings b = InputBindings::Defaults();
  input->SetBindings(b);
  input->Push(InputEvent::MouseMotion({640, 360}, {200, 0}));
  Frames(10);
  EXPECT_NEAR(Tilt().x, 0, 1e-5) << "by default the mouse drags the on-screen joystick only";
  b.handling.mouseTilts = true;
  input->SetBindings(b);
  // A single movement with none after it: the tilt must rise within three frames and then fade by
  // itself.
  input->Push(InputEvent::MouseMotion({840, 360}, {200, 0}));
  Frames(3);
  EXPECT_GT(Tilt().x, 0.05f) << "moved right, it tilts right";
  Frames(180);
  EXPECT_NEAR(Tilt().x, 0, 0.01f) << "left alone, back to rest";
}

TEST_F(BindingsTest, UnreadableHandlingEntriesKeepTheirDefault) {
  // One number out of range, one word where a number belongs and one unknown choice: three ways to
  // be unreadable, with a log line for each.
  const auto file = Write(R"({"input.tilt_scale": 900, "input.stick_scale": "fast",
                              "input.mouse_steer": "wheel"})");
  const InputBindings b = InputBindings::LoadFile(file);
  EXPECT_EQ(b.handling, Handling{});
  EXPECT_EQ(log.size(), 3u);
}

// A misspelt key or control is refused with the name it was likely meant to be, and the whole
// entry keeps its default; Escape always goes back, so the game can always be paused.
TEST_F(BindingsTest, UnknownNamesAreRefusedAndEscapeAlwaysGoesBack) {
  // One bad name rejects the whole list: in the first case the valid "mouse left" is not taken
  // alone, the full default stays. A suggestion appears when a known name is close, so "pad word"
  // gets none. Back differs in that its list is accepted and escape is added to it.
  const struct {
    const char* key;
    const char* text;
    const char* kept;     // the binding in force afterwards
    const char* logged;   // part of the one warning
  } cases[] = {
      {"input.gun", "jj, mouse left", "j, mouse left, pad righttrigger",
       "\"jj\" is not the name of a key (did you mean \"j\"?)"},
      {"input.rockets", "k, pad lefttriger", "k, mouse right, pad lefttrigger",
       "\"pad lefttriger\" does not name a gamepad control (did you mean \"pad lefttrigger\"?)"},
      {"input.missiles", "pad word", "l, mouse middle, pad rightshoulder",
       "\"pad word\" does not name a gamepad control"},
      {"input.tilt_left", "lefft shift", "left", "(did you mean \"left shift\"?)"},
      {"input.gun", "escape", "j, mouse left, pad righttrigger",
       "escape is kept for going back and pausing"},
      {"input.back", "pad start", "escape, pad start", "escape always goes back"},
      {"input.back", "", "escape", "escape always goes back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    log.clear();
    // The JSON is pasted together without escaping, so new cases must not contain quotes or
    // backslashes.
    const auto file = Write(std::string("{\"") + c.key + "\": \"" + c.text + "\"}");
    const InputBindings b = InputBindings::LoadFile(file);
    // kCount stands for "not found", so a mistyped settings key in the table stops the test below
    // instead of checking the wrong action.
    InputAction action = InputAction::kCount;
    for (int i = 0; i < static_cast<int>(InputAction::kCount); ++i)
      if (InputBindings::SettingsKey(static_cast<InputAction>(i)) == c.key)
        action = static_cast<InputAction>(i);
    ASSERT_NE(action, InputAction::kCount);
    EXPECT_EQ(InputBindings::Format(b.sources(action)), c.kept);
    // Must hold before log[0] is read.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
  }
}

TEST(BindingTextTest, ParsesKeysMouseButtonsAndPadControls) {
  struct Case {
    const char* text;
    const char* formatted;  // null: refused
  };
  // Spaces around names and letter case do not matter, and "mouse 2" is another way to write
  // "mouse middle". An empty text is valid and means no sources, but an empty item beside a comma
  // is refused. A pad control is a single word, so "pad right trigger" fails.
  const Case cases[] = {
      {"J,  Mouse Left ,pad RightTrigger", "j, mouse left, pad righttrigger"},
      {"left shift, mouse 2", "left shift, mouse middle"},
      {"", ""},
      {"mouse", nullptr},
      {"mouse 4", nullptr},
      {"pad", nullptr},
      {"pad right trigger", nullptr},
      {"j,,k", nullptr},
      {"j,", nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    auto parsed = InputBindings::Parse(c.text, error);
    if (!c.formatted) {
      EXPECT_FALSE(parsed) << c.text;
      // A refusal has to come with a reason.
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    ASSERT_TRUE(parsed) << c.text << ": " << error;
    EXPECT_EQ(InputBindings::Format(*parsed), c.formatted);
  }
}

}  // namespace
}  // namespace sky
