/*
 * Checks the settings page from the button down to the saved file. SettingsWorld runs the input
 * and settings systems over a store of the test's own. On top of it one fixture builds a page in
 * code and calls its functions directly, while the other opens the shipped menu and clicks the
 * real buttons. A change goes from the page through the settings to the store or the display, and
 * the tests read it back from the page's texts, from a fake display or from the file loaded anew.
 * Input systems must be in place before the page opens, and a fake display must be detached before
 * the world is torn down.
 */
#include "game/frontend/settings_page.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/prefs/prefs_store.h"
#include "engine/settings/display_control.h"
#include "engine/settings/settings_system.h"
#include "frontend_fixture.h"
#include "platform/settings.h"

namespace sky::test {
namespace {

// A window the test can look at: full screen or not, and three sizes.
struct FakeDisplay : DisplayControl {
  bool fullscreen() const override { return full; }
  void SetFullscreen(bool on) override { full = on; }
  std::vector<Resolution> resolutions() const override {
    return {{1024, 576}, {1280, 720}, {1920, 1080}};
  }
  Resolution resolution() const override { return size; }
  void SetResolution(Resolution s) override { size = s; }
  bool vsync() const override { return sync; }
  // Switching on is refused without an error when canSync is false. The caller learns the outcome
  // only by asking vsync() afterwards.
  void SetVsync(bool on) override { sync = on && canSync; }
  int frameCap() const override { return cap; }
  void SetFrameCap(int fps) override { cap = fps; }
  // The state is open to the tests, so they can change the window without the page, as a key or a
  // dragged edge would.
  bool full = false;
  Resolution size{1280, 720};
  bool sync = true, canSync = true;
  // 0 stands for no cap picked yet; the page then shows 60 FPS.
  int cap = 0;
};

// The menu's run with input and settings over a settings file of the test's own.
class SettingsWorld : public FrontendWorld {
 protected:
  void SetUp() override {
    FrontendWorld::SetUp();
    dir = DataFolder();
    // The store comes first because the settings system is built on it. Its file lies in the
    // test's data folder, where a test can load it a second time.
    store = std::make_unique<PrefsStore>(dir / "settings.json");
    input = runtime.AddSystem(std::make_unique<InputSystem>());
    settings = runtime.AddSystem(std::make_unique<SettingsSystem>(*store));
  }
  void TearDown() override {
    // The display is a local of the test body and is gone by now, so the settings must let go of
    // it before the rest of the world is taken down.
    settings->SetDisplay(nullptr);
    FrontendWorld::TearDown();
  }
  // Runs frames after the press and again after the release, so that a waiting rebind or the back
  // action sees a complete tap.
  void TapKey(const char* key) {
    input->Push(InputEvent::Key(key, true));
    Frames();
    input->Push(InputEvent::Key(key, false));
    Frames();
  }

