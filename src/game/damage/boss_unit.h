#pragma once

#include <string>

#include "platform/scene.h"

namespace sky {

// Marks the centrepiece of a boss fight: a unit built from the usual behaviours, only larger,
// whose health the HUD shows in the boss bar under its title.
class BossUnit : public Behaviour {
  SKY_COMPONENT(BossUnit)
 public:
  std::string title;  // "HORNET QUEEN"
};

}  // namespace sky
