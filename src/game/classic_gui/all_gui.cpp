/*
 * Runs the classic game's menu and mission screens: it reacts to button operations and the back
 * key by showing, hiding or sliding scene objects, and keeps currentState in step so that the next
 * back press does the right thing. Start sets the controller up for the menu or a mission
 * according to the active scene. From there, button handlers and coroutines move the state along,
 * while Update translates a back press into one of those handlers. Sound, music and progress live
 * in GlobalEngine and are saved through Prefs, which lets them outlast scene loads. Static rule
 * functions turn object names and progress numbers into levels, missions and lock states.
 */
#include "game/classic_gui/all_gui.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <utility>

#include "game/state/fight_record.h"
#include "game/state/global_engine.h"
#include "game/state/prefs_keys.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace sky {
namespace {

// Start compares the active scene with this name to choose between the menu set-up and the mission
// set-up.
constexpr std::string_view kMenuScene = "main menu";
constexpr std::string_view kLoadingScene = "Loading";
// Sizes both the briefing panel array and the lock image array, which are indexed by level minus
// one.
constexpr int kLevels = 10;
constexpr float kLevelListDelay = 10;  // the loading animation before the level list

// Sets the position relative to the parent and skips an empty reference, so Start need not check
// that the music object was found.
void Place(const Ref<SceneObject>& object, Vec3 local) {
  if (object) object->transform().SetLocalPosition(local);
}

// Null stands for a missing object as well as for an object without an audio source, so callers
// have one test to make.
AudioSource* SourceOf(std::string_view object) {
  SceneObject* o = FindObject(object);
  return o ? o->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

// Accepts a screen by name or by number. An empty result means success; on an error the returned
// text says what was expected and f keeps its old value.
FieldError FieldTraits<GameState>::Assign(GameState& f, const Value& v, LoadContext&) {
  static constexpr std::pair<const char*, GameState> kNames[] = {
      {"MainMenu", GameState::MainMenu},
      {"Exit", GameState::Exit},
      {"LevelSelect", GameState::LevelSelect},
      {"InGame", GameState::InGame},
      {"Pause", GameState::Pause},
      {"Fail", GameState::Fail},
      {"Complete", GameState::Complete},
      {"SequenceScreen", GameState::SequenceScreen},
      {"MissionBriefing", GameState::MissionBriefing},
      {"PreState", GameState::PreState}};
  // Text is matched against the names alone and never falls through to the number branch: the
  // string "4" is refused, while the number 4 gives Pause.
  if (const std::string* s = v.string()) {
    for (const auto& [name, state] : kNames)
      if (*s == name) {
        f = state;
        return std::nullopt;
      }
    return "expected a classic screen (MainMenu, Exit, ... PreState), got \"" + *s + "\"";
  }
  // The range check has to come before the cast, because 0 to 9 are exactly the values the enum
  // defines.
  auto i = detail::ToInt(v);
  if (!i || *i < 0 || *i > 9) return "expected a screen name or a number 0 to 9";
  f = static_cast<GameState>(*i);
  return std::nullopt;
}

// ---- Lifecycle -------------------------------------------------------------------------------

void AllGUI::Start() {
  // Menu and mission both begin with time stopped. In a mission, closing the objective panel
  // through objfuntion sets it going.
  Time::SetTimeScale(0);
  instance = this;
  // Replaces whatever the scene data put in this field, with null if the object is not found;
  // later uses therefore check it.
  auidoListen = FindObject("Music Audio");
  if (Scenes::activeName() == kMenuScene) {
    currentState = GameState::MainMenu;
    // Without a stored setting the default 1 turns sound on; a stored value other than 1 counts as
    // off.
    GlobalEngine::soundEnable = Prefs::GetInt(keys::Sound, 1) == 1;
    Show(soundon, GlobalEngine::soundEnable);
    Show(soundoff, !GlobalEngine::soundEnable);
    // Sound is switched by moving the listener: at height 0 it hears, at kSilenced it is too far
    // away to.
    Place(auidoListen, {0, GlobalEngine::soundEnable ? 0 : kSilenced, 0});
    // Must be read before ShowLockImages, which decides from it. A player with no stored progress
    // starts at 1.
    GlobalEngine::maxLevel = Prefs::GetInt(keys::MaxLevel, 1);
    ShowLockImages();
    return;
  }
  // Any scene other than the menu is treated as a mission. The sound and music flags are taken
  // from GlobalEngine as they stand, without reading Prefs again.
  currentState = GameState::InGame;
  if (GlobalEngine::soundEnable) {
    Place(auidoListen, {0, 0, 0});
  } else {
    // The two sound icons are touched just for the silent case; with sound on they keep the state
    // the scene gave them.
    Place(auidoListen, {0, kSilenced, 0});
    Show(soundoff, true);
    Show(soundon, false);
  }
  if (auidoListen)
    if (auto* music = auidoListen->GetComponent<AudioSource>())
      music->mute = !GlobalEngine::musicEnable;
}

void AllGUI::OnDestroy() {
  // The comparison protects a controller that has started in the meantime and already put itself
  // in instance.
  if (instance == this) instance = nullptr;  // a scene load discards the controller
}

// Handles the back key. The first switch leaves early in the states that must not consume the
// press; the second maps each remaining state to the handler of the matching button.
void AllGUI::Update() {
  switch (currentState) {
    case GameState::Complete:
    case GameState::SequenceScreen:
    case GameState::PreState:
      return;  // the press is left to others
    default:
      break;
  }
  // Asked for after the early return above, so that a press during those states is not taken here.
  if (!Input::TakeBack()) return;
  switch (currentState) {
    case GameState::MainMenu:
      currentState = GameState::Exit;
      PressedExitMainMenu();
      break;
    case GameState::Exit:
      currentState = GameState::MainMenu;
      PressedNoExitGame();
      break;
    case GameState::LevelSelect:
      currentState = GameState::MainMenu;
      PressedBackSelectLevel();
      break;
    case GameState::InGame:
      // PressedPause writes the state to the controller found on "UI Root", so this assignment is
      // what guarantees it for the controller that took the key.
      currentState = GameState::Pause;
      PressedPause();
      break;
    case GameState::Pause:
      currentState = GameState::InGame;
      PressedResumePause();
      break;
    case GameState::Fail:
      currentState = GameState::MainMenu;
      PressedMenuLevelFailed();
      break;
    case GameState::MissionBriefing:
      // PressedBackMissionBriefing1 slides the screens but leaves currentState alone, so the state
      // has to be set here.
      currentState = GameState::LevelSelect;
      PressedBackMissionBriefing1();
      break;
    default:
      break;
  }
}

// ---- The fight's buttons -------------------------------------------------------------------

void AllGUI::PressFightButton(std::string_view op) {
  // Only the operations a fight's screens and its recording name; nothing else is reached.
  static constexpr ButtonId<AllGUI> kButtons[] = {
      {"objfuntion", &AllGUI::objfuntion},
      {"SettingSound", &AllGUI::SettingSound},
      {"SettingMusic", &AllGUI::SettingMusic},
      {"PressedPause", &AllGUI::PressedPause},
      {"PressedResumePause", &AllGUI::PressedResumePause},
      {"PressedReplayPause", &AllGUI::PressedReplayPause},
      {"PressedMenuPause", &AllGUI::PressedMenuPause},
      {"PressedExit1", &AllGUI::PressedExit1},
      {"PressedNoExitGame1", &AllGUI::PressedNoExitGame1},
      {"PressedYesExitGame1", &AllGUI::PressedYesExitGame1},
      {"PressedReplayLevelFailed", &AllGUI::PressedReplayLevelFailed},
      {"PressedMenuLevelFailed", &AllGUI::PressedMenuLevelFailed},
      {"PressedNextLevelLevelClear", &AllGUI::PressedNextLevelLevelClear},
      {"PressedReplayLevelClear", &AllGUI::PressedReplayLevelClear},
      {"PressedMenuLevelClear", &AllGUI::PressedMenuLevelClear},
  };
  // The table uses the same strings the handlers pass to FightRecord::Button, so a recorded name
  // leads back to the handler that noted it. Renaming one means changing both.
  if (const auto* button = FindButton(kButtons, op)) (this->*button->press)();
}

// ---- Menu scene ------------------------------------------------------------------------------

void AllGUI::PressedExitMainMenu() {
  // Set here as well as in Update, because a click on the button reaches this handler without
  // passing through the back key.
  currentState = GameState::Exit;
  Show(exitpanel, true);
  // "No" slides the confirmation away rather than hiding it: a second "Exit" brings it back.
  if (exitpanel && exitpanel->GetComponent<SpringPosition>()) Slide(exitpanel.get(), 0);
}

// Moves the confirmation off to the right by its object name and leaves it active, then brings the
// main menu back to the centre.
void AllGUI::PressedNoExitGame() {
  currentState = GameState::MainMenu;
  Slide("Exit Game", kOffRight);
  Slide("MainMenu", 0);
}

void AllGUI::PressedYesExitGame() {
  Device::Quit();
}

// Closes the objective panel and starts the time that Start had stopped, which is the moment the
// mission begins to run.
void AllGUI::objfuntion() {
  FightRecord::Button("objfuntion");
  Show(objpanel, false);
  Time::SetTimeScale(1);
}

void AllGUI::SettingSound() {
  FightRecord::Button("SettingSound");
  GlobalEngine::soundEnable = !GlobalEngine::soundEnable;
  // Stored as 1 or 0, the form Start tests for when the menu is next set up.
  Prefs::SetInt(keys::Sound, GlobalEngine::soundEnable ? 1 : 0);
  Show(soundon, GlobalEngine::soundEnable);
  Show(soundoff, !GlobalEngine::soundEnable);
}

// The new choice is kept in GlobalEngine and Prefs even when there is no music object to apply it
// to.
void AllGUI::SettingMusic() {
  FightRecord::Button("SettingMusic");
  GlobalEngine::musicEnable = !GlobalEngine::musicEnable;
  Prefs::SetInt(keys::Music, GlobalEngine::musicEnable ? 1 : 0);
  if (auidoListen)
    if (auto* music = auidoListen->GetComponent<AudioSource>())
      music->SetEnabled(GlobalEngine::musicEnable);
}

void AllGUI::PressedMore() {
  Log("More button Pressed");
  StoreLink::OpenDeveloperPage(storeAddress, developerId);
}

void AllGUI::PressedRate() {
  Log("Rate button Pressed");
  StoreLink::OpenAppPage(storeAddress, appId);
}

// ---- Level list and briefings ----------------------------------------------------------------

void AllGUI::PressedPlayMainMenu() {
  Show(menupanel, false);
  Show(levelselectpanel, true);
  // While the state is SequenceScreen, Update ignores the back key, so the loading animation
  // cannot be left halfway; CallSelectLevelFunc ends this state.
  currentState = GameState::SequenceScreen;
  // The coroutine is named by a string that matches its entry in Describe; a rename has to cover
  // both.
  StartCoroutine("CallSelectLevelFunc", static_cast<int>(kLevelListDelay));
}

Routine AllGUI::CallSelectLevelFunc(float delayTime) {
  Show(loadingSequence, true);
  // Execution is suspended here, and the lines below run once the delay is over.
  co_await Wait(delayTime);
  Show(loadingSequence, false);
  // From here on the back key works again and leads from the level list to the main menu.
  currentState = GameState::LevelSelect;
  Slide("SelectLevel", 0);
}

void AllGUI::PressedBackSelectLevel() {
  currentState = GameState::MainMenu;
  Slide("SelectLevel", kOffRight);
  // "Play" switched the main panel off: it comes back with its buttons, not as an empty slide.
  Show(menupanel, true);
  Slide("MainMenu", 0);
}

// Goes back by reloading the whole menu scene, so currentState need not be set here: the
// controller started there sets it and reads the settings anew.
void AllGUI::pressedbackMainmenu() {
  Show(levelselectpanel, false);
  Show(menupanel, true);
  Scenes::Load(kMenuScene);
}

// Takes a level from 1 to 10 and does not check it; level 7 picks panels[6]. A new caller must
// stay within that range, or the index leaves the array.
void AllGUI::ShowLevelPanel(int level) {
  Show(levelselectpanel, false);
  const std::array<Ref<SceneObject>*, kLevels> panels = {
      &Level1mission, &Level2mission, &Level3mission, &Level4mission, &Level5mission,
      &Level6mission, &Level7mission, &Level8mission, &Level9mission, &Level10mission};
  Show(*panels[static_cast<size_t>(level - 1)], true);
}

void AllGUI::level1() { ShowLevelPanel(1); }
void AllGUI::level2() { ShowLevelPanel(2); }
void AllGUI::level3() { ShowLevelPanel(3); }
void AllGUI::level4() { ShowLevelPanel(4); }
void AllGUI::level5() { ShowLevelPanel(5); }
void AllGUI::level6() { ShowLevelPanel(6); }
void AllGUI::level7() { ShowLevelPanel(7); }
void AllGUI::level8() { ShowLevelPanel(8); }
void AllGUI::level9() { ShowLevelPanel(9); }
void AllGUI::level10() { ShowLevelPanel(10); }

// The reverse of ShowLevelPanel. It hides all ten panels, so it need not know which one was open.
void AllGUI::backlevelpanel() {
  Show(levelselectpanel, true);
  for (auto* panel : {&Level1mission, &Level2mission, &Level3mission, &Level4mission,
                      &Level5mission, &Level6mission, &Level7mission, &Level8mission,
                      &Level9mission, &Level10mission})
    Show(*panel, false);
}

// Row t of the table holds the three difficulty panels of level t + 6, so the rows must stay in
// level order.
void AllGUI::ShowDifficulty(int level) {
  const std::array<std::array<Ref<SceneObject>*, 3>, 5> trios = {{
      {&missionbreifing6Easy, &missionbreifing6Medium, &missionbreifing6hard},
      {&missionbreifing7easy, &missionbreifing7medium, &missionbreifing7hard},
      {&missionbreifing8easy, &missionbreifing8medium, &missionbreifing8hard},
      {&missionbreifing9easy, &missionbreifing9medium, &missionbreifing9hard},
      {&missionbreifing10easy, &missionbreifing10medium, &missionbreifing10hard},
  }};
  // Shows one trio and hides the other four in the same pass: for level 8 the row t = 2 is
  // switched on, since 2 + 6 == 8, and the remaining twelve panels are switched off.
  for (size_t t = 0; t < trios.size(); ++t)
    for (Ref<SceneObject>* panel : trios[t]) Show(*panel, static_cast<int>(t) + 6 == level);
}

void AllGUI::selectionlevel6() { ShowDifficulty(6); }
void AllGUI::selectionlevel() { ShowDifficulty(7); }
void AllGUI::selectionlevel8() { ShowDifficulty(8); }
void AllGUI::selectionlevel9() { ShowDifficulty(9); }
void AllGUI::selectionlevel10() { ShowDifficulty(10); }

void AllGUI::SelectLevel(SceneObject* obj) {
  // A null object or an unknown name leaves sellevel as it was, so the level chosen earlier is
  // used again.
  if (obj)
    if (const int level = LevelOfButton(obj->name())) sellevel = level;
  // With maxLevel 3, the button "Snow" sets sellevel to 4 and the method stops here; with maxLevel
  // 4 it goes on to slide in "Mission4Briefing".
  if (GlobalEngine::maxLevel < sellevel) return;  // still locked
  Slide("SelectLevel", kOffLeft);
  Slide("Mission" + std::to_string(sellevel) + "Briefing", 0);
  currentState = GameState::MissionBriefing;
}

// The caller hands over the briefing to send away. With a null object that slide is skipped and
// the level list still comes back.
void AllGUI::PressedBackMissionBriefing(SceneObject* obj) {
  Slide(obj, kOffRight);
  Slide("SelectLevel", 0);
}

void AllGUI::PressedBackMissionBriefing1() {
  constexpr int kBriefings = 7;
  // Sends off every briefing from 1 to 7 instead of finding out which one is open; a name that
  // leads to no object is skipped by Slide.
  for (int n = 1; n <= kBriefings; ++n)
    Slide("Mission" + std::to_string(n) + "Briefing", kOffRight);
  Slide("SelectLevel", 0);
}

// The mission number is stored before the load because it has to outlive this scene: Clear later
// passes it to ProgressAfter. An object whose name carries no mission number leaves the earlier
// one in place.
void AllGUI::PressedPlayMissionBriefing(SceneObject* obj) {
  if (obj)
    if (const int mission = MissionOfBriefing(obj->name())) GlobalEngine::currentScene = mission;
  LoadAndRun(kLoadingScene);
  currentState = GameState::InGame;
}

// ---- Mission scene ---------------------------------------------------------------------------

void AllGUI::PressedPause() {
  // Noted first, before the handler changes anything, as the other recorded handlers do.
  FightRecord::Button("PressedPause");
  // Resuming switches the pause panel off: it is switched on again as it slides in.
  SceneObject* panel = Screen("UI Root/Camera/Pause");
  if (panel) panel->SetActive(true);
  // x 0 is the on-screen position; the panel has been made active just before, so the slide can be
  // seen.
  Slide(panel, 0);
  Time::SetTimeScale(0);
  PauseAudio();
  SwitchTouchControls(false);
  // The controller on "UI Root" may be a different one from this. Its state must become Pause for
  // its own Update to answer the next back press by resuming.
  if (SceneObject* root = FindObject("UI Root"))
    if (auto* gui = root->GetComponent<AllGUI>()) gui->currentState = GameState::Pause;
}

// Pauses by flags alone: it swaps the playing screens for pausepanel at once, without a slide, and
// leaves the audio and currentState untouched, unlike PressedPause.
void AllGUI::pausesetup() {
  Time::SetTimeScale(0);
  Show(pausebutton, false);
  Show(pausepanel, true);
  for (auto* o : {&touchablecontrol, &subcontrolss, &healthbar, &guibuttons}) Show(*o, false);
}

// Undoes PressedPause and pausesetup alike, by switching the playing screens back on and
// restarting time, audio and touch controls.
void AllGUI::PressedResumePause() {
  FightRecord::Button("PressedResumePause");
  for (auto* o : {&pausebutton, &touchablecontrol, &subcontrolss}) Show(*o, true);
  // Hides the panel by its active flag, not by sliding it out, which is why PressedPause has to
  // activate it again.
  Show(pausepanel, false);
  Show(healthbar, true);
  Show(guibuttons, true);
  Time::SetTimeScale(1);
  PlayAudio();
  Log("Resume");
  EnableGUIandControl();
  currentState = GameState::InGame;
}

void AllGUI::PressedReplayPause() {
  FightRecord::Button("PressedReplayPause");
  Show(pausepanel, false);
  // Replaying means loading the active scene again under its own name; LoadAndRun also lifts the
  // pause.
  LoadAndRun(Scenes::activeName());
  currentState = GameState::InGame;
}

void AllGUI::PressedMenuPause() {
  FightRecord::Button("PressedMenuPause");
  Show(pausepanel, false);
  LoadAndRun(kMenuScene);
  currentState = GameState::MainMenu;
}

void AllGUI::PressedExit1() {
  FightRecord::Button("PressedExit1");
  // "No" switches the question off: it is switched on again as it slides in.
  SceneObject* panel = Screen("UI Root/Camera/Exit Game1");
  if (panel) panel->SetActive(true);
  Slide(panel, 0);
  // The same halt as in PressedPause: time, sound and touch controls stop while the question is
  // open.
  Time::SetTimeScale(0);
  PauseAudio();
  SwitchTouchControls(false);
}

// Closes the question and lets time and the touch controls go on in the same scene, with nothing
// reloaded.
void AllGUI::PressedNoExitGame1() {
  FightRecord::Button("PressedNoExitGame1");
  Show(exitpanel, false);
  Time::SetTimeScale(1);
  EnableGUIandControl();
}

void AllGUI::PressedYesExitGame1() {
  FightRecord::Button("PressedYesExitGame1");
  Scenes::Load(kMenuScene);
  Time::SetTimeScale(1);
}

// Closes the panel that PressedNextLevelLevelClear opens.
void AllGUI::mission2setup() {
  Show(Level2mission, false);
}

void AllGUI::playeroff() {}

// ---- Mission end -----------------------------------------------------------------------------

void AllGUI::MissionFail() {
  currentState = GameState::PreState;
  StartCoroutine("Fail");
  DisableGUIandControl();
}

void AllGUI::MissionClear() {
  // PreState makes Update ignore the back key, so the end sequence cannot be interrupted by a
  // pause; Clear replaces it with Complete when it is done.
  currentState = GameState::PreState;
  DisableGUIandControl();
  StartCoroutine("Clear");
}

Routine AllGUI::Fail() {
  constexpr float kFailWait = 5;
  co_await Wait(kFailWait);
}

Routine AllGUI::Clear() {
  // The complete panel appears at once, while progress is updated and saved after the wait below.
  Show(leevelcomplete, true);
  for (auto* o : {&touchablecontrol, &subcontrolss, &healthbar, &guibuttons, &pausebutton})
    Show(*o, false);
  // Time is stopped after this wait, not before it, so the mission is not frozen the moment the
  // panel appears.
  co_await Wait(1);
  Time::SetTimeScale(0);
  // Winning mission 4 with maxLevel 4 gives 5; winning mission 2 again with maxLevel 9 leaves 9.
  GlobalEngine::maxLevel = ProgressAfter(GlobalEngine::currentScene, GlobalEngine::maxLevel);
  Prefs::SetInt(keys::MaxLevel, GlobalEngine::maxLevel);
  Prefs::Save();  // a won mission stays won whatever happens to the game next
  PauseAudio();
  // In Complete the back key is ignored too, so the way on is through the panel's own buttons.
  currentState = GameState::Complete;
}

void AllGUI::PressedReplayLevelFailed() {
  FightRecord::Button("PressedReplayLevelFailed");
  Show(leevelfailed, false);
  LoadAndRun(Scenes::activeName());
  currentState = GameState::InGame;
}

void AllGUI::PressedMenuLevelFailed() {
  FightRecord::Button("PressedMenuLevelFailed");
  Show(leevelfailed, false);
  LoadAndRun(kMenuScene);
  currentState = GameState::MainMenu;
}

// Loads no scene: the complete panel gives way to Level2mission within the present one.
void AllGUI::PressedNextLevelLevelClear() {
  FightRecord::Button("PressedNextLevelLevelClear");
  Show(leevelcomplete, false);
  Show(Level2mission, true);
  currentState = GameState::InGame;
}

void AllGUI::PressedReplayLevelClear() {
  FightRecord::Button("PressedReplayLevelClear");
  Show(leevelcomplete, false);
  // LoadAndRun is needed here because Clear has stopped time.
  LoadAndRun(Scenes::activeName());
  currentState = GameState::InGame;
}

void AllGUI::PressedMenuLevelClear() {
  FightRecord::Button("PressedMenuLevelClear");
  Show(leevelcomplete, false);
  LoadAndRun(kMenuScene);
  currentState = GameState::MainMenu;
}

void AllGUI::EnableGUIandControl() {
  SwitchTouchControls(true);
}

void AllGUI::DisableGUIandControl() {
  SwitchTouchControls(false);
}

// ---- Rules -----------------------------------------------------------------------------------

int AllGUI::LevelOfButton(std::string_view name) {
  // Names are compared whole, so "Sea" and "Sea 1" are separate entries and the order of the table
  // does not matter.
  static constexpr std::pair<std::string_view, int> kLevelsByName[] = {
      {"Sea", 1},   {"Desert", 2},   {"ArabianCity", 3}, {"Snow", 4},   {"DarkOcean", 5},
      {"Sea 1", 6}, {"Desert 1", 6}, {"Sea 2", 6},       {"Snow 1", 6}, {"DarkOcean 1", 6}};
  for (const auto& [n, level] : kLevelsByName)
    if (n == name) return level;
  // 0 is not a level; SelectLevel reads it as "keep the present choice".
  return 0;
}

// From level 2 on, the needed progress rises by three per level: 2 for level 2, 5 for level 3, 26
// for level 10. For level 1 the formula would give -1, which is always reached, so that level has
// its own threshold of 2.
bool AllGUI::LockImageHidden(int level, int maxLevel) {
  if (level == 1) return maxLevel >= 2;
  return maxLevel >= 3 * level - 4;
}

int AllGUI::MissionOfBriefing(std::string_view name) {
  constexpr std::string_view kHead = "Mission", kTail = "Briefing";
  // Demanding more than the 15 characters of head and tail leaves at least one between them, which
  // makes the substr and front() below valid.
  if (name.size() <= kHead.size() + kTail.size() || !name.starts_with(kHead) ||
      !name.ends_with(kTail))
    return 0;
  const std::string_view digits = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  if (digits.front() == '0') return 0;  // written without leading zeros
  int n = 0;
  // from_chars stops at the first character that does not belong to a number, so the end must be
  // compared as well: "Mission1aBriefing" parses as 1 but is refused. A number too large for int
  // comes back as an error.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  // The lower bound also turns away a negative number, which from_chars accepts.
  return n >= 1 && n <= kLastMission ? n : 0;
}

// max keeps a replayed early mission from lowering the progress, and min is applied last to hold
// the cap: mission 30 gives 31, which becomes 30.
int AllGUI::ProgressAfter(int mission, int maxLevel) {
  return std::min(std::max(mission + 1, maxLevel), kLastMission);
}

// ---- Helpers ---------------------------------------------------------------------------------

SceneObject* AllGUI::Screen(std::string_view nameOrPath) const {
  // A slash marks a path. When its first part is this object's own name, the rest is looked up
  // beneath it: on "UI Root", "UI Root/Camera/Pause" searches for "Camera/Pause".
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos && nameOrPath.substr(0, slash) == gameObject().name()) {
    // A path from this controller's own object reaches its hidden screens too.
    if (SceneObject* o = gameObject().transform().Find(nameOrPath.substr(slash + 1))) return o;
  }
  if (slash == std::string_view::npos) {
    // Breadth first: a screen of this controller before anything nested in one.
    std::deque<SceneObject*> open(gameObject().transform().children().begin(),
                                  gameObject().transform().children().end());
    // Taking from the front and adding children at the back visits the tree level by level, so the
    // shallowest match wins.
    while (!open.empty()) {
      SceneObject* o = open.front();
      open.pop_front();
      if (o->name() == nameOrPath) return o;
      for (SceneObject* child : o->transform().children()) open.push_back(child);
    }
  }
  // Reached by paths that start elsewhere and by names not found beneath this controller. The
  // result can be null, so callers must check it.
  return FindObject(nameOrPath);
}

// The empty-reference check here lets handlers list screens freely, even those a scene does not
// have.
void AllGUI::Show(const Ref<SceneObject>& screen, bool on) {
  if (screen) screen->SetActive(on);
}

// Not static, unlike the overload below, because the name is looked up relative to this
// controller.
void AllGUI::Slide(std::string_view screen, float x) const {
  Slide(Screen(screen), x);
}

// Sends the screen towards x with y and z at 0, so a screen moved this way should have its resting
// place at height 0.
void AllGUI::Slide(SceneObject* screen, float x) {
  if (screen) SpringPosition::Begin(*screen, {x, 0, 0}, kSlideStrength);
}

void AllGUI::ShowLockImages() {
  // At progress 1 or less no image is touched, so the scene's own lock images stand.
  if (GlobalEngine::maxLevel <= 1) return;
  const std::array<Ref<SceneObject>*, kLevels> images = {&img1, &img2, &img3, &img4, &img5,
                                                         &img6, &img7, &img8, &img9, &img10};
  // With maxLevel 5 the images of levels 1 to 3 are hidden and those of 4 to 10 shown, since level
  // 4 needs 8.
  for (int level = 1; level <= kLevels; ++level)
    Show(*images[static_cast<size_t>(level - 1)], !LockImageHidden(level, GlobalEngine::maxLevel));
}

// Time is set going before the load because the screens that lead here may have stopped it, and
// the next scene should not inherit a stopped clock.
void AllGUI::LoadAndRun(std::string_view scene) {
  Time::SetTimeScale(1);
  Scenes::Load(scene);
}

// Looks the two sources up by name at each call and skips one that is missing; PlayAudio must list
// the same names to bring them back.
void AllGUI::PauseAudio() {
  for (std::string_view o : {"Player", "Music Audio"})
    if (AudioSource* source = SourceOf(o)) source->Pause();
}

void AllGUI::PlayAudio() {
  for (std::string_view o : {"Player", "Music Audio"})
    if (AudioSource* source = SourceOf(o)) {
      source->UnPause();  // a paused sound goes on where it stopped
      // Starts a source that unpausing did not bring back, and leaves one that is already playing
      // alone.
      if (!source->isPlaying()) source->Play();
    }
}

// Enables or disables the component and leaves its object active, so this is independent of the
// panels switched by Show.
void AllGUI::SwitchTouchControls(bool on) {
  if (SceneObject* o = FindObject("_Touch Controller"))
    if (auto* controls = o->GetComponent<TouchControls>()) controls->SetEnabled(on);
}

// ---- Description -----------------------------------------------------------------------------

void AllGUI::Describe(TypeInfo<AllGUI>& t) {
  // Ties each name to its member. The strings are the outside names, odd spellings included:
  // StartCoroutine uses "CallSelectLevelFunc", "Fail" and "Clear" from this list, so a member can
  // be renamed freely in C++ but its string cannot. The static members are not listed.
  t.Field("objpanel", &AllGUI::objpanel)
      .Field("exitpanel", &AllGUI::exitpanel)
      .Field("player", &AllGUI::player)
      .Field("guibuttons", &AllGUI::guibuttons)
      .Field("healthbar", &AllGUI::healthbar)
      .Field("subcontrolss", &AllGUI::subcontrolss)
      .Field("touchablecontrol", &AllGUI::touchablecontrol)
      .Field("pausebutton", &AllGUI::pausebutton)
      .Field("pausepanel", &AllGUI::pausepanel)
      .Field("leevelcomplete", &AllGUI::leevelcomplete)
      .Field("leevelfailed", &AllGUI::leevelfailed)
      .Field("soundon", &AllGUI::soundon)
      .Field("soundoff", &AllGUI::soundoff)
      .Field("img1", &AllGUI::img1)
      .Field("img2", &AllGUI::img2)
      .Field("img3", &AllGUI::img3)
      .Field("img4", &AllGUI::img4)
      .Field("img5", &AllGUI::img5)
      .Field("img6", &AllGUI::img6)
      .Field("img7", &AllGUI::img7)
      .Field("img8", &AllGUI::img8)
      .Field("img9", &AllGUI::img9)
      .Field("img10", &AllGUI::img10)
      .Field("menupanel", &AllGUI::menupanel)
      .Field("Level1mission", &AllGUI::Level1mission)
      .Field("Level2mission", &AllGUI::Level2mission)
      .Field("Level3mission", &AllGUI::Level3mission)
      .Field("Level4mission", &AllGUI::Level4mission)
      .Field("Level5mission", &AllGUI::Level5mission)
      .Field("Level6mission", &AllGUI::Level6mission)
      .Field("Level7mission", &AllGUI::Level7mission)
      .Field("Level8mission", &AllGUI::Level8mission)
      .Field("Level9mission", &AllGUI::Level9mission)
      .Field("Level10mission", &AllGUI::Level10mission)
      .Field("levelselectpanel", &AllGUI::levelselectpanel)
      .Field("auidoListen", &AllGUI::auidoListen)
      .Field("loadingSequence", &AllGUI::loadingSequence)
      .Field("missionbreifing10easy", &AllGUI::missionbreifing10easy)
      .Field("missionbreifing10medium", &AllGUI::missionbreifing10medium)
      .Field("missionbreifing10hard", &AllGUI::missionbreifing10hard)
      .Field("missionbreifing9easy", &AllGUI::missionbreifing9easy)
      .Field("missionbreifing9medium", &AllGUI::missionbreifing9medium)
      .Field("missionbreifing9hard", &AllGUI::missionbreifing9hard)
      .Field("missionbreifing8easy", &AllGUI::missionbreifing8easy)
      .Field("missionbreifing8hard", &AllGUI::missionbreifing8hard)
      .Field("missionbreifing8medium", &AllGUI::missionbreifing8medium)
      .Field("missionbreifing7easy", &AllGUI::missionbreifing7easy)
      .Field("missionbreifing7medium", &AllGUI::missionbreifing7medium)
      .Field("missionbreifing7hard", &AllGUI::missionbreifing7hard)
      .Field("missionbreifing6Easy", &AllGUI::missionbreifing6Easy)
      .Field("missionbreifing6Medium", &AllGUI::missionbreifing6Medium)
      .Field("missionbreifing6hard", &AllGUI::missionbreifing6hard)
      .Field("currentState", &AllGUI::currentState)
      .Field("sellevel", &AllGUI::sellevel)
      .Field("storeAddress", &AllGUI::storeAddress)
      .Field("developerId", &AllGUI::developerId)
      .Field("appId", &AllGUI::appId)
      .Method("PressedExitMainMenu", &AllGUI::PressedExitMainMenu)
      .Method("PressedNoExitGame", &AllGUI::PressedNoExitGame)
      .Method("PressedYesExitGame", &AllGUI::PressedYesExitGame)
      .Method("objfuntion", &AllGUI::objfuntion)
      .Method("SettingSound", &AllGUI::SettingSound)
      .Method("SettingMusic", &AllGUI::SettingMusic)
      .Method("PressedMore", &AllGUI::PressedMore)
      .Method("PressedRate", &AllGUI::PressedRate)
      .Method("PressedPlayMainMenu", &AllGUI::PressedPlayMainMenu)
      .Method("CallSelectLevelFunc", &AllGUI::CallSelectLevelFunc)
      .Method("PressedBackSelectLevel", &AllGUI::PressedBackSelectLevel)
      .Method("pressedbackMainmenu", &AllGUI::pressedbackMainmenu)
      .Method("level1", &AllGUI::level1)
      .Method("level2", &AllGUI::level2)
      .Method("level3", &AllGUI::level3)
      .Method("level4", &AllGUI::level4)
      .Method("level5", &AllGUI::level5)
      .Method("level6", &AllGUI::level6)
      .Method("level7", &AllGUI::level7)
      .Method("level8", &AllGUI::level8)
      .Method("level9", &AllGUI::level9)
      .Method("level10", &AllGUI::level10)
      .Method("backlevelpanel", &AllGUI::backlevelpanel)
      .Method("selectionlevel6", &AllGUI::selectionlevel6)
      .Method("selectionlevel", &AllGUI::selectionlevel)
      .Method("selectionlevel8", &AllGUI::selectionlevel8)
      .Method("selectionlevel9", &AllGUI::selectionlevel9)
      .Method("selectionlevel10", &AllGUI::selectionlevel10)
      .Method("SelectLevel", &AllGUI::SelectLevel)
      .Method("PressedBackMissionBriefing", &AllGUI::PressedBackMissionBriefing)
      .Method("PressedBackMissionBriefing1", &AllGUI::PressedBackMissionBriefing1)
      .Method("PressedPlayMissionBriefing", &AllGUI::PressedPlayMissionBriefing)
      .Method("PressedPause", &AllGUI::PressedPause)
      .Method("pausesetup", &AllGUI::pausesetup)
      .Method("PressedResumePause", &AllGUI::PressedResumePause)
      .Method("PressedReplayPause", &AllGUI::PressedReplayPause)
      .Method("PressedMenuPause", &AllGUI::PressedMenuPause)
      .Method("PressedExit1", &AllGUI::PressedExit1)
      .Method("PressedNoExitGame1", &AllGUI::PressedNoExitGame1)
      .Method("PressedYesExitGame1", &AllGUI::PressedYesExitGame1)
      .Method("mission2setup", &AllGUI::mission2setup)
      .Method("playeroff", &AllGUI::playeroff)
      .Method("MissionFail", &AllGUI::MissionFail)
      .Method("MissionClear", &AllGUI::MissionClear)
      .Method("Fail", &AllGUI::Fail)
      .Method("Clear", &AllGUI::Clear)
      .Method("PressedReplayLevelFailed", &AllGUI::PressedReplayLevelFailed)
      .Method("PressedMenuLevelFailed", &AllGUI::PressedMenuLevelFailed)
      .Method("PressedNextLevelLevelClear", &AllGUI::PressedNextLevelLevelClear)
      .Method("PressedReplayLevelClear", &AllGUI::PressedReplayLevelClear)
      .Method("PressedMenuLevelClear", &AllGUI::PressedMenuLevelClear)
      .Method("EnableGUIandControl", &AllGUI::EnableGUIandControl)
      .Method("DisableGUIandControl", &AllGUI::DisableGUIandControl);
}

}  // namespace sky
