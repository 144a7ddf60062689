#pragma once

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// A muzzle of a gun or a turret: while the player is in range and in sight it fires bursts of
// bullets at a point 2 units above him, one at most every `shootInterval` seconds for
// `shootDuringTime` seconds, then pauses for `shootRestTime`.
class ShootBullet : public Behaviour {
  SKY_COMPONENT(ShootBullet)
 public:
  Ref<SceneObject> player;
  Template bullet;
  float rndRange = 3;
  float shootInterval = 0.2f;
  float shootDuringTime = 1;
  float shootRestTime = 2;
  float shootableDistance = 0;
  float lastRestTime = 0;
  float shootingTime = 0;
  float lastShootTime = 0;
  bool restFlag = false;  // pausing between bursts
  Ref<SceneObject> myTransform;

  void Start() override;
  void Update() override;
};

}  // namespace sky
