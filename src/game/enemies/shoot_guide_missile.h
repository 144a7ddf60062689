#pragma once

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// The enemy helicopter's guided-missile rail: while its pilot allows it, it launches one missile
// from its launch point at most every `shootInterval` seconds. The missile finds the gunship by
// itself.
class ShootGuideMissile : public Behaviour {
  SKY_COMPONENT(ShootGuideMissile)
 public:
  Ref<SceneObject> shootPos;  // the launch point
  Template missile;
  bool shootable = false;  // launch permission, written by the pilot
  float shootInterval = 3;
  float lastShootTime = 0;

  void Update() override;
};

}  // namespace sky
