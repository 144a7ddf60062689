/*
 * Holds the points of a route and moves units along it. GetClosestPatrolPoint chooses where a unit
 * joins and refreshes the cached positions; PatrolStep then reads those through PointPosition, so
 * a point that moves later is followed only after another such refresh. Index and direction belong
 * to the unit, which lets several share one route.
 */
#include "game/enemies/patrol_route.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kDoublingBack = 120;  // degrees

}  // namespace

void PatrolRoute::Describe(TypeInfo<PatrolRoute>& t) {
  t.Field("pingPong", &PatrolRoute::pingPong)
      .Field("patrolPoints", &PatrolRoute::patrolPoints)
      .Field("activePatrollers", &PatrolRoute::activePatrollers)
      .Method("Register", &PatrolRoute::Register)
      .ContentCheck(&PatrolRoute::ContentFault);
}

std::optional<std::string> PatrolRoute::ContentFault() const {
  if (patrolPoints.empty()) return "no patrolPoints: every unit on this route would stand idle";
  return std::nullopt;
}

void PatrolRoute::Register(SceneObject* go) {
  activePatrollers.emplace_back(go);
}

Vec3 PatrolRoute::PointPosition(int i) const {
  const PatrolPoint* p = patrolPoints[static_cast<size_t>(i)].get();
  return p ? p->position : Vec3::zero();
}

int PatrolRoute::GetClosestPatrolPoint(Vec3 pos) {
  const int n = count();
  if (n == 0) return 0;
  int closest = 0;
  float best = Mathf::Infinity;
  for (int i = 0; i < n; ++i) {
    PatrolPoint* p = patrolPoints[static_cast<size_t>(i)].get();
    if (p) p->position = p->transform().position();
    const float d = SqrLength(PointPosition(i) - pos);
    if (d < best) {
      best = d;
      closest = i;
    }
  }
  // The last ping-pong point has no successor to skip to; in a loop the modulo wraps index 3 of 4
  // to 0.
  if (pingPong && closest >= n - 1) return closest;
  const int next = (closest + 1) % n;
  // Both vectors point along the travel: for a unit already past the closest point, toward opposes
  // along and the angle nears 180.
  const Vec3 along = PointPosition(next) - PointPosition(closest);
  const Vec3 toward = PointPosition(closest) - pos;
  return Angle(along, toward) > kDoublingBack ? next : closest;
}

void PatrolStep(Transform& unit, const PatrolRoute* route, PatrolState state,
                float patrolPointRadius, float moveSpeed, float angularSpeed) {
  if (!route || route->count() == 0) return;
  const int n = route->count();
  // A unit whose index was set from outside the route's length starts over.
  if (state.nextPatrolPoint < 0 || state.nextPatrolPoint >= n) state.nextPatrolPoint = 0;
  const Vec3 delta = route->PointPosition(state.nextPatrolPoint) - unit.position();
  if (SqrLength(delta) < patrolPointRadius * patrolPointRadius) {
    state.nextPatrolPoint += state.patrolDirection;
    // Leaving point 0 backwards gives -1, so the unit heads for 1, going forward again.
    if (state.nextPatrolPoint < 0) {
      state.nextPatrolPoint = 1;
      state.patrolDirection = 1;
    } else if (state.nextPatrolPoint >= n) {
      if (route->pingPong) {
        // With 4 points, stepping past 3 gives 4; the unit turns round and heads for 2.
        state.patrolDirection = -1;
        state.nextPatrolPoint = n - 2;
      } else {
        state.nextPatrolPoint = 0;
      }
    }
    // A ping-pong route of one point has nowhere to turn back to: it stays on that point.
    if (state.nextPatrolPoint < 0 || state.nextPatrolPoint >= n) state.nextPatrolPoint = 0;
  }
  const float dt = Time::deltaTime();
  // A zero delta gives no direction to look in; the unit keeps its heading and still moves forward
  // below.
  if (SqrLength(delta) > 0)
    unit.SetRotation(
        Lerp(unit.rotation(), Quat::LookRotation(Normalized(delta)), dt * angularSpeed));
  unit.SetPosition(unit.position() + unit.forward() * (dt * moveSpeed));
}

}  // namespace sky
