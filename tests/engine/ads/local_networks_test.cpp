/*
 * Runs the two local ad networks in a headless world and checks what a game sees of them: when ads
 * load, where they appear and which callbacks fire. An ad is asked for, becomes ready after the
 * configured seconds, and is then shown as a banner inside an AdSlot or as a card that holds the
 * game. The first network works with ad units and separate callbacks, the second with placement
 * names and one ShowResult. Time moves only through the frames a test runs, so the order and
 * length of the waits matter.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/ads/ad_slot.h"
#include "engine/ads/house_ad_view.h"
#include "platform/ui.h"

namespace sky {
namespace {

using LocalNetworksTest = test::AdsWorld;

TEST_F(LocalNetworksTest, SystemInstallsItsNetworksUntilItGoes) {
  {
    // Destroyed at the closing brace together with its AdsSystem, after which Ads must no longer
    // refer to the networks that system owned.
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
  // At a fill rate of 0 an ad loads only as a test ad; a test request or test mode in the settings
  // is enough by itself.
  const Case cases[] = {{1, false, false, true},
                        {0, false, false, false},
                        {0, true, false, true},
                        {0, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fillRate << c.testRequest << c.testMode);
    // A new runtime for each case, so that no request or loaded ad carries over from the one
    // before.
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
    // 54 frames of 1/60 s make 0.9 s, short of the 1 s ready time; the 12 frames below bring the
    // total to 1.1 s. The margin on both sides keeps rounding in the summed frame times from
    // deciding the result.
    for (int i = 0; i < 54; ++i) run.RunFrame(1.0f / 60);
    EXPECT_FALSE(Ads::first().IsInterstitialLoaded());
    EXPECT_EQ(ready, 0);
    for (int i = 0; i < 12; ++i) run.RunFrame(1.0f / 60);
    // The network reports ready once even in the case where no ad fills.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Ads::first().IsInterstitialLoaded(), c.filled);
    EXPECT_EQ(Ads::first().IsRewardedVideoLoaded(), c.filled);
    EXPECT_EQ(&ads->first(), &Ads::first());
  }
}

// The game's own content, one ad after another.
void HouseAdsInTurn() {
  // The counter lives inside the mutable lambda, so "TIP 1" in a test means that its ad was the
  // first one asked for. The fixture's destructor takes this provider out again.
  Ads::SetHouseAds([n = 0]() mutable {
    ++n;
    return HouseAd{"TIP " + std::to_string(n), "Rockets hit hard on the ground; the gun is quick "
                                               "against drones. Tip number " + std::to_string(n)};
  });
}

// A banner shows only in a slot a screen on show keeps for its position, filling it with the
// game's own ad, and goes with that screen.
TEST_F(LocalNetworksTest, BannersShowOnlyInASlotOfTheirPositionOnScreen) {
  HouseAdsInTurn();
  LocalUnitNetwork& network = Start().first();
  SceneObject* screen = CreateObject("Screen");
  screen->AddComponent<Canvas>();
  // Adds a slot under the canvas. Its position string is matched with the banner's AdPosition, so
  // "BottomLeft" serves AdPosition::BottomLeft.
  auto slot = [&](const char* position) {
    SceneObject* o = CreateObject(std::string("slot ") + position);
    o->transform().SetParent(screen, false);
    o->AddComponent<RectTransform>();
    o->AddComponent<AdSlot>()->position = position;
    return o;
  };
  SceneObject* top = slot("Top");
  SceneObject* corner = slot("BottomLeft");
  corner->SetActive(false);
  // The three banners differ in their slot: a has an active one, b one that is switched off, c
  // none at all.
  const BannerId a = network.CreateBanner("unit-b", AdSize::Banner, AdPosition::Top);
  const BannerId b = network.CreateBanner("unit-r", AdSize::MediumRectangle, AdPosition::BottomLeft);
  const BannerId c = network.CreateBanner("unit-c", AdSize::Banner, AdPosition::Center);
  for (BannerId id : {a, b, c}) network.LoadBanner(id, {});
  // Half of the 1 s ready time; the 0.6 s below takes the total to 1.1 s.
  RealSeconds(0.5);
  EXPECT_EQ(network.BannerObject(a), nullptr) << "not loaded yet";
  RealSeconds(0.6);
  SceneObject* view = network.BannerObject(a);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->transform().parent(), top);
  auto* rect = view->GetComponent<RectTransform>();
  // Anchors from corner to corner with a zero sizeDelta make the banner exactly as large as its
  // slot.
  EXPECT_EQ(rect->anchorMin, Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax, Vec2(1, 1));
  EXPECT_EQ(rect->sizeDelta, Vec2(0, 0));
  const auto* house = view->GetComponent<HouseAdView>();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->headline->text, "TIP 1");
  EXPECT_EQ(house->text.substr(0, 7), "Rockets");
  EXPECT_EQ(network.BannerObject(b), nullptr) << "its screen is not up";
  EXPECT_EQ(network.BannerObject(c), nullptr) << "no screen keeps a place for it";

  corner->SetActive(true);
  // A short wait is enough, because the banner has loaded already and only lacked an active slot.
  RealSeconds(0.05);
  ASSERT_NE(network.BannerObject(b), nullptr);
  EXPECT_EQ(network.BannerObject(b)->transform().parent(), corner);
  top->SetActive(false);
  RealSeconds(0.05);
  EXPECT_EQ(network.BannerObject(a), nullptr) << "its screen went away";
  top->SetActive(true);
  RealSeconds(0.05);
  ASSERT_NE(network.BannerObject(a), nullptr) << "and came back";
  network.HideBanner(a);
  EXPECT_EQ(network.BannerObject(a), nullptr);

  // A Ref turns false once its object is destroyed, so it can be tested after the slot is gone,
  // when a plain pointer would dangle.
  const Ref<SceneObject> rectangle(network.BannerObject(b));
  Destroy(corner);
  RealSeconds(0.1);
  EXPECT_FALSE(rectangle) << "gone with its screen";
  EXPECT_EQ(network.BannerObject(b), nullptr);
  // Banner ids outlive their views: b is destroyed after its object went with the slot, a while it
  // is hidden.
  network.DestroyBanner(b);
  network.DestroyBanner(a);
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
  // Runs past the 5 s video. Completion is reported while the card is still open; closing is a
  // second event that waits for the click.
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
  // Waits beyond the moment the video would have ended, so that a completion reported late would
  // show up in events.
  RealSeconds(5);
  EXPECT_EQ(events, "closed") << "closed early: nothing earned";
}

TEST_F(LocalNetworksTest, InterstitialCardShowsTheGamesOwnAdAndClosesAfterItsCountdown) {
  HouseAdsInTurn();
  LocalUnitNetwork& network = Start().first();
  int closed = 0;
  network.RequestInterstitial("unit-i", {}, [&] { ++closed; });
  RealSeconds(1.1);
  network.ShowInterstitial();
  ASSERT_NE(network.card(), nullptr);
  EXPECT_EQ(network.card()->video(), false);
  const SceneObject* content = network.card()->transform().Find("Content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->GetComponent<HouseAdView>()->headline->text, "TIP 1");
  // This click falls within the 3 s countdown and must do nothing; the same click after 3.1 s
  // closes the card.
  network.card()->closeButton->Click();
  EXPECT_EQ(closed, 0);
  RealSeconds(3.1);
  network.card()->closeButton->Click();
  EXPECT_EQ(closed, 1);
}

// A card shown on one screen is taken down when the scene changes: the game's clock runs again
// and each network hears its ad closed unwatched, so the next one can be asked for.
TEST_F(LocalNetworksTest, ACardGoesWithTheSceneItWasShownIn) {
  AdsSystem& ads = Start();
  runtime.scenes().Set({{0, "menu", ""}, {1, "mission", ""}});
  // The loader returns an optional error and builds nothing. Empty means success, which is why the
  // LoadSceneNow calls are asserted false.
  runtime.SetSceneLoader([](const SceneEntry&, World&, std::vector<SceneObject*>&) {
    return std::optional<std::string>();
  });
  ASSERT_FALSE(runtime.LoadSceneNow(0));
  std::string events;
  ads.first().RequestInterstitial("unit-i", {}, [&] { events += "interstitial closed "; });
  ads.first().RequestRewardedVideo(
      "unit-v", {}, [&] { events += "video completed "; }, [&] { events += "video closed "; });
  ads.second().Initialize("game", false);
  // Asking for a placement starts its load, so the answer is ignored here; the video shown at the
  // end of the test comes from this call.
  ads.second().IsReady("rewardedVideo");
  RealSeconds(1.1);

  ads.first().ShowInterstitial();
  ASSERT_NE(ads.first().card(), nullptr);
  EXPECT_EQ(Time::timeScale(), 0) << "the card holds the game";
  ASSERT_FALSE(runtime.LoadSceneNow(1));
  RealSeconds(0.1);
  // The scene change has to act as a close without any click: card gone, time scale back from 0 to
  // 1, closed callback run once.
  EXPECT_EQ(ads.first().card(), nullptr);
  EXPECT_EQ(AdCard::Top(), nullptr);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(events, "interstitial closed ");

  // The video requested at the start is still loaded after the first scene change, so no new
  // request is needed.
  ads.first().ShowRewardedVideo();
  ASSERT_NE(ads.first().card(), nullptr);
  ASSERT_FALSE(runtime.LoadSceneNow(0));
  RealSeconds(0.1);
  EXPECT_EQ(events, "interstitial closed video closed ") << "nothing earned";

  std::vector<ShowResult> results;
  ads.second().Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  ASSERT_NE(ads.second().card(), nullptr);
  ASSERT_FALSE(runtime.LoadSceneNow(1));
  RealSeconds(0.1);
  EXPECT_EQ(ads.second().card(), nullptr);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));
}

TEST_F(LocalNetworksTest, PlacementsLoadWhenFirstAskedAndReportHowTheVideoEnded) {
  LocalPlacementNetwork& network = Start().second();
  EXPECT_FALSE(network.IsReady("rewardedVideo")) << "not started";
  network.Initialize("game", false);
  // False again, but this question starts the load, and the placement is ready once the 1 s has
  // passed.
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
  // Past the 5 s length, so closing the card now gives Finished, where closing after 2 s gave
  // Skipped.
  RealSeconds(5.1);
  network.card()->closeButton->Click();
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
}

TEST_F(LocalNetworksTest, WithCardsOffNoInterstitialOrVideoIsEverReady) {
  AdSettings s = Quick();
  s.cards = false;
  s.testMode = true;  // not even test ads
  AdsSystem& ads = Start(s);
  ads.first().RequestInterstitial("unit-i", {}, nullptr);
  ads.first().RequestRewardedVideo("unit-v", {}, nullptr, nullptr);
  ads.second().Initialize("game", true);
  ads.second().IsReady("rewardedVideo");
  // Five times the ready time, so a false below means that no ad came, not that it is still
  // loading.
  RealSeconds(5);
  EXPECT_FALSE(ads.first().IsInterstitialLoaded());
  EXPECT_FALSE(ads.first().IsRewardedVideoLoaded());
  EXPECT_FALSE(ads.second().IsReady("rewardedVideo"));
  ads.first().ShowRewardedVideo();
  ads.first().ShowInterstitial();
  ads.second().Show("rewardedVideo", nullptr);
  // Showing without a loaded ad must open no card on either network, and the null callback must
  // cause no trouble.
  EXPECT_EQ(AdCard::Top(), nullptr);
  EXPECT_FALSE(AdSettings::Parse(R"({"cards": false})", "ads.json", {}).cards);
}

TEST_F(LocalNetworksTest, PlacementFillRateAndTestMode) {
  AdSettings s = Quick();
  s.second.fillRate = 0;
  LocalPlacementNetwork& network = Start(s).second();
  network.Initialize("game", false);
  network.IsReady("video");
  RealSeconds(3);
  EXPECT_FALSE(network.IsReady("video"));
  // No IsReady call comes between this second Initialize and the wait, so the placement that got
  // no ad before has to load again without being asked.
  network.Initialize("game", true);
  RealSeconds(1.1);
  EXPECT_TRUE(network.IsReady("video")) << "test mode always fills";
}

}  // namespace
}  // namespace sky
