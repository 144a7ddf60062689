/*
 * Forwards by message name, so callers need not know which behaviour handles the amount.
 */
#include "game/player/damage_control.h"

#include "platform/reflect.h"

namespace sky {

void DamageControl::Describe(TypeInfo<DamageControl>& t) {
  t.Method("ApplyDamage", &DamageControl::ApplyDamage);
}

void DamageControl::ApplyDamage(int damage) {
  gameObject().SendMessage("SetDamage", damage);
}

}  // namespace sky
