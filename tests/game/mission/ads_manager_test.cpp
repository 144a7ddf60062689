/*
 * Drives the ad facade against two scripted networks, first and second, and checks what their
 * reports do to the menu, the mission and the stored purse. A test sets what a network can fill,
 * asks the facade to show something, ends the ad from the network's side and then reads Prefs or
 * the scene. The first network must be asked for an ad before it has one, while the second is
 * simply marked ready by placement name. Where a reward goes depends on the active scene and its
 * controller, so the helpers put up a menu or a lost mission before a video is watched. Several
 * tests loop over cases and call Restart between them, because they compare absolute totals.
 */
#include <gtest/gtest.h>

#include "mission_fixture.h"
#include "game/mission/video_offer.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky {
namespace {

class AdsManagerTest : public test::MissionScene {
 protected:
  // The object stays inactive until its fields are set, because activation is the moment the
  // facade reads them, fills empty ones with defaults and starts the networks. Fields set after
  // this returns come too late for that step.
  AdsManager* Facade(bool testAds = false, std::vector<std::string> banners = {}) {
    SceneObject* o = Inactive("AdsManager");
    auto* ads = o->AddComponent<AdsManager>();
    ads->ShowTestAds = testAds;
    ads->bannerUnitIds = std::move(banners);
    o->SetActive(true);
    return ads;
  }
  // The main menu on screen, its controller current.
  MainMenuManager* Menu() {
    // Scene 0 is the menu's, and a finished video pays coins or diamonds only there. The frame
    // lets the controller finish its own start before a test sets its offer flags.
    runtime.scenes().SetActive(0);
    auto* menu = CreateObject("MainMenuManager")->AddComponent<MainMenuManager>();
    Frames(1);
    return menu;
  }
  // A rewarded video played on the first network, watched to the end or closed early.
  void WatchFirst(AdsManager* ads, bool toTheEnd) {
    // The fill flag has to be on before the request, since the request is what loads the video. If
    // one is already loaded, the request changes nothing and that one is shown.
    first.fillRewardedVideos = true;
    ads->RequestRewardBasedVideo();
    ads->showPrioritisedRewardedVideoAd();
    ASSERT_TRUE(first.rewardedShowing());
    toTheEnd ? first.FinishRewardedVideo() : first.CloseRewardedVideo();
  }
  // The same on the second network, ending with `result`.
  void WatchSecond(AdsManager* ads, ShowResult result) {
    // No request is needed here: the facade turns to this network when the first has no video
    // loaded, so callers must leave the first one empty.
    second.SetReady("rewardedVideo", true);
    ads->showPrioritisedRewardedVideoAd();
    ASSERT_TRUE(second.showing());
    second.End(result);
  }
  // A mission lost with the ammunition used up.
  void LoseMission() {
    // Pools and health are emptied only once the mission runs, and before the gunship is lost.
    // Starting from 0 health and low pools, the full values that Revived looks for can only come
    // from the revive.
    Fly(0);
    DrainPools();
    GlobalGameState::myhealth = 0;
    LoseGunship();
    ASSERT_TRUE(Active(gm->LevelFail));
  }
  // True only if every part of a full revive happened: flags, panels, player, radar, health and
  // pools. The label must read 1500 as well, which shows that the display was redrawn and not just
  // the pool refilled.
  bool Revived() const {
    return !gm->isFail && gm->isStart && Active(gm->Player) && !Active(gm->LevelFail) &&
           !Active(gm->RewardPanal) && radar->Show && GlobalGameState::myhealth == 1000 &&
           PoolsFull() && ammo->bulletText->text == "1500";
  }
};

// Our networks show the game's own ads, asked for in turn: a tip, the second helicopter while
// it is still to be won or bought, the next fight; what does not apply gives way to a tip.
TEST_F(AdsManagerTest, HouseAdsTakeTurnsByTheStoredProgress) {
  // The turns run tip, helicopter, fight, and the position is kept between calls, so three calls
  // per case bring each case back to the tip turn.
  AdsManager* ads = Facade();
  ads->houseTips = {"Tip one.", "Tip two."};
  ads->houseHeliName = "HAWK";
  ads->houseHeliPaint = "paint_hawk";
  ads->houseHeliPrice = 1500;
  ads->houseHeliLocked = "Win mission 4.";
  ads->houseHeliForSale = "{price} coins.";
  ads->houseFights = std::vector<std::string>(25, "A fight.");
  // Fights are looked up by LevelsUnlocked as a zero-based index: 4 unlocked picks entry 4,
  // "Mission 5.". Entry 20 is headed as boss fight 1, and 25 lies past the end of the list, so
  // that turn becomes a tip.
  for (int i = 0; i < 19; ++i) ads->houseFights[static_cast<size_t>(i)] = "Mission " + std::to_string(i + 1) + ".";
  ads->houseFights[20] = "The first boss.";
  struct Case {
    const char* progress;
    const char* heli1;
    int bought;
    int unlocked;
    std::vector<std::pair<std::string, std::string>> ads;  // three turns: headline, text
  };
  // Tips rotate on their own count across all the cases, so the order of the rows matters. The
  // sequence is one, then two, then one and two, then one, two, one; adding or moving a row shifts
  // the tips expected after it.
  const Case cases[] = {
      {"fresh", "Locked", 0, 0,
       {{"TIP", "Tip one."}, {"HAWK", "Win mission 4."}, {"NEXT: MISSION 1", "Mission 1."}}},
      {"helicopter opened", "Unlocked", 0, 4,
       {{"TIP", "Tip two."}, {"HAWK", "1500 coins."}, {"NEXT: MISSION 5", "Mission 5."}}},
      {"helicopter bought, missions won", "Unlocked", 1, 20,
       {{"TIP", "Tip one."}, {"TIP", "Tip two."}, {"NEXT: BOSS FIGHT 1", "The first boss."}}},
      {"everything won", "Unlocked", 1, 25,
       {{"TIP", "Tip one."}, {"TIP", "Tip two."}, {"TIP", "Tip one."}}},
  };
  // The stored progress is written before the three calls, and each call reads it afresh: the same
  // facade goes from the locked text to the price once Heli1 changes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    Prefs::SetString("Heli1", c.heli1);
    Prefs::SetInt("paint_hawkTex", c.bought);
    Prefs::SetInt("LevelsUnlocked", c.unlocked);
    for (const auto& [headline, text] : c.ads) {
      const HouseAd ad = Ads::NextHouseAd();
      EXPECT_EQ(ad.headline, headline);
      EXPECT_EQ(ad.text, text);
    }
  }
  // Destruction is only requested here and takes effect in the next frame, after which the static
  // call has no facade to take texts from and gives an empty headline.
  Destroy(&ads->gameObject());
  Frames(1);
  EXPECT_EQ(Ads::NextHouseAd().headline, "") << "gone with the facade";
}

