/*
 * Checks the classic menu's controller on the panels that ClassicWorld::Menu builds, calling its
 * button methods directly. Prefs and static state are set first, then Menu() builds the scene, and
 * the first frame reads the settings and freezes the game. After that the tests call methods and
 * look at currentState, the panels that are on, their x positions, the prefs and the requested
 * scene. Slides go on while the game is frozen, so Frames(120) is enough to finish them; a panel
 * rests at 0 on screen and at kOff or -kOff beside it. NewScene() starts another round but keeps
 * GlobalEngine's static fields.
 */
#include <string>

#include "classic_fixture.h"
#include "game/frontend/load_scene.h"
#include "game/state/global_engine.h"

namespace sky::test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ClassicMenuTest : public ClassicWorld {};

TEST_F(ClassicMenuTest, OpensFrozenWithTheStoredSoundSetting) {
  struct Case {
    const char* what;
    int sound;  // -1: never stored
    bool on;
  };
  // Sound is on when the key is missing or holds exactly 1; the stored 2 counts as off.
  for (const Case& c : {Case{"no key", -1, true}, Case{"on", 1, true}, Case{"off", 0, false},
                        Case{"odd value", 2, false}}) {
    SCOPED_TRACE(c.what);
    NewScene();
    // Statics, prefs and the time scale are put back for each round. The scale starts at 1 because
    // the round before left it at 0, and the 0 expected below has to be this controller's doing.
    GlobalEngine::ResetClassState();
    Prefs::Use(nullptr);
    if (c.sound >= 0) Prefs::SetInt("Sound", c.sound);
    Time::SetTimeScale(1);
    Menu();
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(gui->currentState, GameState::MainMenu);
    EXPECT_EQ(AllGUI::instance, gui);
    EXPECT_EQ(GlobalEngine::soundEnable, c.on);
    EXPECT_EQ(On(gui->soundon), c.on);
    EXPECT_EQ(On(gui->soundoff), !c.on);
    // Sound is not muted but moved out of earshot: the object held in auidoListen goes to y -10000
    // when the setting is off.
    EXPECT_EQ(music->transform().localPosition().y, c.on ? 0 : -10000);
    EXPECT_EQ(gui->auidoListen.get(), &music->gameObject());
  }
}

TEST_F(ClassicMenuTest, SoundSwitchStoresAndSwapsButLeavesTheListenerForTheNextScene) {
  Menu();
  Frames(1);
  gui->SettingSound();
  // The default of -1 tells a key that was never stored from a stored 0.
  EXPECT_EQ(Prefs::GetInt("Sound", -1), 0);
  EXPECT_FALSE(On(gui->soundon));
  EXPECT_TRUE(On(gui->soundoff));
  // The switch changes the pref and the two images at once, but the music object has not been
  // moved to -10000.
  EXPECT_EQ(music->transform().localPosition().y, 0);
  gui->SettingSound();
  EXPECT_EQ(Prefs::GetInt("Sound", -1), 1);
  EXPECT_TRUE(On(gui->soundon));
  EXPECT_FALSE(On(gui->soundoff));
  EXPECT_TRUE(GlobalEngine::soundEnable);
}

TEST_F(ClassicMenuTest, MusicIsStoredButNeverReadBack) {
  Menu();
  Frames(1);
  gui->SettingMusic();
  EXPECT_EQ(Prefs::GetInt("Music", -1), 0);
  EXPECT_FALSE(GlobalEngine::musicEnable);
  EXPECT_FALSE(music->enabled());
  NewScene();  // the next menu
  Menu();
  Frames(1);
  // The static flag survives the scene change and is still false, while the new scene's music
  // source plays because the menu does not apply the flag to it.
  EXPECT_FALSE(GlobalEngine::musicEnable);
  EXPECT_TRUE(music->enabled());  // the menu leaves music alone
  GlobalEngine::ResetClassState();  // a new run of the game
  NewScene();
  Menu();
  Frames(1);
  // After the reset the flag is true again although the stored value is still 0, which shows that
  // the pref was not read.
  EXPECT_TRUE(GlobalEngine::musicEnable);
  EXPECT_EQ(Prefs::GetInt("Music", -1), 0);
}

