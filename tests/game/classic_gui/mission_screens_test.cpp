/*
 * Drives a mission scene through its opening, pause, exit, clear and fail screens and checks what
 * each step does to the game clock, the GUI state, the sound, the touch controls and the HUD. A
 * mission opens with the clock at 0, so a test either calls Running to dismiss the opening panel
 * or works with the frozen scene on purpose. GlobalEngine, Time and Prefs are shared statics,
 * which is why the table tests build a new scene for each row and set those values before the
 * mission opens. Input arrives by the back key, by direct calls to the button methods, or by name
 * through PressFightButton.
 */
#include <string>

#include "classic_fixture.h"
#include "game/mission/pause.h"
#include "game/state/global_engine.h"

namespace sky::test {
namespace {

class ClassicMissionScreensTest : public ClassicWorld {
 protected:
  // A mission scene opened and set running, as its opening panel does.
  void Running() {
    // The frame in between lets the scene start and stop the clock; objfuntion then closes the
    // opening panel and sets the time scale back to 1.
    Mission();
    Frames(1);
    gui->objfuntion();
  }
  SceneObject* Slid(const char* path) const { return FindObject(path); }
  // True only when the five parts are on together. A false result may mean that just one is off,
  // so tests for a hidden HUD join the five with "or" instead of negating this.
  bool HudShown() const {
    return On(gui->guibuttons) && On(gui->healthbar) && On(gui->subcontrolss) &&
           On(gui->touchablecontrol) && On(gui->pausebutton);
  }
};

TEST_F(ClassicMissionScreensTest, OpensFrozenWithTheRunsSoundAndMusic) {
  struct Case {
    bool sound, music;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.music));
    NewScene();
    GlobalEngine::soundEnable = c.sound;
    GlobalEngine::musicEnable = c.music;
    // Starting from 1 makes sure that the 0 read below was set by the opening mission and not left
    // by the previous row.
    Time::SetTimeScale(1);
    Mission();
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(gui->currentState, GameState::InGame);
    // The two switches work differently: sound off moves the music object 10000 units down and
    // swaps the button icons, while music off mutes the source.
    EXPECT_EQ(music->transform().localPosition().y, c.sound ? 0 : -10000);
    EXPECT_TRUE(On(gui->soundon) == c.sound && On(gui->soundoff) == !c.sound);
    EXPECT_EQ(music->mute, !c.music);
    gui->objfuntion();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(On(gui->objpanel));
  }
}

TEST_F(ClassicMissionScreensTest, BackKeyPausesAndResumes) {
  Running();
  Back();
  EXPECT_EQ(gui->currentState, GameState::Pause);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(gunshipSound->isPlaying());
  EXPECT_FALSE(touch->enabled());
  // The clock is at 0 during these 120 frames, so whatever brings the panel to x 0 cannot depend
  // on scaled game time.
  Frames(120);
  EXPECT_EQ(X(Slid("UI Root/Camera/Pause")), 0);
  Back();
  EXPECT_EQ(gui->currentState, GameState::InGame);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(gunshipSound->isPlaying());
  EXPECT_TRUE(touch->enabled());
  EXPECT_TRUE(HudShown());
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Resume"), logLines.end());
}

TEST_F(ClassicMissionScreensTest, ThePauseBehaviourReachesTheControllerOfUIRoot) {
  Running();
  // The behaviour sits on an object of its own with no link to the GUI set here, so it has to find
  // the controller by itself.
  SceneObject* pauser = CreateObject("Pauser");
  pauser->AddComponent<pause>();
  Frames(1);
  EXPECT_EQ(gui->currentState, GameState::Pause);
  EXPECT_EQ(Time::timeScale(), 0);
  // The pauser is removed before resuming, so it is no longer there when the clock is checked.
  Destroy(pauser);
  Frames(1);
  gui->PressedResumePause();
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ClassicMissionScreensTest, PanelPauseSwitchesTheHudOff) {
  Running();
  // Unlike the back key, this way of pausing leaves currentState at InGame, so the state alone
  // does not tell whether the game is paused.
  gui->pausesetup();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(On(gui->pausepanel));
  EXPECT_FALSE(On(gui->guibuttons) || On(gui->healthbar) || On(gui->subcontrolss) ||
               On(gui->touchablecontrol) || On(gui->pausebutton));
  EXPECT_EQ(gui->currentState, GameState::InGame);
  gui->PressedResumePause();
  EXPECT_FALSE(On(gui->pausepanel));
  EXPECT_TRUE(HudShown());
}