  std::filesystem::path dir;
  std::unique_ptr<PrefsStore> store;
  // Plain pointers to systems that were handed over to the runtime, which owns them.
  InputSystem* input = nullptr;
  SettingsSystem* settings = nullptr;
};

// The page built in code, with rows for two of the controls.
class SettingsPageTest : public SettingsWorld {
 protected:
  void SetUp() override {
    SettingsWorld::SetUp();
    page = Object("Settings")->AddComponent<SettingsPage>();
    page->Page = Object("Page", false);
    // Pairs of pointers to the page's own fields, so that the loop fills the fields themselves and
    // not copies.
    for (auto [value, bar] : {std::pair{&page->MasterValue, &page->MasterBar},
                              std::pair{&page->EffectsValue, &page->EffectsBar},
                              std::pair{&page->MusicValue, &page->MusicBar}}) {
      *value = Object("Value")->AddComponent<Text>();
      *bar = Object("Fill")->AddComponent<Image>();
    }
    page->FullscreenValue = Object("FullscreenValue")->AddComponent<Text>();
    page->ResolutionValue = Object("ResolutionValue")->AddComponent<Text>();
    page->FullscreenToggle = Object("Toggle")->AddComponent<Button>();
    page->ResolutionLeft = Object("Left")->AddComponent<Button>();
    page->ResolutionRight = Object("Right")->AddComponent<Button>();
    page->VsyncValue = Object("VsyncValue")->AddComponent<Text>();
    page->FrameCapValue = Object("FrameCapValue")->AddComponent<Text>();
    page->VsyncToggle = Object("Vsync")->AddComponent<Button>();
    page->FrameCapStep = Object("Cap")->AddComponent<Button>();
    page->Hint = Object("Hint")->AddComponent<Text>();
    page->Controls = Object("Controls");
    // A row is found by the id of its control, and its two texts by the names Label and Binding.
    // RowText() builds the same path, for example gun/Binding.
    for (const char* id : {"gun", "back"}) {
      SceneObject* row = Object(id);
      row->transform().SetParent(page->Controls.get());
      for (const char* part : {"Label", "Binding"}) {
        Object(part)->AddComponent<Text>()->transform().SetParent(row);
      }
    }
    // A frame runs with everything wired and the page still closed, so the component has started
    // before it is asked to open.
    Frames();
    page->SettingsFunc("Open");
  }
  // The row and its part must exist, as the result of the search is used unchecked. Only gun and
  // back have rows in this fixture.
  std::string RowText(const char* id, const char* part) const {
    return page->Controls->transform()
        .Find(std::string(id) + "/" + part)
        ->GetComponent<Text>()
        ->text;
  }
  bool PageOpen() const { return page->Page->activeSelf(); }

