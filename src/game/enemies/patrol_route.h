#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/enemies/patrol_point.h"
#include "platform/scene.h"

namespace sky {

// A route of patrol points in order: a loop (after the last point comes the first) or, with
// pingPong, back and forth. Ships, trucks and helicopters steer along it with one shared step.
class PatrolRoute : public Behaviour {
  SKY_COMPONENT(PatrolRoute)
 public:
  bool pingPong = false;
  std::vector<Ref<PatrolPoint>> patrolPoints;
  std::vector<Ref<SceneObject>> activePatrollers;

  // Records a unit that patrols this route.
  void Register(SceneObject* go);
  // Refreshes every point's position and returns where a unit standing at `pos` joins: the
  // closest point (the earlier on a tie), or the one after it when heading for the closest would
  // mean doubling back by more than 120 degrees. An empty route returns 0.
  int GetClosestPatrolPoint(Vec3 pos);
  int count() const { return static_cast<int>(patrolPoints.size()); }
  // The cached position of point i; a point whose object is gone counts as standing at the origin.
  Vec3 PointPosition(int i) const;
  // A route without points, or nothing. Content that gives one is refused when it is read; a
  // route built another way leaves its units idle.
  std::optional<std::string> ContentFault() const;
};

// What a unit keeps of its way along a route.
struct PatrolState {
  int& nextPatrolPoint;
  int& patrolDirection;
};

// One frame of route following: arrive (strictly inside the radius, height included) and move
// on to the next index by the route's end rule, bend the heading toward the point just tested
// by `angularSpeed` per second, then go forward along the nose at `moveSpeed`.
void PatrolStep(Transform& unit, const PatrolRoute* route, PatrolState state,
                float patrolPointRadius, float moveSpeed, float angularSpeed);

}  // namespace sky
