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
  // Each round: a mission chosen in the menu, its briefing closed, then "Menu" back, with every
  // ad filled. The loading panel shows an interstitial that holds the game until the player
  // closes it, so the round closes it with Escape as a player would once its countdown is over
  // (harmless where none came up: the loading panel and the briefing take no Escape). The menu
  // is counted once its banner is in, the mission scene behind its briefing.
  constexpr int kRounds = 3;
  constexpr int kRound = 930;
  Json steps = Json::array();
  Json at = Json::array();
  for (int round = 0; round < kRounds; ++round) {
    const int menu = 1 + round * kRound;
    steps.push_back({{"frame", menu + 160}, {"call", "MainMenuManager"}, {"method", "LevelFunc"},
                     {"arg", 0}});
    steps.push_back({{"frame", menu + 590}, {"input", {{"back", true}}}});
    steps.push_back({{"frame", menu + 592}, {"input", {{"back", false}}}});
    steps.push_back({{"frame", menu + 890}, {"call", "GameManager"}, {"method", "GamePlayFun"},
                     {"arg", "OK"}});
    steps.push_back({{"frame", menu + 920}, {"call", "GameManager"}, {"method", "GamePlayFun"},
                     {"arg", "Menu"}});
    at.push_back(menu + 150);  // the menu
    at.push_back(menu + 880);  // the mission, behind its briefing
  }
  Write("data/ads.json", R"({"first": {"fillRate": 1}, "second": {"fillRate": 1}})");
  Json script = {{"scene", "main menu"}, {"frames", kRounds * kRound}, {"steps", steps}};
  script["print"]["atFrames"] = at;
  script["print"]["fields"] = {"Ad interstitial:SceneObject.count", "Ad video:SceneObject.count",
                               "UI Root/MainMenu/Banner slot/Ad banner:SceneObject.count"};
  const RunResult r =
      Binary({"--headless", "--script", Write("loop.json", script.dump()), "--data-dir",
              dataDir_.string()});
  EXPECT_FALSE(SanitizerSpoke(r.err)) << r.err;
  const Json report = Report(r);
  const Json& snapshots = report["snapshots"];
  ASSERT_EQ(snapshots.size(), 2u * kRounds) << report.dump();
  for (size_t i = 0; i < snapshots.size(); ++i) {
    const Json& baseline = snapshots[i % 2];
    const Json& fields = snapshots[i]["fields"];
    EXPECT_EQ(snapshots[i]["scene"], i % 2 == 0 ? "main menu" : "GamePlay") << i;
    EXPECT_EQ(snapshots[i]["objects"], baseline["objects"]) << "round " << i / 2;
    EXPECT_EQ(fields["Ad interstitial:SceneObject.count"], 0) << "round " << i / 2;
    EXPECT_EQ(fields["Ad video:SceneObject.count"], 0) << "round " << i / 2;
    if (i % 2 == 0) {
      EXPECT_EQ(fields["UI Root/MainMenu/Banner slot/Ad banner:SceneObject.count"], 1)
          << "the menu's banner, round " << i / 2;
    }
  }
}

}  // namespace
}  // namespace sky::test
