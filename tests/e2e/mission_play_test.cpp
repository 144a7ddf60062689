#include <cstdio>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Missions played headless by the gunship's autopilot, in a small mission scene of their own:
// the real gunship, camera and mission templates over an open sea, the real mission controller,
// objective counter and ammunition display, and stand-ins for the panels.
class MissionPlayTest : public EndToEndTest {
 protected:
  // The game's content with one more scene, "stage" (build index 1), holding `mission` as its
  // only mission.
  std::string Stage(const std::string& mission) {
    const fs::path content = base_ / "content";
    fs::create_directories(content / "scenes");
    for (const char* shared : {"templates", "sounds", "settings", "layers.json"})
      fs::create_symlink(fs::path(Content()) / shared, content / shared);
    Write("content/scenes/build.json",
          R"({"scenes": [{"index": 1, "name": "stage", "file": "stage.json"}]})");
    Write("content/scenes/stage.json", R"({"objects": [
      {"name": "Sea", "tag": "water", "layer": "Water", "components": [
        {"type": "WaterRenderer"},
        {"type": "BoxCollider", "fields": {"center": [0, -1, 0], "size": [10000, 2, 10000]}}]},
      {"template": "player", "active": false,
       "fields": {"HeliInputController.LeftJoyStick": "HUD/Joystick"}},
      {"template": "chase_camera", "position": [0, 75, -14]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]}]},
      {"name": "WeaponBar", "components": [{"type": "LeaveBullets"}]},
      {"name": "Panels", "children": [
        {"name": "Complete", "active": false}, {"name": "Fail", "active": false},
        {"name": "Pause", "active": false}, {"name": "Briefing"},
        {"name": "Offer", "active": false}]},
      {"template": ")" + mission + R"(", "name": "Mission", "active": false},
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
        "Levels": ["Mission"], "HeliCopters": ["Player/Viper", "Player/Hawk"],
        "Player": "Player", "LevelComplete": "Panels/Complete", "LevelFail": "Panels/Fail",
        "LevelPause": "Panels/Pause", "InstructionPanal": "Panels/Briefing",
        "RewardPanal": "Panels/Offer", "ins": ["Go"]}}]},
      {"name": "Objective", "components": [{"type": "LeaveEnemy", "fields": {"GM": "GameManager"}}]}
    ]})");
    return content.string();
  }

  // Closes the briefing with "OK" and hands the gunship to its autopilot, as the headless
  // mission runs do; `steps` adds to that.
  Json Play(const std::string& mission, int seconds, const std::string& until,
            const std::string& steps = "") {
    const std::string content = Stage(mission);
    const std::string script =
        Write("play.json", R"({"scene": 1, "frames": )" + std::to_string(seconds * 60) + R"(,
      "steps": [{"frame": 1, "prefs": {"Coin": 1000}},
                {"frame": 2, "call": "GameManager", "method": "GamePlayFun", "arg": "OK"},
                {"frame": 2, "call": "Player", "method": "Engage"})" +
                               steps + R"(],
      "print": {"fields": ["GameManager:GameManager.isComp", "GameManager:GameManager.isFail",
                           "GameManager:GameManager.Starttime"],
                "prefs": ["Coin", "Reward"]})" +
                               until + "}");
    return Report(Binary(
        {"--headless", "--script", script, "--content", content, "--data-dir", dataDir_.string()}));
  }

  // What the enemies of a mission template pay when they are shot down, overrides included.
  static int KillRewards(const std::string& mission) {
    const fs::path templates = fs::path(Content()) / "templates";
    const Json m = Json::parse(Slurp(templates / (mission + ".json")));
    int total = 0;
    for (const Json& child : m["children"]) {
      if (!child.contains("template")) continue;
      if (child.contains("fields") && child["fields"].contains("DamageManager.Reward")) {
        total += child["fields"]["DamageManager.Reward"].get<int>();
        continue;
      }
      const Json unit =
          Json::parse(Slurp(templates / (child["template"].get<std::string>() + ".json")));
      for (const Json& c : unit["components"])
        if (c["type"] == "DamageManager") total += c["fields"].value("Reward", 0);
    }
    return total;
  }
};

