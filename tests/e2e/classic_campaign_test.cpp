// The classic campaign as a player meets it: opened from the main menu, a mission chosen on its
// briefing, the loading scene, the environment scene, and back.
#include <cstdio>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

// The runs of one test share dataDir_, so what one run saves is what the next one starts from.
// Several tests rely on this and on the order of their runs.
class ClassicCampaignTest : public EndToEndTest {
 protected:
  RunResult Script(const std::string& name, const std::string& json) {
    return Binary({"--headless", "--script", Write(name, json), "--content", Content(),
                   "--data-dir", dataDir_.string()});
  }
  // The extra arguments go after the common ones; without "--autopilot" among them nobody flies
  // the gunship.
  RunResult Classic(int mission, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--classic", std::to_string(mission),
                                     "--content",  Content(),   "--data-dir", dataDir_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Binary(args);
  }
  // Reads the file anew on each call, so it shows what the latest run left on disk.
  Json SavedNow() { return Json::parse(Slurp(dataDir_ / "prefs.json")); }
};

// From the main menu: CLASSIC, START, PLAY, ten seconds of loading, the level "Sea", its first
// mission's card, the loading scene, the mission's briefing, and the autopilot at the controls.
constexpr const char* kFirstMissionWon = R"({
  "scene": "main menu", "frames": 60000,
  "steps": [
    {"frame": 5, "call": "UI Root/MainMenu/Classic", "method": "Click"},
    {"frame": 10, "call": "UI Root/Classic/Start/Go", "method": "Click"},
    {"frame": 15, "call": "UI Root/Classic/MainMenu/Play", "method": "Click"},
    {"frame": 700, "call": "UI Root/Classic/SelectLevel/Sea", "method": "Click"},
    {"frame": 760, "call": "UI Root/Classic/Mission1Briefing/Mission 1/Play", "method": "Click"},
    {"frame": 800, "call": "UI Root/Briefing/Window/OK", "method": "Click"},
    {"frame": 801, "call": "Player", "component": "Autopilot", "method": "Engage"}
  ],
  "print": {"fields": ["ClassicMission:ClassicMission.won", "ClassicMission:ClassicMission.mission",
                       "UI Root:AllGUI.currentState", "UI Root/LevelComplete:SceneObject.active"],
            "prefs": ["MaxLevel"]},
  "until": {"prefs": {"MaxLevel": 2}}
})";

// Back in the main menu: the classic level list as the saved progress shows it.
constexpr const char* kLevelListAfterwards = R"({
  "scene": "main menu", "frames": 800,
  "steps": [
    {"frame": 5, "call": "UI Root/MainMenu/Classic", "method": "Click"},
    {"frame": 10, "call": "UI Root/Classic/Start/Go", "method": "Click"},
    {"frame": 15, "call": "UI Root/Classic/MainMenu/Play", "method": "Click"},
    {"frame": 700, "call": "UI Root/Classic/SelectLevel/Desert", "method": "Click"}
  ],
  "print": {"fields": ["UI Root/Classic/SelectLevel/Desert/Lock:SceneObject.active",
                       "UI Root/Classic/SelectLevel/ArabianCity/Lock:SceneObject.active",
                       "UI Root/Classic/Mission1Briefing/Mission 2/Play:Button.interactable",
                       "UI Root/Classic/Mission1Briefing/Mission 3/Play:Button.interactable",
                       "UI Root/Classic:AllGUI.currentState", "UI Root/Classic:AllGUI.sellevel"]}
})";

TEST_F(ClassicCampaignTest, TheFirstMissionPlayedFromTheMenuIsWonAndOpensTheSecond) {
  // The script ends as soon as MaxLevel reaches 2, so the fields are printed at the moment of the
  // win, with the completion panel still up.
  const Json won = Report(Script("won.json", kFirstMissionWon));
  EXPECT_EQ(won["scene"], "Sea");
  EXPECT_EQ(won["fields"]["ClassicMission:ClassicMission.mission"], 1);
  EXPECT_EQ(won["fields"]["ClassicMission:ClassicMission.won"], true);
  EXPECT_EQ(won["fields"]["UI Root:AllGUI.currentState"], 6) << "Complete";
  EXPECT_EQ(won["fields"]["UI Root/LevelComplete:SceneObject.active"], true);
  EXPECT_EQ(won["prefs"]["MaxLevel"], 2);
  // Running out of frames would also end the script; a smaller count shows that the win ended it.
  EXPECT_LT(won["frames"].get<int>(), 60000) << "won before the frames ran out";
  EXPECT_EQ(SavedNow()["MaxLevel"], 2) << "kept across a restart";

  // A second process on the same data folder, so the locks can only reflect the saved MaxLevel of
  // 2. It clicks Desert at frame 700, 685 frames or about 11.4 s after Play, which leaves room for
  // the ten seconds of loading.
  const Json list = Report(Script("list.json", kLevelListAfterwards));
  const Json& f = list["fields"];
  // With MaxLevel 2 the second level and second mission are open, while the third of each stays
  // shut. Checking both sides of the limit catches an unlock that goes one too far.
  EXPECT_EQ(f["UI Root/Classic/SelectLevel/Desert/Lock:SceneObject.active"], false);
  EXPECT_EQ(f["UI Root/Classic/SelectLevel/ArabianCity/Lock:SceneObject.active"], true);
  EXPECT_EQ(f["UI Root/Classic/Mission1Briefing/Mission 2/Play:Button.interactable"], true);
  EXPECT_EQ(f["UI Root/Classic/Mission1Briefing/Mission 3/Play:Button.interactable"], false);
  EXPECT_EQ(f["UI Root/Classic:AllGUI.currentState"], 8) << "level 2 opened its briefing";
  EXPECT_EQ(f["UI Root/Classic:AllGUI.sellevel"], 2);
}

