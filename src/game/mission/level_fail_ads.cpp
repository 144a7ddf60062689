/*
 * Ties the banners to the fail panel: they go up as it opens, without an interstitial, and down as
 * it closes.
 */
#include "game/mission/level_fail_ads.h"

#include "game/mission/panel_steps.h"
#include "platform/reflect.h"

namespace sky {

void LevelFailAds::OnEnable() {
  panel_steps::OpenAds(false);
}

void LevelFailAds::OnDisable() {
  panel_steps::CloseAds();
}

void LevelFailAds::Describe(TypeInfo<LevelFailAds>&) {}

}  // namespace sky