TEST_F(MissionPlayTest, TheAutopilotWinsEachOfTheFirstMissionsInTwoToSixMinutes) {
  for (const std::string mission : {"mission_0", "mission_1", "mission_2"}) {
    SCOPED_TRACE(mission);
    const int rewards = KillRewards(mission);
    ASSERT_GT(rewards, 0);
    // The session stops as soon as the controller has paid the kill rewards into the wallet.
    const Json report =
        Play(mission, 7 * 60,
             R"(, "until": {"prefs": {"Coin": )" + std::to_string(1000 + rewards) + "}}");
    const Json& fields = report["fields"];
    EXPECT_EQ(fields["GameManager:GameManager.isComp"], true);
    EXPECT_EQ(fields["GameManager:GameManager.isFail"], false);
    EXPECT_EQ(report["prefs"]["Reward"], rewards);
    EXPECT_EQ(report["prefs"]["Coin"], 1000 + rewards);
    const double played =
        report["time"].get<double>() - fields["GameManager:GameManager.Starttime"].get<double>();
    EXPECT_GT(played, 2 * 60);
    EXPECT_LT(played, 6 * 60);
    fs::remove_all(base_ / "content");
    fs::remove_all(dataDir_);
  }
}

TEST_F(MissionPlayTest, AGunshipThatNeverShootsIsBroughtDownAndTheMissionFails) {
  const Json report = Play("mission_0", 10 * 60, "",
                           R"(, {"frame": 2, "set": "Player", "component": "Autopilot",
                                 "field": "guns", "value": false})");
  const Json& fields = report["fields"];
  EXPECT_EQ(fields["GameManager:GameManager.isFail"], true);
  EXPECT_EQ(fields["GameManager:GameManager.isComp"], false);
  EXPECT_EQ(report["prefs"]["Coin"], 1000) << "nothing is paid for a lost mission";
}

TEST_F(MissionPlayTest, AHeadlessMissionRunSaysHowItEndedInOneLine) {
  const std::string content = Stage("mission_0");
  const std::vector<std::string> mission = {
      "--headless", "--level", "0", "--content", content, "--data-dir", dataDir_.string()};
  auto with = [&](std::vector<std::string> extra) {
    extra.insert(extra.begin(), mission.begin(), mission.end());
    return extra;
  };
  const RunResult flown = Binary(with({"--autopilot"}));
  ASSERT_EQ(flown.code, 0) << flown.err;
  double played = 0, simulated = 0, wall = -1;
  int reward = -1, used = 0;
  ASSERT_EQ(std::sscanf(flown.out.c_str(),
                        "mission 0 won after %lf s, Reward %d (%lf s simulated, %lf s wall)\n%n",
                        &played, &reward, &simulated, &wall, &used),
            4)
      << flown.out;
  EXPECT_EQ(static_cast<size_t>(used), flown.out.size()) << "one line: " << flown.out;
  EXPECT_EQ(reward, KillRewards("mission_0"));
  EXPECT_GT(played, 2 * 60);
  EXPECT_GE(simulated, played);
  EXPECT_GE(wall, 0);
  EXPECT_EQ(Json::parse(Slurp(dataDir_ / "prefs.json"))["Coin"], reward) << "paid and saved";

  // Nobody at the controls: the run ends with its frames, the mission still open.
  const RunResult idle = Binary(with({"--frames", "600"}));
  EXPECT_EQ(idle.code, 0) << idle.err;
  EXPECT_EQ(idle.out.rfind("mission 0 unfinished after 10.0 s, Reward 0 (", 0), 0u) << idle.out;

  EXPECT_EQ(Binary({"--level", "0"}).code, 2) << "a mission run is headless";
  EXPECT_EQ(Binary({"--headless", "--autopilot"}).code, 2) << "the autopilot needs a mission";
}

}  // namespace
}  // namespace sky::test
