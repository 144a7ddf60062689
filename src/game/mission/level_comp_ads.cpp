/*
 * Records the mission's win when the complete panel opens, before the ads go up, so progress is
 * saved first; closing the panel hides the banners.
 */
#include "game/mission/level_comp_ads.h"

#include "game/mission/panel_steps.h"
#include "game/state/chosen_level.h"
#include "platform/reflect.h"

namespace sky {

void LevelCompAds::OnEnable() {
  panel_steps::RecordWin(ChosenLevel::Level_No, 0);
  panel_steps::OpenAds(true);
}

void LevelCompAds::OnDisable() {
  panel_steps::CloseAds();
}

void LevelCompAds::Describe(TypeInfo<LevelCompAds>&) {}

}  // namespace sky
