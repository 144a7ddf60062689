#pragma once

#include <string>

#include "platform/physics.h"
#include "platform/scene.h"

namespace sky {

class ShootGuideMissile;

// What the attack pilot is doing. Any other value leaves the helicopter hovering in place.
enum class HeliState : int { Attack = 0, Idle = 1, Turn = 2, Avoid = 3 };

// The enemy attack helicopter's pilot. It keeps a vertical gap to its target, swings its nose
// toward it and closes in while its missile rail may fire (Attack); breaks away when too close
// or badly aligned and flies straight on (Idle); comes about to the right (Turn); and steers
// clear of whatever its probes meet ahead or below (Avoid). It moves by writing its placement.
class HelicopterBehaviourF : public Behaviour {
  SKY_COMPONENT(HelicopterBehaviourF)
 public:
  static constexpr float kAheadProbe = 50;
  static constexpr float kBelowProbe = 25;
  static constexpr float kRightProbe = 40;

  Ref<SceneObject> Target;  // the scene object named "Player" when empty on the first frame
  float moveSpeed = 10;
  float angularSpeed = 0.3f;  // blend rate of the nose toward the target, per second
  Vec3 deltaPos1;             // horizontal offset to the target
  float distY = 0;            // horizontal distance to the target
  float angle = 0;            // degrees between the nose and deltaPos1
  float turnTime = 4;         // seconds Avoid lasts after the last obstacle ahead
  float initTurnTime = 0;
  float idleTime = 10;  // seconds of straight flight after a break-away
  float initIdleTime = 0;
  float UDSpeed = 3;  // speed of the vertical separation
  Ref<SceneObject> myTransform;
  Ref<ShootGuideMissile> sgm;
  HeliState heliState = HeliState::Attack;
  RaycastHit hit;   // the ahead and below probes
  RaycastHit hit1;  // the right probe

  void Start() override;
  void Update() override;

 private:
  void Attack();
  void Idle();
  void Turn();
  void Avoid();

  void SetShootable(bool allowed);
  // Climbs away from a target less than 20 below, sinks away from one less than 20 above.
  void VerticalSeparation();
  bool Probe(Vec3 direction, float length, RaycastHit& into) const;
  // The ahead, then the below probe; on a hit the frame ends there, and an obstacle (anything
  // but a projectile) sends the pilot into Avoid. Returns true when both were clear.
  bool ProbesClear();
  void FlyStraight();
  void Yaw(float degrees);
  static bool IsProjectile(const RaycastHit& h);
};

// Scene files give the state as its number or its name.
template <>
struct FieldTraits<HeliState> {
  static std::string Name() { return "helicopter state"; }
  static FieldError Assign(HeliState& f, const Value& v, LoadContext&);
  static Value Read(const HeliState& f) { return static_cast<int>(f); }
};

}  // namespace sky
