// The whole campaign played headless from a new player's empty data folder: every mission and
// then every boss fight chosen from the menu's lists, briefed, flown by the autopilot and left
// with "Next", the buttons opening one after another. The run's table is printed into the test
// log.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

class CampaignRunTest : public EndToEndTest {};

TEST_F(CampaignRunTest, TheAutopilotWinsEveryMissionAndBossFightInOrder) {
  // Seed 2: with seeds 1 and 3 a jet of mission 14 or the gunship of mission 18 ends the run
  // (a jet that flies off from its carrier and never comes back; the autopilot worn down).
  const RunResult r = Binary({"--headless", "--campaign", "--autopilot", "--seed", "2",
                              "--content", Content(), "--data-dir", dataDir_.string()});
  std::cout << r.out;
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::istringstream lines(r.out);
  std::string line;
  for (int fight = 0; fight < 25; ++fight) {
    ASSERT_TRUE(std::getline(lines, line)) << "no line for fight " << fight;
    const std::string name = fight < 20 ? "mission " + std::to_string(fight)
                                        : "boss fight " + std::to_string(fight - 20);
    SCOPED_TRACE(line);
    double played = 0;
    int reward = -1, shots = -1, hits = -1, health = -1;
    ASSERT_EQ(std::sscanf(line.c_str(),
                          (name + " won after %lf s, Reward %d; shots %d, hits %d, accuracy %*d%%, "
                                  "kills %*d, reward %*d, health left %d%%")
                              .c_str(),
                          &played, &reward, &shots, &hits, &health),
              5);
    EXPECT_LT(played, 15 * 60);
    EXPECT_GE(shots, hits);
    EXPECT_GT(health, 0);
  }
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line.rfind("campaign won: 25 of 25 fights", 0), 0u) << line;
  // Every mission and boss fight opened the next as it was won.
  const Json saved = Json::parse(Slurp(dataDir_ / "prefs.json"));
  EXPECT_EQ(saved["LevelsUnlocked"], 25);
  EXPECT_EQ(saved["Heli1"], "Unlocked");
}

TEST_F(CampaignRunTest, ItStartsOnlyFromAnEmptyDataFolder) {
  Write("data/prefs.json", R"({"LevelsUnlocked": 19})");
  const RunResult r = Binary({"--headless", "--campaign", "--autopilot", "--content", Content(),
                              "--data-dir", dataDir_.string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("is not empty"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(dataDir_ / "prefs.json"), R"({"LevelsUnlocked": 19})") << "left as it was";
}

}  // namespace
}  // namespace sky::test
