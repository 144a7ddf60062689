#pragma once

#include "platform/scene.h"

namespace sky {

class PatrolRoute;

// The patrol stage of an enemy helicopter or drone placed on a route: it hangs where it is while
// the gunship is farther than 600 units, flies its route while the gunship is between 300 and 600
// away, and once the gunship is closer than 300 switches on the attack pilot (which starts off in
// such a helicopter) and switches itself off for good. It moves by writing its placement.
class HelicopterBehaviour : public Behaviour {
  SKY_COMPONENT(HelicopterBehaviour)
 public:
  static constexpr float kWakeDistance = 600;
  static constexpr float kAttackDistance = 300;

  Ref<SceneObject> Target;  // the scene object named "Player" when empty on the first frame
  Ref<PatrolRoute> patrolRoute;
  float patrolPointRadius = 0.5f;
  float moveSpeed = 10;
  float angularSpeed = 0.3f;  // blend rate of the heading toward the next point, per second
  Ref<SceneObject> character;
  int nextPatrolPoint = 0;  // it always heads for point 0 first
  int patrolDirection = 1;

  void Start() override;
  void Update() override;
};

}  // namespace sky