TEST_F(ClassicMissionScreensTest, ExitThenNoLeavesTheMissionRunningWithItsSoundPaused) {
  Running();
  gui->PressedExit1();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(touch->enabled());
  Frames(120);
  EXPECT_EQ(X(Slid("UI Root/Camera/Exit Game1")), 0);
  gui->PressedNoExitGame1();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(touch->enabled());
  EXPECT_FALSE(On(gui->exitpanel));
  // Resuming from the pause screen restarts both sources, but answering No brings back only the
  // clock and the touch controls.
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(gunshipSound->isPlaying());
  EXPECT_EQ(gui->currentState, GameState::InGame);
}

TEST_F(ClassicMissionScreensTest, EveryWayOutLoadsItsSceneRunning) {
  struct Case {
    const char* button;
    // Lambdas without captures convert to plain function pointers, so one table can hold a press
    // for every button.
    void (*press)(AllGUI&);
    const char* scene;
    GameState state;
  };
  // The "yes (exit)" row stands apart: it loads the main menu but leaves the state at InGame,
  // where the other menu buttons set MainMenu.
  const Case cases[] = {
      {"replay (pause)", [](AllGUI& g) { g.PressedReplayPause(); }, "Snow", GameState::InGame},
      {"menu (pause)", [](AllGUI& g) { g.PressedMenuPause(); }, "main menu", GameState::MainMenu},
      {"yes (exit)", [](AllGUI& g) { g.PressedYesExitGame1(); }, "main menu", GameState::InGame},
      {"replay (failed)", [](AllGUI& g) { g.PressedReplayLevelFailed(); }, "Snow",
       GameState::InGame},
      {"menu (failed)", [](AllGUI& g) { g.PressedMenuLevelFailed(); }, "main menu",
       GameState::MainMenu},
      {"replay (clear)", [](AllGUI& g) { g.PressedReplayLevelClear(); }, "Snow",
       GameState::InGame},
      {"menu (clear)", [](AllGUI& g) { g.PressedMenuLevelClear(); }, "main menu",
       GameState::MainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    NewScene();
    Mission("Snow");
    Frames(1);
    // With the three panels on, every button is pressed while its own panel is showing, without
    // playing through a failure or a clear first.
    gui->pausepanel->SetActive(true);
    gui->leevelfailed->SetActive(true);
    gui->leevelcomplete->SetActive(true);
    c.press(*gui);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(gui->currentState, c.state);
    // Clock and state change within the press itself, while the loaded scene is checked a frame
    // later. The controller is read before that frame because it belongs to the scene being left.
    Frames(1);
    EXPECT_EQ(loaded, c.scene);
  }
}

TEST_F(ClassicMissionScreensTest, ClearRaisesProgressToTheNextMissionNeverPastThirty) {
  struct Case {
    int currentScene, maxLevel, after;
  };
  // The expected value is the larger of maxLevel and currentScene + 1, held at 30. Scene 5 with
  // level 3 gives 6, scene 2 with level 10 keeps 10, and scene 30 would give 31 but stays at 30.
  for (const Case& c : {Case{5, 3, 6}, Case{2, 10, 10}, Case{30, 30, 30}, Case{29, 1, 30},
                        Case{1, 1, 2}}) {
    SCOPED_TRACE(std::to_string(c.currentScene) + "/" + std::to_string(c.maxLevel));
    NewScene();
    GlobalEngine::currentScene = c.currentScene;
    GlobalEngine::maxLevel = c.maxLevel;
    // An earlier row has stored MaxLevel, and the check at 0.9 s needs a store without that key.
    Prefs::Use(nullptr);
    Running();
    gui->MissionClear();
    EXPECT_EQ(gui->currentState, GameState::PreState);
    EXPECT_FALSE(touch->enabled());
    EXPECT_TRUE(On(gui->leevelcomplete));
    EXPECT_FALSE(On(gui->guibuttons) || On(gui->healthbar) || On(gui->subcontrolss) ||
                 On(gui->touchablecontrol) || On(gui->pausebutton));
    Back();  // ignored
    EXPECT_EQ(gui->currentState, GameState::PreState);
    GameSeconds(0.9);
    EXPECT_FALSE(Prefs::HasKey("MaxLevel"));
    // Real seconds are needed here: game time stops 0.1 s into this wait, so a wait for 0.2 game
    // seconds would not finish.
    RealSeconds(0.2);  // the sequence stops the clock at 1 s
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(GlobalEngine::maxLevel, c.after);
    EXPECT_EQ(Prefs::GetInt("MaxLevel"), c.after);
    EXPECT_EQ(gui->currentState, GameState::Complete);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(gunshipSound->isPlaying());
    Back();  // ignored
    EXPECT_EQ(gui->currentState, GameState::Complete);
  }
}

TEST_F(ClassicMissionScreensTest, ClearWhileFrozenShowsThePanelButStoresNothingUntilTheGameRuns) {
  GlobalEngine::currentScene = 4;
  GlobalEngine::maxLevel = 4;
  Mission();
  Frames(1);  // frozen behind the opening panel
  gui->MissionClear();
  EXPECT_TRUE(On(gui->leevelcomplete));
  // Five real seconds pass with no game time, so the one-second sequence stays at its beginning.
  // Once the scale is 1 it needs its full second, which the 1.1 s wait below covers.
  RealSeconds(5);
  EXPECT_FALSE(Prefs::HasKey("MaxLevel"));
  EXPECT_EQ(gui->currentState, GameState::PreState);
  Time::SetTimeScale(1);
  RealSeconds(1.1);
  EXPECT_EQ(Prefs::GetInt("MaxLevel"), 5);
}

TEST_F(ClassicMissionScreensTest, NextShowsTheNextPanelAndLeavesTheGameFrozen) {
  // Scene 1 is what makes the next panel the one for mission 2.
  GlobalEngine::currentScene = 1;
  Running();
  gui->MissionClear();
  // Lets the clear sequence run to its end, so Next is pressed with the clock already at 0.
  RealSeconds(1.1);
  gui->PressedNextLevelLevelClear();
  EXPECT_FALSE(On(gui->leevelcomplete));
  EXPECT_TRUE(On(gui->Level2mission));
  EXPECT_EQ(gui->currentState, GameState::InGame);
  EXPECT_EQ(Time::timeScale(), 0);
  gui->mission2setup();
  EXPECT_FALSE(On(gui->Level2mission));
}

TEST_F(ClassicMissionScreensTest, FailOnlyWaitsAndTheBackKeyIsIgnored) {
  Running();
  gui->MissionFail();
  EXPECT_EQ(gui->currentState, GameState::PreState);
  EXPECT_FALSE(touch->enabled());
  GameSeconds(6);
  EXPECT_FALSE(On(gui->leevelfailed));
  EXPECT_EQ(Time::timeScale(), 1);
  Back();
  EXPECT_EQ(gui->currentState, GameState::PreState);
  // On the failed panel (a state no operation enters) the back key goes to the menu.
  gui->currentState = GameState::Fail;
  Back();  // the scene goes with its controller
  EXPECT_EQ(loaded, "main menu");
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ClassicMissionScreensTest, TouchControlsSwitchOnUIRootsOrders) {
  Running();
  gui->DisableGUIandControl();
  EXPECT_FALSE(touch->enabled());
  gui->EnableGUIandControl();
  EXPECT_TRUE(touch->enabled());
  // The frame completes the removal, and the two calls that follow pass simply by returning with
  // no touch controls left to switch.
  Destroy(&touch->gameObject());
  Frames(1);
  gui->DisableGUIandControl();  // nothing to switch: nothing happens
  gui->playeroff();
}

TEST_F(ClassicMissionScreensTest, AFightButtonIsPressedAgainByItsNameAndNothingElseIs) {
  // A recording names the buttons pressed; played back, only the mission screens' own
  // operations are reached by those names.
  Mission();
  Frames(1);
  gui->PressFightButton("objfuntion");
  EXPECT_EQ(Time::timeScale(), 1);
  gui->PressFightButton("PressedPause");
  EXPECT_EQ(gui->currentState, GameState::Pause);
  EXPECT_EQ(Time::timeScale(), 0);
  gui->PressFightButton("PressedResumePause");
  EXPECT_EQ(gui->currentState, GameState::InGame);
  // MissionClear would show up as PreState if it were reached by name, so an unchanged state and
  // clock mean that the name was ignored. The empty name is covered too.
  for (const char* other : {"PressedExitMainMenu", "MissionClear", "level3", "Start", ""}) {
    SCOPED_TRACE(other);
    gui->PressFightButton(other);
    EXPECT_EQ(gui->currentState, GameState::InGame);
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

}  // namespace
}  // namespace sky::test
