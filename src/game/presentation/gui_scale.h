#pragma once

#include "platform/scene.h"

namespace sky {

// Holds two numbers for the scenes; no rule reads them.
class GuiScale : public Behaviour {
  SKY_COMPONENT(GuiScale)
 public:
  int idx = 0;
  int fsize = 0;
};

}  // namespace sky
