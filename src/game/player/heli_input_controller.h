#pragma once

#include "game/player/player_control.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Feeds the on-screen movement stick into the gunship each frame.
class HeliInputController : public Behaviour {
  SKY_COMPONENT(HeliInputController)
 public:
  Ref<Joystick> LeftJoyStick;
  Ref<PlayerControl> PControl;

  void Update() override;
};

}  // namespace sky
