#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

namespace sky {

// What every weapon and every projectile shares: whom it belongs to, whom it chases, which tags
// it may lock on, and the barrel that spins when it fires.
class WeaponBase : public Behaviour {
  SKY_COMPONENT(WeaponBase)
 public:
  Ref<SceneObject> Owner;
  Ref<SceneObject> Target;
  std::vector<std::string> TargetTag{"Enemy"};
  bool RigidbodyProjectile = false;
  Vec3 TorqueSpeedAxis;
  Ref<SceneObject> TorqueObject;
};

}  // namespace sky
