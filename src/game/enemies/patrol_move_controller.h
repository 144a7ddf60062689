#pragma once

#include "game/enemies/patrol_route.h"
#include "platform/scene.h"

namespace sky {

// Steers its unit (a ship, a boat) along a patrol route at a steady speed, curving through the
// points. It joins the route at the point the route picks for where it stands.
class PatrolMoveController : public Behaviour {
  SKY_COMPONENT(PatrolMoveController)
 public:
  Ref<PatrolRoute> patrolRoute;
  float patrolPointRadius = 0.5f;
  float moveSpeed = 10;
  float angularSpeed = 0.3f;
  Ref<SceneObject> character;
  int nextPatrolPoint = 0;
  int patrolDirection = 1;

  void Start() override;
  void Update() override;
};

}  // namespace sky