// Back runs two frames but acts as one press: the first opens the confirmation and the next closes
// it. The game stays frozen throughout, so the slides here do not depend on game time.
TEST_F(ClassicMenuTest, BackKeyOpensAndClosesTheExitConfirmation) {
  Menu();
  Frames(1);
  Back();
  EXPECT_EQ(gui->currentState, GameState::Exit);
  EXPECT_TRUE(On(gui->exitpanel));
  Back();
  EXPECT_EQ(gui->currentState, GameState::MainMenu);
  Frames(120);
  // Closing slides the panel away to the side, so being switched on is not enough to show that it
  // can be seen.
  EXPECT_EQ(X(gui->exitpanel.get()), kOff);
  // A second "Exit" brings the confirmation back on screen, not only switched on off to the side.
  Back();
  Frames(120);
  EXPECT_EQ(X(gui->exitpanel.get()), 0);
  EXPECT_FALSE(Device::quitRequested());
  gui->PressedYesExitGame();
  EXPECT_TRUE(Device::quitRequested());
}

// The lock images and SelectLevel use different limits. With MaxLevel 6 three images are hidden,
// yet all ten buttons open a briefing; with 2 both rules give two levels.
TEST_F(ClassicMenuTest, LockImagesAndLockTestsFollowTheirOwnRules) {
  struct Case {
    int maxLevel;
    const char* hidden;  // img1 .. img10, '1' for hidden
    const char* opens;   // "Sea" .. "DarkOcean 1", '1' for a level that opens its briefing
  };
  const char* names[] = {"Sea",   "Desert",   "ArabianCity", "Snow",   "DarkOcean",
                         "Sea 1", "Desert 1", "Sea 2",       "Snow 1", "DarkOcean 1"};
  for (const Case& c : {Case{1, "1000000000", "1000000000"},  // the scene's own state
                        Case{2, "1100000000", "1100000000"},
                        Case{6, "1110000000", "1111111111"},
                        Case{14, "1111110000", "1111111111"},
                        Case{30, "1111111111", "1111111111"}}) {
    SCOPED_TRACE(c.maxLevel);
    NewScene();
    // Stored before Menu(), since the controller copies it to GlobalEngine::maxLevel in its first
    // frame.
    Prefs::SetInt("MaxLevel", c.maxLevel);
    Menu();
    Frames(1);
    EXPECT_EQ(GlobalEngine::maxLevel, c.maxLevel);
    const Ref<SceneObject>* images[] = {&gui->img1, &gui->img2, &gui->img3, &gui->img4,
                                        &gui->img5, &gui->img6, &gui->img7, &gui->img8,
                                        &gui->img9, &gui->img10};
    std::string hidden, opens;
    for (int i = 0; i < 10; ++i) {
      hidden += On(*images[i]) ? '0' : '1';
      // Put back for each button, because a level that opened leaves MissionBriefing behind and a
      // locked one after it would seem to open too.
      gui->currentState = GameState::LevelSelect;
      SceneObject* button = CreateObject(names[i]);
      // SelectLevel goes by the name of the object it is given, so a bare object with a level's
      // name stands for the button.
      gui->SelectLevel(button);
      opens += gui->currentState == GameState::MissionBriefing ? '1' : '0';
      Destroy(button);
    }
    EXPECT_EQ(hidden, c.hidden);
    EXPECT_EQ(opens, c.opens);
  }
}

TEST_F(ClassicMenuTest, EachLevelButtonSlidesItsBriefingIn) {
  Prefs::SetInt("MaxLevel", 30);
  Menu();
  // Menu() builds the list switched off; turning it on here skips the loading animation that
  // normally comes before it.
  gui->levelselectpanel->SetActive(true);
  Frames(1);
  struct Case {
    const char* button;
    int level;
  };
  // "Snow 1" is the ninth level but gives 6, the shared briefing. The unknown name relies on the 6
  // left by that case, so it has to stay after it.
  for (const Case& c : {Case{"Desert", 2}, Case{"DarkOcean", 5}, Case{"Snow 1", 6},
                        Case{"no such level", 6}}) {  // a name not in the table keeps the last
    SCOPED_TRACE(c.button);
    SceneObject* button = CreateObject(c.button);
    gui->SelectLevel(button);
    Frames(120);
    EXPECT_EQ(gui->sellevel, c.level);
    EXPECT_EQ(X(Find("Mission" + std::to_string(c.level) + "Briefing")), 0);
    // Opening a briefing sends the list out to the left; the briefing itself comes from and
    // returns to the right, at kOff.
    EXPECT_EQ(X(Find("SelectLevel")), -kOff);
    gui->PressedBackMissionBriefing(Find("Mission" + std::to_string(c.level) + "Briefing"));
    Frames(120);
    EXPECT_EQ(X(Find("Mission" + std::to_string(c.level) + "Briefing")), kOff);
    EXPECT_EQ(X(Find("SelectLevel")), 0);
  }
}

