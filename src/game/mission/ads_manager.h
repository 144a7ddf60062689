#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace sky {

// The game's one contact with advertising, kept across scene changes. It places banners in
// screen slots, shows interstitials and rewarded videos from the first network or else the
// second, and pays what a watched video earns: coins or diamonds for an offer taken in the
// main menu, otherwise a revive with full ammunition in the running mission. It also pays the
// prizes of the daily-rewards panel.
class AdsManager : public Behaviour {
  SKY_COMPONENT(AdsManager)
 public:
  static inline Ref<AdsManager> Instance;

  // Settings from the scene; what is left empty is filled in at creation.
  std::vector<std::string> bannerUnitIds;  // used in turn, one banner after another
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string gameId;  // the second network's
  std::string bannerPlacement;
  std::string interstitialPlacement;
  std::string rewardedPlacement;
  bool ShowTestAds = false;  // test requests and test units only
  int bannerInc = 0;         // the banner unit to use next
  // The game's own ads that our networks show, in turn (HouseAds): tips, the second
  // helicopter (its name, paint, price, and what to say while it is locked or for sale, with
  // "{price}"), and what each fight of the campaign holds.
  std::vector<std::string> houseTips;
  std::string houseHeliName;
  std::string houseHeliPaint;
  int houseHeliPrice = 0;
  std::string houseHeliLocked;
  std::string houseHeliForSale;
  std::vector<std::string> houseFights;

  void Awake() override;
  void OnDestroy() override;

  // A new banner of a size in a slot, replacing the slot's last one; and taking it away.
  void ShowBanner(AdPosition position, AdSize size);
  void HideBanner(AdPosition position);
  void showBannerTop() { ShowBanner(AdPosition::Top, AdSize::Banner); }
  void showSmartBannerTop() { ShowBanner(AdPosition::Top, AdSize::SmartBanner); }
  void showRectangleBannerBottomLeft() {
    ShowBanner(AdPosition::BottomLeft, AdSize::MediumRectangle);
  }
  void hideTopBanner() { HideBanner(AdPosition::Top); }
  void hideBottomLeftBanner() { HideBanner(AdPosition::BottomLeft); }
  void hideTopLeftBanner() { HideBanner(AdPosition::TopLeft); }

  void ShowPrioritisedInterstitialAd();
  bool checkForLoadedPrioritisedRewardedAds();
  void showPrioritisedRewardedVideoAd();
  // Asks the first network for its next ad (delayed calls use these names).
  void RequestInterstitial();
  void RequestRewardBasedVideo();

  // Reports of the networks: a video of the first watched to the end; how a video of the
  // second ended (0 failed, 1 skipped, 2 finished).
  void VideoAD_OnAdCompleted();
  void HandleShowResult(int result);
  // The daily-rewards panel's hook: the prize of `day` was claimed.
  void OnClaimPrize(int day);
  // The next of the game's own ads, for a banner or a card going on screen.
  HouseAd NextHouseAd();

  // What the facade has asked the first network for as a fight's scene loads: which ads it has
  // asked for, and how long until each of its first requests (made some seconds after the
  // network's start) is due. A fight recorded after the menu starts from it; on playback the
  // facade of the fight's scene takes it over as it wakes (`carried`).
  struct Requests {
    bool video = false;
    bool interstitial = false;
    double videoIn = -1;  // seconds of game time; below 0: not pending
    double interstitialIn = -1;
  };
  Requests Outstanding() const;
  static inline std::optional<Requests> carried;

 private:
  void FillMissingSettings();
  void TakeOver(const Requests& requests);
  Routine RequestLater(double seconds, bool video);
  AdRequest Request() const;
  void OnFirstNetworkReady();
  void OnVideoClosed();
  void GrantReward();
  void DropMenuOffers();
  // The main menu on screen, whose offer flags ("coin", "diamond") say what a video pays.
  static Component* MainMenu();

  std::array<BannerId, kAdPositionCount> banners_{};  // 0: the slot holds no banner
  bool videoCompleted_ = false;  // the first network's video on show was watched to the end
  int houseTurn_ = 0;
  int houseTips_ = 0;
  bool askedVideo_ = false, askedInterstitial_ = false;
  double videoDue_ = -1, interstitialDue_ = -1;  // game times of the first requests
};

}  // namespace sky
