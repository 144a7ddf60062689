/*
 * Plays ClassicMission's rules against a mission-scene controller and three small missions
 * assembled in code. A test sets GlobalEngine::currentScene as a briefing would, calls Build, and
 * runs one frame in which the rules choose the mission and place the gunship. gui->objfuntion()
 * then sets the game running, after which game time drives the enemy count, the win and the loss.
 * GlobalEngine and PlayerControl hold static state, so tests set the values they depend on before
 * that first frame.
 */
#include <string>

#include "classic_fixture.h"
#include "game/classic_gui/classic_mission.h"
#include "game/player/player_control.h"
#include "game/state/global_engine.h"

namespace sky::test {
namespace {

// An environment scene of three missions (numbers 4 to 6), each with a starting point and two
// enemies, the gunship, the mission screens and the failed panel.
class ClassicMissionTest : public ClassicWorld {
 protected:
  // Leaves the first frame to the caller, so a test can still change the rules before they choose
  // a mission. The environment stays "Desert" whatever scene is made active; passing another scene
  // name is how a test gets a mismatch.
  ClassicMission* Build(const std::string& scene = "Desert") {
    Mission(scene);
    player = CreateObject("Player");
    failed = CreateObject("Failed panel");
    failed->SetActive(false);
    briefing = CreateObject("Briefing text")->AddComponent<Text>();
    rules = CreateObject("ClassicMission")->AddComponent<ClassicMission>();
    rules->firstMission = 4;
    rules->environment = "Desert";
    rules->player = player;
    rules->failPanel = failed;
    rules->briefing = briefing;
    for (int i = 0; i < 3; ++i) {
      SceneObject* m = CreateObject("Mission " + std::to_string(4 + i));
      m->SetActive(false);
      SceneObject* start = CreateObject("StartingPoint");
      start->SetTag("StartingPoint");
      start->transform().SetParent(m, false);
      // Starting points lie at x 100, 200 and 300, so the gunship's position tells which mission
      // placed it.
      start->transform().SetLocalPosition({100.0f * static_cast<float>(i + 1), 70, 0});
      for (const char* tag : {"Enemy", "AirEnemy"}) {
        SceneObject* e = CreateObject(std::string(tag) + " " + std::to_string(i));
        e->SetTag(tag);
        e->transform().SetParent(m, false);
      }
      rules->missions.emplace_back(m);
      rules->titles.push_back("Mission " + std::to_string(4 + i));
    }
    return rules;
  }
  // One digit per mission in list order, "010" when just mission 5 is on. It hides
  // ClassicWorld::On inside this fixture.
  std::string On() const {
    std::string s;
    for (const auto& m : rules->missions) s += m->activeSelf() ? '1' : '0';
    return s;
  }
  // Takes a mission number from 4 to 6, so 5 is index 1. The loop runs over a copy of the child
  // list, which Destroy cannot change under it, and spares the starting point.
  void KillAll(int mission) {
    SceneObject* m = rules->missions[static_cast<size_t>(mission - 4)].get();
    for (SceneObject* child : std::vector<SceneObject*>(m->transform().children().begin(),
                                                        m->transform().children().end()))
      if (!child->CompareTag("StartingPoint")) Destroy(child);
  }

  SceneObject* player = nullptr;
  SceneObject* failed = nullptr;
  Text* briefing = nullptr;
  ClassicMission* rules = nullptr;
};

TEST_F(ClassicMissionTest, TheBriefingsChoiceIsPlayedAChapterStartPlaysTheFirst) {
  struct Case {
    const char* scene;
    int chosen;
    int played;
  };
  // Mission 5 is honoured in "Desert", while 9 and 0 lie outside 4 to 6 and fall back to 4. In
  // "Level1" the scene is not the rules' environment, so the 5 is ignored as well.
  for (const Case& c : {Case{"Desert", 5, 5}, Case{"Desert", 6, 6}, Case{"Desert", 4, 4},
                        Case{"Desert", 9, 4}, Case{"Desert", 0, 4}, Case{"Level1", 5, 4}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.chosen));
    NewScene();
    GlobalEngine::currentScene = c.chosen;
    Build(c.scene);
    Frames(1);
    EXPECT_EQ(rules->mission, c.played);
    EXPECT_EQ(GlobalEngine::currentScene, c.played);
    EXPECT_EQ(On(), std::string(c.played == 4 ? "100" : c.played == 5 ? "010" : "001"));
    EXPECT_EQ(player->transform().position().x, 100.0f * static_cast<float>(c.played - 3));
    EXPECT_EQ(briefing->text, "Mission " + std::to_string(c.played));
  }
}

TEST_F(ClassicMissionTest, TheGateOpensWhenTheBriefingSetsTheGameRunning) {
  PlayerControl::LetsGo = false;
  Build();
  Frames(1);
  // Real time alone must not open the gate; it takes objfuntion() and one more frame.
  RealSeconds(2);
  EXPECT_FALSE(PlayerControl::LetsGo);
  EXPECT_FALSE(rules->started);
  gui->objfuntion();
  Frames(1);
  EXPECT_TRUE(PlayerControl::LetsGo);
  EXPECT_TRUE(rules->started);
}

TEST_F(ClassicMissionTest, NoEnemyLeftClearsTheMissionAndOpensTheNext) {
  GlobalEngine::currentScene = 5;
  GlobalEngine::maxLevel = 5;
  Build();
  Frames(1);
  gui->objfuntion();
  GameSeconds(1.5);
  EXPECT_EQ(rules->enemiesLeft, 2);
  KillAll(5);
  // The win is noticed in game time, but the step from PreState to Complete is waited for in real
  // time.
  GameSeconds(1.1);
  EXPECT_TRUE(rules->won);
  EXPECT_EQ(gui->currentState, GameState::PreState);
  RealSeconds(1.1);
  EXPECT_EQ(gui->currentState, GameState::Complete);
  EXPECT_EQ(Prefs::GetInt("MaxLevel"), 6);
  // NEXT leaves the game frozen on the next panel; its FLY IT goes on.
  gui->PressedNextLevelLevelClear();
  EXPECT_EQ(Time::timeScale(), 0);
  rules->PlayNext();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(GlobalEngine::currentScene, 6);
  Frames(1);
  EXPECT_EQ(loaded, "Loading");
}

TEST_F(ClassicMissionTest, TheLastMissionsNextIsTheMenu) {
  Build();
  // Renumbers the three missions to 28 to 30 before the first frame reads it, so 30 is the third
  // and has no successor.
  rules->firstMission = 28;
  GlobalEngine::currentScene = 30;
  Frames(1);
  EXPECT_EQ(rules->mission, 30);
  rules->PlayNext();
  Frames(1);
  EXPECT_EQ(loaded, "main menu");
}

TEST_F(ClassicMissionTest, ALostGunshipFailsTheMissionAndTheFailedPanelFollows) {
  Build();
  Frames(1);
  gui->objfuntion();
  GameSeconds(0.5);
  player->SetActive(false);  // shot down
  Frames(1);
  EXPECT_TRUE(rules->lost);
  EXPECT_EQ(gui->currentState, GameState::PreState);
  // The panel is still off 4.8 game seconds after the loss and on at 5.1, which brackets a delay
  // of about five seconds.
  GameSeconds(4.8);
  EXPECT_FALSE(failed->activeSelf());
  GameSeconds(0.3);
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(gui->currentState, GameState::Fail);
  Back();
  Frames(1);
  EXPECT_EQ(loaded, "main menu");
  EXPECT_TRUE(ClassicEntry::reopen) << "the menu opens on the classic screens";
}

}  // namespace
}  // namespace sky::test
