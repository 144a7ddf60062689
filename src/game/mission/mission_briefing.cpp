/*
 * Registers the briefing marker's type with no fields or methods to describe.
 */
#include "game/mission/mission_briefing.h"

#include "platform/reflect.h"

namespace sky {

void MissionBriefing::Describe(TypeInfo<MissionBriefing>&) {}

}  // namespace sky
