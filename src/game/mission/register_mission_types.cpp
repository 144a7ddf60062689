#include "game/mission/register_mission_types.h"

#include "game/mission/exit_mission.h"
#include "game/mission/leave_bullets.h"
#include "game/mission/leaves_bullets2.h"

namespace sky {

void RegisterMissionTypes() {
  TypeOf<exitMission>();
  TypeOf<LeaveBullets>();
  TypeOf<LeavesBullets2>();
}

}  // namespace sky
