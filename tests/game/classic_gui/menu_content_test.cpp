// The classic campaign's screens in the main menu as the game ships it, played through their
// buttons.
#include <functional>
#include <string>

#include "classic_fixture.h"
#include "game/state/global_engine.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

// Reaches the shipped menu's objects by their path in the hierarchy and works them through their
// buttons. The helpers that use ASSERT return void, as the macro demands, and a failed ASSERT
// leaves just the helper: the calling test goes on.
class ClassicMenuContentTest : public ClassicWorld {
 protected:
  void SetUp() override {
    ClassicWorld::SetUp();
    UseShippedMenu();
  }
  void OpenMenu() {
    const auto error = shipped->Open();
    ASSERT_FALSE(error) << *error;
    Frames(1);
  }
  SceneObject* At(std::string_view path) { return shipped->At(path); }
  // An object under a switched-off parent counts as not shown. A missing object also records a
  // failure, so EXPECT_FALSE(Shown(...)) cannot pass merely because a path is misspelt.
  bool Shown(std::string_view path) {
    SceneObject* o = At(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  // Click would not ask whether the button can be reached, so the checks before it hold the test
  // to what a player could press: on screen and interactable. The frame afterwards lets the press
  // take effect, such as a requested scene change showing in loaded.
  void Press(std::string_view path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->interactable) << path << " cannot be pressed";
    b->Click();
    Frames(1);
  }
  AllGUI* Classic() { return At("UI Root/Classic")->GetComponent<AllGUI>(); }
  // Panels slide sideways by their local x, and 0 is the place on screen.
  float SlideX(std::string_view path) { return At(path)->transform().localPosition().x; }
  // Into the classic screens and on to the level list.
  void ToLevelList() {
    OpenMenu();
    Press("UI Root/MainMenu/Classic");
    // The classic screens open with the time scale at 0, and the loading animation after Play runs
    // on game time, so Go has to come first.
    Press("UI Root/Classic/Start/Go");
    Press("UI Root/Classic/MainMenu/Play");
    // The animation lasts about ten game seconds; the real seconds after it let the level list
    // slide in.
    GameSeconds(10.2);
    RealSeconds(2);
  }
};

TEST_F(ClassicMenuContentTest, ClassicOpensFrozenAndBackRestoresTheMenu) {
  OpenMenu();
  ASSERT_NE(At("UI Root/Classic"), nullptr) << "part of the menu scene";
  EXPECT_FALSE(Shown("UI Root/Classic")) << "off until CLASSIC is pressed";
  EXPECT_EQ(Time::timeScale(), 1);
  Press("UI Root/MainMenu/Classic");
  EXPECT_TRUE(Shown("UI Root/Classic/MainMenu"));
  EXPECT_FALSE(Shown("UI Root/MainMenu"));
  EXPECT_TRUE(Shown("UI Root/Classic/Start"));  // the way on from the frozen first frame
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Classic()->currentState, GameState::MainMenu);
  Press("UI Root/Classic/Start/Go");
  EXPECT_EQ(Time::timeScale(), 1);
  Press("UI Root/Classic/MainMenu/Back");
  EXPECT_FALSE(Shown("UI Root/Classic"));
  EXPECT_TRUE(Shown("UI Root/MainMenu"));
  EXPECT_EQ(Time::timeScale(), 1);
  // The newer menu's own delayed scene change works again.
  Press("UI Root/MainMenu/Missions");
  Press("UI Root/LevelSelection/0");
  // The scene change waits in game time, so it would not come if the classic screens had left the
  // game frozen.
  GameSeconds(6.1);
  EXPECT_EQ(loaded, "missions");
}

