#pragma once

#include <vector>

#include "game/damage/unit_destroyer.h"

namespace sky {

// Health and death of a warship or an armed patrol boat, reached through the hull colliders
// ("Destroyer", "PatrolBoat"). Below `blameHealth` it burns and stops patrolling; at 0 it bursts
// into flames, its turrets and guns fall silent, it pays its reward once and sinks, rolling,
// 1.5 units a second until it is gone below -10.
class ShipDestroyer : public UnitDestroyer {
  SKY_COMPONENT(ShipDestroyer)
 public:
  static constexpr float kSinkSpeed = 1.5f;  // units per second
  static constexpr float kRollSpeed = 5;     // degrees per second
  static constexpr float kGoneBelow = -10;
  static constexpr float kExplosionLife = 3;

  ShipDestroyer() { maxhealth = 200; }

  std::vector<Ref<SceneObject>> turret;
  bool deadFlag = false;  // sinking
  Ref<SceneObject> myTransform;

  void SetBlame() override;
  void DeadShip();

  void Start() override;
  void Update() override;

 protected:
  void Die() override { DeadShip(); }
};

}  // namespace sky
