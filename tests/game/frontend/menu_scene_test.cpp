// The main menu as the game ships it (content/scenes/main_menu.json), played through its buttons.
#include <string>

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "frontend_fixture.h"
#include "platform/audio.h"

namespace sky::test {
namespace {

// Plays the shipped menu scene on the frontend test world. SetUp() only points the world at that
// scene; each test first writes the saved progress it needs through Prefs and then calls
// OpenMenu(), so the menu starts from that state.
class MenuContentTest : public FrontendWorld {
 protected:
  void SetUp() override {
    FrontendWorld::SetUp();
    UseShippedMenu();
  }
  // Can be called again within a test, as the boss and lock tests do after changing the saved
  // progress. A failed ASSERT leaves only this helper, so the calling test still runs on.
  void OpenMenu() {
    const auto error = shipped->Open();
    ASSERT_FALSE(error) << *error;
    Frames(1);
  }
  // Any object of the scene by its path from a root, shown or not.
  SceneObject* At(std::string_view path) { return shipped->At(path); }
  // A missing object is recorded as a failure as well as returning false, so
  // EXPECT_FALSE(Shown(path)) cannot pass on a mistyped path. The answer covers the parents too:
  // an active object under a closed page is not shown.
  bool Shown(std::string_view path) {
    SceneObject* o = At(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  // Clicks as a player could: the object must be on screen and its button interactable, otherwise
  // the test fails here. To click a locked button a test has to call Click() itself.
  void Press(std::string_view path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->interactable) << path << " cannot be pressed";
    b->Click();
    Frames(1);  // what the press opened settles before the next one
  }
  // Unlike Shown(), this gives plain false for a missing path or an object without a Button, and
  // records nothing. It does not look at visibility, so a button can be asked about whether or not
  // its page is open.
  bool Pressable(std::string_view path) {
    SceneObject* o = At(path);
    return o && o->GetComponent<Button>() && o->GetComponent<Button>()->interactable;
  }
};

TEST_F(MenuContentTest, FreshInstallationPlaysTheFirstMission) {
  OpenMenu();
  ASSERT_TRUE(MainMenuManager::_inst);
  EXPECT_EQ(At("UI Root/MainMenu/Wallet/Coin")->GetComponent<Text>()->text, "0");
  Press("UI Root/MainMenu/Missions");
  EXPECT_TRUE(Shown("UI Root/LevelSelection"));
  EXPECT_FALSE(Shown("UI Root/MainMenu"));
  EXPECT_TRUE(Pressable("UI Root/LevelSelection/0"));
  EXPECT_FALSE(Pressable("UI Root/LevelSelection/1"));
  EXPECT_FALSE(Pressable("UI Root/BossPanal/20"));
  Press("UI Root/LevelSelection/0");
  EXPECT_TRUE(Shown("UI Root/Loading"));
  // The press only brings up the loading panel; the scene is requested later, on the game clock,
  // and 6.1 seconds is long enough for that.
  GameSeconds(6.1);
  EXPECT_EQ(loaded, "missions");
  EXPECT_EQ(MainMenuManager::Level_No, 0);
}

TEST_F(MenuContentTest, ReturnFromAMissionOpensTheLevelListWithTheNextMissionOpen) {
  // The saved count opens the buttons from 0 up to that same number: with 4, button 4 can be
  // pressed and button 5 cannot. IsNext set to 1 makes the menu open on the level list instead of
  // the main page.
  Prefs::SetInt("LevelsUnlocked", 4);
  Prefs::SetInt("IsNext", 1);
  OpenMenu();
  EXPECT_TRUE(Shown("UI Root/LevelSelection"));
  EXPECT_TRUE(Pressable("UI Root/LevelSelection/4"));
  EXPECT_FALSE(Pressable("UI Root/LevelSelection/5"));
  Press("UI Root/LevelSelection/Back");
  EXPECT_TRUE(Shown("UI Root/MainMenu"));
}

TEST_F(MenuContentTest, BossFightsOpenAfterTwentyMissions) {
  // One short of the limit: at 19 the notice T covers the boss page, at 20 it is gone.
  Prefs::SetInt("LevelsUnlocked", 19);
  OpenMenu();
  Press("UI Root/MainMenu/Boss");
  EXPECT_TRUE(Shown("UI Root/BossPanal/T"));
  Press("UI Root/BossPanal/Back");
  EXPECT_FALSE(Shown("UI Root/BossPanal"));

  Prefs::SetInt("LevelsUnlocked", 20);
  OpenMenu();
  Press("UI Root/MainMenu/Boss");
  EXPECT_FALSE(Shown("UI Root/BossPanal/T"));
  // Boss buttons carry on the numbering of the missions, while Level_No starts again for the boss
  // scene: button 20 gives 20 - 20 = 0.
  Press("UI Root/BossPanal/20");
  GameSeconds(6.1);
  EXPECT_EQ(loaded, "boss fights");
  EXPECT_EQ(MainMenuManager::Level_No, 0) << "the first boss fight";
}

TEST_F(MenuContentTest, LockedMissionsAndBossFightsLookLockedAndSayWhy) {
  Prefs::SetInt("LevelsUnlocked", 21);  // mission 20 won, the first boss fight too
  OpenMenu();
  // Looks for the child object itself, shown or not, so an open button must have no padlock at
  // all.
  const auto padlock = [&](std::string_view button) {
    return At(std::string(button) + "/Padlock") != nullptr;
  };
  const auto labelAlpha = [&](std::string_view button) {
    return At(std::string(button) + "/Label")->GetComponent<Text>()->color.a;
  };
  const auto said = [&](std::string_view line) { return At(line)->GetComponent<Text>()->text; };
  // One row for each list page. A null locked button means that nothing on the page is locked at
  // this count, so only its open button is checked and the hint fields stay unused.
  struct Case {
    const char* page;
    const char* open;
    const char* locked;
    const char* line;
    const char* why;
    const char* usual;
  };
  for (const Case& c : {Case{"Missions", "UI Root/LevelSelection/19", nullptr, nullptr, nullptr,
                             nullptr},
                        Case{"Boss", "UI Root/BossPanal/21", "UI Root/BossPanal/22",
                             "UI Root/BossPanal/Hint", "Locked: win IRON TIDE to open it.",
                             "Each boss fight won opens the next."}}) {
    SCOPED_TRACE(c.page);
    Press(std::string("UI Root/MainMenu/") + c.page);
    EXPECT_FALSE(padlock(c.open));
    EXPECT_EQ(labelAlpha(c.open), 1.0f);
    if (!c.locked) {
      // The next row starts from a button on the main page, which Press() accepts only when it is
      // on screen.
      Press("UI Root/LevelSelection/Back");
      continue;
    }
    EXPECT_TRUE(padlock(c.locked));
    EXPECT_LT(labelAlpha(c.locked), 0.5f) << "dimmed";
    EXPECT_EQ(said(c.line), c.usual);
    // Clicked directly because Press() refuses a button that is not interactable. The locked
    // button must still answer, with the reason in the hint line.
    At(c.locked)->GetComponent<Button>()->Click();
    Frames(1);
    EXPECT_EQ(said(c.line), c.why);
    EXPECT_TRUE(Shown("UI Root/BossPanal")) << "nothing loads";
    // The reason is timed on the real clock, not the game clock; after 4.1 seconds the usual line
    // is back.
    RealSeconds(4.1);
    EXPECT_EQ(said(c.line), c.usual);
  }

  // A fresh player: the second mission says which one to win first.
  Prefs::SetInt("LevelsUnlocked", 0);
  OpenMenu();
  Press("UI Root/MainMenu/Missions");
  EXPECT_TRUE(padlock("UI Root/LevelSelection/1"));
  At("UI Root/LevelSelection/1")->GetComponent<Button>()->Click();
  Frames(1);
  // Buttons count from 0 and the text counts from 1, so button 1 is the second mission and names
  // mission 1, which is button 0.
  EXPECT_EQ(said("UI Root/LevelSelection/Hint"), "Locked: win mission 1 to open it.");
  EXPECT_TRUE(Shown("UI Root/LevelSelection"));
}

TEST_F(MenuContentTest, HangarBrowsesBuysAndSelects) {
  // Unlocked and bought are separate states: this makes the second helicopter available for sale,
  // but Select stays unusable until Buy has gone through.
  Prefs::SetString("Heli1", "Unlocked");
  Prefs::SetInt("Coin", 1600);
  OpenMenu();
  Press("UI Root/MainMenu/Heli");
  // The hangar has a camera of its own, so opening the page has to switch one on and the other
  // off.
  EXPECT_TRUE(Shown("Heli Camera"));
  EXPECT_FALSE(Shown("Main Camera"));
  EXPECT_TRUE(Shown("UI Root/HeliSelection/Card0"));
  EXPECT_TRUE(Shown("Hangar/Viper"));
  Press("UI Root/HeliSelection/Right");
  EXPECT_TRUE(Shown("Hangar/Hawk"));
  EXPECT_FALSE(Shown("Hangar/Viper"));
  EXPECT_TRUE(Shown("UI Root/HeliSelection/Card1"));
  EXPECT_FALSE(Pressable("UI Root/HeliSelection/Select"));
  Press("UI Root/HeliSelection/Buy");
  // 1600 coins less the price of 1500 leaves 100. The purchase is also kept as a flag of its own,
  // checked next.
  EXPECT_EQ(Prefs::GetInt("Coin"), 100);
  EXPECT_EQ(Prefs::GetInt("paint_hawkTex"), 1);
  Press("UI Root/HeliSelection/Select");
  EXPECT_EQ(Prefs::GetInt("SelectedHeli"), 1);
  EXPECT_TRUE(Shown("UI Root/LevelSelection"));
}

TEST_F(MenuContentTest, HangarSaysWhyAPurchaseFailedAndShowsTheBalance) {
  Prefs::SetString("Heli1", "Unlocked");
  Prefs::SetInt("Coin", 900);
  OpenMenu();
  Press("UI Root/MainMenu/Heli");
  Press("UI Root/HeliSelection/Right");
  const auto notice = [&] { return At("UI Root/HeliSelection/Notice")->GetComponent<Text>()->text; };
  EXPECT_EQ(notice(), "");
  EXPECT_TRUE(Shown("UI Root/HeliSelection/Wallet/Coin"));
  EXPECT_EQ(At("UI Root/HeliSelection/Wallet/Coin")->GetComponent<Text>()->text, "900");
  Press("UI Root/HeliSelection/Buy");
  EXPECT_EQ(notice(), "Not enough coins: this helicopter costs 1500, you have 900.");
  // A refused purchase must leave the balance untouched.
  EXPECT_EQ(Prefs::GetInt("Coin"), 900);
  // Browsing on clears it; with the coins the purchase says what comes next.
  Press("UI Root/HeliSelection/Left");
  EXPECT_EQ(notice(), "");
  // The coins change in Prefs while the page is open, and the next Buy must go by the new balance.
  // Exactly the price is enough: 1500 - 1500 = 0.
  Prefs::SetInt("Coin", 1500);
  Press("UI Root/HeliSelection/Right");
  Press("UI Root/HeliSelection/Buy");
  EXPECT_EQ(notice(), "Bought! Press SELECT to fly it.");
  EXPECT_EQ(Prefs::GetInt("Coin"), 0);
}

TEST_F(MenuContentTest, LockedHelicopterCannotBeChosen) {
  OpenMenu();
  Press("UI Root/MainMenu/Heli");
  EXPECT_FALSE(Shown("UI Root/HeliSelection/Locked"));
  Press("UI Root/HeliSelection/Left");  // wraps to the last helicopter
  EXPECT_TRUE(Shown("UI Root/HeliSelection/Locked"));
  // For a locked helicopter the Select button is taken off the screen altogether.
  EXPECT_FALSE(Shown("UI Root/HeliSelection/Select"));
  Press("UI Root/HeliSelection/Back");
  EXPECT_TRUE(Shown("Main Camera"));
}

TEST_F(MenuContentTest, SettingsSwitchTheBackgroundSoundAndLinkToTheStore) {
  OpenMenu();
  EXPECT_TRUE(At("Music Audio")->GetComponent<AudioSource>()->isPlaying());
  // The SoundOn button stands for the present state, so pressing it turns the sound off and brings
  // up SoundOff in its place.
  Press("UI Root/MainMenu/Settings/SoundOn");
  EXPECT_FALSE(Shown("Music Audio"));
  Press("UI Root/MainMenu/Settings/SoundOff");
  EXPECT_TRUE(Shown("Music Audio"));
  Press("UI Root/MainMenu/Settings/Rate");
  Press("UI Root/MainMenu/Settings/More");
  // An ASSERT, since the lines below index both entries. They are in the order of the presses:
  // Rate first, then More.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  EXPECT_NE(opened[1].find("/store/apps/developer?id="), std::string::npos);
}

TEST_F(MenuContentTest, DailyRewardPaysIntoTheWallet) {
  OpenMenu();
  Press("UI Root/MainMenu/Daily");
  EXPECT_TRUE(Shown("UI Root/DailyCoins"));
  Press("UI Root/DailyCoins/Claim");
  EXPECT_EQ(Prefs::GetInt("Coin"), 50);
  EXPECT_TRUE(Shown("UI Root/DailyCoins/Prize"));
  Frames(1);
  EXPECT_EQ(At("UI Root/MainMenu/Wallet/Coin")->GetComponent<Text>()->text, "50");
}

TEST_F(MenuContentTest, BackKeyGoesOnePageBack) {
  auto* input = runtime.AddSystem(std::make_unique<InputSystem>());
  // Feeds the back action in as an input override and runs two frames, so that the page has
  // changed before anything is checked.
  const auto back = [&] {
    InputOverride o;
    o.back = true;
    input->SetOverride(o);
    Frames(2);
  };
  struct Page {
    const char* what;
    std::vector<const char*> open;  // the buttons that open it
    const char* shown;              // on screen before back, gone after it
    const char* after;              // on screen after back
  };
  // Each row must end on the main page, because the next one starts from a button there. The
  // helicopter row checks the main camera, which that page switches off while it is open.
  const Page pages[] = {
      {"level list", {"UI Root/MainMenu/Missions"}, "UI Root/LevelSelection", "UI Root/MainMenu"},
      {"helicopter page", {"UI Root/MainMenu/Heli"}, "UI Root/HeliSelection", "Main Camera"},
      {"boss list", {"UI Root/MainMenu/Boss"}, "UI Root/BossPanal", "UI Root/MainMenu"},
      {"daily rewards", {"UI Root/MainMenu/Daily"}, "UI Root/DailyCoins", "UI Root/MainMenu"},
      {"settings", {"UI Root/MainMenu/Settings/Options"}, "UI Root/MainMenu/Settings/Page",
       "UI Root/MainMenu"},
  };
  OpenMenu();
  for (const Page& p : pages) {
    SCOPED_TRACE(p.what);
    for (const char* button : p.open) Press(button);
    ASSERT_TRUE(Shown(p.shown));
    back();
    EXPECT_FALSE(Shown(p.shown));
    EXPECT_TRUE(Shown(p.after));
    // One press goes one page back: the main page stays.
    EXPECT_TRUE(Shown("UI Root/MainMenu"));
  }
  SCOPED_TRACE("main page, then the loading panel");
  // Back has nowhere to go from the main page and must change nothing. During loading it must not
  // cancel either: the panel stays and the mission still loads.
  back();
  EXPECT_TRUE(Shown("UI Root/MainMenu"));
  EXPECT_FALSE(Shown("UI Root/LevelSelection"));
  Press("UI Root/MainMenu/Missions");
  Press("UI Root/LevelSelection/0");
  back();
  EXPECT_TRUE(Shown("UI Root/Loading"));
  EXPECT_FALSE(Shown("UI Root/LevelSelection"));
  GameSeconds(6.1);
  EXPECT_EQ(loaded, "missions");
}

TEST_F(MenuContentTest, KeyboardAndGamepadAloneStartTheFirstMission) {
  auto* input = runtime.AddSystem(std::make_unique<InputSystem>());
  auto* ui = runtime.AddSystem(std::make_unique<UiSystem>());
  // Press and release get a frame each, so that the tap is seen as two separate changes.
  const auto key = [&](const char* name) {
    input->Push(InputEvent::Key(name, true));
    Frames(1);
    input->Push(InputEvent::Key(name, false));
    Frames(1);
  };
  const auto pad = [&](const char* button) {
    input->Push(InputEvent::GamepadButton(1, button, true));
    Frames(1);
    input->Push(InputEvent::GamepadButton(1, button, false));
    Frames(1);
  };
  const auto focused = [&]() -> std::string {
    const Button* b = ui->keyFocus().focused();
    return b ? b->gameObject().name() : "";
  };
  // Uses the same pad number, 1, as the button events that pad() sends later.
  input->Push(InputEvent::GamepadConnected(1, true));
  OpenMenu();
  // Return presses the main page's default before any focus is shown.
  key("Return");
  EXPECT_TRUE(Shown("UI Root/LevelSelection"));
  EXPECT_FALSE(ui->keyFocus().shown());
  // The first arrow shows the focus where it is (the first mission), the next ones move it in
  // reading order, and back again.
  key("Down");
  EXPECT_TRUE(ui->keyFocus().shown());
  EXPECT_EQ(focused(), "0");
  key("Tab");
  // The name is taken from the run instead of being written out, then compared with where the
  // pad's down button leads: Tab and the pad must take the same step.
  const std::string next = focused();
  EXPECT_NE(next, "0");
  // Shift has to stay held through both frames of the Tab tap, since it is what turns the
  // direction round.
  input->Push(InputEvent::Key("Left Shift", true));
  key("Tab");
  input->Push(InputEvent::Key("Left Shift", false));
  EXPECT_EQ(focused(), "0");
  pad("dpdown");
  EXPECT_EQ(focused(), next);
  pad("dpup");
  EXPECT_EQ(focused(), "0");
  // B goes back, A presses: the main page's default again, then the first mission.
  pad("b");
  EXPECT_TRUE(Shown("UI Root/MainMenu"));
  pad("a");
  EXPECT_TRUE(Shown("UI Root/LevelSelection"));
  key("Space");
  EXPECT_TRUE(Shown("UI Root/Loading"));
  GameSeconds(6.1);
  EXPECT_EQ(loaded, "missions");
}

}  // namespace
}  // namespace sky::test
