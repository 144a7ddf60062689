#pragma once

#include "platform/scene.h"

namespace sky {

// One point of a patrol route. It remembers where its object stood when it was created; the
// route refreshes that when a unit asks where to join.
class PatrolPoint : public Behaviour {
  SKY_COMPONENT(PatrolPoint)
 public:
  Vec3 position;

  void Awake() override;
};

}  // namespace sky
