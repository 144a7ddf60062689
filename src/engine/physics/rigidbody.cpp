/*
 * Forwards body calls to the physics world of the PhysicsSystem that system_ points to, where
 * BodyOf finds the matching body. While system_ is null, getters return zero or false and the
 * force, velocity and sleep calls do nothing. MovePosition and MoveRotation differ: they store a
 * target in the component and then tell the system that the body changed.
 */
#include "engine/physics/physics_system.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {
namespace {

// The switch has no default, so a compiler can warn when a new ForceMode lacks a case; a value
// outside the enum falls through to Force.
bullet::ForceMode ToBullet(ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      return bullet::ForceMode::Force;
    case ForceMode::Acceleration:
      return bullet::ForceMode::Acceleration;
    case ForceMode::Impulse:
      return bullet::ForceMode::Impulse;
    case ForceMode::VelocityChange:
      return bullet::ForceMode::VelocityChange;
  }
  return bullet::ForceMode::Force;
}

}  // namespace

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("freezePositionX", &Rigidbody::freezePositionX)
      .Field("freezePositionY", &Rigidbody::freezePositionY)
      .Field("freezePositionZ", &Rigidbody::freezePositionZ)
      .Field("freezeRotationX", &Rigidbody::freezeRotationX)
      .Field("freezeRotationY", &Rigidbody::freezeRotationY)
      .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
      .Field("continuous", &Rigidbody::continuous);
}

// Without a PhysicsSystem the body is simply not added, and enabling still succeeds.
void Rigidbody::OnEnable() {
  if (PhysicsSystem* physics = PhysicsSystem::Find()) physics->AddBody(*this);
}

// Goes through system_ rather than Find(), so the body leaves the system it belongs to, and a body
// that was never added is left alone.
void Rigidbody::OnDisable() {
  if (system_) system_->RemoveBody(*this);
}

Vec3 Rigidbody::velocity() const {
  return system_ ? system_->world().GetVelocity(system_->BodyOf(*this)) : Vec3{};
}

// A velocity set while system_ is null is dropped, not kept for later.
void Rigidbody::SetVelocity(Vec3 velocity) {
  if (system_) system_->world().SetVelocity(system_->BodyOf(*this), velocity);
}

Vec3 Rigidbody::angularVelocity() const {
  return system_ ? system_->world().GetAngularVelocity(system_->BodyOf(*this)) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
  if (system_) system_->world().SetAngularVelocity(system_->BodyOf(*this), radiansPerSecond);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (system_) system_->world().AddForce(system_->BodyOf(*this), force, ToBullet(mode));
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
  if (system_) system_->world().AddRelativeForce(system_->BodyOf(*this), force, ToBullet(mode));
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (system_) system_->world().AddTorque(system_->BodyOf(*this), torque, ToBullet(mode));
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  if (system_) system_->world().AddRelativeTorque(system_->BodyOf(*this), torque, ToBullet(mode));
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // Checked first because Sync() below already needs the system.
  if (!system_) return;
  // The blast reaches the body's shapes, which must be the ones it has now.
  system_->Sync();
  system_->world().AddExplosionForce(system_->BodyOf(*this), force, centre, radius, upwardsModifier,
                                     ToBullet(mode));
}

void Rigidbody::Sleep() {
  if (system_) system_->world().Sleep(system_->BodyOf(*this));
}

void Rigidbody::WakeUp() {
  if (system_) system_->world().WakeUp(system_->BodyOf(*this));
}

bool Rigidbody::IsSleeping() const {
  return system_ && system_->world().IsSleeping(system_->BodyOf(*this));
}

// The target is stored even when system_ is null; a second call replaces the first target rather
// than adding to it.
void Rigidbody::MovePosition(Vec3 position) {
  movePosition_ = position;
  if (system_) system_->Touch(*this);
}

// Keeps its target apart from the position's, so either can be set without the other.
void Rigidbody::MoveRotation(Quat rotation) {
  moveRotation_ = rotation;
  if (system_) system_->Touch(*this);
}

}  // namespace sky
