/*
 * Drives a tank round its route while the player is farther off than kHaltDistance. Each frame
 * turns and moves it toward point Count, then advances Count, and last sets MoveToward for the
 * next frame. The route's pingPong is not consulted: the tank loops.
 */
#include "game/enemies/tank_behaviour.h"

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void TankBehaviour::Describe(TypeInfo<TankBehaviour>& t) {
  t.Field("player", &TankBehaviour::player)
      .Field("patrolRoute", &TankBehaviour::patrolRoute)
      .Field("Distence", &TankBehaviour::Distence)
      .Field("Speed", &TankBehaviour::Speed)
      .Field("Count", &TankBehaviour::Count)
      .Field("MoveToward", &TankBehaviour::MoveToward);
}

void TankBehaviour::Start() {
  if (!player) player = FindObject("Player");
}

void TankBehaviour::Update() {
  const PatrolRoute* route = patrolRoute.get();
  const int n = route ? route->count() : 0;
  if (MoveToward && n == 0 && !warned_) {
    warned_ = true;
    LogWarning("TankBehaviour on \"" + gameObject().name() +
               "\": its patrol route has no points; the tank stands");
  }
  if (MoveToward && n > 0) {
    if (Count < 0 || Count >= n) Count = 0;
    Transform& me = transform();
    const float dt = Time::deltaTime();
    if (const PatrolPoint* p = route->patrolPoints[static_cast<size_t>(Count)].get()) {
      const Vec3 toward = p->transform().position() - me.position();
      if (SqrLength(toward) > 0)
        me.SetRotation(Slerp(me.rotation(), Quat::LookRotation(toward), dt));
    }
    // The tank moves straight at the point whatever its heading, and MoveTowards stops it there
    // instead of overshooting.
    me.SetPosition(MoveTowards(me.position(), route->PointPosition(Count),
                               static_cast<float>(Speed) * dt));
    const float radius = static_cast<float>(Distence);
    // With 4 points Count runs from 0 to 3 and the second test wraps it to 0, even in the frame it
    // became 3 if that point is also within the radius.
    if (Distance(me.position(), route->PointPosition(Count)) <= radius && Count < n - 1) ++Count;
    if (Distance(me.position(), route->PointPosition(Count)) <= radius && Count == n - 1) Count = 0;
  }
  // With no player MoveToward keeps its last value.
  if (const SceneObject* target = player.get())
    MoveToward = Distance(transform().position(), target->transform().position()) > kHaltDistance;
}

}  // namespace sky
