#include "game/mission/lllllll.h"

#include "game/frontend/main_menu_manager.h"
#include "game/mission/panel_steps.h"

namespace sky {

void LLLLLLL::OnEnable() {
  panel_steps::RecordWin(MainMenuManager::Level_No, 20);
  panel_steps::OpenAds(true);
}

void LLLLLLL::OnDisable() {
  panel_steps::CloseAds();
}

void LLLLLLL::Describe(TypeInfo<LLLLLLL>&) {}

}  // namespace sky
