/*
 * Plays single missions from the command line in the real game and checks the printed outcome
 * against the saved progress and the content. Expected rewards are added up from the mission
 * templates, then compared with the outcome line, the counters below it and the coins in the
 * wallet. Other runs cover a lost mission, one that runs out of frames, and command lines that
 * must be refused without touching the saved file.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Missions of the real mission scene played headless, flown by the gunship's autopilot.
class MissionPlayTest : public EndToEndTest {
 protected:
  // The player's saved progress before the run.
  void Saved(const std::string& prefs) { Write("data/prefs.json", prefs); }
  Json SavedNow() { return Json::parse(Slurp(dataDir_ / "prefs.json")); }

  RunResult Mission(int level, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--level",    std::to_string(level), "--content",
                                     Content(),    "--data-dir", dataDir_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Binary(args);
  }

  // What the enemies of a mission template pay when they are shot down, overrides included.
  static int KillRewards(const std::string& mission) {
    // Adds up one mission from the shipped templates. Children that name no template are not
    // counted as enemies.
    const fs::path templates = fs::path(Content()) / "templates";
    const Json m = Json::parse(Slurp(templates / (mission + ".json")));
    int total = 0;
    for (const Json& child : m["children"]) {
      if (!child.contains("template")) continue;
      // The override is a single key with a dot in its name, not a nested object. When present it
      // replaces the unit template's reward, so the template is not read and nothing is counted
      // twice.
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

  // Plays the first missions with that autopilot and checks each is won in two to six minutes,
  // with the kill rewards paid and the mission's counters printed under the outcome.
  void WinsTheFirstMissions(const std::string& autopilot) {
    for (int level = 0; level <= 2; ++level) {
      SCOPED_TRACE("mission " + std::to_string(level) + ", autopilot " + autopilot);
      const int rewards = KillRewards("mission_" + std::to_string(level));
      ASSERT_GT(rewards, 0);
      // The old folder has to go before the new progress is written. Each mission then starts from
      // exactly 1000 coins, which the wallet check below relies on.
      fs::remove_all(dataDir_);
      Saved(R"({"Coin": 1000})");

      const RunResult r = Mission(level, {"--autopilot", autopilot});
      ASSERT_EQ(r.code, 0) << r.err;
      double played = 0, simulated = 0, wall = -1;
      int reward = -1, used = 0;
      // The %n stores how many characters were read and does not count as a conversion, so four
      // results are expected for five arguments.
      const std::string pattern = "mission " + std::to_string(level) +
                                  " won after %lf s, Reward %d (%lf s simulated, %lf s wall)\n%n";
      ASSERT_EQ(
          std::sscanf(r.out.c_str(), pattern.c_str(), &played, &reward, &simulated, &wall, &used),
          4)
          << r.out;
      EXPECT_EQ(reward, rewards);
      EXPECT_GT(played, 2 * 60);
      EXPECT_LT(played, 6 * 60);
      // The simulated time covers the whole run, so it can be longer than the fight but never
      // shorter.
      EXPECT_GE(simulated, played);
      EXPECT_EQ(SavedNow()["Coin"], 1000 + rewards) << "the wallet rises by the kill rewards";

      int shots = -1, hits = -1, accuracy = -1, kills = -1, earned = -1, health = -1, rest = 0;
      // Reading goes on where the first pattern stopped. The line break in that pattern also
      // swallows the indent of this line, and the spaces leading this pattern match even when none
      // are left.
      ASSERT_EQ(std::sscanf(r.out.c_str() + used,
                            "  shots %d, hits %d, accuracy %d%%, kills %d, reward %d, health left "
                            "%d%%\n%n",
                            &shots, &hits, &accuracy, &kills, &earned, &health, &rest),
                6)
          << r.out;
      // The two lengths add up to the whole output only if nothing follows the counters.
      EXPECT_EQ(static_cast<size_t>(used + rest), r.out.size()) << "two lines: " << r.out;
      EXPECT_GT(shots, 0);
      EXPECT_GT(hits, 0);
      EXPECT_LE(hits, shots);
      // Whole-number division rounded to the nearest percent: 3 hits from 8 shots give (300 + 4) /
      // 8 = 38, where plain division would give 37.
      EXPECT_EQ(accuracy, (100 * hits + shots / 2) / shots);
      EXPECT_EQ(earned, rewards);
      EXPECT_GT(health, 0);
      EXPECT_GE(kills, 4) << "every enemy of the mission";
    }
  }
};

TEST_F(MissionPlayTest, TheAutopilotWinsEachOfTheFirstMissionsInTwoToSixMinutes) {
  WinsTheFirstMissions("full");
}

// With a person's reaction, aim and keyboard, knowing only what the screen shows: the fight is
// one a person can win.
TEST_F(MissionPlayTest, TheHumanLimitedAutopilotWinsEachOfTheFirstMissionsInTwoToSixMinutes) {
  WinsTheFirstMissions("human");
}

TEST_F(MissionPlayTest, AGunshipNobodyFliesIsShotDownAndTheMissionIsLost) {
  Saved(R"({"Coin": 1000})");
  // A lost mission still ends with exit code 0, so only the printed line tells it from a win.
  const RunResult r = Mission(0);
  ASSERT_EQ(r.code, 0) << r.err;
  double played = 0;
  int reward = -1;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "mission 0 lost after %lf s, Reward %d (", &played, &reward),
            2)
      << r.out;
  EXPECT_GT(played, 60) << "the enemies need a while to wear a gunship down";
  EXPECT_EQ(SavedNow()["Coin"], 1000) << "nothing is paid for a lost mission";
}

// Bad input on the command line never reaches the saved progress.
TEST_F(MissionPlayTest, AMissionThatDoesNotExistOrHasNothingToFightIsRefused) {
  // A copy of the content in which mission 2 has lost its enemies.
  const fs::path content = base_ / "content";
  fs::copy(Content(), content, fs::copy_options::recursive);
  Json empty = Json::parse(Slurp(content / "templates" / "mission_2.json"));
  empty["children"] = Json::array();
  Write("content/templates/mission_2.json", empty.dump());

  // The first and last cases ask for numbers outside the range, while mission 2 exists but was
  // emptied above. Each must end with its own message.
  const struct {
    const char* option;
    int level;
    const char* line;
  } cases[] = {
      {"--level", 1000, "skyfang: there is no mission 1000 (the missions are 0 to 19)\n"},
      {"--level", 2, "skyfang: mission 2 has no content yet: no enemy to fight\n"},
      {"--boss", 99, "skyfang: there is no boss fight 99 (the boss fights are 0 to 4)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.level));
    // Each refusal runs once without a saved file and once with one, to show that it neither
    // creates nor changes it.
    for (bool saved : {false, true}) {
      fs::remove_all(dataDir_);
      if (saved) Saved(R"({"Coin": 7, "LevelsUnlocked": 0})");
      const RunResult r =
          Binary({"--headless", c.option, std::to_string(c.level), "--autopilot", "--content",
                  content.string(), "--data-dir", dataDir_.string()});
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
      // The file is compared as text, so even writing the same values back in another layout would
      // fail.
      if (saved)
        EXPECT_EQ(Slurp(dataDir_ / "prefs.json"), R"({"Coin": 7, "LevelsUnlocked": 0})");
      else
        EXPECT_FALSE(fs::exists(dataDir_ / "prefs.json"));
    }
  }
}

TEST_F(MissionPlayTest, AMissionNobodyFliesRunsOutOfFramesUnfinished) {
  // At 60 frames a second, 600 frames are the 10.0 seconds in the line. Running out of frames is
  // not an error, so the code is 0.
  const RunResult idle = Mission(0, {"--frames", "600"});
  EXPECT_EQ(idle.code, 0) << idle.err;
  EXPECT_EQ(idle.out.rfind("mission 0 unfinished after 10.0 s, Reward 0 (", 0), 0u) << idle.out;

  // Code 2 is the answer to a command line the game refuses, as in the test above.
  EXPECT_EQ(Binary({"--level", "0"}).code, 2) << "a mission run is headless";
  EXPECT_EQ(Binary({"--headless", "--autopilot"}).code, 2) << "the autopilot needs a mission";
  EXPECT_EQ(Binary({"--headless", "--level", "0", "--autopilot", "robot"}).code, 2)
      << "full or human";
}

}  // namespace
}  // namespace sky::test
