#pragma once

#include "platform/physics.h"
#include "platform/scene.h"

namespace sky {

class WeaponController;

// A jet fighter's flight model. It flies the jet's rigid body toward a target point: the target
// the pilot asks for is smoothed, the nose blends toward it and banks against it, and the body's
// velocity follows the nose at the cruise speed plus a boost that fades. In straight-flight mode
// (`Sangsung`) the body sleeps and the jet is pushed straight along its nose at 40 units a second,
// as on the carrier's deck and in a climb.
class FlightSystem : public Behaviour {
  SKY_COMPONENT(FlightSystem)
 public:
  static constexpr float kStraightSpeed = 40;

  float Speed = 50;            // cruise speed term
  float SpeedMax = 1000;       // what SpeedUp pulls the boost toward
  float MoveSpeed = 100;       // boost speed term; the jet flies at Speed + MoveSpeed
  float RotationSpeed = 0.2f;  // blend rate of the heading toward the target point, per second
  float DampingTarget = 10;    // blend rate of the smoothed target point, per second
  bool Sangsung = false;       // straight-flight mode
  bool FollowTarget = false;   // steers toward the target point; without it the jet slows down
  Vec3 PositionTarget;         // where the pilot wants to go
  Ref<WeaponController> WeaponControl;  // found on the first frame
  Vec3 positionTarget;                  // the smoothed point actually steered at
  Quat mainRot = Quat::identity();
  float rely = 1;   // pitch toward a point above or below, degrees per step at most
  float relx = 10;  // bank against a point to the side, degrees per step at most
  Ref<SceneObject> myTransform;
  Ref<Rigidbody> myRigidbody;

  void Start() override;
  void FixedUpdate() override;

  // Pulls the boost toward SpeedMax; the pilot calls it while its target is far.
  void SpeedUp();

 private:
  void Steer();
};

}  // namespace sky
