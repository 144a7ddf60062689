#pragma once

#include "platform/scene.h"

namespace sky {

// Swivels a vehicle's or a ship's turret about its up axis toward the player while he is within
// range. Turrets of kinds 0 and 1 reach 260 units whatever the scene says.
class RotateTurret : public Behaviour {
  SKY_COMPONENT(RotateTurret)
 public:
  static constexpr float kFixedRange = 260;
  static constexpr float kSwivelRate = 8;

  Ref<SceneObject> player;
  int kind = 0;
  float shootableDistance = 0;

  void Start() override;
  void Update() override;
};

}  // namespace sky
