#pragma once

#include "game/player/missile_mover.h"

namespace sky {

// The enemies' guided missile: it chases the gunship from its first frame, aiming at a point
// two units above it and three units toward world +z.
class MoverGuideMissile : public MissileMover {
  SKY_COMPONENT(MoverGuideMissile)
 public:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
};

}  // namespace sky
