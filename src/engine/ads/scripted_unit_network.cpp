/*
 * Answers each load or request at once from the matching fill flag, so a flag must be set before
 * the call it is meant for. Show turns a loaded ad into a showing one, and the Close and Finish
 * calls end it and run the handlers kept from the request.
 */
#include "engine/ads/scripted_unit_network.h"

#include <utility>

namespace sky {

void ScriptedUnitNetwork::Initialize(std::function<void()> onReady) {
  onReady_ = std::move(onReady);
}

void ScriptedUnitNetwork::BecomeReady() {
  // Set before onReady_ is emptied, as initialized() is true while either holds.
  ready_ = true;
  if (auto ready = std::exchange(onReady_, nullptr)) ready();
}

BannerId ScriptedUnitNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) {
  const BannerId id = nextBanner_++;
  banners_[id] = Banner{unitId, size, position, false, false, {}};
  return id;
}

void ScriptedUnitNetwork::LoadBanner(BannerId banner, const AdRequest& request) {
  auto it = banners_.find(banner);
  if (it == banners_.end()) return;
  lastRequest_ = request;
  it->second.request = request;
  // With the flag off, a load also takes away the ad an earlier load brought.
  it->second.loaded = fillBanners;
  it->second.visible = fillBanners;
}

void ScriptedUnitNetwork::HideBanner(BannerId banner) {
  if (auto it = banners_.find(banner); it != banners_.end()) it->second.visible = false;
}

void ScriptedUnitNetwork::DestroyBanner(BannerId banner) {
  banners_.erase(banner);
}

// Hidden and unloaded banners count too; of several at one position the lowest id is returned.
const ScriptedUnitNetwork::Banner* ScriptedUnitNetwork::BannerAt(AdPosition position) const {
  for (const auto& [id, b] : banners_)
    if (b.position == position) return &b;
  return nullptr;
}

void ScriptedUnitNetwork::RequestInterstitial(const std::string& unitId, const AdRequest& request,
                                              std::function<void()> onClosed) {
  interstitialRequests_.push_back(unitId);
  lastRequest_ = request;
  interstitialLoaded_ = fillInterstitials;
  // A request made during a show ends that show, and the old handler is replaced uncalled.
  interstitialShowing_ = false;
  interstitialClosed_ = std::move(onClosed);
}

void ScriptedUnitNetwork::ShowInterstitial() {
  if (!interstitialLoaded_) return;
  interstitialLoaded_ = false;
  interstitialShowing_ = true;
  ++interstitialShows_;
}

void ScriptedUnitNetwork::CloseInterstitial() {
  if (!interstitialShowing_) return;
  interstitialShowing_ = false;
  // The handler may ask for the next interstitial, which replaces this one's handler.
  if (auto closed = std::exchange(interstitialClosed_, nullptr)) closed();
}

void ScriptedUnitNetwork::RequestRewardedVideo(const std::string& unitId, const AdRequest& request,
                                               std::function<void()> onCompleted,
                                               std::function<void()> onClosed) {
  rewardedRequests_.push_back(unitId);
  lastRequest_ = request;
  rewardedLoaded_ = fillRewardedVideos;
  rewardedShowing_ = false;
  rewardedCompleted_ = std::move(onCompleted);
  rewardedClosed_ = std::move(onClosed);
}

void ScriptedUnitNetwork::ShowRewardedVideo() {
  if (!rewardedLoaded_) return;
  rewardedLoaded_ = false;
  rewardedShowing_ = true;
  ++rewardedShows_;
}

void ScriptedUnitNetwork::FinishRewardedVideo() {
  if (!rewardedShowing_) return;
  // Runs while the video still counts as showing, which CloseRewardedVideo needs to go on to the
  // closed handler.
  if (rewardedCompleted_) rewardedCompleted_();
  CloseRewardedVideo();
}

void ScriptedUnitNetwork::CloseRewardedVideo() {
  if (!rewardedShowing_) return;
  rewardedShowing_ = false;
  // An early close drops this uncalled, and does so before the closed handler can store a new one.
  rewardedCompleted_ = nullptr;
  if (auto closed = std::exchange(rewardedClosed_, nullptr)) closed();
}

}  // namespace sky