TEST_F(ClassicMenuContentTest, FromTheMainPanelThroughABriefingToTheLoadingScene) {
  ToLevelList();
  EXPECT_EQ(Classic()->currentState, GameState::LevelSelect);
  EXPECT_EQ(SlideX("UI Root/Classic/SelectLevel"), 0);
  EXPECT_FALSE(Shown("UI Root/Classic/SelectLevel/Sea/Lock"));
  EXPECT_TRUE(Shown("UI Root/Classic/SelectLevel/Desert/Lock"));
  // The lock does not disable the button, or Press would fail here; the controller refuses the
  // level and the state stays where it was.
  Press("UI Root/Classic/SelectLevel/Desert");  // locked
  EXPECT_EQ(Classic()->currentState, GameState::LevelSelect);
  Press("UI Root/Classic/SelectLevel/Sea");
  RealSeconds(2);
  EXPECT_EQ(Classic()->currentState, GameState::MissionBriefing);
  EXPECT_EQ(SlideX("UI Root/Classic/Mission1Briefing"), 0);
  const char* second = "UI Root/Classic/Mission1Briefing/Mission 2/Play";
  // Within a briefing it is the Play button itself that is disabled for a mission not yet open.
  EXPECT_FALSE(At(second)->GetComponent<Button>()->interactable);
  Press("UI Root/Classic/Mission1Briefing/Mission 1/Play");
  EXPECT_EQ(GlobalEngine::currentScene, 1);
  EXPECT_EQ(loaded, "Loading");
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(ClassicMenuContentTest, TheSharedBriefingOffersEveryLaterLevelsDifficulties) {
  Prefs::SetInt("MaxLevel", 30);
  ToLevelList();
  // "Snow 1" is the ninth level, yet it opens Mission6Briefing, which the levels from the sixth on
  // share. Just the chosen level's cards are on until a tab switches them.
  Press("UI Root/Classic/SelectLevel/Snow 1");
  RealSeconds(2);
  EXPECT_EQ(SlideX("UI Root/Classic/Mission6Briefing"), 0);
  EXPECT_TRUE(Shown("UI Root/Classic/Mission6Briefing/Snow 1 Hard"));
  EXPECT_FALSE(Shown("UI Root/Classic/Mission6Briefing/Sea 1 Easy"));
  Press("UI Root/Classic/Mission6Briefing/Tab 7");
  EXPECT_TRUE(Shown("UI Root/Classic/Mission6Briefing/Desert 1 Medium"));
  Press("UI Root/Classic/Mission6Briefing/Desert 1 Medium/Play");
  // Desert 1 is level 7 and Medium its second card: 3 * 7 - 2 + 1 = 20.
  EXPECT_EQ(GlobalEngine::currentScene, 20);
  EXPECT_EQ(loaded, "Loading");
}

TEST_F(ClassicMenuContentTest, EveryClassicLevelAndDifficultyReachesItsMission) {
  // The README's table: level button, then the card pressed on its briefing.
  Prefs::SetInt("MaxLevel", 30);
  const char* names[] = {"Sea",   "Desert",   "ArabianCity", "Snow",   "DarkOcean",
                         "Sea 1", "Desert 1", "Sea 2",       "Snow 1", "DarkOcean 1"};
  const char* difficulty[] = {"Easy", "Medium", "Hard"};
  std::string reached;
  for (int level = 1; level <= 10; ++level)
    for (int d = 0; d < 3; ++d) {
      // Three missions to a level: level 1 gives 1 to 3, and level 10 on Hard gives 3 * 10 - 2 + 2
      // = 30.
      const int mission = 3 * level - 2 + d;
      SCOPED_TRACE(mission);
      NewScene();
      ClassicEntry::reopen = false;  // each round opens the classic screens from the menu page
      ToLevelList();
      Press(std::string("UI Root/Classic/SelectLevel/") + names[level - 1]);
      RealSeconds(1);
      // The first five levels have a briefing each, with cards named by mission number, so level 2
      // on Medium is "Mission2Briefing/Mission 5". Later levels use the shared briefing with cards
      // such as "Sea 1 Easy".
      const std::string card =
          level <= 5 ? "UI Root/Classic/Mission" + std::to_string(level) + "Briefing/Mission " +
                           std::to_string(mission)
                     : std::string("UI Root/Classic/Mission6Briefing/") + names[level - 1] + " " +
                           difficulty[d];
      Press(card + "/Play");
      EXPECT_EQ(GlobalEngine::currentScene, mission);
      reached += GlobalEngine::currentScene == mission ? '1' : '0';
    }
  // One digit per mission in order, so a 0 shows by its position which mission was not reached.
  EXPECT_EQ(reached, std::string(30, '1'));
}

TEST_F(ClassicMenuContentTest, ChapterButtonsStartTheirScenesOnceOpen) {
  OpenMenu();
  Press("UI Root/MainMenu/Classic");
  Press("UI Root/Classic/Start/Go");
  EXPECT_FALSE(At("UI Root/Classic/MainMenu/Chapter 2")->GetComponent<Button>()->interactable);
  Press("UI Root/Classic/MainMenu/Chapter 1");
  EXPECT_EQ(loaded, "Level1");
  EXPECT_EQ(Prefs::GetInt("currentLevel"), 1);
  NewScene();
  // Set before the menu opens, because the controller takes over the stored level in its first
  // frame.
  Prefs::SetInt("MaxLevel", 16);
  OpenMenu();
  Press("UI Root/Classic/Start/Go");  // straight back on the classic screens
  Press("UI Root/Classic/MainMenu/Chapter 2");
  EXPECT_EQ(loaded, "Level2");
}

// Buttons name their method as text, so a wrong name would otherwise show only when that button is
// pressed. The walk goes down from the classic root and looks each name up on the components of
// the button's target.
TEST_F(ClassicMenuContentTest, EveryClassicButtonCallsAMethodThatExists) {
  OpenMenu();
  Press("UI Root/MainMenu/Classic");
  int buttons = 0;
  std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
    if (const Button* b = o.GetComponent<Button>()) {
      // Counted so that a walk that finds few or no buttons cannot pass.
      ++buttons;
      SCOPED_TRACE(o.name());
      // Inside the lambda a failed ASSERT ends the visit of this object and its children, not the
      // test.
      ASSERT_TRUE(b->onClick.target) << "no target";
      // The target is an object, so the method may belong to whichever of its components has it.
      bool found = false;
      for (Component* c : b->onClick.target->components())
        found = found || c->type().FindMethod(b->onClick.method);
      EXPECT_TRUE(found) << b->onClick.method;
    }
    for (SceneObject* child : o.transform().children()) visit(*child);
  };
  visit(*At("UI Root/Classic"));
  EXPECT_GT(buttons, 40);
}

}  // namespace
}  // namespace sky::test
