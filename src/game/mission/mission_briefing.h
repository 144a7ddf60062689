#pragma once

#include "platform/scene.h"

namespace sky {

// Marks the briefing screen; it has no rule of its own.
class MissionBriefing : public Behaviour {
  SKY_COMPONENT(MissionBriefing)
};

}  // namespace sky
