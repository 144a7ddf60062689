#pragma once

#include "platform/scene.h"

namespace sky {

// Where a mission's or a boss fight's enemies are: a circle round its object, which the radar
// draws as a ring while the fight's content is switched on. It only shows the way; nothing stops
// the gunship from flying out of it.
class FightArea : public Behaviour {
  SKY_COMPONENT(FightArea)
 public:
  float radius = 600;  // metres

  // The area of the fight under way: the first one switched on, or null.
  static const FightArea* Current();
};

}  // namespace sky
