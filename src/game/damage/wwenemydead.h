#pragma once

#include "platform/scene.h"

namespace sky {

// The fall of an air unit's wreck: from the moment it is spawned it tips its nose down toward
// 60 degrees and flies on along its nose at 20 units per second.
class wwenemydead : public Behaviour {
  SKY_COMPONENT(wwenemydead)
 public:
  float b = 0;  // current pitch in degrees (nose down is positive)
  float c = 0;  // grows by 50 per second

  void Update() override;
};

}  // namespace sky
