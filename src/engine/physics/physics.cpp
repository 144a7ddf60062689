/*
 * Gives game code free functions over the current runtime's physics system. Calls that need the
 * system look it up through Require, and without one they return an empty or default result, or do
 * nothing. Queries go to the system's own methods, while layer and gravity settings go straight to
 * its simulated world.
 */
#include "platform/physics.h"

#include "engine/physics/physics_system.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace sky {
namespace {

// The physics of the current runtime; without one, says so once per runtime.
PhysicsSystem* Require(const char* what) {
  PhysicsSystem* physics = PhysicsSystem::Find();
  static const Runtime* warned = nullptr;
  const Runtime* current = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
  // Only the last runtime warned about is remembered. With no runtime at all, current is null and
  // equals the initial warned, so nothing is logged then.
  if (!physics && warned != current) {
    warned = current;
    LogWarning(std::string("Physics::") + what + ": no physics system is installed in this run");
  }
  return physics;
}

uint32_t Mask(int layerMask) {
  return static_cast<uint32_t>(layerMask);
}

}  // namespace

namespace Physics {

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
             bool includeTriggers) {
  PhysicsSystem* physics = Require("Raycast");
  if (!physics) return false;
  auto found = physics->Raycast(origin, direction, maxDistance, Mask(layerMask), includeTriggers);
  // hit may be null when only the yes or no matters; on a miss its contents stay as they were.
  if (found && hit) *hit = *found;
  return found.has_value();
}

std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                   bool includeTriggers) {
  PhysicsSystem* physics = Require("RaycastAll");
  if (!physics) return {};
  return physics->RaycastAll(origin, direction, maxDistance, Mask(layerMask), includeTriggers);
}

bool RaycastFirst(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                  const std::function<bool(const Collider&)>& accept, int layerMask,
                  bool includeTriggers) {
  PhysicsSystem* physics = Require("RaycastFirst");
  if (!physics) return false;
  auto found = physics->RaycastFirst(origin, direction, maxDistance, Mask(layerMask),
                                     includeTriggers, accept);
  if (found && hit) *hit = *found;
  return found.has_value();
}

int DefaultRaycastLayers() {
  const int ignored = Layers::NameToLayer("Ignore Raycast");
  // Layer 2, for example, clears bit 2 of the mask. A negative index can't be shifted, so the mask
  // is then left whole.
  return ignored >= 0 ? kAllLayers & ~(1 << ignored) : kAllLayers;
}

bool Linecast(Vec3 from, Vec3 to, RaycastHit* hit, int layerMask) {
  // From (1, 0, 0) to (4, 4, 0) the direction is (3, 4, 0), passed on without normalising, and the
  // reach is 5. Triggers count as hits.
  return Raycast(from, to - from, hit, Length(to - from), layerMask, true);
}

std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask) {
  PhysicsSystem* physics = Require("OverlapSphere");
  if (!physics) return {};
  return physics->OverlapSphere(centre, radius, Mask(layerMask));
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (PhysicsSystem* physics = Require("IgnoreCollision")) physics->IgnoreCollision(a, b, ignore);
}

void SetLayersCollide(int layerA, int layerB, bool collide) {
  if (PhysicsSystem* physics = Require("SetLayersCollide"))
    physics->world().SetLayersCollide(layerA, layerB, collide);
}

Vec3 gravity() {
  PhysicsSystem* physics = Require("gravity");
  return physics ? physics->world().Gravity() : Vec3{0, -9.81f, 0};
}

void SetGravity(Vec3 gravity) {
  if (PhysicsSystem* physics = Require("SetGravity")) physics->world().SetGravity(gravity);
}

}  // namespace Physics
}  // namespace sky
