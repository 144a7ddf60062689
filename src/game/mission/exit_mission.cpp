#include "game/mission/exit_mission.h"

namespace sky {

void exitMission::Describe(TypeInfo<exitMission>&) {}

}  // namespace sky
