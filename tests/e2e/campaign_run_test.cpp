// The whole campaign played headless from a new player's empty data folder: every mission and
// then every boss fight chosen from the menu's lists, briefed, flown by the autopilot (the full
// one, and the one with a person's limits) and left with "Next", the buttons opening one after
// another. The runs' tables are printed into the test log.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

class CampaignRunTest : public EndToEndTest {
 protected:
  // Plays the whole campaign with that autopilot and seed and checks every fight was won, each
  // within [shortest, longest] seconds of game time, and that each opened the next.
  void WinsEveryFight(const std::string& autopilot, const std::string& seed, double shortest,
                      double longest) {
    std::vector<std::string> args = {"--headless", "--campaign", "--autopilot"};
    if (!autopilot.empty()) args.push_back(autopilot);
    args.insert(args.end(), {"--seed", seed, "--content", Content(), "--data-dir",
                             dataDir_.string()});
    const RunResult r = Binary(args);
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
                            (name + " won after %lf s, Reward %d; shots %d, hits %d, accuracy "
                                    "%*d%%, kills %*d, reward %*d, health left %d%%")
                                .c_str(),
                            &played, &reward, &shots, &hits, &health),
                5);
      EXPECT_GE(played, shortest);
      EXPECT_LE(played, longest);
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
};

// The full autopilot only has to win (seeds 1 to 9 all win). The sanitizer build plays this
// one; the release build plays the campaign with the human-limited pilot below.
TEST_F(CampaignRunTest, TheAutopilotWinsEveryMissionAndBossFightInOrder) {
  WinsEveryFight("", "2", 0, 15 * 60);
}

// With a person's reaction, aim and keyboard, knowing only what the screen shows: every fight
// of the campaign is one a person can win, in two to six minutes.
TEST_F(CampaignRunTest, TheHumanLimitedAutopilotWinsEveryFightInTwoToSixMinutes) {
  WinsEveryFight("human", "1", 2 * 60, 6 * 60);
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
