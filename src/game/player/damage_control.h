#pragma once

#include "platform/scene.h"

namespace sky {

// The damage relay of a ship, building or ground unit: passes each amount on to the unit's own
// behaviours as the message "SetDamage".
class DamageControl : public Behaviour {
  SKY_COMPONENT(DamageControl)
 public:
  void ApplyDamage(int damage);
};

}  // namespace sky
