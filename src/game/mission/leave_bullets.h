#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The HUD's ammunition counters on the "WeaponBar": machine-gun rounds, rockets and guided
// missiles left in the shared pools. The launchers refresh one label after each launch, refills
// and revives refresh all three.
class LeaveBullets : public Behaviour {
  SKY_COMPONENT(LeaveBullets)
 public:
  Ref<Text> bulletText;
  Ref<Text> missileText;
  Ref<Text> guideMissileText;

  void Start() override;

  // Redraws one label from its pool: 1 the gun, 2 the rockets, 3 the guided missiles; any other
  // value does nothing. The label always shows the pool itself, so `count` is not used.
  void SetBulletCount(int current, int count);
  void SetAllBulletCount();
};

}  // namespace sky
