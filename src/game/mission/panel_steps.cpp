/*
 * Holds the steps the result and pause panels share: putting ads up, taking them down, and storing
 * a win. Without an ads manager the ad steps do nothing, while a win is stored regardless.
 */
#include "game/mission/panel_steps.h"

#include "game/mission/ads_manager.h"
#include "game/state/prefs_keys.h"
#include "platform/prefs.h"

namespace sky::panel_steps {

void OpenAds(bool interstitial) {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return;
  // Each banner is hidden before it is shown, so a panel opening starts from hidden banners.
  ads->hideTopBanner();
  ads->showBannerTop();
  ads->hideBottomLeftBanner();
  ads->showRectangleBannerBottomLeft();
  if (interstitial) ads->ShowPrioritisedInterstitialAd();
}

void CloseAds() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return;
  ads->hideTopBanner();
  ads->hideBottomLeftBanner();
}

void RecordWin(int number, int offset) {
  const int unlocked = Prefs::GetInt(keys::LevelsUnlocked);
  // Only a win of the newest open fight opens another: with 4 stored, winning mission 4 makes it
  // 5, and replaying mission 2 changes nothing.
  if (unlocked == number + offset) Prefs::SetInt(keys::LevelsUnlocked, unlocked + 1);
  if (number >= 3) Prefs::SetString(keys::HeliKey(1), std::string(keys::kUnlocked));
  Prefs::Save();
}

}  // namespace sky::panel_steps
