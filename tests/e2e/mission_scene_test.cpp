// The mission scene as the game ships it (content/scenes/missions.json), mission 1 played headless
// through its on-screen buttons: pointer presses at the buttons' places on the 1280 x 720 screen,
// so a button that is hidden or covered is not pressed.
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

// Where the buttons sit on the headless screen, in pixels from the bottom-left: the 800 x 480
// layout scaled by sqrt(1280 / 800 * 720 / 480).
const Json kOk = {640, 188};      // the briefing's "OK"
const Json kPause = {1235, 680};  // the HUD's pause button, top right
const Json kResume = {872, 397};  // the pause panel's "Resume"
const Json kCoins = {640, 335};   // the fail panel's coin revive

// A press and, two frames (or a twentieth of a second) later, the release.
void Tap(Json& steps, const Json& at, const std::string& when, const Json& time) {
  const Json later = when == "frame" ? Json(time.get<int>() + 2) : Json(time.get<double>() + 0.05);
  steps.push_back({{when, time}, {"input", {{"pointer", {{"at", at}, {"down", true}}}}}});
  steps.push_back({{when, later}, {"input", {{"pointer", {{"at", at}, {"down", false}}}}}});
}

Json Autopilot(const Json& at, const std::string& field, const Json& value) {
  return {{"frame", at},
          {"set", "Player"},
          {"component", "Autopilot"},
          {"field", field},
          {"value", value}};
}

class MissionSceneTest : public EndToEndTest {
 protected:
  Json Play(const std::string& name, const Json& steps, int frames, const Json& until = nullptr) {
    Json script = {{"scene", "GamePlay"}, {"frames", frames}, {"steps", steps}};
    script["print"]["fields"] = {"GameManager:GameManager.Starttimer",
                                 "GameManager:GameManager.isFail",
                                 "GameManager:GameManager.isComp",
                                 "GameManager:GameManager.isStart",
                                 "UI Root/HUD/Radar:RadarSystem.Show",
                                 "UI Root/HUD/Clock/Timer:Text.text",
                                 "UI Root/HUD/Coins/Coin:Text.text",
                                 "UI Root/HUD/Enemies:LeaveEnemy.enemyCount",
                                 "UI Root/HUD/Enemies/Count:Text.text",
                                 "UI Root/InstructionPanal/Window/Text:Text.text",
                                 "UI Root/HUD/Medkit/Badge/Count:Text.text",
                                 "UI Root/HUD/Refill/Badge/Count:Text.text",
                                 "UI Root/HUD/WeaponBar/Gun/Count:Text.text",
                                 "UI Root/HUD/WeaponBar/Rockets/Count:Text.text",
                                 "UI Root/HUD/WeaponBar/Missiles/Count:Text.text",
                                 "UI Root/HUD/Health/Bar/Fill:Image.fillAmount"};
    script["print"]["prefs"] = {"Coin", "Reward", "LevelsUnlocked", "Heli1", "Medkits"};
    if (!until.is_null()) script["until"] = until;
    const std::string file = Write(name, script.dump());
    return Report(Binary({"--headless", "--script", file, "--data-dir", dataDir_.string()}));
  }

  // The briefing closed, the game paused and resumed.
  static Json Briefed() {
    Json steps = Json::array();
    Tap(steps, kOk, "frame", 30);
    Tap(steps, kPause, "frame", 150);
    Tap(steps, kResume, "frame", 270);
    return steps;
  }

  // Then the gunship flies unarmed at the enemy helicopter and stays with it until it is shot
  // down.
  static Json UnarmedAtTheHelicopter() {
    Json steps = Briefed();
    steps.push_back(Autopilot(280, "guns", false));
    steps.push_back(Autopilot(280, "retargetTime", 100000));
    steps.push_back(
        {{"frame", 280}, {"call", "Player"}, {"component", "Autopilot"}, {"method", "Engage"}});
    steps.push_back(Autopilot(290, "target", "Missions/First sortie/HelicopterEnemy"));
    return steps;
  }
};

TEST_F(MissionSceneTest, BriefingThenPauseAndResume) {
  struct Moment {
    const char* what;
    int frames;
    bool clock, radar;
    const char* timer;
  };
  // The clock counts game time from "OK": two seconds before the pause, nearly nothing while
  // the world is held behind the pause panel, two seconds after "Resume".
  const Moment moments[] = {
      {"briefing", 20, false, false, " 00 : 00 "},
      {"paused", 200, true, false, " 00 : 02 "},
      {"resumed", 390, true, true, " 00 : 04 "},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    std::filesystem::remove_all(dataDir_);
    const Json report = Play(std::string(m.what) + ".json", Briefed(), m.frames);
    const Json& f = report["fields"];
    EXPECT_EQ(f["GameManager:GameManager.Starttimer"], m.clock);
    EXPECT_EQ(f["UI Root/HUD/Radar:RadarSystem.Show"], m.radar);
    EXPECT_EQ(f["UI Root/HUD/Clock/Timer:Text.text"], m.timer);
    // Mission 1's briefing and content, the HUD with full stores: four aircraft to shoot down.
    const std::string briefing = f["UI Root/InstructionPanal/Window/Text:Text.text"];
    EXPECT_EQ(briefing.rfind("MISSION 1  \u2022  FIRST SORTIE\nCoast\n", 0), 0u) << briefing;
    EXPECT_EQ(f["UI Root/HUD/Enemies:LeaveEnemy.enemyCount"], 4);
    EXPECT_EQ(f["UI Root/HUD/Enemies/Count:Text.text"], "  4");
    EXPECT_EQ(f["UI Root/HUD/Coins/Coin:Text.text"], "$ 0");
    EXPECT_EQ(f["UI Root/HUD/Medkit/Badge/Count:Text.text"], "5");
    EXPECT_EQ(f["UI Root/HUD/Refill/Badge/Count:Text.text"], "5");
    EXPECT_EQ(f["UI Root/HUD/WeaponBar/Gun/Count:Text.text"], "1500");
    EXPECT_EQ(f["UI Root/HUD/WeaponBar/Rockets/Count:Text.text"], "500");
    EXPECT_EQ(f["UI Root/HUD/WeaponBar/Missiles/Count:Text.text"], "100");
    EXPECT_EQ(f["UI Root/HUD/Health/Bar/Fill:Image.fillAmount"], 1.0);
    EXPECT_EQ(report["prefs"]["Medkits"], 5);
  }
}

