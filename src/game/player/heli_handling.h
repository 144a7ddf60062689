#pragma once

#include "platform/scene.h"

namespace sky {

// How one helicopter of the hangar flies. Its model object carries it; when the mission switches
// that model on, the gunship's flight control takes these values.
class HeliHandling : public Behaviour {
  SKY_COMPONENT(HeliHandling)
 public:
  float turnSpeed = 2.5f;
  float maxTurnLean = 50;
  float forwardForce = 1620;

  void OnEnable() override;
};

}  // namespace sky
