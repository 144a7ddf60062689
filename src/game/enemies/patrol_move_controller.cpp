/*
 * Hands all steering to the shared PatrolStep: Start picks the joining point, and Update gives
 * each frame's step the unit's index, direction and speeds.
 */
#include "game/enemies/patrol_move_controller.h"
#include "platform/reflect.h"

namespace sky {

void PatrolMoveController::Describe(TypeInfo<PatrolMoveController>& t) {
  t.Field("patrolRoute", &PatrolMoveController::patrolRoute)
      .Field("patrolPointRadius", &PatrolMoveController::patrolPointRadius)
      .Field("moveSpeed", &PatrolMoveController::moveSpeed)
      .Field("angularSpeed", &PatrolMoveController::angularSpeed)
      .Field("character", &PatrolMoveController::character)
      .Field("nextPatrolPoint", &PatrolMoveController::nextPatrolPoint)
      .Field("patrolDirection", &PatrolMoveController::patrolDirection);
}

void PatrolMoveController::Start() {
  character = &gameObject();
  PatrolRoute* route = patrolRoute.get();
  if (!route) return;
  SceneObject* parent = transform().parent();
  // The parent, if there is one, is recorded as the patroller, though it is this object that
  // moves.
  route->Register(parent ? parent : &gameObject());
  nextPatrolPoint = route->GetClosestPatrolPoint(transform().position());
}

void PatrolMoveController::Update() {
  // PatrolState holds references, so the step advances these two fields in place; without a route
  // it returns before moving the unit.
  PatrolStep(transform(), patrolRoute.get(), {nextPatrolPoint, patrolDirection}, patrolPointRadius,
             moveSpeed, angularSpeed);
}

}  // namespace sky
