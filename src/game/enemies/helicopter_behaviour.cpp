/*
 * Decides by distance whether the helicopter waits, patrols or hands over to HelicopterBehaviourF
 * on the same object. Start joins the route and finds the target, and Update passes the route
 * position held in nextPatrolPoint and patrolDirection to PatrolStep, which does the moving.
 */
#include "game/enemies/helicopter_behaviour.h"

#include "game/enemies/helicopter_behaviour_f.h"
#include "game/enemies/patrol_route.h"
#include "platform/reflect.h"

namespace sky {

void HelicopterBehaviour::Describe(TypeInfo<HelicopterBehaviour>& t) {
  t.Field("Target", &HelicopterBehaviour::Target)
      .Field("patrolRoute", &HelicopterBehaviour::patrolRoute)
      .Field("patrolPointRadius", &HelicopterBehaviour::patrolPointRadius)
      .Field("moveSpeed", &HelicopterBehaviour::moveSpeed)
      .Field("angularSpeed", &HelicopterBehaviour::angularSpeed)
      .Field("character", &HelicopterBehaviour::character)
      .Field("nextPatrolPoint", &HelicopterBehaviour::nextPatrolPoint)
      .Field("patrolDirection", &HelicopterBehaviour::patrolDirection);
}

void HelicopterBehaviour::Start() {
  character = &gameObject();
  // Patrolling helicopters are placed under a parent object, which is what joins the route; one
  // placed without a parent joins as itself, and one without a route simply waits.
  if (PatrolRoute* route = patrolRoute.get()) {
    SceneObject* parent = transform().parent();
    route->Register(parent ? parent : &gameObject());
  }
  if (!Target) Target = FindObject("Player");
}

void HelicopterBehaviour::Update() {
  const PatrolRoute* route = patrolRoute.get();
  const SceneObject* target = Target.get();
  // A route with no registered members counts as no route, and the helicopter stays where it is.
  if (!route || route->count() == 0 || !target) return;
  const float apart = Distance(transform().position(), target->transform().position());
  if (apart > kWakeDistance) return;
  // There is no return in this branch, so one more patrol step runs in the frame of the handover.
  // The patrol switches off even when no attack pilot is found.
  if (apart < kAttackDistance) {
    if (HelicopterBehaviourF* pilot = GetComponent<HelicopterBehaviourF>()) pilot->SetEnabled(true);
    SetEnabled(false);
  }
  PatrolStep(transform(), route, {nextPatrolPoint, patrolDirection}, patrolPointRadius, moveSpeed,
             angularSpeed);
}

}  // namespace sky