// A gunship nobody flies among the ridge guns of mission 10 is shot down; a minute later the
// failed panel is up and its button is pressed. `fields` are printed where that button leads.
std::string LostMission(const char* button, const char* fields) {
  // The button's name is pasted into an object path and the fields into a JSON list, so fields
  // must hold quoted, comma-separated strings. The click is set by time, at 70 s, and the script
  // stops at 72 s, leaving two seconds for the next scene to come up. At full speed 5000 frames
  // last about 83 s, so the time limit is reached first.
  return std::string(R"({
  "scene": "Snow", "frames": 5000,
  "steps": [
    {"frame": 5, "call": "UI Root/Briefing/Window/OK", "method": "Click"},
    {"at": 70, "call": "UI Root/LevelFailed/Window/)") +
         button + R"(", "method": "Click"}
  ],
  "print": {"fields": [)" + fields + R"(]},
  "until": {"time": 72}
})";
}

TEST_F(ClassicCampaignTest, ALostMissionEndsOnTheFailedPanelWhoseReplayAndMenuWork) {
  // The script starts in "Snow" as well, so the scene's name alone would not prove a replay. The
  // cleared lost flag and the open briefing do.
  const Json replay = Report(Script(
      "replay.json", LostMission("Replay", R"("UI Root:AllGUI.currentState",
          "UI Root/Briefing:SceneObject.active", "ClassicMission:ClassicMission.lost")")));
  EXPECT_EQ(replay["scene"], "Snow");
  EXPECT_EQ(replay["fields"]["ClassicMission:ClassicMission.lost"], false) << "a new attempt";
  EXPECT_EQ(replay["fields"]["UI Root/Briefing:SceneObject.active"], true);
  EXPECT_EQ(replay["fields"]["UI Root:AllGUI.currentState"], 3) << "InGame";

  // The same defeat played again from the start, this time leaving by the other button, which must
  // lead to another scene.
  const Json menu = Report(Script(
      "menu.json", LostMission("Menu", R"("UI Root/Classic:AllGUI.currentState",
          "UI Root/Classic:SceneObject.active", "UI Root/Classic/Start:SceneObject.active")")));
  EXPECT_EQ(menu["scene"], "main menu");
  EXPECT_EQ(menu["fields"]["UI Root/Classic:SceneObject.active"], true)
      << "back on the classic screens";
  EXPECT_EQ(menu["fields"]["UI Root/Classic:AllGUI.currentState"], 0) << "MainMenu";
}

TEST_F(ClassicCampaignTest, TheLoadingSceneWithNoMissionToLoadOffersTheWayBack) {
  // Opening "Loading" directly as the first scene means no mission was chosen on the way there.
  const Json stuck = Report(Script("stuck.json", R"({
    "scene": "Loading", "frames": 60,
    "print": {"fields": ["UI Root/Unknown:SceneObject.active"]}
  })"));
  EXPECT_EQ(stuck["scene"], "Loading");
  EXPECT_EQ(stuck["fields"]["UI Root/Unknown:SceneObject.active"], true);
  // A fresh run, because the first one ended without pressing anything; the click at frame 10
  // leaves 50 frames for the menu to load.
  const Json back = Report(Script("back.json", R"({
    "scene": "Loading", "frames": 60,
    "steps": [{"frame": 10, "call": "UI Root/Unknown/Menu", "method": "Click"}],
    "print": {"fields": ["UI Root/Classic:SceneObject.active"]}
  })"));
  EXPECT_EQ(back["scene"], "main menu");
  EXPECT_EQ(back["fields"]["UI Root/Classic:SceneObject.active"], true);
}

TEST_F(ClassicCampaignTest, TheClassicRunPlaysAnOpenMissionAndRefusesALockedOne) {
  // Must come before the win below, which opens mission 2.
  const RunResult locked = Classic(2, {"--autopilot"});
  EXPECT_EQ(locked.code, 2);
  EXPECT_NE(locked.err.find("classic mission 2 is still locked"), std::string::npos) << locked.err;
  // The refusal comes before any progress is written, so not even an empty save file appears.
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "prefs.json")) << "nothing saved";

  // This win raises MaxLevel to 2, which the run of mission 2 further down needs.
  const RunResult won = Classic(1, {"--autopilot"});
  ASSERT_EQ(won.code, 0) << won.err;
  double played = 0;
  int reward = -1;
  ASSERT_EQ(std::sscanf(won.out.c_str(), "classic mission 1 won after %lf s, Reward %d (", &played,
                        &reward),
            2)
      << won.out;
  EXPECT_GT(reward, 0);
  EXPECT_NE(won.out.find("\n  shots "), std::string::npos) << "the counters' line";
  EXPECT_EQ(SavedNow()["MaxLevel"], 2);

  const RunResult lost = Classic(2, {"--frames", "120000"});  // now open; nobody flies it
  // A lost mission still exits with 0: the code tells that the run was played to a result, and the
  // text tells which result.
  ASSERT_EQ(lost.code, 0) << lost.err;
  // rfind from position 0 can match only at the start, so this tests how the output begins.
  EXPECT_EQ(lost.out.rfind("classic mission 2 lost after ", 0), 0u) << lost.out;
  // Losing neither opens mission 3 nor takes mission 2 away.
  EXPECT_EQ(SavedNow()["MaxLevel"], 2);

  // Both calls are refused with code 2, the same code as for a locked mission. The first lacks
  // "--headless", and the second asks for one mission past the last.
  EXPECT_EQ(Binary({"--classic", "1"}).code, 2) << "a classic run is headless";
  EXPECT_EQ(Binary({"--headless", "--classic", "31"}).code, 2) << "thirty missions";
}

}  // namespace
}  // namespace sky::test
