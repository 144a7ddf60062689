/*
 * Registers exitMission with an empty description, as it declares no fields.
 */
#include "game/mission/exit_mission.h"

#include "platform/reflect.h"

namespace sky {

void exitMission::Describe(TypeInfo<exitMission>&) {}

}  // namespace sky
