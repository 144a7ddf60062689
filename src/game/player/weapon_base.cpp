/*
 * Publishes the fields shared by weapons and projectiles to the reflection layer; a derived class
 * picks them up by naming WeaponBase as its base.
 */
#include "game/player/weapon_base.h"

#include "platform/reflect.h"

namespace sky {

void WeaponBase::Describe(TypeInfo<WeaponBase>& t) {
  t.Field("Owner", &WeaponBase::Owner)
      .Field("Target", &WeaponBase::Target)
      .Field("TargetTag", &WeaponBase::TargetTag)
      .Field("RigidbodyProjectile", &WeaponBase::RigidbodyProjectile)
      .Field("TorqueSpeedAxis", &WeaponBase::TorqueSpeedAxis)
      .Field("TorqueObject", &WeaponBase::TorqueObject);
}

}  // namespace sky
