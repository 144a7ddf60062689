/*
 * Runs a timed sequence of ads each time its object is enabled, with steps at 0, 2 and 4 seconds.
 */
#include "game/frontend/loading_adsssss.h"

#include "game/mission/ads_manager.h"
#include "platform/reflect.h"

namespace sky {

void LoadingAdsssss::OnEnable() {
  StartCoroutine(ShowLoadingAds());
}

Routine LoadingAdsssss::ShowLoadingAds() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->showRectangleBannerBottomLeft();
  co_await Wait(kStepSeconds);
  // The manager is fetched anew after each wait, since it may have gone in the meantime.
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowPrioritisedInterstitialAd();
  co_await Wait(kStepSeconds);
  if (AdsManager* ads = AdsManager::Instance.get()) {
    ads->hideTopBanner();
    ads->hideBottomLeftBanner();
    ads->hideTopLeftBanner();
  }
}

void LoadingAdsssss::Describe(TypeInfo<LoadingAdsssss>&) {}

}  // namespace sky
