/*
 * Copies its values into the PlayerControl found by GetComponentInParent each time it is enabled,
 * so the model enabled last decides the handling; with no pilot found, nothing changes.
 */
#include "game/player/heli_handling.h"

#include "game/player/player_control.h"
#include "platform/reflect.h"

namespace sky {

void HeliHandling::OnEnable() {
  auto* pilot = gameObject().GetComponentInParent<PlayerControl>();
  if (!pilot) return;
  pilot->turnSpeed = turnSpeed;
  pilot->maxTurnLean = maxTurnLean;
  pilot->forwardForce = forwardForce;
}

void HeliHandling::Describe(TypeInfo<HeliHandling>& t) {
  t.Field("turnSpeed", &HeliHandling::turnSpeed)
      .Field("maxTurnLean", &HeliHandling::maxTurnLean)
      .Field("forwardForce", &HeliHandling::forwardForce);
}

}  // namespace sky
