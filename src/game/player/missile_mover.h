#pragma once

#include "game/player/weapon_base.h"
#include "platform/scene.h"

namespace sky {

// What the rockets and guided missiles share: a speed that drives the velocity along the nose
// every physics step with a random jitter, a lifetime from the first frame with a burst half a
// second before it ends, and for the guided ones homing on `Target` and seeking a new one.
class MissileMover : public WeaponBase {
  SKY_COMPONENT(MissileMover)
 public:
  float Damping = 3;  // fraction of the remaining turn toward the target made per second
  float Speed = 80;
  float SpeedMax = 80;
  float SpeedMult = 1;  // growth of Speed per second
  Vec3 Noise{20, 20, 20};
  float TargetLockDirection = 0.5f;  // least cosine between the nose and the target
  int DistanceLock = 70;
  int DurationLock = 40;  // frames before a seeking missile starts looking
  bool Seeker = false;
  float LifeTime = 5;
  bool locked = false;
  int timetorock = 0;
  float timeCount = 0;

  void Start() override;

 protected:
  // Velocity along the nose plus jitter; then, when `grow`, the speed rises toward SpeedMax.
  void Fly(bool grow);
  // Bursts the missile through its impact behaviour once its time is nearly up.
  void SelfDetonate();
  // Turns the nose toward `aimPoint`; drops the target when `toTarget` leaves the nose's cone.
  // Returns true when the target was dropped.
  bool Home(Vec3 aimPoint, Vec3 toTarget);
  // After the first frames, a seeker without a target takes the nearest one in its cone.
  void Seek();
};

}  // namespace sky
