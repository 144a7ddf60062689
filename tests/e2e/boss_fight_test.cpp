// The boss-fight scene of the shipped game: opened from the menu's boss list, its world running
// while the gunship waits for "OK", the boss's health on the HUD, and every boss fight won by
// the autopilot.
#include <cstdio>
#include <iostream>
#include <string>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

// The boss button is pressed at frame 10; the loading panel stays six seconds.
constexpr int kFightLoaded = 10 + 6 * 60 + 20;

// Each run goes through the menu instead of opening the fight's scene directly, so the boss list
// is tested too.
class BossFightTest : public EndToEndTest {
 protected:
  // The first boss fight opened from the boss list, played for `frames` frames without "OK".
  Json Waiting(const std::string& name, int frames) {
    Json script = {{"scene", "main menu"}, {"frames", frames}};
    // The order of frames matters: the progress is stored at frame 1, before the boss list opens
    // at frame 5 and the button is clicked at frame 10. The value 20 matches the button's name,
    // since the twenty missions take 0 to 19 and the first boss fight follows them.
    script["steps"] = Json::array(
        {{{"frame", 1}, {"prefs", {{"LevelsUnlocked", 20}}}},
         {{"frame", 5}, {"call", "MainMenuManager"}, {"method", "MainCanFunc"}, {"arg", "Boss"}},
         {{"frame", 10}, {"call", "UI Root/BossPanal/20"}, {"method", "Click"}}});
    script["print"]["fields"] = {"GameManager:BossGameManager.Level_no",
                                 "Boss fights/Hornet nest:SceneObject.active",
                                 "Player:SceneObject.position",
                                 "Boss fights/Hornet nest/HelicopterEnemy:SceneObject.position",
                                 "UI Root/HUD/Boss:SceneObject.active",
                                 "UI Root/HUD/Boss/Title:Text.text",
                                 "UI Root/InstructionPanal:SceneObject.active"};
    // Saved progress from an earlier call must not leak in: two calls should differ only in how
    // many frames they play.
    std::filesystem::remove_all(dataDir_);
    const RunResult r = Binary({"--headless", "--script", Write(name, script.dump()),
                                "--content", Content(), "--data-dir", dataDir_.string()});
    const Json report = Report(r);
    std::cout << name << ": " << report.dump() << '\n';
    return report;
  }
};

TEST_F(BossFightTest, TheBossListOpensAFightWhoseWorldRunsWhileTheGunshipWaitsForOk) {
  // Two separate runs from the start, of 420 and 1020 frames. As the game plays the same each
  // time, they serve as two looks at one fight, ten seconds apart.
  const Json early = Waiting("early.json", kFightLoaded + 30);
  const Json later = Waiting("later.json", kFightLoaded + 30 + 10 * 60);
  // Stop here if a report is missing, because the lookups below on a const Json need the keys to
  // exist.
  ASSERT_TRUE(early.is_object());
  ASSERT_TRUE(later.is_object());
  EXPECT_EQ(early["scene"], "BossFight");
  const Json& a = early["fields"];
  const Json& b = later["fields"];
  // Button 20 of the list is fight 0 in the scene's own numbering.
  EXPECT_EQ(a["GameManager:BossGameManager.Level_no"], 0);
  EXPECT_EQ(a["Boss fights/Hornet nest:SceneObject.active"], true);
  EXPECT_EQ(b["UI Root/InstructionPanal:SceneObject.active"], true) << "nobody pressed OK";
  EXPECT_EQ(a["Player:SceneObject.position"], b["Player:SceneObject.position"])
      << "the gunship waits for OK";
  const Json& from = a["Boss fights/Hornet nest/HelicopterEnemy:SceneObject.position"];
  const Json& to = b["Boss fights/Hornet nest/HelicopterEnemy:SceneObject.position"];
  ASSERT_TRUE(from.is_array());
  // Distance over the ground, from x and z alone, so bobbing up and down does not count as flying
  // on. A move of 12 in x and 16 in z gives exactly 20, which is not yet enough.
  const double moved = std::hypot(to[0].get<double>() - from[0].get<double>(),
                                  to[2].get<double>() - from[2].get<double>());
  EXPECT_GT(moved, 20) << "the boss flies on in ten seconds: the world is not held still";
  EXPECT_EQ(b["UI Root/HUD/Boss:SceneObject.active"], true);
  EXPECT_EQ(b["UI Root/HUD/Boss/Title:Text.text"], "HORNET QUEEN");
}

TEST_F(BossFightTest, TheAutopilotWinsEveryBossFight) {
  for (int fight = 0; fight < 5; ++fight) {
    SCOPED_TRACE("boss fight " + std::to_string(fight));
    // Each fight starts without saved data, so its result does not depend on the fights before it.
    std::filesystem::remove_all(dataDir_);
    const RunResult r = Binary({"--headless", "--boss", std::to_string(fight), "--autopilot",
                                "--content", Content(), "--data-dir", dataDir_.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    int reward = -1;
    // %*f reads the time without storing it, so one match, the reward, is the full count.
    const std::string pattern = "boss fight " + std::to_string(fight) + " won after %*f s, Reward %d";
    ASSERT_EQ(std::sscanf(r.out.c_str(), pattern.c_str(), &reward), 1) << r.out;
    EXPECT_GT(reward, 0);
  }
}

}  // namespace
}  // namespace sky::test
