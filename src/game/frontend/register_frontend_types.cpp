/*
 * Touches the reflected type of each front-end behaviour once; the results are dropped, as only
 * the calls matter.
 */
#include "game/frontend/register_frontend_types.h"

#include "game/frontend/level_button_clicker.h"
#include "game/frontend/link_notice.h"
#include "game/frontend/level_lock_unlock.h"
#include "game/frontend/level_unlock.h"
#include "game/frontend/load_main_menu.h"
#include "game/frontend/load_scene.h"
#include "game/frontend/loading_adsssss.h"
#include "game/frontend/main_menu_manager.h"
#include "game/frontend/settings_page.h"
#include "game/frontend/soundsystem.h"
#include "platform/reflect.h"

namespace sky {

// A new front-end behaviour needs its line here too, main menu included: AdsManager finds that one
// by its type name.
void RegisterFrontendTypes() {
  TypeOf<MainMenuManager>();
  TypeOf<LevelUnlock>();
  TypeOf<level_lock_unlock>();
  TypeOf<LevelButtonClicker>();
  TypeOf<LoadingAdsssss>();
  TypeOf<LoadScene>();
  TypeOf<LoadMainMenu>();
  TypeOf<soundsystem>();
  TypeOf<SettingsPage>();
  TypeOf<LinkNotice>();
}

}  // namespace sky