  SettingsPage* page = nullptr;
};

TEST_F(SettingsPageTest, VolumesStepByTenWithinZeroToAHundredAndAreKept) {
  EXPECT_EQ(page->EffectsValue->text, "80%");
  // From 80 the three steps would reach 110, so the last one has to stop at 100.
  for (int i = 0; i < 3; ++i) page->SettingsFunc("EffectsUp");
  EXPECT_EQ(page->EffectsValue->text, "100%");
  EXPECT_FLOAT_EQ(page->EffectsBar->fillAmount, 1);
  for (int i = 0; i < 7; ++i) page->SettingsFunc("MusicDown");
  EXPECT_EQ(page->MusicValue->text, "0%");
  EXPECT_FLOAT_EQ(page->MusicBar->fillAmount, 0);
  // A value edited by hand comes back to the steps.
  store->SetInt("audio.master", 45);
  // From 45 the step up lands on 50, not 55: an uneven value goes to the next multiple of ten. The
  // two steps down then give 40 and 30.
  page->SettingsFunc("MasterUp");
  EXPECT_EQ(page->MasterValue->text, "50%");
  page->SettingsFunc("MasterDown");
  page->SettingsFunc("MasterDown");
  EXPECT_EQ(page->MasterValue->text, "30%");

  // A second store over the same file proves that the page's changes have reached the disk, not
  // just the memory of the first store.
  PrefsStore reread(dir / "settings.json");
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetInt("audio.effects"), 100);
  EXPECT_EQ(reread.GetInt("audio.music"), 0);
  EXPECT_EQ(reread.GetInt("audio.master"), 30);
}

TEST_F(SettingsPageTest, WithoutAWindowTheDisplayRowsAreUnavailable) {
  EXPECT_EQ(page->FullscreenValue->text, "Not available");
  EXPECT_EQ(page->ResolutionValue->text, "Not available");
  for (const Ref<Button>* b :
       {&page->FullscreenToggle, &page->ResolutionLeft, &page->ResolutionRight})
    EXPECT_FALSE((*b)->interactable);
  // Called directly, past the disabled buttons: the functions themselves must do nothing without a
  // window, and must not save a choice that was never applied.
  page->SettingsFunc("Fullscreen");
  page->SettingsFunc("ResolutionRight");
  EXPECT_EQ(page->FullscreenValue->text, "Not available");
  EXPECT_FALSE(store->HasKey("window.fullscreen"));
}

TEST_F(SettingsPageTest, DisplayRowsFollowTheWindow) {
  FakeDisplay display;
  settings->SetDisplay(&display);
  // The page picks up the new display while frames run, not at the moment it is set.
  Frames();
  EXPECT_EQ(page->FullscreenValue->text, "OFF");
  EXPECT_EQ(page->ResolutionValue->text, "1280 x 720");
  page->SettingsFunc("Fullscreen");
  EXPECT_TRUE(display.full);
  EXPECT_EQ(page->FullscreenValue->text, "ON");
  // Changed behind the page's back, so the text must come from the window's real state and not
  // from the last press.
  display.full = false;  // F11
  Frames();
  EXPECT_EQ(page->FullscreenValue->text, "OFF");

  page->SettingsFunc("ResolutionRight");
  EXPECT_EQ(page->ResolutionValue->text, "1920 x 1080");
  EXPECT_FALSE(page->ResolutionRight->interactable) << "the largest";
  // A further step at the end of the list stays where it is instead of wrapping round to the
  // smallest size.
  page->SettingsFunc("ResolutionRight");
  EXPECT_EQ(display.size, (Resolution{1920, 1080}));
  // Two steps down from 1920 x 1080 pass 1280 x 720 and end at 1024 x 576, the smallest size,
  // where Left is disabled.
  page->SettingsFunc("ResolutionLeft");
  page->SettingsFunc("ResolutionLeft");
  EXPECT_EQ(display.size, (Resolution{1024, 576}));
  EXPECT_FALSE(page->ResolutionLeft->interactable);
  EXPECT_TRUE(page->ResolutionRight->interactable);
  // A size dragged by hand steps to its nearest neighbours.
  display.size = {1500, 800};
  // 1500 x 800 is not in the list and lies between two entries, so a step left takes the next
  // smaller one, 1280 x 720.
  page->SettingsFunc("ResolutionLeft");
  EXPECT_EQ(display.size, (Resolution{1280, 720}));
}

TEST_F(SettingsPageTest, VerticalSyncAndTheFrameCap) {
  EXPECT_EQ(page->VsyncValue->text, "Not available");
  EXPECT_FALSE(page->FrameCapStep->interactable);
  FakeDisplay display;
  settings->SetDisplay(&display);
  Frames();
  EXPECT_EQ(page->VsyncValue->text, "VSYNC ON");
  EXPECT_EQ(page->FrameCapValue->text, "60 FPS") << "the game's own target until one is picked";
  page->SettingsFunc("Vsync");
  EXPECT_FALSE(display.sync);
  EXPECT_EQ(page->VsyncValue->text, "VSYNC OFF");
  // The cap goes round 30, 60, 120, 144, 240 from the 60 it starts at.
  for (int want : {120, 144, 240, 30, 60}) {
    // The list wraps after 240, so five presses from 60 come back to 60.
    page->SettingsFunc("FrameCap");
    EXPECT_EQ(display.cap, want);
    EXPECT_EQ(page->FrameCapValue->text, std::to_string(want) + " FPS");
  }
  EXPECT_EQ(page->Hint->text, page->hintText);
  display.canSync = false;  // a driver without it stays off, and the page says why
  // Sync is off at this point, so the press asks for on and the display stays off. The page must
  // show what the display reports, not what was asked for.
  page->SettingsFunc("Vsync");
  EXPECT_EQ(page->VsyncValue->text, "VSYNC OFF");
  EXPECT_NE(page->Hint->text.find("cannot sync"), std::string::npos) << page->Hint->text;
  // Set without the page's button, to show that the settings themselves keep to the list: 75
  // reaches the display as 60.
  Settings::SetFrameCap(75);  // not one of the caps
  EXPECT_EQ(display.cap, 60);
}

TEST_F(SettingsPageTest, ChangeWaitsForAKeyAndShowsTheNewBinding) {
  EXPECT_EQ(RowText("gun", "Label"), "Gun");
  EXPECT_EQ(RowText("gun", "Binding"), "J / Mouse left / Pad RT");
  page->ChangeControl("gun");
  EXPECT_EQ(RowText("gun", "Binding"), "Press a key...");
  EXPECT_NE(page->Hint->text.find("Esc"), std::string::npos);
  TapKey("Left Shift");
  EXPECT_EQ(RowText("gun", "Binding"), "Left Shift / Mouse left / Pad RT");
  EXPECT_EQ(page->Hint->text, page->hintText);
  // Only the keyboard part of the binding is replaced; mouse and pad keep theirs. The file holds
  // lower-case names in one comma-separated string, while the page shows its own wording.
  EXPECT_EQ(store->GetString("input.gun"), "left shift, mouse left, pad righttrigger");

  page->SettingsFunc("ResetControls");
  EXPECT_EQ(RowText("gun", "Binding"), "J / Mouse left / Pad RT");
}

// Rockets to W: the page asks, naming Fly forward; Escape keeps W there, TAKE IT moves it.
TEST_F(SettingsPageTest, ATakenKeyIsAskedAboutFirst) {
  // The question's objects are wired only in this test, and the prompt starts hidden so that its
  // appearance can be seen.
  page->ConflictPrompt = Object("Conflict", false);
  page->ConflictText = Object("Question")->AddComponent<Text>();
  page->ChangeControl("gun");
  TapKey("W");
  EXPECT_TRUE(page->ConflictPrompt->activeSelf());
  EXPECT_EQ(page->ConflictText->text,
            "W does Fly forward. Take it for Gun? Fly forward loses it.");
  EXPECT_NE(page->Hint->text.find("TAKE IT"), std::string::npos);
  // Escape is itself bound to back, yet here it must only answer the question: the key stays with
  // its old action and the page stays open.
  TapKey("Escape");
  EXPECT_FALSE(page->ConflictPrompt->activeSelf());
  EXPECT_TRUE(PageOpen()) << "Escape answered the question, nothing more";
  EXPECT_EQ(RowText("gun", "Binding"), "J / Mouse left / Pad RT");

  page->ChangeControl("gun");
  TapKey("W");
  page->SettingsFunc("TakeControl");
  EXPECT_FALSE(page->ConflictPrompt->activeSelf());
  EXPECT_EQ(RowText("gun", "Binding"), "W / Mouse left / Pad RT");
  // W was the only key of that action, so its saved entry is left empty. One key never serves both
  // actions after a take.
  EXPECT_EQ(store->GetString("input.move_up"), "");
  EXPECT_EQ(page->Hint->text, page->hintText);

  page->ChangeControl("gun");
  TapKey("S");
  // Declining leaves both sides alone: gun keeps the W it took above, and S stays with its action.
  page->SettingsFunc("KeepControl");
  EXPECT_EQ(RowText("gun", "Binding"), "W / Mouse left / Pad RT");
  EXPECT_EQ(store->GetString("input.move_down"), "s") << "kept where it was";
  EXPECT_EQ(page->Hint->text, page->hintText);
}

TEST_F(SettingsPageTest, EscapeCancelsTheWaitThenClosesThePage) {
  page->ChangeControl("back");
  // The first Escape ends the wait without becoming a binding. With nothing waiting, the second
  // one works as back and closes the page.
  TapKey("Escape");
  EXPECT_TRUE(PageOpen()) << "that Escape only cancelled";
  EXPECT_EQ(RowText("back", "Binding"), "Escape / Pad Back / Pad B");
  TapKey("Escape");
  EXPECT_FALSE(PageOpen());

  // Closed while waiting: nothing waits any more.
  page->SettingsFunc("Open");
  page->ChangeControl("gun");
  page->SettingsFunc("Close");
  // If the wait outlived the page, the next key pressed in the menu would be taken as the new gun
  // key.
  EXPECT_FALSE(Settings::rebinding());
}

// The page as the menu scene ships it.
class SettingsContentTest : public SettingsWorld {
 protected:
  // Relative to UI Root, which Ui() puts in front of each path.
  static constexpr const char* kPanel = "MainMenu/Settings/Page/Panel/";

