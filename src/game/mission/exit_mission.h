#pragma once

#include "platform/scene.h"

namespace sky {

// Marks the HUD object that leaves the mission; it carries no rule of its own.
class exitMission : public Behaviour {
  SKY_COMPONENT(exitMission)
};

}  // namespace sky
