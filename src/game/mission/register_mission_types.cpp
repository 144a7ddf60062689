/*
 * Asks for the type record of each mission behaviour through one TypeOf call per class, which ties
 * these classes to the names that scene files use. The calls pass nothing to one another and keep
 * no result here. A behaviour added to the mission flow needs both its header and a line of its
 * own in this function to be registered with the rest.
 */
#include "game/mission/register_mission_types.h"

#include "game/mission/ads_manager.h"
#include "game/mission/boss_game_manager.h"
#include "game/mission/exit_mission.h"
#include "game/mission/game_manager.h"
#include "game/mission/leave_bullets.h"
#include "game/mission/leave_enemy.h"
#include "game/mission/leaves_bullets2.h"
#include "game/mission/level_comp_ads.h"
#include "game/mission/level_fail_ads.h"
#include "game/mission/level_pause_ads.h"
#include "game/mission/lllllll.h"
#include "game/mission/mission_briefing.h"
#include "game/mission/pause.h"
#include "game/mission/result_stats.h"
#include "game/mission/video_offer.h"
#include "game/mission/ui_manager.h"
#include "platform/reflect.h"

namespace sky {

void RegisterMissionTypes() {
  TypeOf<GameManager>();
  TypeOf<BossGameManager>();
  TypeOf<LeaveEnemy>();
  TypeOf<UImanager>();
  TypeOf<exitMission>();
  TypeOf<LevelCompAds>();
  TypeOf<LLLLLLL>();
  TypeOf<LevelFailAds>();
  TypeOf<LevelPauseAds>();
  TypeOf<MissionBriefing>();
  TypeOf<pause>();
  TypeOf<AdsManager>();
  TypeOf<LeaveBullets>();
  TypeOf<LeavesBullets2>();
  TypeOf<ResultStats>();
  TypeOf<VideoOffer>();
}

}  // namespace sky
