// The jets of an aircraft carrier and the helicopters on patrol, in missions of the real mission
// scene played headless by the gunship's autopilot. The game is the same from run to run, so a
// session stopped at a chosen frame sees the same fight as a longer one.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

const std::string kCarrier = "Missions/Flat-top/Carrier group/";
const std::vector<std::string> kJets = {kCarrier + "Deck 1/f16a_carrier",
                                        kCarrier + "Deck 2/f16a_carrier",
                                        kCarrier + "Deck 3/f16a_carrier"};
const std::string kWrecks = "/f16a_Dead_off(Clone):SceneObject.count";
const std::string kHealth = "UI Root/HUD/Health/Bar/Fill:Image.fillAmount";

class CarrierAndPatrolTest : public EndToEndTest {
 protected:
  // Mission `level` chosen in the menu, its briefing closed and the autopilot flying from the
  // main menu on; `steps` are added after that.
  Json Play(int level, const Json& steps, int frames, const Json& fields,
            const Json& until = nullptr) {
    Json all = {
        {{"frame", 3}, {"call", "MainMenuManager"}, {"method", "LevelFunc"}, {"arg", level}},
        {{"frame", 4}, {"call", "MainMenuManager"}, {"method", "LateInvoke"}},
        {{"frame", 12}, {"call", "GameManager"}, {"method", "GamePlayFun"}, {"arg", "OK"}},
        {{"frame", 13}, {"call", "Player"}, {"component", "Autopilot"}, {"method", "Engage"}}};
    for (const Json& s : steps) all.push_back(s);
    Json script = {{"scene", 0}, {"frames", frames}, {"steps", all}};
    script["print"] = {{"fields", fields}, {"prefs", {"Reward"}}};
    if (!until.is_null()) script["until"] = until;
    const std::string file = Write("session.json", script.dump());
    return Report(Binary({"--headless", "--script", file, "--data-dir", dataDir_.string()}));
  }

  // The autopilot with its guns off, kept on `target` from frame 30 on.
  static Json UnarmedAfter(const std::string& target) {
    auto set = [](int frame, const char* field, const Json& value) {
      return Json{{"frame", frame}, {"set", "Player"}, {"component", "Autopilot"},
                  {"field", field},  {"value", value}};
    };
    return {set(13, "guns", false), set(13, "retargetTime", 100000), set(30, "target", target)};
  }

  static Json TemplateFile(const std::string& name) {
    return Json::parse(Slurp(fs::path(Content()) / "templates" / (name + ".json")));
  }
  // What every unit placed in a template (and in the templates placed in it) pays when shot down.
  static int KillRewards(const Json& object) {
    int total = 0;
    if (object.contains("template")) {
      const Json unit = TemplateFile(object["template"]);
      total += KillRewards(unit);
      if (object.contains("fields") && object["fields"].contains("DamageManager.Reward")) {
        for (const Json& c : unit["components"])
          if (c["type"] == "DamageManager") total -= c["fields"].value("Reward", 0);
        total += object["fields"]["DamageManager.Reward"].get<int>();
      }
    }
    if (object.contains("components"))
      for (const Json& c : object["components"])
        if ((c["type"] == "DamageManager" ||
             c["type"].get<std::string>().ends_with("Destroyer")) &&
            c.contains("fields"))
          total += c["fields"].value("Reward", 0);
    if (object.contains("children"))
      for (const Json& child : object["children"]) total += KillRewards(child);
    return total;
  }
  static int JetReward() {
    const Json jet = TemplateFile("f16a_carrier");
    for (const Json& c : jet["components"])
      if (c["type"] == "DamageManager") return c["fields"]["Reward"].get<int>();
    return 0;
  }
};

TEST_F(CarrierAndPatrolTest, TheCarriersJetsTakeOffInTurnAndAttackTheGunshipAsItNears) {
  // Unarmed, straight at the carrier: the jets leave the deck four seconds apart, each gets its
  // pilot nine seconds after its start, and they hit the gunship.
  Json fields = {kHealth, kCarrier + "Release flag:SetFlyFlag.activeFlag1"};
  for (const std::string& jet : kJets) {
    fields.push_back(jet + ":AIController.enabled");
    fields.push_back(jet + ":AIController.timetolockcount");
  }
  const Json steps = UnarmedAfter(kJets[0]);
  const Json report = Play(7, steps, 60 * 110, fields);
  const Json& f = report["fields"];
  EXPECT_EQ(f[kCarrier + "Release flag:SetFlyFlag.activeFlag1"], true);
  double previous = 0;
  for (size_t i = 0; i < kJets.size(); ++i) {
    SCOPED_TRACE(kJets[i]);
    EXPECT_EQ(f[kJets[i] + ":AIController.enabled"], true);
    const double piloted = f[kJets[i] + ":AIController.timetolockcount"];
    EXPECT_GT(piloted, 9);
    if (i > 0) {
      EXPECT_NEAR(piloted - previous, 4, 2.5 / 60) << "four seconds after the one before";
    }
    previous = piloted;
  }
  EXPECT_LT(f[kHealth].get<double>(), 1) << "the jets' guns and missiles hit the gunship";
  EXPECT_EQ(report["prefs"]["Reward"], 0);
}

