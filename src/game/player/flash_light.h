#pragma once

#include "platform/scene.h"

namespace sky {

// Fades the light of an effect (a muzzle flash, an explosion's glow).
class FlashLight : public Behaviour {
  SKY_COMPONENT(FlashLight)
 public:
  float LightMult = 2;  // intensity lost per second

  void Update() override;
};

}  // namespace sky
