#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/ui.h"

namespace sky {
namespace {

using LocalNetworksTest = test::AdsWorld;

TEST_F(LocalNetworksTest, SystemInstallsItsNetworksUntilItGoes) {
  {
    Runtime other;
    auto* own = other.AddSystem(std::make_unique<AdsSystem>(Quick()));
    EXPECT_EQ(&Ads::first(), &own->first());
    EXPECT_EQ(&Ads::second(), &own->second());
  }
  EXPECT_FALSE(Ads::first().IsRewardedVideoLoaded()) << "back to networks without ads";
  AdSettings s = Quick();
  s.identifiers.defaultGameId = "from-settings";
  Start(s);
  EXPECT_EQ(Ads::identifiers().defaultGameId, "from-settings");
}

TEST_F(LocalNetworksTest, FirstNetworkAnswersAfterItsReadyTimeWithItsFillRate) {
  struct Case {
    float fillRate;
    bool testRequest;
    bool testMode;
    bool filled;
  };
  const Case cases[] = {{1, false, false, true},
                        {0, false, false, false},
                        {0, true, false, true},
                        {0, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fillRate << c.testRequest << c.testMode);
    Runtime run;
    AdSettings s = Quick();
    s.first.fillRate = c.fillRate;
    s.testMode = c.testMode;
    auto* ads = run.AddSystem(std::make_unique<AdsSystem>(s));
    int ready = 0;
    Ads::first().Initialize([&] { ++ready; });
    AdRequest request;
    request.test = c.testRequest;
    Ads::first().RequestInterstitial("unit-i", request, nullptr);
    Ads::first().RequestRewardedVideo("unit-v", request, nullptr, nullptr);
    for (int i = 0; i < 54; ++i) run.RunFrame(1.0f / 60);
    EXPECT_FALSE(Ads::first().IsInterstitialLoaded());
    EXPECT_EQ(ready, 0);
    for (int i = 0; i < 12; ++i) run.RunFrame(1.0f / 60);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Ads::first().IsInterstitialLoaded(), c.filled);
    EXPECT_EQ(Ads::first().IsRewardedVideoLoaded(), c.filled);
    EXPECT_EQ(&ads->first(), &Ads::first());
  }
}

TEST_F(LocalNetworksTest, BannersAppearInTheirSlotsOnceLoaded) {
  struct Case {
    AdSize size;
    AdPosition position;
    Vec2 anchorMin, anchorMax, sizeDelta;
  };
  const Case cases[] = {
      {AdSize::Banner, AdPosition::Top, {0.5f, 1}, {0.5f, 1}, {320, 50}},
      {AdSize::MediumRectangle, AdPosition::BottomLeft, {0, 0}, {0, 0}, {300, 250}},
      {AdSize::SmartBanner, AdPosition::Top, {0, 1}, {1, 1}, {0, 50}},
      {AdSize::Banner, AdPosition::Center, {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 50}}};
  LocalUnitNetwork& network = Start().first();
  for (const Case& c : cases) {
    const BannerId id = network.CreateBanner("unit-b", c.size, c.position);
    network.LoadBanner(id, {});
    RealSeconds(0.5);
    EXPECT_EQ(network.BannerObject(id), nullptr) << "not loaded yet";
    RealSeconds(0.6);
    SceneObject* view = network.BannerObject(id);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->activeSelf());
    auto* rect = view->transform().GetChild(0)->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchorMin, c.anchorMin);
    EXPECT_EQ(rect->anchorMax, c.anchorMax);
    EXPECT_EQ(rect->sizeDelta, c.sizeDelta);
    EXPECT_EQ(view->transform().GetChild(0)->GetComponent<Text>()->text, "Ad: unit-b");
    network.HideBanner(id);
    EXPECT_FALSE(view->activeSelf());
    const Ref<SceneObject> ref(view);
    network.DestroyBanner(id);
    RealSeconds(0.1);
    EXPECT_FALSE(ref);
  }
}

TEST_F(LocalNetworksTest, RewardedVideoCardReportsCompletionThenClosing) {
  LocalUnitNetwork& network = Start().first();
  std::string events;
  network.RequestRewardedVideo(
      "unit-v", {}, [&] { events += "completed "; }, [&] { events += "closed"; });
  RealSeconds(1.1);
  network.ShowRewardedVideo();
  ASSERT_NE(network.card(), nullptr);
  EXPECT_FALSE(network.IsRewardedVideoLoaded()) << "a shown video is used up";
  network.ShowInterstitial();  // one card at a time
  RealSeconds(5.1);
  EXPECT_EQ(events, "completed ");
  network.card()->closeButton->Click();
  EXPECT_EQ(events, "completed closed");

  events.clear();
  network.RequestRewardedVideo(
      "unit-v", {}, [&] { events += "completed "; }, [&] { events += "closed"; });
  RealSeconds(1.1);
  network.ShowRewardedVideo();
  RealSeconds(2);
  network.card()->closeButton->Click();
  RealSeconds(5);
  EXPECT_EQ(events, "closed") << "closed early: nothing earned";
}

TEST_F(LocalNetworksTest, InterstitialCardClosesAfterItsCountdown) {
  LocalUnitNetwork& network = Start().first();
  int closed = 0;
  network.RequestInterstitial("unit-i", {}, [&] { ++closed; });
  RealSeconds(1.1);
  network.ShowInterstitial();
  ASSERT_NE(network.card(), nullptr);
  EXPECT_EQ(network.card()->video(), false);
  network.card()->closeButton->Click();
  EXPECT_EQ(closed, 0);
  RealSeconds(3.1);
  network.card()->closeButton->Click();
  EXPECT_EQ(closed, 1);
}

TEST_F(LocalNetworksTest, PlacementsLoadWhenFirstAskedAndReportHowTheVideoEnded) {
  LocalPlacementNetwork& network = Start().second();
  EXPECT_FALSE(network.IsReady("rewardedVideo")) << "not started";
  network.Initialize("game", false);
  EXPECT_FALSE(network.IsReady("rewardedVideo"));
  RealSeconds(1.1);
  ASSERT_TRUE(network.IsReady("rewardedVideo"));
  std::vector<ShowResult> results;
  network.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  EXPECT_FALSE(network.IsReady("rewardedVideo")) << "the next one loads";
  RealSeconds(2);
  network.card()->closeButton->Click();
  RealSeconds(1.1);
  ASSERT_TRUE(network.IsReady("rewardedVideo"));
  network.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  RealSeconds(5.1);
  network.card()->closeButton->Click();
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
}

TEST_F(LocalNetworksTest, PlacementFillRateAndTestMode) {
  AdSettings s = Quick();
  s.second.fillRate = 0;
  LocalPlacementNetwork& network = Start(s).second();
  network.Initialize("game", false);
  network.IsReady("video");
  RealSeconds(3);
  EXPECT_FALSE(network.IsReady("video"));
  network.Initialize("game", true);
  RealSeconds(1.1);
  EXPECT_TRUE(network.IsReady("video")) << "test mode always fills";
}

}  // namespace
}  // namespace sky
