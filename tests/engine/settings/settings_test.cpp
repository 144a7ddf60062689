/*
 * Checks the player's settings the way the game uses them, through the static Settings calls,
 * which the SettingsSystem of the running Runtime answers. Changes are clamped, kept in a
 * PrefsStore and written to a settings file, which the tests read again with a second store or
 * with InputBindings to see what a fresh start would get. Rebinding takes several steps:
 * BeginRebind starts the wait, events are pushed to the InputSystem, and a frame must run before
 * they count. The last test runs with no settings system at all and expects defaults.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/prefs/prefs_store.h"
#include "engine/settings/display_control.h"
#include "engine/settings/settings_system.h"
#include "platform/log.h"

namespace sky {
namespace {

using Slider = AudioSystem::Slider;

// A run with input and settings over a settings file of its own; the log is kept quiet.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink holds a pointer to this fixture, so TearDown has to put the old one back before the
    // fixture is gone.
    previousSink_ = SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyfang-settings-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in place, so the pattern must be a
    // writable string and dir is taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "settings.json";
    store = std::make_unique<PrefsStore>(file);
    // There is no file yet, so the answer is not checked here; the tests that read the file again
    // do insist on it.
    store->Load();
    // The bindings are read from the store here, so it has to be loaded first.
    input = runtime.AddSystem(std::make_unique<InputSystem>(InputBindings::FromSettings(*store)));
    settings = runtime.AddSystem(std::make_unique<SettingsSystem>(*store));
  }
  void TearDown() override {
    SetLogSink(std::move(previousSink_));
    std::filesystem::remove_all(dir);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(1.0f / 60.0f);
  }
  // A press and its release, each in a frame of its own.
  void Tap(InputEvent down, InputEvent up) {
    input->Push(std::move(down));
    Frames();
    input->Push(std::move(up));
    Frames();
  }
  void TapKey(const char* key) { Tap(InputEvent::Key(key, true), InputEvent::Key(key, false)); }
  // The binding as the controls page would list it, not as the file has it. An unknown id is
  // reported with ADD_FAILURE because an ASSERT cannot be used in a function that returns a value.
  static std::string Binding(std::string_view id) {
    for (const ControlAction& a : Settings::actions())
      if (a.id == id) return a.binding;
    ADD_FAILURE() << "no action " << id;
    return {};
  }
  // What a fresh start reads from the settings file.
  std::string Reloaded(InputAction action) const {
    // Goes straight to the file, past the store in memory, so a change that was never written
    // shows up as the old binding.
    return InputBindings::Format(InputBindings::LoadFile(file).sources(action));
  }

  std::filesystem::path dir;
  std::filesystem::path file;
  // Declared before the runtime and so destroyed after it: the systems in the runtime were given
  // this store by reference.
  std::unique_ptr<PrefsStore> store;
  Runtime runtime;
  InputSystem* input = nullptr;
  SettingsSystem* settings = nullptr;
  std::vector<std::string> log;

 private:
  LogSink previousSink_;
};

TEST_F(SettingsTest, VolumesClampAndComeBackFromANewStore) {
  EXPECT_EQ(Settings::effectsVolume(), 80) << "the defaults of a new player";
  EXPECT_EQ(Settings::musicVolume(), 60);
  // Volumes run from 0 to 100, so 130 becomes 100 and the -20 below becomes 0.
  Settings::SetEffectsVolume(130);
  Settings::SetMusicVolume(-20);
  Settings::SetMasterVolume(45);
  EXPECT_EQ(Settings::effectsVolume(), 100);
  EXPECT_EQ(Settings::musicVolume(), 0);
  EXPECT_EQ(Settings::masterVolume(), 45);

  // Nothing here asks for a save, so this second store finds the values only if the setters wrote
  // them out themselves.
  PrefsStore reread(file);
  ASSERT_TRUE(reread.Load());
  const SettingsSystem next(reread);
  EXPECT_EQ(next.volume(Slider::Effects), 100);
  EXPECT_EQ(next.volume(Slider::Music), 0);
  EXPECT_EQ(next.volume(Slider::Master), 45);
}

TEST_F(SettingsTest, RenderScaleIsFullByDefaultClampsAndComesBackFromANewStore) {
  EXPECT_EQ(Settings::renderScale(), 100);
  Settings::SetRenderScale(10);
  // The scale runs from 50 to 100, so asking for 10 gives 50.
  EXPECT_EQ(Settings::renderScale(), 50);
  Settings::SetRenderScale(75);
  PrefsStore reread(file);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(SettingsSystem::RenderScale(reread), 75);
  // Goes around the setter and its limits, so the value must be clamped when it is read as well:
  // 400 comes back as 100.
  reread.SetInt(SettingsSystem::kRenderScaleKey, 400);  // edited by hand
  EXPECT_EQ(SettingsSystem::RenderScale(reread), 100);
}

TEST_F(SettingsTest, VolumesReachTheSound) {
  const std::filesystem::path noSounds = dir / "content";
  std::filesystem::create_directories(noSounds / "sounds");
  AudioSystem::Options o;
  o.device.backends = {};  // silent
  o.contentDir = noSounds;
  AudioSystem* audio = runtime.AddSystem(std::make_unique<AudioSystem>(std::move(o)));
  Settings::SetMusicVolume(30);
  EXPECT_EQ(audio->volume(Slider::Music), 30);
  // The slider counts in hundredths and the device in fractions, so 30 becomes 0.3.
  EXPECT_FLOAT_EQ(audio->device().groupVolume(sound::Group::Music), 0.3f);
  EXPECT_EQ(Settings::musicVolume(), 30);
  EXPECT_EQ(store->GetInt("audio.music"), 30) << "saved with the other settings";
}

// The control pressed takes the place of the action's controls of its kind; the rest stay.
TEST_F(SettingsTest, RebindTakesTheNextKeyOrPadControlAndSurvivesReloading) {
  struct Case {
    const char* id;
    InputAction action;
    InputEvent down, up;
    const char* expected;
  };
  // The cases share one run, so each starts from the bindings the last one left and the order
  // matters. Rockets move from the left trigger to x first, which frees the trigger for the
  // missiles; the other way round, the rebind would stop to ask.
  const Case cases[] = {
      {"gun", InputAction::Gun, InputEvent::Key("H", true), InputEvent::Key("H", false),
       "h, mouse left, pad righttrigger"},
      {"rockets", InputAction::Rockets, InputEvent::GamepadButton(0, "x", true),
       InputEvent::GamepadButton(0, "x", false), "k, mouse right, pad x"},
      {"missiles", InputAction::Missiles, InputEvent::GamepadAxis(0, "lefttrigger", 1),
       InputEvent::GamepadAxis(0, "lefttrigger", 0), "l, mouse middle, pad lefttrigger"},
      {"help", InputAction::Help, InputEvent::GamepadButton(1, "start", true),
       InputEvent::GamepadButton(1, "start", false), "f1, pad start"},
      // Escape stays where it is: it is what cancels.
      {"back", InputAction::Back, InputEvent::Key("Backspace", true),
       InputEvent::Key("Backspace", false), "backspace, escape, pad back, pad b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(Settings::BeginRebind(c.id));
    EXPECT_TRUE(Settings::rebinding());
    EXPECT_EQ(Settings::rebindingAction(), c.id);
    // A click (on the page's own button) is not what the player wants bound.
    Tap(InputEvent::MouseButton(0, true, {10, 10}), InputEvent::MouseButton(0, false, {10, 10}));
    // The click is ignored altogether, both press and release, and the rebind goes on waiting.
    EXPECT_TRUE(Settings::rebinding());
    Tap(c.down, c.up);
    EXPECT_FALSE(Settings::rebinding());
    // Only the control of the same kind gives way: H replaces j for the gun, while the mouse
    // button and the trigger stay. Key names end up in lower case, and the number of the pad is
    // not kept.
    EXPECT_EQ(Binding(c.id), c.expected);
    EXPECT_EQ(Reloaded(c.action), c.expected);
  }
  // The new key is what the game reads now; the old one does nothing.
  input->Push(InputEvent::Key("J", true));
  Frames();
  // J was the gun's key before the first case, so this shows that the running input system follows
  // the change without a restart.
  EXPECT_FALSE(input->ActionHeld(InputAction::Gun));
  input->Push(InputEvent::Key("h", true));
  Frames();
  EXPECT_TRUE(input->ActionDown(InputAction::Gun));
}

// Rockets rebound to W, which flies forward: the rebind asks first and names the action that
// has it; kept, nothing changes; taken, that action loses it.
TEST_F(SettingsTest, AControlOfAnotherActionIsTakenOnlyWhenThePlayerSaysSo) {
  Settings::BeginRebind("rockets");
  TapKey("W");
  const std::optional<Settings::RebindConflict> asked = Settings::rebindConflict();
  ASSERT_TRUE(asked);
  // The waiting action is given by its id and its label, but the holder by its label alone: "Fly
  // forward" is the action with the id "move_up".
  EXPECT_EQ(asked->action, "rockets");
  EXPECT_EQ(asked->label, "Rockets");
  EXPECT_EQ(asked->control, "w");
  EXPECT_EQ(asked->holder, "Fly forward");
  EXPECT_TRUE(Settings::rebinding()) << "still waiting, for an answer";
  TapKey("Q");  // another key meanwhile binds nothing
  EXPECT_EQ(Binding("rockets"), "k, mouse right, pad lefttrigger");
  Settings::CancelRebind();
  // Cancelling drops the question along with the wait, so a later rebind starts afresh.
  EXPECT_FALSE(Settings::rebindConflict());
  EXPECT_EQ(Binding("rockets"), "k, mouse right, pad lefttrigger");
  EXPECT_EQ(Binding("move_up"), "w");
  EXPECT_FALSE(store->HasKey("input.rockets")) << "kept: nothing saved";

  Settings::BeginRebind("gun");
  TapKey("K");
  ASSERT_TRUE(Settings::rebindConflict());
  EXPECT_EQ(Settings::rebindConflict()->holder, "Rockets");
  // Confirming changes two actions at once: the gun gets k in place of j, and the rockets lose k
  // but keep their mouse button and trigger. Both have to reach the file, or a fresh start would
  // find k bound twice.
  Settings::ConfirmRebind();
  EXPECT_FALSE(Settings::rebinding());
  EXPECT_EQ(Binding("gun"), "k, mouse left, pad righttrigger");
  EXPECT_EQ(Binding("rockets"), "mouse right, pad lefttrigger");
  EXPECT_EQ(Reloaded(InputAction::Rockets), "mouse right, pad lefttrigger");

  Settings::ResetBindings();
  EXPECT_EQ(Binding("gun"), "j, mouse left, pad righttrigger");
  // The reset is written out too, so the rockets have k again at the next start.
  EXPECT_EQ(Reloaded(InputAction::Rockets), "k, mouse right, pad lefttrigger");
}

TEST_F(SettingsTest, EscapeCancelsARebind) {
  Settings::BeginRebind("tilt_left");
  TapKey("Escape");
  EXPECT_FALSE(Settings::rebinding());
  // Pressed after the cancel, Q must go nowhere; if the wait were still on, it would become the
  // new binding.
  TapKey("Q");
  EXPECT_EQ(Binding("tilt_left"), "left");
  EXPECT_EQ(Binding("back"), "escape, pad back, pad b");
  EXPECT_FALSE(store->HasKey("input.tilt_left")) << "nothing changed, nothing saved";

  // Escape in the same frame as another key still cancels.
  Settings::BeginRebind("tilt_left");
  input->Push(InputEvent::Key("A", true));
  // Escape is pushed second on purpose: A must not be bound just because it arrived first.
  input->Push(InputEvent::Key("Escape", true));
  Frames();
  EXPECT_FALSE(Settings::rebinding());
  EXPECT_EQ(Binding("tilt_left"), "left");
}

TEST_F(SettingsTest, UnknownActionsWaitForNothing) {
  EXPECT_FALSE(Settings::BeginRebind("warp"));
  EXPECT_FALSE(Settings::rebinding());
  EXPECT_EQ(Settings::rebindingAction(), "");
  Settings::BeginRebind("gun");
  Settings::CancelRebind();
  // H is free and would have been accepted a moment earlier, so the unchanged binding shows that
  // CancelRebind ended the wait.
  TapKey("H");
  EXPECT_EQ(Binding("gun"), "j, mouse left, pad righttrigger");
}

TEST_F(SettingsTest, WithoutADisplayTheDisplayRowsDoNothing) {
  EXPECT_FALSE(Settings::displayAvailable());
  Settings::SetFullscreen(true);
  Settings::SetResolution({800, 600});
  EXPECT_FALSE(Settings::fullscreen());
  EXPECT_TRUE(Settings::resolutions().empty());
  EXPECT_EQ(Settings::resolution(), Resolution{});
  // The two requests above are dropped, not kept for a later run that does have a display.
  EXPECT_TRUE(store->Keys().empty()) << "nothing was saved";
}

TEST_F(SettingsTest, DisplayChangesGoToTheInstalledDisplay) {
  // Remembers what it was told and reports it back, so the checks can compare what Settings says
  // with what reached the display.
  struct FakeDisplay : DisplayControl {
    bool fullscreen() const override { return full; }
    void SetFullscreen(bool on) override { full = on; }
    std::vector<Resolution> resolutions() const override { return {{1280, 720}, {1920, 1080}}; }
    Resolution resolution() const override { return size; }
    void SetResolution(Resolution s) override { size = s; }
    bool full = false;
    Resolution size{1280, 720};
  } display;
  settings->SetDisplay(&display);
  EXPECT_TRUE(Settings::displayAvailable());
  Settings::SetFullscreen(true);
  Settings::SetResolution({1920, 1080});
  EXPECT_TRUE(display.full);
  EXPECT_TRUE(Settings::fullscreen());
  EXPECT_EQ(Settings::resolution(), (Resolution{1920, 1080}));
  EXPECT_EQ(Settings::resolutions().size(), 2u);
  // The display is a local of this test, while the settings system lives on until the fixture is
  // destroyed, so the pointer is taken back before it dangles.
  settings->SetDisplay(nullptr);
}

TEST(SettingsWithoutService, ReadsGiveDefaultsAndChangesDoNothing) {
  // A bare runtime without a SettingsSystem, which is why this test does not use the fixture.
  Runtime runtime;
  EXPECT_EQ(Settings::effectsVolume(), 80);
  Settings::SetEffectsVolume(10);
  // The 10 is dropped, so the reading is still the default of 80.
  EXPECT_EQ(Settings::effectsVolume(), 80);
  EXPECT_FALSE(Settings::BeginRebind("gun"));
  const std::vector<ControlAction> actions = Settings::actions();
  // The list has one entry for each InputAction even with no system to ask, so a controls page can
  // still show the default bindings.
  ASSERT_EQ(actions.size(), static_cast<size_t>(InputAction::kCount));
  EXPECT_EQ(actions[0].id, "gun");
  EXPECT_EQ(actions[0].label, "Gun");
  EXPECT_EQ(actions[0].binding, "j, mouse left, pad righttrigger");
}

}  // namespace
}  // namespace sky
