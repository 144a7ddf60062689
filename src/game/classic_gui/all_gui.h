#pragma once

#include <string>
#include <string_view>

#include "game/frontend/store_link.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace sky {

// The screen the classic controller shows.
enum class GameState {
  MainMenu = 0,        // main menu shown
  Exit = 1,            // exit confirmation over the main menu
  LevelSelect = 2,     // level list shown
  InGame = 3,          // mission running
  Pause = 4,           // mission paused
  Fail = 5,            // mission failed panel
  Complete = 6,        // mission complete panel
  SequenceScreen = 7,  // loading animation before the level list
  MissionBriefing = 8, // a mission briefing shown
  PreState = 9,        // a mission's end sequence running
};

// The classic campaign's screens, in its menu and in its mission scenes: one state machine of
// ten screens, the back key by screen, and one operation per button. Screens are scene objects
// shown and hidden by their active flag or slid in and out (x 0 on screen, 2000 to the right,
// -2000 to the left). A screen a step names that the scene lacks is skipped.
class AllGUI : public Behaviour {
  SKY_COMPONENT(AllGUI)
 public:
  Ref<SceneObject> objpanel;  // closed by objfuntion, which also sets the game running
  Ref<SceneObject> exitpanel;
  static inline AllGUI* instance = nullptr;  // the controller of the scene, once it has started
  Ref<SceneObject> player;                   // not used
  Ref<SceneObject> guibuttons;
  Ref<SceneObject> healthbar;
  Ref<SceneObject> subcontrolss;
  Ref<SceneObject> touchablecontrol;
  Ref<SceneObject> pausebutton;
  Ref<SceneObject> pausepanel;
  Ref<SceneObject> leevelcomplete;
  Ref<SceneObject> leevelfailed;
  Ref<SceneObject> soundon;
  Ref<SceneObject> soundoff;
  static inline bool unlockimg2 = false;  // nothing reads it
  Ref<SceneObject> img1, img2, img3, img4, img5, img6, img7, img8, img9, img10;
  Ref<SceneObject> menupanel;
  Ref<SceneObject> Level1mission, Level2mission, Level3mission, Level4mission, Level5mission,
      Level6mission, Level7mission, Level8mission, Level9mission, Level10mission;
  Ref<SceneObject> levelselectpanel;
  Ref<SceneObject> auidoListen;  // "Music Audio": the listener and the music
  Ref<SceneObject> loadingSequence;
  Ref<SceneObject> missionbreifing10easy, missionbreifing10medium, missionbreifing10hard;
  Ref<SceneObject> missionbreifing9easy, missionbreifing9medium, missionbreifing9hard;
  Ref<SceneObject> missionbreifing8easy, missionbreifing8hard, missionbreifing8medium;
  Ref<SceneObject> missionbreifing7easy, missionbreifing7medium, missionbreifing7hard;
  Ref<SceneObject> missionbreifing6Easy, missionbreifing6Medium, missionbreifing6hard;
  GameState currentState = GameState::MainMenu;
  int sellevel = 0;
  // Where "more" and "rate" lead: the store, the maker's and this game's identifiers.
  std::string storeAddress = std::string(StoreLink::kDefaultStore);
  std::string developerId;
  std::string appId;

  static constexpr int kLastMission = 30;
  static constexpr float kOffRight = 2000;
  static constexpr float kOffLeft = -2000;
  static constexpr float kSlideStrength = 10;
  static constexpr float kSilenced = -10000;  // the listener's height that hears nothing

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Menu scene.
  void PressedExitMainMenu();
  void PressedNoExitGame();
  void PressedYesExitGame();
  void objfuntion();
  void SettingSound();
  void SettingMusic();
  void PressedMore();
  void PressedRate();

  // Level list and briefings.
  void PressedPlayMainMenu();
  Routine CallSelectLevelFunc(float delayTime);
  void PressedBackSelectLevel();
  void pressedbackMainmenu();
  void level1();
  void level2();
  void level3();
  void level4();
  void level5();
  void level6();
  void level7();
  void level8();
  void level9();
  void level10();
  void backlevelpanel();
  void selectionlevel6();
  void selectionlevel();  // level 7
  void selectionlevel8();
  void selectionlevel9();
  void selectionlevel10();
  void SelectLevel(SceneObject* obj);
  void PressedBackMissionBriefing(SceneObject* obj);
  void PressedBackMissionBriefing1();
  void PressedPlayMissionBriefing(SceneObject* obj);

  // Mission scene.
  void PressedPause();
  void pausesetup();
  void PressedResumePause();
  void PressedReplayPause();
  void PressedMenuPause();
  void PressedExit1();
  void PressedNoExitGame1();
  void PressedYesExitGame1();
  void mission2setup();
  void playeroff();

  // Mission end.
  void MissionFail();
  void MissionClear();
  Routine Fail();
  Routine Clear();
  void PressedReplayLevelFailed();
  void PressedMenuLevelFailed();
  void PressedNextLevelLevelClear();
  void PressedReplayLevelClear();
  void PressedMenuLevelClear();

  // A button of a mission's screens pressed again by the name of its operation, as a recording
  // of the fight noted it ("PressedPause", "objfuntion"); other names do nothing. Each of these
  // operations notes itself in the recording of the fight.
  void PressFightButton(std::string_view op);

  // The touch controls of "_Touch Controller".
  void EnableGUIandControl();
  void DisableGUIandControl();

  // The level a level button's name stands for, 0 for a name that is none.
  static int LevelOfButton(std::string_view name);
  // Whether the lock image of `level` (1 to 10) is hidden at this progress; below 2 the scene's
  // own state stands (nothing is decided).
  static bool LockImageHidden(int level, int maxLevel);
  // The mission number a briefing's name carries ("Mission17Briefing": 17), 0 for none.
  static int MissionOfBriefing(std::string_view name);
  // The progress after mission `mission` was won with `maxLevel` open: the next mission, never
  // less than before and never past the last.
  static int ProgressAfter(int mission, int maxLevel);

 private:
  // A screen by name: the nearest under this controller first, then anywhere in the scene.
  SceneObject* Screen(std::string_view nameOrPath) const;
  static void Show(const Ref<SceneObject>& screen, bool on);
  void Slide(std::string_view screen, float x) const;
  static void Slide(SceneObject* screen, float x);
  void ShowLockImages();
  void ShowDifficulty(int level);
  void ShowLevelPanel(int level);
  static void LoadAndRun(std::string_view scene);
  static void PauseAudio();
  static void PlayAudio();
  static void SwitchTouchControls(bool on);
};

// Scene files and scripts give the screen as its number or its name.
template <>
struct FieldTraits<GameState> {
  static std::string Name() { return "classic screen"; }
  static FieldError Assign(GameState& f, const Value& v, LoadContext&);
  static Value Read(const GameState& f) { return static_cast<int>(f); }
};

}  // namespace sky
