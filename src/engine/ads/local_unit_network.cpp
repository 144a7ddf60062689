#include "engine/ads/local_unit_network.h"

#include <utility>

#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {
namespace {

// Where each slot sits on the 800 x 480 reference screen.
Vec2 Anchor(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return {0.5f, 1};
    case AdPosition::Bottom:
      return {0.5f, 0};
    case AdPosition::TopLeft:
      return {0, 1};
    case AdPosition::TopRight:
      return {1, 1};
    case AdPosition::BottomLeft:
      return {0, 0};
    case AdPosition::BottomRight:
      return {1, 0};
    case AdPosition::Center:
      break;
  }
  return {0.5f, 0.5f};
}

Vec2 SizeOf(AdSize size) {
  switch (size) {
    case AdSize::Banner:
      return {320, 50};
    case AdSize::MediumRectangle:
      return {300, 250};
    case AdSize::SmartBanner:
      break;
  }
  return {0, 50};  // the full width of the screen
}

}  // namespace

LocalUnitNetwork::LocalUnitNetwork(const AdSettings& settings)
    : settings_(settings), random_(settings.seed) {}

bool LocalUnitNetwork::Fills(bool test) {
  const float rate = settings_.first.fillRate;
  return test || rate >= 1 || random_.value() < rate;
}

void LocalUnitNetwork::Initialize(std::function<void()> onReady) {
  onReady_ = std::move(onReady);
  start_.wait = settings_.first.readySeconds;
}

BannerId LocalUnitNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                        AdPosition position) {
  const BannerId id = nextBanner_++;
  Banner& b = banners_[id];
  b.unitId = unitId;
  b.size = size;
  b.position = position;
  return id;
}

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
  if (it->second.view) it->second.view->SetActive(false);
}

void LocalUnitNetwork::DestroyBanner(BannerId banner) {
  auto it = banners_.find(banner);
  if (it == banners_.end()) return;
  if (it->second.view) Destroy(it->second.view.get());
  banners_.erase(it);
}

SceneObject* LocalUnitNetwork::BannerObject(BannerId banner) const {
  auto it = banners_.find(banner);
  return it == banners_.end() ? nullptr : it->second.view.get();
}

void LocalUnitNetwork::Present(Banner& banner) {
  if (banner.view) Destroy(banner.view.get());
  SceneObject* root = CreateObject("Ad banner");
  DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = 900;
  SceneObject* slot = CreateObject("Banner");
  slot->transform().SetParent(root, false);
  auto* rect = slot->AddComponent<RectTransform>();
  const Vec2 anchor = Anchor(banner.position);
  const Vec2 size = SizeOf(banner.size);
  rect->anchorMin = {size.x == 0 ? 0 : anchor.x, anchor.y};
  rect->anchorMax = {size.x == 0 ? 1 : anchor.x, anchor.y};
  rect->pivot = anchor;
  rect->sizeDelta = size;
  slot->AddComponent<Image>()->color = {0.95f, 0.93f, 0.85f, 1};
  auto* text = slot->AddComponent<Text>();
  text->text = banner.test ? "Test ad" : "Ad: " + banner.unitId;
  text->color = Color::black();
  text->fontSize = 16;
  root->SetActive(!banner.hidden);
  banner.view = root;
}

void LocalUnitNetwork::RequestInterstitial(const std::string& unitId, const AdRequest& request,
                                           std::function<void()> onClosed) {
  interstitial_ = FullScreen();
  interstitial_.unitId = unitId;
  interstitial_.test = Test(request);
  interstitial_.load.wait = settings_.first.readySeconds;
  interstitial_.onClosed = std::move(onClosed);
}

bool LocalUnitNetwork::IsInterstitialLoaded() const {
  return interstitial_.loaded;
}

AdCard* LocalUnitNetwork::OpenCard(bool video, bool test, const std::string& unitId) {
  const float seconds = video ? settings_.videoSeconds : settings_.interstitialSeconds;
  AdCard* card = AdCard::Open(video, seconds, test ? "Test ad" : "Advertisement: " + unitId);
  card_ = card;
  return card;
}

void LocalUnitNetwork::ShowInterstitial() {
  if (!interstitial_.loaded || card_) return;
  interstitial_.loaded = false;
  AdCard* card = OpenCard(false, interstitial_.test, interstitial_.unitId);
  card->onClosed = [this] {
    // The handler may ask for the next interstitial at once, replacing this one.
    if (auto closed = std::exchange(interstitial_.onClosed, nullptr)) closed();
  };
}

void LocalUnitNetwork::RequestRewardedVideo(const std::string& unitId, const AdRequest& request,
                                            std::function<void()> onCompleted,
                                            std::function<void()> onClosed) {
  video_ = FullScreen();
  video_.unitId = unitId;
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
  AdCard* card = OpenCard(true, video_.test, video_.unitId);
  card->onCompleted = [this] {
    if (video_.onCompleted) video_.onCompleted();
  };
  card->onClosed = [this] {
    video_.onCompleted = nullptr;
    if (auto closed = std::exchange(video_.onClosed, nullptr)) closed();
  };
}

void LocalUnitNetwork::Advance(float seconds) {
  if (start_.due(seconds)) {
    if (auto ready = std::exchange(onReady_, nullptr)) ready();
  }
  for (auto& [id, banner] : banners_)
    if (banner.load.due(seconds) && Fills(banner.test)) Present(banner);
  if (interstitial_.load.due(seconds)) interstitial_.loaded = Fills(interstitial_.test);
  if (video_.load.due(seconds)) video_.loaded = Fills(video_.test);
}

}  // namespace sky
