#pragma once

#include "platform/scene.h"

namespace sky {

// A short-lived splash: its object goes one second after it starts running.
class waterparticletime : public Behaviour {
  SKY_COMPONENT(waterparticletime)
 public:
  void Update() override;
};

}  // namespace sky