// Nothing is set beforehand, not even one banner unit, so each value read here was filled in
// during activation. No frame runs in between, which shows that both networks are started at once
// as well.
TEST_F(AdsManagerTest, EveryEmptySettingGetsItsDefault) {
  AdsManager* ads = Facade();
  EXPECT_EQ(ads->bannerUnitIds, std::vector<std::string>{"test-banner"});
  EXPECT_EQ(ads->interstitialUnitId, "test-interstitial");
  EXPECT_EQ(ads->rewardedUnitId, "test-rewarded");
  EXPECT_EQ(ads->gameId, "game-1");
  EXPECT_EQ(ads->bannerPlacement, "banner");
  EXPECT_EQ(ads->rewardedPlacement, "rewardedVideo");
  EXPECT_EQ(ads->interstitialPlacement, "video");
  EXPECT_TRUE(second.initialized());
  EXPECT_EQ(second.gameId(), "game-1");
  EXPECT_TRUE(first.initialized());
}

// Defaults are filled in field by field: rewardedUnitId is left empty and still gets its test
// unit, while the fields around it keep their values. The game id and test mode must also reach
// the second network.
TEST_F(AdsManagerTest, SettingsFromTheSceneAreKept) {
  SceneObject* o = Inactive("AdsManager");
  auto* ads = o->AddComponent<AdsManager>();
  ads->bannerUnitIds = {"b1", "b2"};
  ads->interstitialUnitId = "i1";
  ads->gameId = "g1";
  ads->rewardedPlacement = "reward";
  ads->ShowTestAds = true;
  o->SetActive(true);
  EXPECT_EQ(ads->bannerUnitIds, (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(ads->interstitialUnitId, "i1");
  EXPECT_EQ(ads->rewardedUnitId, "test-rewarded");
  EXPECT_EQ(second.gameId(), "g1");
  EXPECT_TRUE(second.testMode());
  EXPECT_EQ(ads->rewardedPlacement, "reward");
}

// The first facade keeps Instance and a later one asks for its own destruction. The load and the
// removal both happen in the next frame, after which the search by name must find the survivor.
TEST_F(AdsManagerTest, OneFacadeLivesAcrossSceneLoads) {
  AdsManager* ads = Facade();
  AdsManager* later = Facade();
  EXPECT_EQ(AdsManager::Instance.get(), ads);
  EXPECT_TRUE(later->gameObject().destroyRequested());
  Scenes::Load(0);
  Frames(1);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(AdsManager::Instance.get(), ads);
  EXPECT_EQ(FindObject("AdsManager"), &ads->gameObject());
}

TEST_F(AdsManagerTest, ReadyNetworkAsksForAnInterstitialAfterTwoSecondsAndAVideoAfterSix) {
  Facade();
  first.BecomeReady();
  GameSeconds(1.9);
  EXPECT_TRUE(first.interstitialRequests().empty());
  GameSeconds(0.2);
  EXPECT_EQ(first.interstitialRequests(), std::vector<std::string>{"test-interstitial"});
  GameSeconds(3.8);
  EXPECT_TRUE(first.rewardedRequests().empty());
  GameSeconds(0.2);
  EXPECT_EQ(first.rewardedRequests(), std::vector<std::string>{"test-rewarded"});
}

// Four shows on three units are enough to see the list wrap round to its start.
TEST_F(AdsManagerTest, BannersTakeTheConfiguredUnitsInTurn) {
  struct Case {
    std::vector<std::string> units;
    bool testAds;
    std::vector<std::string> used;
  };
  // An empty unit keeps its place in the rotation and is replaced by the test unit when its turn
  // comes, so b3 is still third. With test ads on, the configured units are not used at all.
  const Case cases[] = {
      {{"b1", "b2", "b3"}, false, {"b1", "b2", "b3", "b1"}},
      {{"b1", "", "b3"}, false, {"b1", "test-banner", "b3", "b1"}},
      {{"b1", "b2"}, true, {"test-banner", "test-banner", "test-banner", "test-banner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used[1]);
    Restart();
    AdsManager* ads = Facade(c.testAds, c.units);
    std::vector<std::string> used;
    for (int i = 0; i < 4; ++i) {
      // The slot is filled anew on every pass, so the unit id is copied out at once, before the
      // next show replaces the banner.
      ads->showBannerTop();
      used.push_back(first.BannerAt(AdPosition::Top)->unitId);
    }
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(first.banners().size(), 1u) << "each show replaces the slot's banner";
    EXPECT_EQ(first.lastRequest().test, c.testAds);
    EXPECT_EQ(first.lastRequest().testDevices.size(), c.testAds ? 2u : 0u);
  }
}

// Hiding keeps the banner in its slot and only makes it invisible, which is why two are still
// counted after the top one is hidden.
TEST_F(AdsManagerTest, BannerSlotsAreIndependent) {
  AdsManager* ads = Facade();
  first.fillBanners = true;
  ads->showSmartBannerTop();
  ads->showRectangleBannerBottomLeft();
  ads->hideTopBanner();
  ads->hideTopLeftBanner();  // an empty slot: nothing to hide
  ASSERT_EQ(first.banners().size(), 2u);
  EXPECT_EQ(first.BannerAt(AdPosition::Top)->size, AdSize::SmartBanner);
  EXPECT_FALSE(first.BannerAt(AdPosition::Top)->visible);
  EXPECT_TRUE(first.BannerAt(AdPosition::BottomLeft)->visible);
  Destroy(&ads->gameObject());
  // Carries out the requested destruction without running a frame.
  runtime.world().FlushDestroyed();
  EXPECT_TRUE(first.banners().empty()) << "the facade's banner views go with it";
}

// The second network is made ready as well, so the first show proves an order of preference and
// not just a lack of choice.
TEST_F(AdsManagerTest, InterstitialFromTheFirstNetworkElseTheSecond) {
  AdsManager* ads = Facade();
  first.fillInterstitials = true;
  ads->RequestInterstitial();
  second.SetReady("video", true);
  ads->ShowPrioritisedInterstitialAd();
  EXPECT_EQ(first.interstitialShows(), 1);
  EXPECT_TRUE(second.shows().empty());
  first.CloseInterstitial();
  EXPECT_EQ(first.interstitialRequests().size(), 2u) << "a closed one is followed by the next";

  // Closing has already loaded a new interstitial, because requests are filled at once here. It
  // must be taken away again before the second network gets a turn.
  first.SetInterstitialLoaded(false);
  ads->ShowPrioritisedInterstitialAd();
  EXPECT_EQ(second.shows(), std::vector<std::string>{"video"});
  EXPECT_EQ(first.interstitialRequests().size(), 3u);

  second.End(ShowResult::Finished);
  // The fallback show also sent the first network a request, the third, and that one was filled
  // too. Without unloading it again the last show would find an ad there.
  first.SetInterstitialLoaded(false);
  ads->ShowPrioritisedInterstitialAd();  // neither has one: only a new request
  EXPECT_EQ(second.shows().size(), 1u);
  EXPECT_EQ(first.interstitialShows(), 1);
  EXPECT_EQ(first.interstitialRequests().size(), 4u);
}

// Either network alone is enough for a yes. The second is switched off again before the first is
// filled, so each answer has a single source.
TEST_F(AdsManagerTest, RewardedVideoReadyOnEitherNetwork) {
  AdsManager* ads = Facade();
  EXPECT_FALSE(ads->checkForLoadedPrioritisedRewardedAds());
  second.SetReady("rewardedVideo", true);
  EXPECT_TRUE(ads->checkForLoadedPrioritisedRewardedAds());
  second.SetReady("rewardedVideo", false);
  first.fillRewardedVideos = true;
  ads->RequestRewardBasedVideo();
  EXPECT_TRUE(ads->checkForLoadedPrioritisedRewardedAds());
  ads->RequestRewardBasedVideo();  // one is loaded: no new request
  EXPECT_EQ(first.rewardedRequests().size(), 1u);
  ads->showPrioritisedRewardedVideoAd();
  EXPECT_EQ(first.rewardedShows(), 1);
  first.CloseRewardedVideo();
  EXPECT_EQ(first.rewardedRequests().size(), 2u) << "a closed video is followed by the next";
}

// A video offer says when there is no video to watch and takes no press until there is one.
TEST_F(AdsManagerTest, AVideoOfferSaysWhenNoVideoIsReady) {
  Facade();
  SceneObject* offer = CreateObject("WatchAds");
  auto* button = offer->AddComponent<Button>();
  SceneObject* label = CreateObject("Label");
  // The label sits on a child object, so the offer has to find its text below itself and not on
  // its own object.
  label->transform().SetParent(offer, false);
  label->AddComponent<Text>()->text = "watch a video";
  offer->AddComponent<VideoOffer>()->unavailableText = "no video yet";
  // The offer looks at the networks during its own frame, so each change of readiness needs one
  // frame to show. The label's first text is remembered and comes back when a video is ready.
  Frames(1);
  EXPECT_EQ(label->GetComponent<Text>()->text, "no video yet");
  EXPECT_FALSE(button->interactable);
  second.SetReady("rewardedVideo", true);
  Frames(1);
  EXPECT_EQ(label->GetComponent<Text>()->text, "watch a video");
  EXPECT_TRUE(button->interactable);
  second.SetReady("rewardedVideo", false);
  Frames(1);
  EXPECT_EQ(label->GetComponent<Text>()->text, "no video yet");
}

// A video finished in the menu pays 100 coins or 5 diamonds, whichever was offered, and clears
// both flags so the next video cannot be paid by an old offer.
TEST_F(AdsManagerTest, MenuOffersPayCoinsOrDiamonds) {
  struct Case {
    bool coin, diamond, secondNetwork;
    int coins, diamonds;
  };
  // With both flags set, coins win and no diamonds are added. With neither set, a watched video
  // pays nothing.
  const Case cases[] = {{true, false, false, 100, 0},
                        {false, true, false, 0, 5},
                        {true, true, true, 100, 0},
                        {false, true, true, 0, 5},
                        {false, false, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coin << c.diamond << c.secondNetwork);
    // The expected amounts are totals and not differences, so each case needs an empty purse.
    Restart();
    AdsManager* ads = Facade();
    MainMenuManager* menu = Menu();
    menu->coin = c.coin;
    menu->diamond = c.diamond;
    if (c.secondNetwork)
      WatchSecond(ads, ShowResult::Finished);
    else
      WatchFirst(ads, true);
    EXPECT_EQ(Prefs::GetInt("Coin"), c.coins);
    EXPECT_EQ(Prefs::GetInt("Dia"), c.diamonds);
    EXPECT_FALSE(menu->coin);
    EXPECT_FALSE(menu->diamond);
  }
}

// On the second network only Finished revives; a skipped or failed video leaves the mission lost.
// The first network's row always watches to the end, so its result value is not used.
TEST_F(AdsManagerTest, WatchedVideoRevivesTheLostMissionOnEitherNetwork) {
  struct Case {
    bool secondNetwork;
    ShowResult result;
    bool revived;
  };
  const Case cases[] = {{false, ShowResult::Finished, true},
                        {true, ShowResult::Finished, true},
                        {true, ShowResult::Skipped, false},
                        {true, ShowResult::Failed, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.secondNetwork << static_cast<int>(c.result));
    Restart();
    AdsManager* ads = Facade();
    LoseMission();
    // Wiped after the loss, so that a later 1500 must have been written by the revive.
    ammo->bulletText->text = "-";
    if (c.secondNetwork) {
      second.SetReady("rewardedVideo", true);
      gm->GamePlayFun("WatchAds");
      ASSERT_TRUE(second.showing());
      second.End(c.result);
    } else {
      first.fillRewardedVideos = true;
      ads->RequestRewardBasedVideo();
      gm->GamePlayFun("WatchAds");
      first.FinishRewardedVideo();
    }
    EXPECT_EQ(Revived(), c.revived);
    EXPECT_EQ(gm->isFail, !c.revived);
  }
}

// The coin flag has to go even though nothing was paid. Coins take precedence over diamonds, so a
// flag left behind would turn the second offer's 5 diamonds into 100 coins.
TEST_F(AdsManagerTest, VideoClosedEarlyGrantsNothingAndEndsItsMenuOffer) {
  AdsManager* ads = Facade();
  MainMenuManager* menu = Menu();
  menu->coin = true;
  WatchFirst(ads, false);
  EXPECT_EQ(Prefs::GetInt("Coin"), 0);
  EXPECT_FALSE(menu->coin);
  // The next offer pays what it promised.
  menu->diamond = true;
  WatchFirst(ads, true);
  EXPECT_EQ(Prefs::GetInt("Coin"), 0);
  EXPECT_EQ(Prefs::GetInt("Dia"), 5);
}

TEST_F(AdsManagerTest, AnOfferLeftInTheMenuDoesNotTakeTheMissionsRevive) {
  AdsManager* ads = Facade();
  MainMenuManager* menu = Menu();
  menu->coin = true;
  // A failed video closes the offer just as an early close does.
  WatchSecond(ads, ShowResult::Failed);
  EXPECT_FALSE(menu->coin);
  menu->diamond = true;  // taken, then the player leaves for a mission before any video
  Destroy(&menu->gameObject());
  // From here the scene is a mission, and the video must be credited to it although the diamond
  // offer was never used up.
  runtime.scenes().SetActive(1);
  LoseMission();
  WatchFirst(ads, true);
  EXPECT_TRUE(Revived());
  EXPECT_EQ(Prefs::GetInt("Dia"), 0);
}

// The completion is reported directly, with no video shown. The second report arrives when the
// mission is already running again and must leave it in the same revived state.
TEST_F(AdsManagerTest, ARepeatedCompletionReportRevivesAgainButPaysNoCoins) {
  AdsManager* ads = Facade();
  LoseMission();
  ads->VideoAD_OnAdCompleted();
  ads->VideoAD_OnAdCompleted();
  EXPECT_TRUE(Revived());
  EXPECT_EQ(Prefs::GetInt("Coin"), 0);
}

TEST_F(AdsManagerTest, WatchedVideoOutsideMissionAndMenuGrantsNothing) {
  AdsManager* ads = Facade();
  // Scene 5 is neither the menu nor a fight and no controller is created, so a finished video
  // finds nobody to reward. The purse starts at 7 to show that it is left alone, not reset.
  runtime.scenes().SetActive(5);
  Prefs::SetInt("Coin", 7);
  WatchFirst(ads, true);
  EXPECT_EQ(Prefs::GetInt("Coin"), 7);
  EXPECT_EQ(Prefs::GetInt("Dia"), 0);
}

// The amount is added to the coins whatever the unit's name is. An amount of 0 pays nothing and
// drops the number from the text, leaving just the unit.
TEST_F(AdsManagerTest, DailyPrizePaysCoinsAndSaysWhatWasWon) {
  struct Case {
    int amount;
    const char* unit;
    const char* text;
  };
  const Case cases[] = {{50, "Coins", "You got 50 Coins!"},
                        {0, "a lucky charm", "You got a lucky charm!"},
                        {1, "Gems", "You got 1 Gems!"}};
  Facade();
  // Kept inactive until the prizes and labels are in place; the claims below go through a static
  // call and reach the panel once it is active.
  SceneObject* o = Inactive("DailyRewards");
  auto* panel = o->AddComponent<DailyRewards>();
  for (const Case& c : cases)
    panel->prizes.push_back({c.amount, c.unit, Assets::RegisterTexture(c.unit, 32, 32)});
  panel->prizeDisplay = Inactive("prize");
  panel->prizeImage = panel->prizeDisplay->AddComponent<Image>();
  panel->prizeText = Label("prize text");
  o->SetActive(true);
  Prefs::SetInt("Coin", 10);
  // Runs along with the claims: 10 becomes 60, stays 60 for the charm and ends at 61.
  int coins = 10;
  for (size_t day = 0; day < std::size(cases); ++day) {
    SCOPED_TRACE(day);
    // Hidden before each claim, otherwise the display left open by the previous day would satisfy
    // the check.
    panel->prizeDisplay->SetActive(false);
    DailyRewards::onClaimPrize(static_cast<int>(day));
    coins += cases[day].amount;
    EXPECT_EQ(Prefs::GetInt("Coin"), coins);
    EXPECT_TRUE(Active(panel->prizeDisplay));
    EXPECT_EQ(panel->prizeImage->sprite, panel->prizes[day].picture);
    EXPECT_EQ(panel->prizeText->text, cases[day].text);
  }
  panel->prizeDisplay->SetActive(false);
  // Valid days are 0 to 2. An index past the end pays nothing and leaves the display closed.
  DailyRewards::onClaimPrize(3);  // no such day
  EXPECT_EQ(Prefs::GetInt("Coin"), coins);
  EXPECT_FALSE(Active(panel->prizeDisplay));
}

}  // namespace
}  // namespace sky
