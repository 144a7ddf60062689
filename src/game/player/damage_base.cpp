/*
 * Registers the shared projectile fields by name; Damage takes in this list through t.Base and
 * adds its own fields.
 */
#include "game/player/damage_base.h"

#include "platform/reflect.h"

namespace sky {

void DamageBase::Describe(TypeInfo<DamageBase>& t) {
  t.Field("Effect", &DamageBase::Effect)
      .Field("waterEffecet", &DamageBase::waterEffecet)
      .Field("LifeTimeEffect", &DamageBase::LifeTimeEffect)
      .Field("Owner", &DamageBase::Owner)
      .Field("Damage", &DamageBase::Damage)
      .Field("Damage1", &DamageBase::Damage1);
}

}  // namespace sky