TEST_F(MissionSceneTest, BackKeyByWhatIsOnScreen) {
  // Escape as a player presses it: the briefing waits for "OK", a running mission pauses, a
  // paused one resumes, and the fail panel waits for its own buttons.
  Json steps = Json::array();
  steps.push_back({{"frame", 20}, {"input", {{"back", true}}}});
  Tap(steps, kOk, "frame", 30);
  steps.push_back({{"frame", 150}, {"input", {{"back", true}}}});
  steps.push_back({{"frame", 270}, {"input", {{"back", true}}}});
  steps.push_back({{"frame", 400}, {"call", "GameManager"}, {"method", "LevelFailed"}});
  steps.push_back({{"frame", 420}, {"input", {{"back", true}}}});
  struct Moment {
    const char* what;
    int frames;
    bool briefing, paused, failed;
  };
  const Moment moments[] = {
      {"briefing up", 25, true, false, false},
      {"running", 155, false, true, false},
      {"paused, then back", 275, false, false, false},
      {"failed", 425, false, false, true},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    std::filesystem::remove_all(dataDir_);
    Json script = {{"scene", "GamePlay"}, {"frames", m.frames}, {"steps", steps}};
    script["print"]["fields"] = {"UI Root/InstructionPanal:SceneObject.active",
                                 "UI Root/LevelPause:SceneObject.active",
                                 "UI Root/LevelFail:SceneObject.active"};
    const std::string file = Write(std::string(m.what) + ".json", script.dump());
    const Json report =
        Report(Binary({"--headless", "--script", file, "--data-dir", dataDir_.string()}));
    const Json& f = report["fields"];
    EXPECT_EQ(f["UI Root/InstructionPanal:SceneObject.active"], m.briefing);
    EXPECT_EQ(f["UI Root/LevelPause:SceneObject.active"], m.paused);
    EXPECT_EQ(f["UI Root/LevelFail:SceneObject.active"], m.failed);
  }
}

TEST_F(MissionSceneTest, ShotDownRevivedForCoinsThenWon) {
  constexpr double kRevive = 720;  // game seconds: about twice as long as the gunship lasts

  // The unarmed gunship is lost: the fail panel is up, the radar off, the watch spent.
  const Json lost = Play("lost.json", UnarmedAtTheHelicopter(), 200000, {{"time", kRevive - 1}});
  const Json& l = lost["fields"];
  ASSERT_EQ(l["GameManager:GameManager.isFail"], true) << lost.dump();
  EXPECT_EQ(l["GameManager:GameManager.isStart"], false);
  EXPECT_EQ(l["UI Root/HUD/Radar:RadarSystem.Show"], false);
  EXPECT_EQ(l["UI Root/HUD/Health/Bar/Fill:Image.fillAmount"], 0.0);
  EXPECT_EQ(lost["prefs"]["Reward"], 0) << "nothing shot down";

  // The same run, revived on the fail panel for 500 of the mission's coins; then the four
  // aircraft go down one after another and the mission is won. The wallet gets what they
  // earned, not the 500 spent on the revive.
  std::filesystem::remove_all(dataDir_);
  Json steps = UnarmedAtTheHelicopter();
  steps.push_back({{"at", kRevive}, {"prefs", {{"Reward", 500}}}});
  Tap(steps, kCoins, "at", kRevive + 0.1);
  double at = kRevive + 1;
  for (const char* unit : {"Drone", "Drone", "Drone", "HelicopterEnemy"}) {
    steps.push_back({{"at", at},
                     {"call", std::string("Missions/First sortie/") + unit},
                     {"component", "DamageManager"},
                     {"method", "Dead"}});
    at += 0.5;
  }
  const Json won = Play("won.json", steps, 200000, {{"prefs", {{"LevelsUnlocked", 1}}}});
  const Json& w = won["fields"];
  EXPECT_EQ(w["GameManager:GameManager.isComp"], true) << won.dump();
  EXPECT_EQ(w["GameManager:GameManager.isFail"], false);
  EXPECT_EQ(w["GameManager:GameManager.isStart"], true) << "the revive armed the watch again";
  EXPECT_GT(w["UI Root/HUD/Health/Bar/Fill:Image.fillAmount"].get<double>(), 0.9);
  EXPECT_EQ(w["UI Root/HUD/Enemies:LeaveEnemy.enemyCount"], 0);
  EXPECT_EQ(w["UI Root/HUD/Radar:RadarSystem.Show"], false);
  const Json& prefs = won["prefs"];
  EXPECT_EQ(prefs["LevelsUnlocked"], 1);
  EXPECT_GT(prefs["Reward"].get<int>(), 0);
  EXPECT_EQ(prefs["Coin"], prefs["Reward"]);
  EXPECT_EQ(w["UI Root/HUD/Coins/Coin:Text.text"], "$ " + prefs["Reward"].dump());
  EXPECT_EQ(prefs["Heli1"], nullptr) << "the first mission does not open the second gunship";
}

}  // namespace
}  // namespace sky::test
