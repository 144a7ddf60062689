#include "game/mission/mission_briefing.h"

namespace sky {

void MissionBriefing::Describe(TypeInfo<MissionBriefing>&) {}

}  // namespace sky
