/*
 * Moves a jet once per physics step from values its pilot sets. In normal flight Steer smooths
 * PositionTarget into positionTarget and turns the nose, then FixedUpdate blends the body's
 * velocity toward the new forward direction. Straight mode skips all of that and writes the
 * position directly. Start has to find the rigid body first, since normal flight does nothing
 * without it.
 */
#include "game/enemies/flight_system.h"

#include "game/player/weapon_controller.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kVelocityBlend = 10;  // per second, of the body's velocity toward the wanted one
constexpr float kSpeedUpBlend = 10;   // per second, of the boost toward SpeedMax

}  // namespace

void FlightSystem::Describe(TypeInfo<FlightSystem>& t) {
  t.Field("Speed", &FlightSystem::Speed)
      .Field("SpeedMax", &FlightSystem::SpeedMax)
      .Field("MoveSpeed", &FlightSystem::MoveSpeed)
      .Field("RotationSpeed", &FlightSystem::RotationSpeed)
      .Field("DampingTarget", &FlightSystem::DampingTarget)
      .Field("Sangsung", &FlightSystem::Sangsung)
      .Field("FollowTarget", &FlightSystem::FollowTarget)
      .Field("PositionTarget", &FlightSystem::PositionTarget)
      .Field("WeaponControl", &FlightSystem::WeaponControl)
      .Field("positionTarget", &FlightSystem::positionTarget)
      .Field("mainRot", &FlightSystem::mainRot)
      .Field("rely", &FlightSystem::rely)
      .Field("relx", &FlightSystem::relx)
      .Field("myTransform", &FlightSystem::myTransform)
      .Field("myRigidbody", &FlightSystem::myRigidbody)
      .Method("SpeedUp", &FlightSystem::SpeedUp);
}

void FlightSystem::Start() {
  WeaponControl = GetComponent<WeaponController>();
  myRigidbody = GetComponent<Rigidbody>();
  myTransform = &gameObject();
}

void FlightSystem::SpeedUp() {
  // With the defaults and a 0.02 second step the blend is 0.2, so a boost of 100 becomes 280.
  MoveSpeed = Mathf::Lerp(MoveSpeed, SpeedMax, kSpeedUpBlend * Time::deltaTime());
}

void FlightSystem::FixedUpdate() {
  const float dt = Time::deltaTime();
  Rigidbody* body = myRigidbody.get();
  if (Sangsung) {
    // Sleeping keeps the physics velocity from adding to the direct move below.
    if (body) body->Sleep();
    transform().Translate(transform().forward() * (kStraightSpeed * dt), Space::World);
    // Leaving here also skips the fade, so the boost is kept until normal flight resumes.
    return;
  }
  if (!body) return;
  body->WakeUp();
  Vec3 wanted;
  if (FollowTarget) {
    Steer();
    wanted = transform().forward() * (Speed + MoveSpeed);
  }
  // Without FollowTarget the wanted velocity keeps its initial value, so the jet slows instead of
  // stopping dead.
  body->SetVelocity(Lerp(body->velocity(), wanted, dt * kVelocityBlend));
  // The boost fades toward Speed rather than zero: with the defaults the total falls from 150
  // toward 100.
  MoveSpeed = Mathf::Lerp(MoveSpeed, Speed, dt);
}

void FlightSystem::Steer() {
  const float dt = Time::deltaTime();
  Transform& t = transform();
  positionTarget = Lerp(positionTarget, PositionTarget, dt * DampingTarget);
  // Normalizing keeps the components within -1 and 1, which makes rely and relx the largest angles
  // added in a step.
  const Vec3 rel = Normalized(t.InverseTransformPoint(positionTarget));
  mainRot = Quat::LookRotation(positionTarget - t.position());
  // The body's rotation is its object's: writing the placement turns the body with it.
  const Quat heading = Lerp(t.rotation(), mainRot, dt * RotationSpeed);
  // The offset is applied in the jet's own axes after the blend. A point with rel.x of 0.5 and
  // relx of 10 adds a roll of -5 degrees.
  t.SetRotation(heading * Quat::Euler(-rel.y * rely, 0, -rel.x * relx));
}

}  // namespace sky
