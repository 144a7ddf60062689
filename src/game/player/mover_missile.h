#pragma once

#include "game/player/missile_mover.h"

namespace sky {

// An unguided rocket: straight along its nose at a steady speed with jitter, no spin, and a
// burst half a second before its lifetime ends.
class MoverMissile : public MissileMover {
  SKY_COMPONENT(MoverMissile)
 public:
  void FixedUpdate() override;
  void Update() override;
};

}  // namespace sky
