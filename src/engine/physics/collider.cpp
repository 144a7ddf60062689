/*
 * Forwards a collider's life-cycle and change hooks to the physics system it has joined, which
 * keeps the records.
 */
#include "engine/physics/physics_system.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky {

void Collider::Describe(TypeInfo<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger);
}

Rigidbody* Collider::attachedRigidbody() const {
  return system_ ? system_->AttachedBody(*this) : nullptr;
}

void Collider::OnEnable() {
  if (PhysicsSystem* physics = PhysicsSystem::Find()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  if (system_) system_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  // Uses Find instead of system_, because RemoveCollider clears system_ and ignored pairs must
  // still be forgotten after that.
  if (PhysicsSystem* physics = PhysicsSystem::Find()) physics->ForgetCollider(*this);
}

void Collider::Changed() {
  if (system_) system_->Touch(*this);
}

void Collider::OnParentChanged() {
  if (system_) system_->Reattach(*this);
}

}  // namespace sky
