#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// A second, simpler display of the three ammunition pools.
class LeavesBullets2 : public Behaviour {
  SKY_COMPONENT(LeavesBullets2)
 public:
  Ref<Text> bulletText;
  Ref<Text> MediummissileText;
  Ref<Text> MediumguideMissileText;

  void Start() override;

  // Redraws one label from its pool: 1 the gun, 2 the rockets, 3 the guided missiles; any other
  // value does nothing. `count` is not used.
  void SetBulletCount(int current, int count);
};

}  // namespace sky
