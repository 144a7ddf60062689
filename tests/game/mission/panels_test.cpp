/*
 * Checks what the panels at a mission's end or pause do when they are switched on. Tests built on
 * the mission world add a panel to an inactive object and then activate it, so unlocking, saving
 * and ad calls run inside that activation and can be checked straight away in the preferences and
 * the scripted network. The pause test needs frames instead, because its component acts on each
 * one. The result text test uses a runtime of its own and static counters, which it resets itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/prefs/prefs_store.h"
#include "game/mission/level_comp_ads.h"
#include "game/mission/level_fail_ads.h"
#include "game/mission/level_pause_ads.h"
#include "game/mission/lllllll.h"
#include "game/mission/pause.h"
#include "game/mission/result_stats.h"
#include "game/state/mission_stats.h"
#include "mission_fixture.h"
#include "platform/reflect.h"

namespace sky {
namespace {

class PanelsTest : public test::MissionWorld {
 protected:
  void SetUp() override {
    MissionWorld::SetUp();
    ads = CreateObject("Ads")->AddComponent<AdsManager>();
    first.fillBanners = true;
    first.fillInterstitials = true;
  }
  void TearDown() override {
    MissionWorld::TearDown();
    Prefs::Use(nullptr);
  }
  // The mission number must be set and the component added before activation, since the panel does
  // its work as it is switched on. The same number means a mission for one panel type and a boss
  // fight for another.
  template <class Panel>
  SceneObject* Open(int number) {
    MainMenuManager::Level_No = number;
    SceneObject* panel = Inactive("panel");
    panel->AddComponent<Panel>();
    panel->SetActive(true);
    return panel;
  }

  AdsManager* ads = nullptr;
};

TEST_F(PanelsTest, CompletionOpensTheNextMissionOnlyFromTheNewest) {
  struct Case {
    int number;
    int unlocked;
    int after;
    const char* heli1;
  };
  // The count rises only when the finished mission equals it: 2 with 2 gives 3, while 3 with 7
  // stays 7. That last row still grants Heli1, so a replay can earn it.
  const Case missions[] = {
      {0, 0, 1, ""}, {0, 1, 1, ""}, {19, 19, 20, "Unlocked"}, {2, 2, 3, ""}, {3, 7, 7, "Unlocked"}};
  for (const Case& c : missions) {
    SCOPED_TRACE(testing::Message() << "mission " << c.number);
    // Drops the previous row's values; otherwise Heli1 from mission 19 would still be set when
    // mission 2 expects it empty.
    Prefs::Use(nullptr);
    Prefs::SetInt("LevelsUnlocked", c.unlocked);
    Open<LevelCompAds>(c.number);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), c.after);
    EXPECT_EQ(Prefs::GetString("Heli1"), c.heli1);
  }
  // Boss fights continue the same count from 20: boss 4 matches 24 and gives 25. Boss 0 at 25 is a
  // replay and leaves both values alone.
  const Case bosses[] = {{0, 20, 21, ""}, {0, 25, 25, ""}, {4, 24, 25, "Unlocked"}};
  for (const Case& c : bosses) {
    SCOPED_TRACE(testing::Message() << "boss fight " << c.number);
    Prefs::Use(nullptr);
    Prefs::SetInt("LevelsUnlocked", c.unlocked);
    Open<LLLLLLL>(c.number);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), c.after);
    EXPECT_EQ(Prefs::GetString("Heli1"), c.heli1);
  }
}

TEST_F(PanelsTest, CompletionSavesTheProgress) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("skyfang-panels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A directory left by an interrupted run could hold a file that satisfies the checks below.
  std::filesystem::remove_all(dir);
  PrefsStore store(dir / "prefs.json");
  Prefs::Use(&store);
  Prefs::SetInt("Coin", 640);  // paid by the controller just before the panel opens
  Open<LevelCompAds>(0);
  // A second store sees only what reached the disk, and the test never asks for a save itself.
  PrefsStore reread(dir / "prefs.json");
  reread.Load();
  EXPECT_EQ(reread.GetInt("LevelsUnlocked"), 1);
  EXPECT_EQ(reread.GetInt("Coin"), 640);
  // Detached while the local store still exists, as Prefs was given its address.
  Prefs::Use(nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(PanelsTest, BannersOnEveryPanelInterstitialsOnlyOnCompleteAndPause) {
  struct Case {
    const char* panel;
    std::function<SceneObject*()> open;
    int interstitials;
  };
  const Case cases[] = {{"complete", [this] { return Open<LevelCompAds>(0); }, 1},
                        {"boss complete", [this] { return Open<LLLLLLL>(0); }, 1},
                        {"pause", [this] { return Open<LevelPauseAds>(0); }, 1},
                        {"fail", [this] { return Open<LevelFailAds>(0); }, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    ads->RequestInterstitial();
    // Shows add up across the cases, so each case counts from its own start.
    const int before = first.interstitialShows();
    SceneObject* panel = c.open();
    for (int opening = 1; opening <= 2; ++opening) {
      ASSERT_NE(first.BannerAt(AdPosition::Top), nullptr);
      EXPECT_EQ(first.BannerAt(AdPosition::Top)->size, AdSize::Banner);
      EXPECT_TRUE(first.BannerAt(AdPosition::Top)->visible);
      ASSERT_NE(first.BannerAt(AdPosition::BottomLeft), nullptr);
      EXPECT_EQ(first.BannerAt(AdPosition::BottomLeft)->size, AdSize::MediumRectangle);
      EXPECT_EQ(first.interstitialShows() - before, c.interstitials * opening);
      first.CloseInterstitial();  // asks for the next one, which fills at once here
      panel->SetActive(false);
      EXPECT_FALSE(first.BannerAt(AdPosition::Top)->visible);
      EXPECT_FALSE(first.BannerAt(AdPosition::BottomLeft)->visible);
      // Serves as the next opening; after the loop the panel has been opened three times.
      panel->SetActive(true);
    }
    EXPECT_EQ(first.banners().size(), 2u) << "each opening replaces the two banners";
    Destroy(panel);
    runtime.world().FlushDestroyed();
  }
}

TEST_F(PanelsTest, PanelsWithoutAnAdFacadeStillRecordTheWin) {
  // The ads pointer dangles after the flush and must not be used again.
  Destroy(&ads->gameObject());
  runtime.world().FlushDestroyed();
  Open<LevelCompAds>(0);
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 1);
  EXPECT_TRUE(first.banners().empty());
}

// Stands in for the classic GUI on "UI Root".
class PauseListener : public Behaviour {
  SKY_COMPONENT(PauseListener)
 public:
  int pressed = 0;
  void PressedPause() { ++pressed; }
};
// The pause component cannot know this local type, so the call reaches it through the registered
// name.
void PauseListener::Describe(TypeInfo<PauseListener>& t) {
  t.Method("PressedPause", &PauseListener::PressedPause);
}

TEST_F(PanelsTest, ClassicPauseHoldsTheGameStillAndTellsTheGuiEachFrame) {
  auto* gui = CreateObject("UI Root")->AddComponent<PauseListener>();
  SceneObject* holder = CreateObject("pause");
  holder->AddComponent<pause>();
  Frames(3);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(gui->pressed, 3);
  holder->SetActive(false);
  // Set by hand, so that a scale still at 1 two frames later proves the inactive holder no longer
  // stops time.
  Time::SetTimeScale(1);
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(gui->pressed, 3);
}

}  // namespace
}  // namespace sky

namespace sky::test {
namespace {

TEST(ResultStatsTest, TheCompletePanelTellsHowTheMissionWentFromItsCounters) {
  Runtime runtime;
  MissionStats::Reset();
  GlobalGameState::ResetClassState();
  MissionStats::Start(0);
  // 13 hits of 40 shots are 32.5%, shown as 33%. The rewards 50 and 150 make $200, health 640
  // reads as 64%, and 221.5 seconds become 03:41 with the half second dropped.
  for (int i = 0; i < 40; ++i) MissionStats::AddShot();
  for (int i = 0; i < 13; ++i) MissionStats::AddHit({}, 1);
  MissionStats::AddKill("Drone", 50, {}, 2);
  MissionStats::AddKill("HelicopterEnemy", 150, {}, 3);
  GlobalGameState::myhealth = 640;
  while (Time::time() < 221.5) runtime.RunFrame(0.5f);

  SceneObject* stats = CreateObject("Stats");
  stats->SetActive(false);
  auto* label = stats->AddComponent<Text>();
  stats->AddComponent<ResultStats>();
  stats->SetActive(true);
  EXPECT_EQ(label->text, "TIME 03:41   KILLS 2   ACCURACY 33%\nHEALTH LEFT 64%   REWARD $200");
  EXPECT_EQ(MissionStats::Summary(),
            "shots 40, hits 13, accuracy 33%, kills 2, reward 200, health left 64%");
  GlobalGameState::ResetClassState();
}

}  // namespace
}  // namespace sky::test
