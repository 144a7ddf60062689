/*
 * Requests only store their handlers and set a wait; Advance does the rest, turning waits that ran
 * out into filled banners and loaded flags and keeping banner views in step with the slots on
 * screen. Interstitial and video share the one card, and showing_ tells CloseShown whose handler
 * to run when it goes. Without regular calls to Advance nothing loads, and a card lost with its
 * scene is not reported.
 */
#include "engine/ads/local_unit_network.h"

#include <utility>

#include "engine/ads/house_ad_view.h"
#include "engine/replay/replay_system.h"

#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {

LocalUnitNetwork::LocalUnitNetwork(const AdSettings& settings)
    : settings_(settings), random_(settings.seed) {}

// At a rate of 0.25 a draw of 0.1 brings an ad and 0.3 does not. A test request or a rate of 1 or
// more makes no draw, so it leaves random_ where it was.
bool LocalUnitNetwork::Fills(bool test) {
  const float rate = settings_.first.fillRate;
  // A recorded fight is answered as it was.
  return ReplaySystem::Decide("ad first fills", test || rate >= 1 || random_.value() < rate);
}

void LocalUnitNetwork::Initialize(std::function<void()> onReady) {
  onReady_ = std::move(onReady);
  // Even a ready time of 0 is answered in Advance and not here, since a wait of 0 still counts as
  // outstanding.
  start_.wait = settings_.first.readySeconds;
  started_ = true;
}

namespace {

nlohmann::json LoadState(float wait, bool loaded, bool test, bool asked) {
  return {{"wait", wait}, {"loaded", loaded}, {"test", test}, {"asked", asked}};
}

}  // namespace

// Handlers cannot be written to JSON, so "asked" only says whether onClosed is set.
nlohmann::json LocalUnitNetwork::State() const {
  return {{"started", started_},
          {"startWait", start_.wait},
          {"interstitial", LoadState(interstitial_.load.wait, interstitial_.loaded,
                                     interstitial_.test, static_cast<bool>(interstitial_.onClosed))},
          {"video", LoadState(video_.load.wait, video_.loaded, video_.test,
                              static_cast<bool>(video_.onClosed))}};
}

void LocalUnitNetwork::Restore(const nlohmann::json& state) {
  if (state.at("started").get<bool>()) {
    started_ = true;
    start_.wait = state.at("startWait").get<float>();
    // A start already reported was reported to the run that made the recording.
    if (start_.wait < 0) onReady_ = nullptr;
  }
  for (auto [name, ad] : {std::pair{"interstitial", &interstitial_}, std::pair{"video", &video_}}) {
    const nlohmann::json& s = state.at(name);
    ad->load.wait = s.at("wait").get<float>();
    ad->loaded = s.at("loaded").get<bool>();
    ad->test = s.at("test").get<bool>();
    if (!s.at("asked").get<bool>()) {
      ad->onCompleted = nullptr;
      ad->onClosed = nullptr;
    }
  }
}

BannerId LocalUnitNetwork::CreateBanner(const std::string& /*unitId*/, AdSize size,
                                        AdPosition position) {
  // Ids count up and are not reused, so a destroyed banner's id finds nothing in the later calls.
  const BannerId id = nextBanner_++;
  Banner& b = banners_[id];
  b.size = size;
  b.position = position;
  return id;
}

// An ad already filled stays up during the new load, and also after it if that load brings none.
void LocalUnitNetwork::LoadBanner(BannerId banner, const AdRequest& request) {
  auto it = banners_.find(banner);
  if (it == banners_.end()) return;
  it->second.test = Test(request);
  it->second.load.wait = settings_.first.readySeconds;
}

void LocalUnitNetwork::HideBanner(BannerId banner) {
  auto it = banners_.find(banner);
  if (it == banners_.end()) return;
  it->second.hidden = true;
  Place(it->second);
}

void LocalUnitNetwork::DestroyBanner(BannerId banner) {
  auto it = banners_.find(banner);
  if (it == banners_.end()) return;
  // The view is an object of the scene and is taken down by itself; erasing the entry only drops
  // the reference to it.
  if (it->second.view) Destroy(it->second.view.get());
  banners_.erase(it);
}

SceneObject* LocalUnitNetwork::BannerObject(BannerId banner) const {
  auto it = banners_.find(banner);
  return it == banners_.end() ? nullptr : it->second.view.get();
}

// Compares the slot the banner should be in with the one it is in, so calling it on every Advance
// costs little. A hidden or unfilled banner wants no slot, which removes its view; a view that
// went down with its slot is built again once another slot for the position is found.
void LocalUnitNetwork::Place(Banner& banner) {
  AdSlot* slot = banner.filled && !banner.hidden ? AdSlot::Find(banner.position) : nullptr;
  if (banner.view && slot == banner.slot.get()) return;
  if (banner.view) Destroy(banner.view.get());
  banner.view.reset();
  banner.slot = slot;
  if (!slot) return;
  SceneObject* view = CreateObject("Ad banner");
  view->transform().SetParent(&slot->gameObject(), false);
  auto* rect = view->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  // Paper, so that a banner never passes for one of the game's own panels; the headline's
  // colour darkened to read on it.
  view->AddComponent<Image>()->color = {0.95f, 0.93f, 0.85f, 1};
  // The colour is darkened on a copy. Done on banner.ad, it would darken again with each rebuilt
  // view: 0.55 of the accent, then about 0.30.
  HouseAd ad = banner.ad;
  ad.accent = {ad.accent.r * 0.55f, ad.accent.g * 0.55f, ad.accent.b * 0.55f, 1};
  // A slim banner takes small type; a medium rectangle room for more.
  const bool slim = banner.size != AdSize::MediumRectangle;
  HouseAdView::Build(*view, ad, slim ? 11 : 17, slim ? 10 : 14, {0.12f, 0.14f, 0.18f, 1});
  banner.view = view;
}

