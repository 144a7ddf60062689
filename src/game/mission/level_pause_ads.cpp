/*
 * Ties the ads to the pause panel: banners and an interstitial as it opens, banners gone as it
 * closes.
 */
#include "game/mission/level_pause_ads.h"

#include "game/mission/panel_steps.h"
#include "platform/reflect.h"

namespace sky {

void LevelPauseAds::OnEnable() {
  panel_steps::OpenAds(true);
}

void LevelPauseAds::OnDisable() {
  panel_steps::CloseAds();
}

void LevelPauseAds::Describe(TypeInfo<LevelPauseAds>&) {}

}  // namespace sky
