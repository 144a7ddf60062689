#pragma once

#include "game/damage/unit_destroyer.h"

namespace sky {

// Health and death of an anti-aircraft gun. Below `blameHealth` it catches fire, drops its loose
// parts and turns burnt but keeps firing; at 0 it explodes, stops aiming, firing and taking hits,
// pays its reward once and is removed 3 seconds later.
class AntiAirGunDestroyer : public UnitDestroyer {
  SKY_COMPONENT(AntiAirGunDestroyer)
 public:
  static constexpr float kRemovalDelay = 3;

  AntiAirGunDestroyer() { maxhealth = 100; }

  float recvForce = 1;

  void SetBlame() override;
  void DeadTruck();

 protected:
  void Die() override { DeadTruck(); }
};

}  // namespace sky