void LocalUnitNetwork::RequestInterstitial(const std::string& /*unitId*/,
                                           const AdRequest& request,
                                           std::function<void()> onClosed) {
  // A new request replaces the whole record: an ad already loaded is lost, and the handler of the
  // earlier request is dropped without being called.
  interstitial_ = FullScreen();
  interstitial_.test = Test(request);
  interstitial_.load.wait = settings_.first.readySeconds;
  interstitial_.onClosed = std::move(onClosed);
}

bool LocalUnitNetwork::IsInterstitialLoaded() const {
  return interstitial_.loaded;
}

AdCard* LocalUnitNetwork::OpenCard(bool video, bool test) {
  const float seconds = video ? settings_.videoSeconds : settings_.interstitialSeconds;
  // Our own network serves the game's own ads, whatever the unit.
  AdCard* card = AdCard::Open(video, seconds, Ads::NextHouseAd(), test);
  card_ = card;
  return card;
}

void LocalUnitNetwork::ShowInterstitial() {
  if (!interstitial_.loaded || card_) return;
  // The ad is used up by showing it; another needs a new request.
  interstitial_.loaded = false;
  AdCard* card = OpenCard(false, interstitial_.test);
  showing_ = Showing::Interstitial;
  card->onClosed = [this] { CloseShown(); };
}

void LocalUnitNetwork::RequestRewardedVideo(const std::string& /*unitId*/,
                                            const AdRequest& request,
                                            std::function<void()> onCompleted,
                                            std::function<void()> onClosed) {
  video_ = FullScreen();
  video_.test = Test(request);
  video_.load.wait = settings_.first.readySeconds;
  video_.onCompleted = std::move(onCompleted);
  video_.onClosed = std::move(onClosed);
}

bool LocalUnitNetwork::IsRewardedVideoLoaded() const {
  return video_.loaded;
}

void LocalUnitNetwork::ShowRewardedVideo() {
  if (!video_.loaded || card_) return;
  video_.loaded = false;
  AdCard* card = OpenCard(true, video_.test);
  showing_ = Showing::Video;
  // Completion leaves showing_ at Video, so the close that follows still finds its handler.
  card->onCompleted = [this] {
    ReplaySystem::Record("ad first video completed");
    if (video_.onCompleted) video_.onCompleted();
  };
  card->onClosed = [this] { CloseShown(); };
}

// showing_ is set to None before any handler runs, so one card is closed once, whether its own
// handler or Advance gets here first.
void LocalUnitNetwork::CloseShown() {
  switch (std::exchange(showing_, Showing::None)) {
    case Showing::Interstitial:
      ReplaySystem::Record("ad first interstitial closed");
      // The handler may ask for the next interstitial at once, replacing this one.
      if (auto closed = std::exchange(interstitial_.onClosed, nullptr)) closed();
      break;
    case Showing::Video:
      ReplaySystem::Record("ad first video closed");
      // Dropped before the closed handler runs, because that handler may request the next video,
      // whose onCompleted would otherwise be wiped here.
      video_.onCompleted = nullptr;
      if (auto closed = std::exchange(video_.onClosed, nullptr)) closed();
      break;
    case Showing::None:
      break;
  }
}

void LocalUnitNetwork::Advance(float seconds) {
  // A card its scene took down is closed, unwatched if it was still running.
  if (showing_ != Showing::None && !card_) CloseShown();
  if (start_.due(seconds)) {
    if (auto ready = std::exchange(onReady_, nullptr)) ready();
  }
  for (auto& [id, banner] : banners_) {
    // The order matters: due runs the wait down and must be called each time, while Fills may draw
    // a number and is asked only when the wait is over. A wait of 1 stepped by 0.4 goes to 0.6,
    // 0.2, then below 0, and Fills is asked on that third step.
    if (banner.load.due(seconds) && Fills(banner.test)) {
      banner.filled = true;
      banner.ad = Ads::NextHouseAd();
      // The new ad replaces what the view showed.
      if (banner.view) Destroy(banner.view.get());
      banner.view.reset();
    }
    // Placed even when no load came due, since slots come and go with the screens.
    Place(banner);
  }
  // With cards switched off a due request is answered as not loaded, and Fills is not asked.
  if (interstitial_.load.due(seconds))
    interstitial_.loaded = settings_.cards && Fills(interstitial_.test);
  if (video_.load.due(seconds)) video_.loaded = settings_.cards && Fills(video_.test);
}

}  // namespace sky
