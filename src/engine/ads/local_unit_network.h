#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ads/ad_card.h"
#include "engine/ads/ad_slot.h"
#include "engine/ads/ad_settings.h"
#include "platform/ads.h"

namespace sky {

// Our first network, run inside the game: banners drawn in the slots the screens keep for them
// (AdSlot), interstitials and rewarded videos as full-screen cards, all of them showing the
// game's own house content (Ads::NextHouseAd) whatever unit was asked for. A request is answered after the settings' ready time,
// and brings an ad with the settings' fill rate (a test request always does).
class LocalUnitNetwork : public UnitAdNetwork {
 public:
  explicit LocalUnitNetwork(const AdSettings& settings);

  void Initialize(std::function<void()> onReady) override;
  BannerId CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  void LoadBanner(BannerId banner, const AdRequest& request) override;
  void HideBanner(BannerId banner) override;
  void DestroyBanner(BannerId banner) override;
  void RequestInterstitial(const std::string& unitId, const AdRequest& request,
                           std::function<void()> onClosed) override;
  bool IsInterstitialLoaded() const override;
  void ShowInterstitial() override;
  void RequestRewardedVideo(const std::string& unitId, const AdRequest& request,
                            std::function<void()> onCompleted,
                            std::function<void()> onClosed) override;
  bool IsRewardedVideoLoaded() const override;
  void ShowRewardedVideo() override;

  // Real time passes: the start and the pending requests come due.
  void Advance(float seconds);

  // Where the network stands, for a recorded fight: its start, and the interstitial's and the
  // video's loads (asked for, how long until answered, loaded). Putting it back, on playback,
  // keeps the handlers of whoever asked for them since, and drops those of an ad that was not
  // asked for then. Banners only show; they are left as they are.
  nlohmann::json State() const;
  void Restore(const nlohmann::json& state);

  // The on-screen object of a banner view, if it has one.
  SceneObject* BannerObject(BannerId banner) const;
  AdCard* card() const { return card_.get(); }

 private:
  // One outstanding request: answered when `wait` runs out.
  struct Pending {
    float wait = -1;  // below 0: nothing outstanding
    bool test = false;
    bool due(float seconds) {
      if (wait < 0) return false;
      wait -= seconds;
      if (wait > 0) return false;
      wait = -1;
      return true;
    }
  };
  struct Banner {
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    Pending load;
    bool test = false;
    bool hidden = false;
    bool filled = false;     // a load brought an ad
    HouseAd ad;              // what it shows
    Ref<SceneObject> view;   // drawn in `slot`, going with it
    Ref<AdSlot> slot;
  };
  struct FullScreen {
    Pending load;
    bool test = false;
    bool loaded = false;
    std::function<void()> onCompleted;
    std::function<void()> onClosed;
  };

  bool Fills(bool test);
  bool Test(const AdRequest& request) const { return request.test || settings_.testMode; }
  // Puts a filled banner into the slot on screen for its position, or takes it away.
  void Place(Banner& banner);
  AdCard* OpenCard(bool video, bool test);

  const AdSettings& settings_;
  Random random_;
  bool started_ = false;  // Initialize was called
  Pending start_;
  std::function<void()> onReady_;
  std::map<BannerId, Banner> banners_;
  BannerId nextBanner_ = 1;
  FullScreen interstitial_;
  FullScreen video_;
  Ref<AdCard> card_;  // one card at a time
  // What the card on show is for; a card taken down with its scene closes that ad too.
  enum class Showing { None, Interstitial, Video } showing_ = Showing::None;
  void CloseShown();
};

}  // namespace sky