TEST_F(ClassicMenuTest, AnUnknownFirstNameSlidesOnlyTheListAway) {
  Menu();
  gui->levelselectpanel->SetActive(true);
  Frames(1);
  SceneObject* button = CreateObject("Jungle");
  gui->SelectLevel(button);
  Frames(120);
  // No level was chosen before, so there is no last one to keep and sellevel stays 0. The state
  // moves on to MissionBriefing all the same.
  EXPECT_EQ(gui->sellevel, 0);
  EXPECT_EQ(gui->currentState, GameState::MissionBriefing);
  EXPECT_EQ(X(Find("SelectLevel")), -kOff);
  // Menu() creates the briefings at x 0, so 0 here means that none of them was moved.
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(X(Find("Mission" + std::to_string(n) + "Briefing")), 0);
}

TEST_F(ClassicMenuTest, PlayWhileFrozenHoldsTheLoadingAnimationUntilTheGameRuns) {
  Menu();
  Frames(1);
  gui->PressedPlayMainMenu();
  EXPECT_FALSE(On(gui->menupanel));
  EXPECT_TRUE(On(gui->levelselectpanel));
  // Longer than the animation's ten seconds, but real time does not count towards it while the
  // time scale is 0.
  RealSeconds(15);
  EXPECT_EQ(gui->currentState, GameState::SequenceScreen);
  EXPECT_TRUE(On(gui->loadingSequence));
  Back();  // ignored while the animation runs
  EXPECT_EQ(gui->currentState, GameState::SequenceScreen);
  gui->objfuntion();
  EXPECT_FALSE(On(gui->objpanel));
  EXPECT_EQ(Time::timeScale(), 1);
  // 9.9 and then 0.2 game seconds bracket the end of the animation at about ten.
  GameSeconds(9.9);
  EXPECT_TRUE(On(gui->loadingSequence));
  GameSeconds(0.2);
  EXPECT_FALSE(On(gui->loadingSequence));
  EXPECT_EQ(gui->currentState, GameState::LevelSelect);
  Frames(120);
  EXPECT_EQ(X(Find("SelectLevel")), 0);
  // Back from the list: the main panel returns with its buttons.
  Back();
  EXPECT_EQ(gui->currentState, GameState::MainMenu);
  EXPECT_TRUE(On(gui->menupanel));
  Frames(120);
  // Going back to the main panel sends the list to the right, the opposite side from where a
  // briefing sends it.
  EXPECT_EQ(X(Find("SelectLevel")), kOff);
}

TEST_F(ClassicMenuTest, BackFromABriefingReturnsToTheList) {
  // Enough to open "Desert", which is unlocked from 2.
  Prefs::SetInt("MaxLevel", 3);
  Menu();
  Frames(1);
  SceneObject* button = CreateObject("Desert");
  gui->SelectLevel(button);
  Back();
  EXPECT_EQ(gui->currentState, GameState::LevelSelect);
  Frames(120);
  // Back puts all seven briefings off to the right, not just the one that was open.
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(X(Find("Mission" + std::to_string(n) + "Briefing")), kOff);
  EXPECT_EQ(X(Find("SelectLevel")), 0);
}

TEST_F(ClassicMenuTest, DifficultyTriosShowOneLevelAtATime) {
  Menu();
  Frames(1);
  // Fifteen digits, three for each level from 6 to 10 in the order easy, medium, hard. Level 9
  // therefore fills the tenth to twelfth.
  auto shown = [&] {
    std::string s;
    for (const auto* f : {&gui->missionbreifing6Easy, &gui->missionbreifing6Medium,
                          &gui->missionbreifing6hard, &gui->missionbreifing7easy,
                          &gui->missionbreifing7medium, &gui->missionbreifing7hard,
                          &gui->missionbreifing8easy, &gui->missionbreifing8medium,
                          &gui->missionbreifing8hard, &gui->missionbreifing9easy,
                          &gui->missionbreifing9medium, &gui->missionbreifing9hard,
                          &gui->missionbreifing10easy, &gui->missionbreifing10medium,
                          &gui->missionbreifing10hard})
      s += On(*f) ? '1' : '0';
    return s;
  };
  gui->selectionlevel6();
  EXPECT_EQ(shown(), "111000000000000");
  gui->selectionlevel9();
  EXPECT_EQ(shown(), "000000000111000");
  // The method without a number is the one for level 7.
  gui->selectionlevel();
  EXPECT_EQ(shown(), "000111000000000");
  gui->selectionlevel10();
  EXPECT_EQ(shown(), "000000000000111");
  gui->selectionlevel8();
  EXPECT_EQ(shown(), "000000111000000");
}

