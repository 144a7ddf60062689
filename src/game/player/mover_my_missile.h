#pragma once

#include "game/player/missile_mover.h"

namespace sky {

// The gunship's guided missile: it homes on the lock its launcher hands over (aiming two units
// above the target along the target's own up axis) and, as a seeker, finds a target itself
// when it has none.
class MoverMYMissile : public MissileMover {
  SKY_COMPONENT(MoverMYMissile)
 public:
  void FixedUpdate() override;
  void Update() override;
};

}  // namespace sky
