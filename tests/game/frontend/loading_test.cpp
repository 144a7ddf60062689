/*
 * Checks the ad sequence that runs while the loading panel is open, and the loaders that pick the
 * next scene. The panel tests advance game time to just before and just after each step and read
 * the scripted networks: banners from the first, the interstitial from the second. The scene tests
 * place a loader component in a fresh scene and give it two frames, one to start and ask for the
 * load, one for the load to happen.
 */
#include <string>

#include "frontend_fixture.h"
#include "game/frontend/load_main_menu.h"
#include "game/frontend/load_scene.h"
#include "game/frontend/loading_adsssss.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

class LoadingPanelTest : public FrontendWorld {
 protected:
  // The panel is created inactive, so its sequence does not begin until a test opens it.
  void SetUp() override {
    FrontendWorld::SetUp();
    first.fillBanners = true;
    second.SetReady("video", true);  // the interstitial comes from the second network
    ads = Facade();
    ads->ShowBanner(AdPosition::Top, AdSize::SmartBanner);  // the menu's banner
    panel = Object("Loading", false);
    panel->AddComponent<LoadingAdsssss>();
  }
  // A slot that never got a banner counts as not visible.
  bool Visible(AdPosition slot) const {
    const auto* banner = first.BannerAt(slot);
    return banner && banner->visible;
  }
  AdsManager* ads = nullptr;
  SceneObject* panel = nullptr;
};

// The checks fall at 1.9, 2.1, 3.9 and 4.1 seconds, around the interstitial at 2 and the clearing
// at 4. Clearing also takes the menu's top banner, which the panel did not put up.
TEST_F(LoadingPanelTest, BannerThenInterstitialThenEverythingAwayWithinFourSeconds) {
  panel->SetActive(true);
  EXPECT_TRUE(Visible(AdPosition::BottomLeft));
  EXPECT_EQ(first.BannerAt(AdPosition::BottomLeft)->size, AdSize::MediumRectangle);
  GameSeconds(1.9);
  EXPECT_TRUE(second.shows().empty());
  GameSeconds(0.2);
  EXPECT_EQ(second.shows(), std::vector<std::string>{"video"});
  EXPECT_TRUE(Visible(AdPosition::BottomLeft));
  EXPECT_TRUE(Visible(AdPosition::Top));
  GameSeconds(1.8);
  EXPECT_TRUE(Visible(AdPosition::BottomLeft));
  GameSeconds(0.2);
  EXPECT_FALSE(Visible(AdPosition::BottomLeft));
  EXPECT_FALSE(Visible(AdPosition::Top));
  EXPECT_EQ(second.shows().size(), 1u);
}

// The 3 seconds after closing run past the 2 second mark, so a sequence still alive would have
// shown its ad. Reopening counts from zero again.
TEST_F(LoadingPanelTest, EachOpeningRunsTheSequenceAgainAndClosingStopsIt) {
  panel->SetActive(true);
  GameSeconds(1);
  panel->SetActive(false);  // closed before the interstitial
  GameSeconds(3);
  EXPECT_TRUE(second.shows().empty());
  panel->SetActive(true);
  GameSeconds(2.1);
  EXPECT_EQ(second.shows().size(), 1u);
}

TEST_F(LoadingPanelTest, WithoutTheFacadeThePanelStillWorks) {
  // Removes the object behind the ads calls; the panel then has to run its full time without it.
  Destroy(&ads->gameObject());
  Frames(1);
  panel->SetActive(true);
  GameSeconds(4.5);
  EXPECT_TRUE(second.shows().empty());
}

// The index into the ten environments is (mission - 1) / 3: mission 21 gives 6, "Desert 1", and 22
// gives 7, "Sea 2". Outside 1 to 30 there is none, and the name is empty.
TEST(ClassicEnvironments, ThreeMissionsToEachScene) {
  struct Case {
    int mission;
    const char* scene;  // "" for none
  };
  for (const Case& c :
       {Case{0, ""}, Case{1, "Sea"}, Case{3, "Sea"}, Case{4, "Desert"}, Case{7, "ArabianCity"},
        Case{12, "Snow"}, Case{15, "DarkOcean"}, Case{16, "Sea 1"}, Case{21, "Desert 1"},
        Case{22, "Sea 2"}, Case{27, "Snow 1"}, Case{28, "DarkOcean 1"}, Case{30, "DarkOcean 1"},
        Case{31, ""}, Case{-3, ""}})
    EXPECT_EQ(LoadScene::EnvironmentOf(c.mission), c.scene) << c.mission;
}

using LoadingSceneTest = FrontendWorld;

// A mission without an environment requests no load, so loaded keeps the empty state NewScene gave
// it.
TEST_F(LoadingSceneTest, LoadsTheChosenMissionsEnvironmentOrStays) {
  struct Case {
    int mission;
    std::optional<std::string> loads;
  };
  for (const Case& c :
       {Case{15, "DarkOcean"}, Case{16, "Sea 1"}, Case{0, std::nullopt}, Case{31, std::nullopt}}) {
    SCOPED_TRACE(c.mission);
    NewScene();
    GlobalEngine::currentScene = c.mission;
    Object("Loader")->AddComponent<LoadScene>();
    Frames(2);
    EXPECT_EQ(loaded, c.loads);
  }
}

TEST_F(LoadingSceneTest, MainMenuLoaderGoesStraightOn) {
  // Starts from the "Loading" scene, so that reaching the main menu is a real change of scene.
  runtime.scenes().SetActive(3);
  Object("Loader")->AddComponent<LoadMainMenu>();
  Frames(1);
  EXPECT_FALSE(loaded);
  Frames(1);
  EXPECT_EQ(loaded, "main menu");
}

}  // namespace
}  // namespace sky::test
