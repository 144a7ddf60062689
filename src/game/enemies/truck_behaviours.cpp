/*
 * Runs a truck's patrol and switches its dust. Start fills the references left empty and picks the
 * nearest route point. From then on Update decides frame by frame, testing the references, then
 * the player's distance, then the way ahead, before PatrolStep gets the point and direction held
 * in the fields.
 */
#include "game/enemies/truck_behaviours.h"

#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

void TruckBehaviours::Describe(TypeInfo<TruckBehaviours>& t) {
  t.Field("player", &TruckBehaviours::player)
      .Field("dustTrans", &TruckBehaviours::dustTrans)
      .Field("patrolRoute", &TruckBehaviours::patrolRoute)
      .Field("patrolPointRadius", &TruckBehaviours::patrolPointRadius)
      .Field("moveSpeed", &TruckBehaviours::moveSpeed)
      .Field("angularSpeed", &TruckBehaviours::angularSpeed)
      .Field("character", &TruckBehaviours::character)
      .Field("nextPatrolPoint", &TruckBehaviours::nextPatrolPoint)
      .Field("patrolDirection", &TruckBehaviours::patrolDirection)
      .Field("moveMode", &TruckBehaviours::moveMode);
}

void TruckBehaviours::Start() {
  character = &gameObject();
  // A reference that is already set wins; an empty one is looked up by name.
  if (!player) player = FindObject("Player");
  if (!dustTrans) dustTrans = transform().Find("TireDust");
  PatrolRoute* route = patrolRoute.get();
  if (!route) return;
  // A truck without a parent registers itself with the route.
  SceneObject* parent = transform().parent();
  route->Register(parent ? parent : &gameObject());
  // Replaces whatever point the field held, so that the patrol begins near where the truck stands.
  nextPatrolPoint = route->GetClosestPatrolPoint(transform().position());
}

void TruckBehaviours::ShowDust(bool on) {
  SceneObject* dust = dustTrans.get();
  if (!dust) return;
  // Dust is drawn by a particle emitter, or by a model for a plume that is only a shape.
  Component* look = dust->GetComponent<ParticleEmitter>();
  if (!look) look = dust->GetComponent<Renderer>();
  // SetEnabled is called on a change only, although Update asks for dust again and again.
  if (look && look->enabled() != on) look->SetEnabled(on);
}

bool TruckBehaviours::Blocked() const {
  // The truck's own body is not in its way.
  const Transform& me = transform();
  const SceneObject& self = gameObject();
  return Physics::RaycastFirst(me.position() + me.up(), me.forward(), nullptr, kLookAhead,
                               [&self](const Collider& c) {
                                 return !c.transform().IsChildOf(self);
                               });
}

void TruckBehaviours::Update() {
  const PatrolRoute* route = patrolRoute.get();
  const SceneObject* target = player.get();
  // An empty route stops here too, so PatrolStep is not given one.
  if (!route || route->count() == 0 || !target) return;
  Transform& me = transform();
  // The limit is still inside the range: at exactly 600 units the truck goes on.
  if (Distance(me.position(), target->transform().position()) > kWakeDistance) {
    ShowDust(false);
    return;
  }
  if (moveMode && Blocked()) return;
  ShowDust(true);
  PatrolStep(me, route, {nextPatrolPoint, patrolDirection}, patrolPointRadius, moveSpeed,
             angularSpeed);
}

}  // namespace sky
