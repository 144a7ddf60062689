#pragma once

#include <vector>

#include "game/damage/unit_destroyer.h"

namespace sky {

// Health and death of a truck or a tank (and of a building that counts as a target). Below
// `blameHealth` the unit catches fire at its blame points, stops driving, drops its loose parts
// and turns burnt; at 0 it explodes there, its turrets and guns fall silent, it pays its reward
// once and is removed 3 seconds later.
class TruckDestroyer : public UnitDestroyer {
  SKY_COMPONENT(TruckDestroyer)
 public:
  static constexpr float kRemovalDelay = 3;

  float recvForce = 1;
  std::vector<Ref<SceneObject>> turret;  // turrets, each with a RotateTurret

  void SetBlame() override;
  void DeadTruck();

 protected:
  void Die() override { DeadTruck(); }
};

}  // namespace sky
