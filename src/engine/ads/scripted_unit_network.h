#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace sky {

// A first network whose ads arrive when a test says so. Loads fill at once when the matching
// fill flag is set; shown ads stay up until the test finishes or closes them. With every flag
// left false it never has an ad, which is what a game without networks sees.
class ScriptedUnitNetwork : public UnitAdNetwork {
 public:
  struct Banner {
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    bool loaded = false;
    bool visible = false;
    AdRequest request;
  };

  bool fillBanners = false;
  bool fillInterstitials = false;
  bool fillRewardedVideos = false;

  void Initialize(std::function<void()> onReady) override;
  BannerId CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  void LoadBanner(BannerId banner, const AdRequest& request) override;
  void HideBanner(BannerId banner) override;
  void DestroyBanner(BannerId banner) override;
  void RequestInterstitial(const std::string& unitId, const AdRequest& request,
                           std::function<void()> onClosed) override;
  bool IsInterstitialLoaded() const override { return interstitialLoaded_; }
  void ShowInterstitial() override;
  void RequestRewardedVideo(const std::string& unitId, const AdRequest& request,
                            std::function<void()> onCompleted,
                            std::function<void()> onClosed) override;
  bool IsRewardedVideoLoaded() const override { return rewardedLoaded_; }
  void ShowRewardedVideo() override;

  // What the test drives.
  bool initialized() const { return static_cast<bool>(onReady_) || ready_; }
  void BecomeReady();
  void CloseInterstitial();
  // The shown rewarded video plays to its end (completed, then closed) or is closed early.
  void FinishRewardedVideo();
  void CloseRewardedVideo();
  // The loaded ads change their mind, as a network's may.
  void SetInterstitialLoaded(bool loaded) { interstitialLoaded_ = loaded; }
  void SetRewardedVideoLoaded(bool loaded) { rewardedLoaded_ = loaded; }

  // What the test reads.
  const std::map<BannerId, Banner>& banners() const { return banners_; }
  // The live banner view in a slot, if any.
  const Banner* BannerAt(AdPosition position) const;
  const std::vector<std::string>& interstitialRequests() const { return interstitialRequests_; }
  const std::vector<std::string>& rewardedRequests() const { return rewardedRequests_; }
  const AdRequest& lastRequest() const { return lastRequest_; }
  int interstitialShows() const { return interstitialShows_; }
  int rewardedShows() const { return rewardedShows_; }
  bool interstitialShowing() const { return interstitialShowing_; }
  bool rewardedShowing() const { return rewardedShowing_; }

 private:
  std::function<void()> onReady_;
  bool ready_ = false;
  std::map<BannerId, Banner> banners_;
  BannerId nextBanner_ = 1;
  AdRequest lastRequest_;

  std::vector<std::string> interstitialRequests_;
  bool interstitialLoaded_ = false;
  bool interstitialShowing_ = false;
  int interstitialShows_ = 0;
  std::function<void()> interstitialClosed_;

  std::vector<std::string> rewardedRequests_;
  bool rewardedLoaded_ = false;
  bool rewardedShowing_ = false;
  int rewardedShows_ = 0;
  std::function<void()> rewardedCompleted_;
  std::function<void()> rewardedClosed_;
};

}  // namespace sky