TEST_F(CarrierAndPatrolTest, TheAutopilotShootsEveryJetDownIntoAWreckAndWinsTheMission) {
  const int reward = JetReward();
  ASSERT_GT(reward, 0);
  // The mission's destroyer pays nothing here, so the total counts the jets alone.
  const Json jetsOnly = {{{"frame", 13},
                          {"set", "Missions/Flat-top/Destroyer"},
                          {"component", "ShipDestroyer"},
                          {"field", "Reward"},
                          {"value", 0}}};
  for (int kills = 1; kills <= 3; ++kills) {
    SCOPED_TRACE(std::to_string(kills) + " jets down");
    // The frame of the kill, and the one before it.
    const Json shot =
        Play(7, jetsOnly, 60 * 300, {kWrecks}, {{"prefs", {{"Reward", reward * kills}}}});
    ASSERT_EQ(shot["prefs"]["Reward"], reward * kills) << "the kill pays the jet's reward once";
    const int frame = shot["frames"];
    const Json before = Play(7, jetsOnly, frame - 1, {kWrecks});
    EXPECT_EQ(before["prefs"]["Reward"], reward * (kills - 1));
    // (Both rounds of a burst may land in the frame of the kill: each leaves a wreck.)
    EXPECT_GT(shot["fields"][kWrecks].get<int>(), before["fields"][kWrecks].get<int>())
        << "a jet shot down in the air leaves its burning wreck";
  }

  const RunResult won = Binary({"--headless", "--level", "7", "--autopilot", "--content", Content(),
                                "--data-dir", dataDir_.string()});
  ASSERT_EQ(won.code, 0) << won.err;
  int paid = -1;
  ASSERT_EQ(std::sscanf(won.out.c_str(), "mission 7 won after %*f s, Reward %d", &paid), 1)
      << won.out;
  EXPECT_EQ(paid, KillRewards(TemplateFile("mission_7")));
}

TEST_F(CarrierAndPatrolTest,
       APatrollingHelicopterFliesItsRouteUntilTheGunshipIsWithin300ThenAttacks) {
  // White silence, the autopilot unarmed and set on the lake's helicopter.
  const std::string mission = "Missions/White silence/";
  const std::string heli = mission + "Lake patrol/HelicopterEnemy";
  const std::string far = mission + "Far patrol/HelicopterEnemy";
  const Json steps = UnarmedAfter(heli);
  const Json fields = {
      heli + ":SceneObject.position",         heli + ":HelicopterBehaviour.enabled",
      heli + ":HelicopterBehaviourF.enabled", heli + ":ShootGuideMissile.lastShootTime",
      "Player:SceneObject.position",          far + ":SceneObject.position"};
  auto at = [&](int frame) { return Play(12, steps, frame, fields)["fields"]; };
  auto apart = [&](const Json& f) {
    const Json& a = f[heli + ":SceneObject.position"];
    const Json& b = f["Player:SceneObject.position"];
    double d = 0;
    for (int i = 0; i < 3; ++i) d += std::pow(a[i].get<double>() - b[i].get<double>(), 2);
    return std::sqrt(d);
  };

  const Json early = at(60 * 3);
  EXPECT_EQ(early[heli + ":HelicopterBehaviour.enabled"], true);
  EXPECT_EQ(early[heli + ":HelicopterBehaviourF.enabled"], false) << "the attack pilot starts off";
  const Json farStart = early[far + ":SceneObject.position"];

  // The frame of the hand-over, found by halving.
  int patrolling = 60 * 3, handedOver = 60 * 150;
  ASSERT_EQ(at(handedOver)[heli + ":HelicopterBehaviour.enabled"], false);
  while (handedOver - patrolling > 1) {
    const int middle = (patrolling + handedOver) / 2;
    (at(middle)[heli + ":HelicopterBehaviour.enabled"] == true ? patrolling : handedOver) = middle;
  }
  const Json before = at(patrolling), after = at(handedOver);
  EXPECT_GE(apart(before), 297) << "it patrols while the gunship is 300 or more away";
  EXPECT_LT(apart(after), 303) << "and hands over once it is nearer";
  EXPECT_EQ(after[heli + ":HelicopterBehaviourF.enabled"], true);
  const Json& route = before[heli + ":SceneObject.position"];
  const Json& start = early[heli + ":SceneObject.position"];
  EXPECT_GT(std::abs(route[0].get<double>() - start[0].get<double>()) +
                std::abs(route[2].get<double>() - start[2].get<double>()),
            50)
      << "it flew its route on the way";
  EXPECT_NEAR(route[1].get<double>(), 85, 1) << "at the route's height";
  EXPECT_EQ(before[far + ":SceneObject.position"], farStart)
      << "a helicopter farther than 600 hangs where it is";

  // Then it attacks: its first guided missile within a few seconds.
  const Json attack = at(handedOver + 60 * 12);
  EXPECT_GT(attack[heli + ":ShootGuideMissile.lastShootTime"].get<double>(), handedOver / 60.0);
}

TEST_F(CarrierAndPatrolTest, TheAutopilotWinsTheMissionsWithPatrolsAndCarriers) {
  for (int level : {10, 12, 14}) {
    SCOPED_TRACE("mission " + std::to_string(level));
    fs::remove_all(dataDir_);
    const RunResult won = Binary({"--headless", "--level", std::to_string(level), "--autopilot",
                                  "--content", Content(), "--data-dir", dataDir_.string()});
    ASSERT_EQ(won.code, 0) << won.err;
    int paid = -1;
    const std::string pattern = "mission " + std::to_string(level) + " won after %*f s, Reward %d";
    ASSERT_EQ(std::sscanf(won.out.c_str(), pattern.c_str(), &paid), 1) << won.out;
    EXPECT_EQ(paid, KillRewards(TemplateFile("mission_" + std::to_string(level))));
  }
}

}  // namespace
}  // namespace sky::test
