#include "game/mission/level_comp_ads.h"

#include "game/frontend/main_menu_manager.h"
#include "game/mission/panel_steps.h"

namespace sky {

void LevelCompAds::OnEnable() {
  panel_steps::RecordWin(MainMenuManager::Level_No, 0);
  panel_steps::OpenAds(true);
}

void LevelCompAds::OnDisable() {
  panel_steps::CloseAds();
}

void LevelCompAds::Describe(TypeInfo<LevelCompAds>&) {}

}  // namespace sky
