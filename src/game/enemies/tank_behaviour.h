#pragma once

#include "game/enemies/patrol_route.h"
#include "platform/scene.h"

namespace sky {

// Drives a tank round its route in a closed loop, always from point 0, while the player is more
// than 300 units away; it halts once he comes closer, so that its turret can fight. A route
// without points leaves the tank idle.
class TankBehaviour : public Behaviour {
  SKY_COMPONENT(TankBehaviour)
 public:
  static constexpr float kHaltDistance = 300;

  Ref<SceneObject> player;
  Ref<PatrolRoute> patrolRoute;
  int Distence = 0;  // arrival radius
  int Speed = 0;     // units per second
  int Count = 0;     // the point it drives to
  bool MoveToward = false;

  void Start() override;
  void Update() override;

 private:
  bool warned_ = false;
};

}  // namespace sky