TEST_F(ClassicMenuTest, LevelPanelsSwitchWithTheList) {
  Menu();
  Frames(1);
  // The list starts switched off, so it is turned on by hand to see level7() switch it off.
  gui->levelselectpanel->SetActive(true);
  gui->level7();
  EXPECT_FALSE(On(gui->levelselectpanel));
  EXPECT_TRUE(On(gui->Level7mission));
  gui->backlevelpanel();
  EXPECT_TRUE(On(gui->levelselectpanel));
  EXPECT_FALSE(On(gui->Level7mission));
}

TEST_F(ClassicMenuTest, ABriefingsNameChoosesTheMissionAndLoadingOpensItsScene) {
  struct Case {
    const char* briefing;
    int currentScene;  // after play, from 4
  };
  // The number between "Mission" and "Briefing" counts only from 1 to 30 and in plain form: a
  // leading zero, a minus sign or spaces are turned down. A name that is turned down leaves the
  // chosen mission at 4, but the loading scene is opened all the same.
  for (const Case& c : {Case{"Mission17Briefing", 17}, Case{"Mission1Briefing", 1},
                        Case{"Mission30Briefing", 30}, Case{"Mission31Briefing", 4},
                        Case{"Mission0Briefing", 4}, Case{"Mission07Briefing", 4},
                        Case{"MissionBriefing", 4}, Case{"Mission-3Briefing", 4},
                        Case{"Mission 9 Briefing", 4}}) {
    SCOPED_TRACE(c.briefing);
    NewScene();
    GlobalEngine::currentScene = 4;
    Menu();
    Frames(1);
    SceneObject* briefing = CreateObject(c.briefing);
    gui->PressedPlayMissionBriefing(briefing);
    EXPECT_EQ(GlobalEngine::currentScene, c.currentScene);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(gui->currentState, GameState::InGame);
    Frames(1);
    EXPECT_EQ(loaded, "Loading");
  }
  // The loading scene then opens mission 17's environment.
  GlobalEngine::currentScene = 17;
  // The scene counts as "Loading" before the loader object is created, as it would in the game.
  runtime.scenes().SetActive(runtime.scenes().ByName("Loading")->index);
  NewScene();
  CreateObject("Loader")->AddComponent<LoadScene>();
  Frames(2);
  // Mission 17 belongs to the sixth group of three, 16 to 18, whose environment is "Sea 1".
  EXPECT_EQ(loaded, "Sea 1");
}

TEST_F(ClassicMenuTest, BackToTheMainMenuSceneKeepsTheTimeScale) {
  Menu();
  Frames(1);
  gui->levelselectpanel->SetActive(true);
  gui->menupanel->SetActive(false);
  gui->pressedbackMainmenu();
  EXPECT_FALSE(On(gui->levelselectpanel));
  EXPECT_TRUE(On(gui->menupanel));
  // The game is still frozen from the first frame, and the scene change comes through regardless.
  EXPECT_EQ(Time::timeScale(), 0);
  Frames(1);
  EXPECT_EQ(loaded, "main menu");
}

TEST_F(ClassicMenuTest, MoreAndRateOpenTheStoreOverHttps) {
  Menu();
  // developerId goes into the page that PressedMore opens and appId into the one for PressedRate.
  gui->developerId = "Skyfang";
  gui->appId = "com.skyfang.gunship";
  Frames(1);
  gui->PressedMore();
  gui->PressedRate();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/developer?id=Skyfang");
  EXPECT_EQ(opened[1], "https://play.google.com/store/apps/details?id=com.skyfang.gunship");
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "More button Pressed"), logLines.end());
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Rate button Pressed"), logLines.end());
  // A store address that is not https opens nothing.
  gui->storeAddress = "file:///etc";
  gui->PressedRate();
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace sky::test
