#pragma once

#include "game/player/weapon_base.h"

namespace sky {

// A bullet or shell. With RigidbodyProjectile it is driven along its nose at Speed; without, it
// flies as physics throws it and turns its nose along its path. Removed after Lifetime seconds.
class MoverBullet : public WeaponBase {
  SKY_COMPONENT(MoverBullet)
 public:
  int Lifetime = 0;  // seconds; the template gives it
  float Speed = 80;
  float SpeedMax = 80;
  float SpeedMult = 1;  // the speed grows by its square every physics step

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace sky
