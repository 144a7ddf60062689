#pragma once

#include "platform/scene.h"

namespace sky {

// Removes its object a while after its first frame.
class DeadTime : public Behaviour {
  SKY_COMPONENT(DeadTime)
 public:
  float LifeTime = 3;

  void Start() override;
};

}  // namespace sky
