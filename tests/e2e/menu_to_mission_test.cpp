// A player's way through the shipped game from a fresh data folder, played by a scripted session
// of the real binary: the hangar's second helicopter bought and chosen, the first mission started
// from the level list, flown and won by the autopilot, and "Next" back to the menu, which opens
// the level list with the second mission open.
#include <iostream>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

constexpr int kStartCoins = 2000;
constexpr int kHawkPrice = 1500;  // the hangar's price of helicopter 1
// The mission button is pressed at frame 50; the loading panel stays six seconds.
constexpr int kMissionLoaded = 50 + 6 * 60 + 20;
constexpr int kBriefingClosed = kMissionLoaded + 60;
// The autopilot wins the first mission in under three minutes; "Next" comes well after.
constexpr int kNext = kBriefingClosed + 60 * 60 * 7;

Json Call(int frame, const std::string& path, const std::string& method, const Json& arg) {
  Json step = {{"frame", frame}, {"call", path}, {"method", method}};
  if (!arg.is_null()) step["arg"] = arg;
  return step;
}

Json Steps() {
  return Json::array({
      {{"frame", 1}, {"prefs", {{"Heli1", "Unlocked"}, {"Coin", kStartCoins}}}},
      Call(10, "MainMenuManager", "MainCanFunc", "Heli"),
      Call(20, "MainMenuManager", "HeliArrowFunc", "Right"),
      Call(30, "MainMenuManager", "HeliSelect", "Buy"),
      Call(40, "MainMenuManager", "HeliSelect", "Select"),
      Call(50, "MainMenuManager", "LevelFunc", 0),
      Call(kBriefingClosed, "GameManager", "GamePlayFun", "OK"),
      {{"frame", kBriefingClosed},
       {"call", "Player"},
       {"component", "Autopilot"},
       {"method", "Engage"}},
      Call(kNext, "GameManager", "GamePlayFun", "Next"),
  });
}

class MenuToMissionTest : public EndToEndTest {
 protected:
  Json Play(const std::string& name, int frames, const Json& fields, const Json& until = nullptr) {
    Json script = {{"scene", "main menu"}, {"frames", frames}, {"steps", Steps()}};
    script["print"]["fields"] = fields;
    script["print"]["prefs"] = "all";
    if (!until.is_null()) script["until"] = until;
    const std::string file = Write(name, script.dump());
    const RunResult r = Binary({"--headless", "--script", file, "--data-dir", dataDir_.string()});
    const Json report = Report(r);
    std::cout << name << ": " << report.dump() << '\n';
    return report;
  }
};

TEST_F(MenuToMissionTest, TheBoughtHelicopterFliesTheChosenMission) {
  const Json report = Play("to_mission.json", kMissionLoaded + 30,
                           {"Player/Viper:SceneObject.active", "Player/Hawk:SceneObject.active",
                            "GameManager:GameManager.Level_no"});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["scene"], "GamePlay");
  const Json& fields = report["fields"];
  EXPECT_EQ(fields["Player/Hawk:SceneObject.active"], true);
  EXPECT_EQ(fields["Player/Viper:SceneObject.active"], false);
  EXPECT_EQ(fields["GameManager:GameManager.Level_no"], 0);
  const Json& prefs = report["prefs"];
  EXPECT_EQ(prefs["SelectedHeli"], 1);
  EXPECT_EQ(prefs["paint_hawkTex"], 1);
  EXPECT_EQ(prefs["Coin"], kStartCoins - kHawkPrice);
}

TEST_F(MenuToMissionTest, AWonMissionAndNextOpenTheLevelListWithTheNextMission) {
  const Json report =
      Play("round_trip.json", kNext + 600,
           {"UI Root/MainMenu:SceneObject.active", "UI Root/LevelSelection:SceneObject.active",
            "UI Root/LevelSelection/1:Button.interactable",
            "UI Root/LevelSelection/2:Button.interactable"},
           {{"prefs", {{"IsNext", 0}}}});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["scene"], "main menu");
  const Json& fields = report["fields"];
  EXPECT_EQ(fields["UI Root/MainMenu:SceneObject.active"], false);
  EXPECT_EQ(fields["UI Root/LevelSelection:SceneObject.active"], true);
  EXPECT_EQ(fields["UI Root/LevelSelection/1:Button.interactable"], true);
  EXPECT_EQ(fields["UI Root/LevelSelection/2:Button.interactable"], false);
  const Json& prefs = report["prefs"];
  EXPECT_EQ(prefs["SelectedHeli"], 1);
  EXPECT_EQ(prefs["LevelsUnlocked"], 1);
  // "Next" asked for the level list; the menu acted on it and cleared the wish.
  EXPECT_EQ(prefs["IsNext"], 0);
  ASSERT_TRUE(prefs["Reward"].is_number());
  EXPECT_GT(prefs["Reward"].get<int>(), 0) << "the autopilot shot nothing down";
  EXPECT_EQ(prefs["Coin"], kStartCoins - kHawkPrice + prefs["Reward"].get<int>());
}

}  // namespace
}  // namespace sky::test
