// Long runs of the shipped game, in the sanitizer build too: every mission that has content and
// every boss fight flown by the autopilot for a while, and the menu and a mission left and
// entered again and again, with nothing left behind by a scene change.
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

// What a sanitizer says when it finds something.
bool SanitizerSpoke(const std::string& err) {
  return err.find("runtime error:") != std::string::npos ||
         err.find("AddressSanitizer") != std::string::npos ||
         err.find("LeakSanitizer") != std::string::npos;
}

TEST_F(EndToEndTest, EveryMissionWithContentIsFlownByTheAutopilot) {
  constexpr int kMissions = 20;
  constexpr int kFrames = 30 * 60;  // half a minute of each
  int flown = 0;
  for (int level = 0; level < kMissions; ++level) {
    SCOPED_TRACE("mission " + std::to_string(level));
    const RunResult r = Binary({"--headless", "--level", std::to_string(level), "--autopilot",
                                "--frames", std::to_string(kFrames), "--data-dir",
                                dataDir_.string()});
    EXPECT_FALSE(SanitizerSpoke(r.err)) << r.err;
    if (r.code == 2 && r.err.find("has no content yet") != std::string::npos) continue;
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("mission " + std::to_string(level) + " ", 0), 0u) << r.out;
    ++flown;
  }
  EXPECT_GE(flown, 3) << "the first missions have content";
}

TEST_F(EndToEndTest, EveryBossFightIsFlownByTheAutopilot) {
  constexpr int kFrames = 30 * 60;
  int flown = 0;
  for (int fight = 0;; ++fight) {
    SCOPED_TRACE("boss fight " + std::to_string(fight));
    const RunResult r = Binary({"--headless", "--boss", std::to_string(fight), "--autopilot",
                                "--frames", std::to_string(kFrames), "--data-dir",
                                dataDir_.string()});
    EXPECT_FALSE(SanitizerSpoke(r.err)) << r.err;
    if (r.code == 2 && r.err.find("there is no boss fight") != std::string::npos) break;
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("boss fight " + std::to_string(fight) + " ", 0), 0u) << r.out;
    ++flown;
  }
  EXPECT_GE(flown, 5);
}

TEST_F(EndToEndTest, SceneChangesLeaveNothingBehind) {
  // Each round: a mission chosen in the menu, its briefing closed, then "Menu" back. The menu
  // and the mission scene are counted once each is up.
  constexpr int kRounds = 3;
  constexpr int kRound = 480;
  Json steps = Json::array();
  Json at = Json::array();
  for (int round = 0; round < kRounds; ++round) {
    const int start = 10 + round * kRound;
    steps.push_back({{"frame", start}, {"call", "MainMenuManager"}, {"method", "LevelFunc"},
                     {"arg", 0}});
    steps.push_back({{"frame", start + 400}, {"call", "GameManager"}, {"method", "GamePlayFun"},
                     {"arg", "OK"}});
    steps.push_back({{"frame", start + 430}, {"call", "GameManager"}, {"method", "GamePlayFun"},
                     {"arg", "Menu"}});
    at.push_back(start - 5);    // the menu
    at.push_back(start + 395);  // the mission, behind its briefing
  }
  // Ad cards on show stay over the scenes, as the networks' own do; none are filled here, so
  // that what is counted is the game's.
  Write("data/ads.json", R"({"first": {"fillRate": 0}, "second": {"fillRate": 0}})");
  Json script = {{"scene", "main menu"}, {"frames", 10 + kRounds * kRound}, {"steps", steps}};
  script["print"]["atFrames"] = at;
  const RunResult r =
      Binary({"--headless", "--script", Write("loop.json", script.dump()), "--data-dir",
              dataDir_.string()});
  EXPECT_FALSE(SanitizerSpoke(r.err)) << r.err;
  const Json report = Report(r);
  const Json& snapshots = report["snapshots"];
  ASSERT_EQ(snapshots.size(), 2u * kRounds) << report.dump();
  for (size_t i = 0; i < snapshots.size(); ++i) {
    const Json& baseline = snapshots[i % 2];
    EXPECT_EQ(snapshots[i]["scene"], i % 2 == 0 ? "main menu" : "GamePlay") << i;
    EXPECT_EQ(snapshots[i]["objects"], baseline["objects"]) << "round " << i / 2;
  }
}

}  // namespace
}  // namespace sky::test