  void SetUp() override {
    SettingsWorld::SetUp();
    // The base SetUp() has already added input and settings, so both are there when the scene
    // opens.
    const auto error = UseShippedMenu().Open();
    ASSERT_FALSE(error) << *error;
    Frames();
  }
  // Reports a missing object and still returns null. Press() checks for that; TextOf() needs a
  // path that exists.
  SceneObject* Ui(const std::string& path) {
    SceneObject* o = shipped->At("UI Root/" + path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void Press(const std::string& path) {
    SceneObject* o = Ui(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    ASSERT_TRUE(o->GetComponent<Button>()->interactable) << path;
    o->GetComponent<Button>()->Click();
    Frames();
  }
  std::string TextOf(const std::string& path) { return Ui(path)->GetComponent<Text>()->text; }
};

TEST_F(SettingsContentTest, TheMenuOpensThePageAndItsButtonsWork) {
  // The page must come up without a word in the log: any line naming it fails the test.
  for (const std::string& line : logLines)
    EXPECT_EQ(line.find("SettingsPage"), std::string::npos) << line;
  EXPECT_FALSE(Ui("MainMenu/Settings/Page")->activeSelf());
  Press("MainMenu/Settings/Options");
  EXPECT_TRUE(Ui("MainMenu/Settings/Page")->activeInHierarchy());

  Press(std::string(kPanel) + "Effects/Up");
  EXPECT_EQ(TextOf(std::string(kPanel) + "Effects/Value"), "90%");
  EXPECT_EQ(TextOf(std::string(kPanel) + "Fullscreen/Toggle/Label"), "Not available");
  // Goes through the game's own list of actions, so an action added there without a row of the
  // same id in the scene fails here.
  for (const ControlAction& a : Settings::actions())
    EXPECT_EQ(TextOf(std::string(kPanel) + "Controls/" + a.id + "/Label"), a.label);

  // The 3D view's resolution: full until changed, then three quarters, half, full again; kept.
  const std::string scale = std::string(kPanel) + "RenderScale/Toggle";
  EXPECT_EQ(TextOf(scale + "/Label"), "FULL");
  // Three presses make the full round from 100 through 75 and 50 back to 100, and the fourth shows
  // that it starts over. Each step is read from the file again, so it must be saved at once.
  for (auto [label, percent] : {std::pair{"75%", 75}, {"50%", 50}, {"FULL", 100}, {"75%", 75}}) {
    Press(scale);
    EXPECT_EQ(TextOf(scale + "/Label"), label);
    PrefsStore reread(dir / "settings.json");
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(SettingsSystem::RenderScale(reread), percent);
  }

  Press(std::string(kPanel) + "Controls/missiles/Change");
  EXPECT_EQ(TextOf(std::string(kPanel) + "Controls/missiles/Binding"), "Press a key...");
  TapKey("M");
  EXPECT_EQ(TextOf(std::string(kPanel) + "Controls/missiles/Binding"), "M / Mouse middle / Pad RB");

  Press(std::string(kPanel) + "Back");
  EXPECT_FALSE(Ui("MainMenu/Settings/Page")->activeSelf());
  EXPECT_TRUE(Ui("MainMenu/Settings/SoundOn")->activeInHierarchy()) << "the bar stays";
}

}  // namespace
}  // namespace sky::test
