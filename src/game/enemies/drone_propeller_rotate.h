#pragma once

#include "platform/scene.h"

namespace sky {

// Spins a rotor or propeller model about its own forward axis, 500 degrees a second in the
// negative sense. Rotor objects are turned so that their forward axis is the shaft.
class DronePropellerRotate : public Behaviour {
  SKY_COMPONENT(DronePropellerRotate)
 public:
  static constexpr float kSpinSpeed = 500;

  void Update() override;
};

}  // namespace sky
